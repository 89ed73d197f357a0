/*
 * Registers two classes with the host, a rectangle of four doubles and a holder of a Quartz data
 * provider, and supplies the functions their records point to. The entry function stores the
 * resolver first, because entry() finds host functions through it, both during registration and
 * later when a constructor runs. An instance's state lives inside the host's object, at the
 * class's dataOffset, and the property tables describe that same block by byte offsets.
 */
#include "Siblings.h"

#include <cstring>
#include <initializer_list>

#include "Carbon.h"
#include "CoreGraphics.h"
#include "abi/EntryPoints.h"
#include "abi/HostString.h"
#include "abi/Records.h"
#include "abi/Registration.h"

namespace siblings {
namespace {

using pluginabi::ClassDefinition;
using pluginabi::Entry;
using pluginabi::MethodDefinition;
using pluginabi::PropertyDefinition;
using pluginabi::REALobject;
using pluginabi::REALstring;
using pluginabi::fn;
using pluginabi::methodRecord;

pluginabi::Resolver g_resolver = nullptr;

// This plugin's few entry points, looked up on each use.
template <class F>
F *entry(Entry e) {
  // The cast checks nothing: F has to match the host function's real signature, and the caller has
  // to test for null before calling.
  return g_resolver ? reinterpret_cast<F *>(g_resolver(pluginabi::entryName(e))) : nullptr;
}

// The field order is fixed by rectProperties, which names the byte offsets 0, 8, 16 and 24; move a
// field and its offset there together.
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

// Declared ahead because the constructors read dataOffset from these records, while the records in
// turn point to the constructors.
extern ClassDefinition RectClass, ProviderClass;

void RectConstructor(REALobject self, double x, double y, double width, double height) {
  *dataAt<RectData>(self, RectClass) = {x, y, width, height};
}

// A provider of the file's bytes; none for a FolderItem that names no existing file.
void ProviderFromFile(REALobject self, REALobject file) {
  auto fsRef = entry<uint8_t(REALobject, FSRef *, HFSUniStr255 *)>(Entry::REALFSRefFromFolderItem);
  FSRef ref;
  uint8_t path[4096];
  // The tests run left to right, so ref is filled before FSRefMakePath reads it. An early return
  // leaves the provider field as it was.
  if (!file || !fsRef || !fsRef(file, &ref, nullptr) || FSRefMakePath(&ref, path, sizeof path) != noErr) return;
  dataAt<ProviderData>(self, ProviderClass)->provider =
      CGDataProviderCreateWithFilename(reinterpret_cast<const char *>(path));
}

// A provider of a copy of the string's bytes.
void ProviderFromData(REALobject self, REALstring data) {
  if (!data) return;
  const pluginabi::HostStringRecord &r = *reinterpret_cast<const pluginabi::HostStringRecord *>(data);
  // The text begins one byte into buffer, so the copy starts at buffer + 1 and takes length bytes.
  CFDataRef bytes = CFDataCreate(nullptr, reinterpret_cast<const uint8_t *>(r.buffer + 1), r.length);
  dataAt<ProviderData>(self, ProviderClass)->provider = CGDataProviderCreateWithCFData(bytes);
  // Gives up this function's own reference; the provider retains the data itself. The test is
  // needed because CFRelease must not be given null.
  if (bytes) CFRelease(bytes);
}

void ProviderDestructor(REALobject self) {
  ProviderData *d = dataAt<ProviderData>(self, ProviderClass);
  // The provider is still null when a constructor made none, so there may be nothing to release.
  if (d->provider) CGDataProviderRelease(d->provider);
  d->provider = nullptr;
}

PropertyDefinition rectProperties[] = {
    pluginabi::standardProperty("X", "Double", 0, true),
    pluginabi::standardProperty("Y", "Double", 8, true),
    pluginabi::standardProperty("Width", "Double", 16, true),
    pluginabi::standardProperty("Height", "Double", 24, true),
};
MethodDefinition rectMethods[] = {
    methodRecord(fn(RectConstructor), "Constructor(x as double, y as double, width as double, height as double)"),
};

PropertyDefinition providerProperties[] = {pluginabi::standardProperty("Handle", "Integer", 0, false)};
MethodDefinition providerMethods[] = {
    methodRecord(fn(ProviderFromFile), "Constructor(file as folderitem)"),
    methodRecord(fn(ProviderFromData), "Constructor(data as string)"),
};

ClassDefinition RectClass = pluginabi::classRecord("CGRectXQV", sizeof(RectData), nullptr, rectProperties,
                                             pluginabi::countOf(rectProperties), rectMethods, pluginabi::countOf(rectMethods),
                                             nullptr, 0);
ClassDefinition ProviderClass =
    pluginabi::classRecord("CGDataProviderXQV", sizeof(ProviderData), fn(ProviderDestructor), providerProperties,
                     pluginabi::countOf(providerProperties), providerMethods, pluginabi::countOf(providerMethods), nullptr, 0);

}  // namespace
}  // namespace siblings

extern "C" void XQVSiblingsMain(pluginabi::Resolver given) {
  using namespace siblings;
  g_resolver = pluginabi::lastingResolver(given);
  if (!g_resolver) return;
  pluginabi::announceVersion(g_resolver);
  auto registerClass = entry<int32_t(ClassDefinition *)>(Entry::PluginRegisterClass);
  if (!registerClass) return;
  for (ClassDefinition *c : {&RectClass, &ProviderClass}) {
    // The rounded size has to be in the record before the host receives it.
    c->dataSize = pluginabi::roundedDataSize(c->dataSize);
    registerClass(c);
  }
}
