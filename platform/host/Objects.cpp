// Instances and strings: creation, reference counts, destruction, accounting.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Dispatch.h"
#include "HostState.h"

namespace host {

namespace {
constexpr uint32_t kObjectMagic = 0x4F424A58;  // "OBJX"
constexpr uint32_t kStringMagic = 0x53545258;  // "STRX"
// A string's record and its buffer of capacity bytes, in one block.
size_t stringBytes(int32_t capacity) { return sizeof(StringRecord) + static_cast<size_t>(capacity); }

}  // namespace

ClassInfo *HostState::findClass(std::string_view name) {
  // Classes are only ever added: name the new ones. Of two of one name, the
  // first is the one found, as a scan in order would.
  for (; classesNamed < classes.size(); ++classesNamed)
    if (static_cast<size_t>(classNames.add(classes[classesNamed]->name)) == namedClasses.size())
      namedClasses.push_back(classes[classesNamed].get());
  const int32_t n = classNames.find(name);
  return n == NameTable::kNone ? nullptr : namedClasses[static_cast<size_t>(n)];
}

ClassInfo *HostState::classForNewInstance(const char *name) {
  // Classes are only ever added, and a name finds the first class of that
  // name: what a name found stays its class.
  for (const RecentClass &recent : recentClasses)
    if (recent.address == name && std::strcmp(recent.name.c_str(), name) == 0) return recent.cls;
  ClassInfo *cls = findClass(name);
  if (cls) {
    RecentClass &slot = recentClasses[nextRecentClass];
    nextRecentClass = (nextRecentClass + 1) % (sizeof recentClasses / sizeof recentClasses[0]);
    slot.name = name;
    slot.address = name;
    slot.cls = cls;
  }
  return cls;
}

ClassInfo &HostState::addClass(const std::string &name) {
  classes.push_back(std::make_unique<ClassInfo>());
  classes.back()->name = name;
  return *classes.back();
}

void *HostState::newInstance(ClassInfo &cls, void *native) {
  void *mem = blocks.allocate(kInstanceDataOffset + cls.dataSize);
  if (!mem) {
    // The instance would have owned its native data.
    if (native && cls.freeNative) cls.freeNative(native);
    return nullptr;
  }
  ObjectHeader *h = header(mem);
  h->magic = kObjectMagic;
  h->cls = &cls;
  h->refs = 1;
  h->native = native;
  h->serial = ++serial;
  objects.insert(mem);
  ++cls.live;
  ++counts.liveObjects;
  return mem;
}

void HostState::lockObject(void *ref) {
  if (!isObject(ref)) {
    error("lock of an object the host does not know");
    return;
  }
  ++header(ref)->refs;
}

void HostState::unlockObject(void *ref) {
  if (!isObject(ref)) {
    error("unlock of an object the host does not know");
    return;
  }
  ObjectHeader *h = header(ref);
  if (--h->refs > 0) return;
  ClassInfo *cls = h->cls;
  if (cls->destructor) {
    note([&] { return "destroy " + cls->name; });
    const Slot self = Slot::ofWord(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ref)));
    invoke(cls->destructor, &self, 1, Returns::Nothing);
  }
  if (h->refs != 0) error(cls->name + " destructor left its own instance locked");
  if (cls->freeNative && h->native) cls->freeNative(h->native);
  objects.erase(ref);
  --cls->live;
  --counts.liveObjects;
  h->magic = 0;
  blocks.release(ref, kInstanceDataOffset + cls->dataSize);
}

// The record and its buffer are one allocation: strings are made for every
// key and name a plugin hands over, and their text never changes.
StringRecord *HostState::newString(const char *bytes, int32_t length, uint32_t encoding) {
  if (length < 0 || length > INT32_MAX - 2) return nullptr;
  auto *s = static_cast<StringRecord *>(blocks.allocate(stringBytes(length + 2)));
  if (!s) return nullptr;
  char *buffer = reinterpret_cast<char *>(s + 1);
  if (length > 0) std::memcpy(buffer + 1, bytes, static_cast<size_t>(length));
  s->refs = 1;
  s->buffer = buffer;
  s->capacity = length + 2;
  s->length = length;
  s->encoding = encoding;
  s->magic = kStringMagic;
  strings.insert(s);
  ++counts.liveStrings;
  return s;
}

void HostState::lockString(void *ref) {
  if (!isString(ref)) {
    error("lock of a string the host does not know");
    return;
  }
  ++static_cast<StringRecord *>(ref)->refs;
}

void HostState::unlockString(void *ref) {
  if (!isString(ref)) {
    error("unlock of a string the host does not know");
    return;
  }
  auto *s = static_cast<StringRecord *>(ref);
  if (--s->refs > 0) return;
  strings.erase(ref);
  --counts.liveStrings;
  s->magic = 0;
  blocks.release(s, stringBytes(s->capacity));
}

}  // namespace host
