// What every plugin does at load: take the host's lasting resolver, announce
// the interface version, and register classes with their data sizes rounded;
// and where the host puts a plugin's data in the instances it makes.
#pragma once

#include <cstdint>

#include "abi/EntryPoints.h"

namespace pluginabi {

using Resolver = void *(*)(const char *name);

constexpr int32_t kPluginInterfaceVersion = 9;

// Instances the host makes by class name (PluginNewInstance) carry the
// plugin's data from this byte on; it is also the data offset the host writes
// into every class record it registers.
constexpr uint32_t kFactoryDataOffset = 24;

// Rounds up to the next multiple of 16; a multiple of 16 stays as it is.
constexpr uint32_t roundedDataSize(uint32_t size) { return (size + 15u) & ~15u; }

// The resolver for every later look-up: what the resolver a plugin is loaded
// with answers for "ResolverPPC"; null for no resolver or no answer.
inline Resolver lastingResolver(Resolver given) {
  return given ? reinterpret_cast<Resolver>(given(entryName(Entry::ResolverPPC))) : nullptr;
}

// Tells the host which interface the plugin was built for, if the host asks.
inline void announceVersion(Resolver resolver) {
  if (auto announce = reinterpret_cast<void (*)(int32_t)>(resolver(entryName(Entry::RegisterPluginVersion))))
    announce(kPluginInterfaceVersion);
}

}  // namespace pluginabi
