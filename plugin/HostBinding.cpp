#include "HostBinding.h"

namespace xqv {
namespace {

Resolver g_resolver = nullptr;

// One cached address per entry point, null at load, in the order of the
// interface's list of entry points (the first two are asked only at load).
void *g_addresses[kEntryCount] = {};

// The entry's address as a function of type F, or null (asked again next time).
template <class F>
F *bound(Entry e) {
  void *&address = g_addresses[static_cast<size_t>(e)];
  if (!address && g_resolver) address = g_resolver(entryName(e));
  return reinterpret_cast<F *>(address);
}

// Calls the entry with the caller's arguments, or answers R's zero when it is missing.
template <class R, class... A>
R call(Entry i, A... args) {
  auto *f = bound<R(A...)>(i);
  if (!f) return R();
  return f(args...);
}

}  // namespace

void hostBinding::start(Resolver resolver) {
  g_resolver = resolver;
  for (void *&address : g_addresses) address = nullptr;
}

Resolver hostBinding::resolver() { return g_resolver; }

namespace rb {
int32_t RegisterClass(ClassDefinition *def) { return call<int32_t>(Entry::PluginRegisterClass, def); }
int32_t RegisterClassExtension(ClassDefinition *def) {
  return call<int32_t>(Entry::PluginRegisterClassExtension, def);
}
int32_t RegisterMethod(MethodDefinition *def) { return call<int32_t>(Entry::PluginRegisterMethod, def); }
REALobject NewInstance(const char *className) { return call<REALobject>(Entry::PluginNewInstance, className); }
void LockObject(REALobject obj) { call<void>(Entry::REALLockObject, obj); }
void UnlockObject(REALobject obj) { call<void>(Entry::REALUnlockObject, obj); }
void LockString(REALstring str) { call<void>(Entry::REALLockString, str); }
void UnlockString(REALstring str) { call<void>(Entry::REALUnlockString, str); }
REALstring BuildString(const char *bytes, int32_t length) {
  return call<REALstring>(Entry::REALBuildString, bytes, length);
}
void SetStringEncoding(REALstring str, uint32_t encoding) { call<void>(Entry::REALSetStringEncoding, str, encoding); }
bool FSRefFromFolderItem(REALobject folderItem, FSRef *ref, HFSUniStr255 *name) {
  return call<uint8_t>(Entry::REALFSRefFromFolderItem, folderItem, ref, name) != 0;
}
bool FSSpecFromFolderItem(FSSpec *spec, REALobject folderItem) {
  return call<uint8_t>(Entry::REALFSSpecFromFolderItem, spec, folderItem) != 0;
}
void SelectGraphics(REALobject graphics) { call<void>(Entry::SelectGraphics, graphics); }
REALobject NewMemoryBlock(int32_t size) { return call<REALobject>(Entry::newMemoryBlock, size); }
void *MemoryBlockGetPtr(REALobject block) { return call<void *>(Entry::memoryBlockGetPtr, block); }
}  // namespace rb

}  // namespace xqv
