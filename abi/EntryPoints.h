// The host's entry points, by the names a plugin asks its resolver for. One
// list, from which the plugin's cache, the host's table and every lookup of a
// sibling plugin are made, so they cannot drift apart.
#pragma once

#include <cstddef>

namespace pluginabi {

// X(name) for each entry point, `name` being the very text looked up.
// ResolverPPC is asked of the resolver a plugin is loaded with; it answers
// the resolver for every other name.
#define XQV_HOST_ENTRY_POINTS(X) \
  X(ResolverPPC)                  \
  X(RegisterPluginVersion)        \
  X(PluginRegisterClass)          \
  X(PluginRegisterClassExtension) \
  X(PluginRegisterMethod)         \
  X(PluginNewInstance)            \
  X(REALLockObject)               \
  X(REALUnlockObject)             \
  X(REALLockString)               \
  X(REALUnlockString)             \
  X(REALBuildString)              \
  X(REALSetStringEncoding)        \
  X(REALFSRefFromFolderItem)      \
  X(REALFSSpecFromFolderItem)     \
  X(SelectGraphics)               \
  X(newMemoryBlock)               \
  X(memoryBlockGetPtr)

enum class Entry : unsigned {
#define XQV_ENTRY_ENUMERATOR(name) name,
  XQV_HOST_ENTRY_POINTS(XQV_ENTRY_ENUMERATOR)
#undef XQV_ENTRY_ENUMERATOR
};

constexpr const char *kEntryNames[] = {
#define XQV_ENTRY_NAME(name) #name,
    XQV_HOST_ENTRY_POINTS(XQV_ENTRY_NAME)
#undef XQV_ENTRY_NAME
};
constexpr size_t kEntryCount = sizeof kEntryNames / sizeof kEntryNames[0];

constexpr const char *entryName(Entry e) { return kEntryNames[static_cast<size_t>(e)]; }

}  // namespace pluginabi
