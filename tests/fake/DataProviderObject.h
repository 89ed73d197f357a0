// A data provider: bytes it holds or borrows, and the file or URL it came from.
#ifndef XQV_FAKE_DATA_PROVIDER_OBJECT_H
#define XQV_FAKE_DATA_PROVIDER_OBJECT_H

#include <string>

#include "CoreGraphics.h"
#include "Entity.h"

namespace fake {

class DataProviderObject : public Entity {
 public:
  DataProviderObject() : Entity(Kind::Provider) {}
  CGDataProviderRef ref() { return reinterpret_cast<CGDataProviderRef>(&self); }

  // Read when asked, as Quartz does: bytes given with CreateWithData stay the caller's.
  std::string bytes() const {
    return borrowed ? std::string(static_cast<const char*>(data), size) : owned;
  }
  // The caller's release callback runs when the last reference goes, as it does in Quartz.
  void onFree() override {
    if (releaseData) releaseData(info, data, size);
  }

  std::string owned;
  bool borrowed = false;
  const void* data = nullptr;
  size_t size = 0;
  void* info = nullptr;
  CGDataProviderReleaseDataCallback releaseData = nullptr;
  std::string sourceURL;  // the URL text of the file or URL it was made from, or ""
};

}  // namespace fake

#endif
