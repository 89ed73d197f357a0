#include "HostBinding.h"

namespace xqv {
namespace {

Resolver g_resolver = nullptr;

struct Entry {
  const char *name;
  void *address;
};

// One cached address per entry point, null at load.
Entry g_entries[] = {
    {"PluginRegisterClass", nullptr},   {"PluginRegisterClassExtension", nullptr},
    {"PluginRegisterMethod", nullptr},  {"PluginNewInstance", nullptr},
    {"REALLockObject", nullptr},        {"REALUnlockObject", nullptr},
    {"REALLockString", nullptr},        {"REALUnlockString", nullptr},
    {"REALBuildString", nullptr},       {"REALSetStringEncoding", nullptr},
    {"REALFSRefFromFolderItem", nullptr}, {"REALFSSpecFromFolderItem", nullptr},
    {"SelectGraphics", nullptr},        {"newMemoryBlock", nullptr},
    {"memoryBlockGetPtr", nullptr},
};

enum EntryIndex {
  kRegisterClass, kRegisterClassExtension, kRegisterMethod, kNewInstance,
  kLockObject, kUnlockObject, kLockString, kUnlockString,
  kBuildString, kSetStringEncoding, kFSRefFromFolderItem, kFSSpecFromFolderItem,
  kSelectGraphics, kNewMemoryBlock, kMemoryBlockGetPtr,
};

// The entry's address as a function of type F, or null (asked again next time).
template <class F>
F *bound(EntryIndex i) {
  Entry &e = g_entries[i];
  if (!e.address && g_resolver) e.address = g_resolver(e.name);
  return reinterpret_cast<F *>(e.address);
}

// Calls the entry with the caller's arguments, or answers R's zero when it is missing.
template <class R, class... A>
R call(EntryIndex i, A... args) {
  auto *f = bound<R(A...)>(i);
  if (!f) return R();
  return f(args...);
}

}  // namespace

void hostBinding::start(Resolver resolver) {
  g_resolver = resolver;
  for (Entry &e : g_entries) e.address = nullptr;
}

Resolver hostBinding::resolver() { return g_resolver; }

namespace rb {
int32_t RegisterClass(ClassDefinition *def) { return call<int32_t>(kRegisterClass, def); }
int32_t RegisterClassExtension(ClassDefinition *def) { return call<int32_t>(kRegisterClassExtension, def); }
int32_t RegisterMethod(MethodDefinition *def) { return call<int32_t>(kRegisterMethod, def); }
REALobject NewInstance(const char *className) { return call<REALobject>(kNewInstance, className); }
void LockObject(REALobject obj) { call<void>(kLockObject, obj); }
void UnlockObject(REALobject obj) { call<void>(kUnlockObject, obj); }
void LockString(REALstring str) { call<void>(kLockString, str); }
void UnlockString(REALstring str) { call<void>(kUnlockString, str); }
REALstring BuildString(const char *bytes, int32_t length) { return call<REALstring>(kBuildString, bytes, length); }
void SetStringEncoding(REALstring str, uint32_t encoding) { call<void>(kSetStringEncoding, str, encoding); }
bool FSRefFromFolderItem(REALobject folderItem, FSRef *ref, HFSUniStr255 *name) {
  return call<uint8_t>(kFSRefFromFolderItem, folderItem, ref, name) != 0;
}
bool FSSpecFromFolderItem(FSSpec *spec, REALobject folderItem) {
  return call<uint8_t>(kFSSpecFromFolderItem, spec, folderItem) != 0;
}
void SelectGraphics(REALobject graphics) { call<void>(kSelectGraphics, graphics); }
REALobject NewMemoryBlock(int32_t size) { return call<REALobject>(kNewMemoryBlock, size); }
void *MemoryBlockGetPtr(REALobject block) { return call<void *>(kMemoryBlockGetPtr, block); }
}  // namespace rb

}  // namespace xqv
