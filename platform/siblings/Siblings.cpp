#include "Siblings.h"

#include <cstring>
#include <initializer_list>

#include "Carbon.h"
#include "CoreGraphics.h"
#include "plugin/Records.h"

namespace siblings {
namespace {

using xqv::ClassDefinition;
using xqv::MethodDefinition;
using xqv::PropertyDefinition;
using xqv::REALobject;
using xqv::REALstring;
using xqv::fn;

SiblingsResolver g_resolver = nullptr;

// This plugin's few entry points, looked up on each use.
template <class F>
F *entry(const char *name) {
  return g_resolver ? reinterpret_cast<F *>(g_resolver(name)) : nullptr;
}

struct RectData {
  double x, y, width, height;
};

struct ProviderData {
  CGDataProviderRef provider;  // owned
};

template <class T>
T *dataAt(REALobject self, const ClassDefinition &cls) {
  return reinterpret_cast<T *>(reinterpret_cast<uint8_t *>(self) + cls.dataOffset);
}

extern ClassDefinition RectClass, ProviderClass;

void RectConstructor(REALobject self, double x, double y, double width, double height) {
  *dataAt<RectData>(self, RectClass) = {x, y, width, height};
}

// A provider of the file's bytes; none for a FolderItem that names no existing file.
void ProviderFromFile(REALobject self, REALobject file) {
  auto fsRef = entry<uint8_t(REALobject, FSRef *, HFSUniStr255 *)>("REALFSRefFromFolderItem");
  FSRef ref;
  uint8_t path[4096];
  if (!file || !fsRef || !fsRef(file, &ref, nullptr) || FSRefMakePath(&ref, path, sizeof path) != noErr) return;
  dataAt<ProviderData>(self, ProviderClass)->provider =
      CGDataProviderCreateWithFilename(reinterpret_cast<const char *>(path));
}

// A provider of a copy of the string's bytes.
void ProviderFromData(REALobject self, REALstring data) {
  if (!data) return;
  struct Record {
    uint32_t w0;
    const char *buffer;
    uint32_t w2;
    int32_t length;
  };
  const Record &r = *reinterpret_cast<const Record *>(data);
  CFDataRef bytes = CFDataCreate(nullptr, reinterpret_cast<const uint8_t *>(r.buffer + 1), r.length);
  dataAt<ProviderData>(self, ProviderClass)->provider = CGDataProviderCreateWithCFData(bytes);
  if (bytes) CFRelease(bytes);
}

void ProviderDestructor(REALobject self) {
  ProviderData *d = dataAt<ProviderData>(self, ProviderClass);
  if (d->provider) CGDataProviderRelease(d->provider);
  d->provider = nullptr;
}

PropertyDefinition rectProperties[] = {
    xqv::standardProperty("X", "Double", 0, true),
    xqv::standardProperty("Y", "Double", 8, true),
    xqv::standardProperty("Width", "Double", 16, true),
    xqv::standardProperty("Height", "Double", 24, true),
};
MethodDefinition rectMethods[] = {
    {fn(RectConstructor), nullptr, "Constructor(x as double, y as double, width as double, height as double)",
     xqv::kMethodFlags},
};

PropertyDefinition providerProperties[] = {xqv::standardProperty("Handle", "Integer", 0, false)};
MethodDefinition providerMethods[] = {
    {fn(ProviderFromFile), nullptr, "Constructor(file as folderitem)", xqv::kMethodFlags},
    {fn(ProviderFromData), nullptr, "Constructor(data as string)", xqv::kMethodFlags},
};

ClassDefinition RectClass = xqv::classRecord("CGRectXQV", sizeof(RectData), nullptr, rectProperties,
                                             xqv::countOf(rectProperties), rectMethods, xqv::countOf(rectMethods),
                                             nullptr, 0);
ClassDefinition ProviderClass =
    xqv::classRecord("CGDataProviderXQV", sizeof(ProviderData), fn(ProviderDestructor), providerProperties,
                     xqv::countOf(providerProperties), providerMethods, xqv::countOf(providerMethods), nullptr, 0);

}  // namespace
}  // namespace siblings

extern "C" void XQVSiblingsMain(SiblingsResolver given) {
  using namespace siblings;
  g_resolver = given ? reinterpret_cast<SiblingsResolver>(given("ResolverPPC")) : nullptr;
  auto announce = entry<void(int32_t)>("RegisterPluginVersion");
  if (announce) announce(9);
  auto registerClass = entry<int32_t(ClassDefinition *)>("PluginRegisterClass");
  if (!registerClass) return;
  for (ClassDefinition *c : {&RectClass, &ProviderClass}) {
    c->dataSize = (c->dataSize + 15u) & ~15u;
    registerClass(c);
  }
}
