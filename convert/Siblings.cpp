#include "convert/Siblings.h"

#include <cstring>

namespace xqv {
namespace {

// The four doubles at instance bytes 24, 32, 40 and 48.
struct RectObjectData {
  double x, y, width, height;
};

// Where the sibling classes' data begins in an instance made by class name;
// the provider class holds its Quartz reference first.
uint8_t *siblingData(REALobject obj) { return reinterpret_cast<uint8_t *>(obj) + kFactoryDataOffset; }

RectObjectData *rectData(REALobject obj) { return reinterpret_cast<RectObjectData *>(siblingData(obj)); }

}  // namespace

REALobject NewRectObject(CGRect rect) {
  REALobject obj = rb::NewInstance("CGRectXQV");
  if (!obj) return nullptr;
  const RectObjectData d = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
  std::memcpy(rectData(obj), &d, sizeof d);
  return obj;
}

bool RectFromRectObject(REALobject rectObject, CGRect *rect) {
  if (!rectObject) {
    *rect = CGRect{{0, 0}, {0, 0}};
    return true;
  }
  RectObjectData d;
  std::memcpy(&d, rectData(rectObject), sizeof d);
  *rect = CGRect{{static_cast<CGFloat>(d.x), static_cast<CGFloat>(d.y)},
                 {static_cast<CGFloat>(d.width), static_cast<CGFloat>(d.height)}};
  return true;
}

CGDataProviderRef ProviderFromObject(REALobject providerObject) {
  if (!providerObject) return nullptr;
  CGDataProviderRef provider;
  std::memcpy(&provider, siblingData(providerObject), sizeof provider);
  return provider;
}

}  // namespace xqv
