// The entry point's work: keep the resolver, announce the interface version,
// and register every record, in a fixed order and unconditionally.
#pragma once

#include <cstddef>

#include "HostBinding.h"

namespace xqv {

struct RecordSet {
  ClassDefinition *const *classes;
  size_t classCount;
  ClassDefinition *const *extensions;
  size_t extensionCount;
  MethodDefinition *globals;
  size_t globalCount;
};

// Classes (each data size rounded first), then extensions, then global methods.
void registerRecords(const RecordSet &records);

// The body of REALPluginMain: the resolver given is used once, to ask for
// "ResolverPPC", which answers every later look-up.
void pluginMain(Resolver given, const RecordSet &records);

// This plugin's own records.
const RecordSet &pluginRecords();

}  // namespace xqv

// The entry point that a linked host (a test, the PowerPC build) calls; the
// shared library exports it as REALPluginMain.
extern "C" void XQVPluginMain(xqv::Resolver resolver);
