/*
 * Turns a path into an FSRef and back through a table of ids. makeRef writes the magic word and
 * the id into the first 8 bytes; refEntry checks the other 72 as well before it asks the table.
 * The table lives in this process, so an FSRef can't carry a path to another one.
 */
#include "FileRef.h"

#include <cstring>

#include "Paths.h"

namespace carbon {

namespace {

constexpr uint32_t kMagic = 0x58515652;  // "XQVR"

IdTable &objects() {
  // Never destroyed: refs may be used from other static destructors.
  static IdTable *table = new IdTable(1);
  return *table;
}

}  // namespace

OSStatus makeRef(const std::string &path, FSRef &ref, Boolean *isDirectoryOut) {
  // Made canonical first, so different spellings of one path share a key.
  std::optional<std::string> canonical = canonicalPath(path);
  if (!canonical) return fnfErr;
  std::optional<bool> directory = isDirectory(*canonical);
  if (!directory) return fnfErr;
  uint32_t id = objects().idFor(*canonical, *directory);
  // Clears bytes 8 to 79, which refEntry requires to be zero.
  std::memset(&ref, 0, sizeof ref);
  std::memcpy(ref.hidden, &kMagic, sizeof kMagic);
  std::memcpy(ref.hidden + sizeof kMagic, &id, sizeof id);
  if (isDirectoryOut) *isDirectoryOut = *directory;
  return noErr;
}

std::optional<IdTable::Entry> refEntry(const FSRef &ref) {
  uint32_t magic, id;
  std::memcpy(&magic, ref.hidden, sizeof magic);
  std::memcpy(&id, ref.hidden + sizeof magic, sizeof id);
  if (magic != kMagic) return std::nullopt;
  for (size_t i = sizeof magic + sizeof id; i < sizeof ref.hidden; ++i)
    if (ref.hidden[i] != 0) return std::nullopt;
  return objects().entry(id);
}

}  // namespace carbon
