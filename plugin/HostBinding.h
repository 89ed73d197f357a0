// Every host service, reached by name through the resolver that the entry
// point stored. Each entry point is looked up at its first use and cached; a
// missing one makes the call answer 0 (nil, false) without effect, and is asked
// for again at its next use.
#pragma once

#include <cstdint>

#include "Carbon.h"
#include "abi/Records.h"
#include "abi/Registration.h"

namespace xqv {

// The plugin is written in the interface's terms: its records, references
// and constants are those of abi/.
using namespace pluginabi;

namespace hostBinding {
// Stores the resolver and forgets every cached address: the state at load.
void start(Resolver resolver);
Resolver resolver();
}  // namespace hostBinding

// Named after the entry points they reach, without the host's prefix.
namespace rb {
int32_t RegisterClass(ClassDefinition *def);
int32_t RegisterClassExtension(ClassDefinition *def);
int32_t RegisterMethod(MethodDefinition *def);
// A new instance with one reference for the caller, data zero-filled; or nil.
REALobject NewInstance(const char *className);
void LockObject(REALobject obj);
void UnlockObject(REALobject obj);
void LockString(REALstring str);
void UnlockString(REALstring str);
// A new string holding a copy of the bytes, one reference for the caller; or nil.
REALstring BuildString(const char *bytes, int32_t length);
void SetStringEncoding(REALstring str, uint32_t encoding);
bool FSRefFromFolderItem(REALobject folderItem, FSRef *ref, HFSUniStr255 *name);
bool FSSpecFromFolderItem(FSSpec *spec, REALobject folderItem);
void SelectGraphics(REALobject graphics);
// A new MemoryBlock with one reference for the caller; or nil.
REALobject NewMemoryBlock(int32_t size);
void *MemoryBlockGetPtr(REALobject block);
}  // namespace rb

}  // namespace xqv
