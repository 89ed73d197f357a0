// The resolver and every entry point it answers. Plugins call these as plain C
// functions; each works on the current host's state.
#include <cstdio>
#include <cstring>

#include "Carbon.h"
#include "Utf8.h"
#include "HostState.h"
#include "NativeClasses.h"
#include "QuickDraw.h"
#include "StandIns.h"
#include "abi/EntryPoints.h"

namespace host {
namespace {

// Plugin tables carry addresses as 32-bit words, so a word is widened through uintptr_t before it
// becomes a pointer. This holds only while every address a plugin passes fits in 32 bits.
template <class T>
T *at(uint32_t word) {
  return reinterpret_cast<T *>(static_cast<uintptr_t>(word));
}
const char *text(uint32_t word) { return at<const char>(word); }
// A zero word means an absent C string. The fallback takes its place, because a std::string must
// not be built from a null pointer.
std::string textOr(uint32_t word, const char *fallback) { return word ? text(word) : fallback; }

// The longest result, "0x" with eight digits and the terminator, takes 11 bytes and fits the
// buffer; 255 becomes "0xff".
std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%x", static_cast<unsigned>(v));
  return b;
}

std::string objectName(const void *ref) {
  ClassInfo *c = state().classOf(ref);
  return ref ? (c ? c->name : "unknown") : "nil";
}

// Every entry point's body runs through entry(): a plugin is C and cannot
// take an exception, so whatever the body throws (no host is current, memory
// ran out) becomes the entry point's null result, is counted, and is
// reported in the current host's errors when there is one.
void caught(const char *entryName) noexcept {
  // Counted before the host is looked up, so an exception with no host to report it to still
  // leaves a trace.
  ++g_caughtAtEntryPoints;
  // Reads the pointer itself instead of calling state(), since having no current host is one of
  // the cases handled here.
  HostState *s = g_currentState;
  if (!s) return;
  try {
    std::string what = "an exception";
    try {
      // Rethrows the exception entry() is still handling, to learn its type. caught() may
      // therefore be called only from inside a catch block: with no exception in hand, this throw
      // would end the program.
      throw;
    } catch (const std::exception &e) {
      what = e.what();
    } catch (...) {
    }
    // Building or storing the message can itself throw, and this function is noexcept, hence the
    // outer try.
    s->error(std::string(entryName) + " caught " + what);
  } catch (...) {
    ++s->unreportedFaults;  // no memory to say it: errors() says how many
  }
}

// Callers name R themselves, so that -1 or nullptr converts to the entry point's own result type.
// What the body returns passes through unchanged; nullResult is used only after a throw.
template <class R, class Body>
R entry(const char *entryName, R nullResult, Body &&body) noexcept {
  try {
    return body();
  } catch (...) {
    caught(entryName);
    return nullResult;
  }
}

// The form for entry points without a result: a throw ends the body where it stands, what it had
// already done stays done, and the plugin's call returns normally.
template <class Body>
void entry(const char *entryName, Body &&body) noexcept {
  try {
    body();
  } catch (...) {
    caught(entryName);
  }
}

// Reads a MethodDefinition (4 words: function, second function, declaration, flags).
bool readMethod(HostState &s, const uint32_t *w, Method &m) {
  // A declaration that does not parse is reported here and not passed on, so one bad entry costs
  // one method and the rest of the table is still read.
  try {
    m.decl = parseDeclaration(textOr(w[2], ""));
  } catch (const Error &e) {
    s.error(e.what());
    return false;
  }
  m.fn = at<void>(w[0]);
  m.flags = w[3];
  // By now m is filled in even though the method is unusable, so a caller must look at the result
  // before keeping m.
  if (!m.fn) s.error("method \"" + m.decl.text + "\" names no function");
  return m.fn != nullptr;
}

// A definition is 4 words, so entry 2 starts at word 8, 32 bytes into the table. With a count of 0
// the table is never read and its address may be zero.
void readMethods(HostState &s, uint32_t table, uint32_t count, std::vector<Method> &into) {
  for (uint32_t i = 0; i < count; ++i) {
    Method m;
    if (readMethod(s, at<uint32_t>(table) + 4 * i, m)) into.push_back(std::move(m));
  }
}

// ClassDefinition words: 0 version, 1 name, 2 superclass, 3 data size, 4 data
// offset (written here), 5 constructor, 6 destructor, 7/8 properties, 9/10
// methods, 18/19 constants, 20 flags.
int32_t PluginRegisterClass(uint32_t *def) noexcept {
  return entry<int32_t>("PluginRegisterClass", -1, [&]() -> int32_t {
    HostState &s = state();
    s.note([&] { return std::string("PluginRegisterClass(") + (def ? textOr(def[1], "?") : "null") + ")"; });
    if (s.failing("PluginRegisterClass")) return -1;
    if (!def || !def[1]) {
      s.error("class registration without a name");
      return -1;
    }
    // The first registration of a name stands; a second one is reported and changes nothing.
    if (s.findClass(text(def[1]))) {
      s.error(std::string("class ") + text(def[1]) + " registered twice");
      return -1;
    }
    // Made whole before the host has it: a registration that fails halfway
    // leaves no class behind.
    auto made = std::make_unique<ClassInfo>();
    ClassInfo &c = *made;
    c.name = text(def[1]);
    // The plugin's table is kept by address, not copied, so it must stay in place while the record
    // is in use. A record also marks the class as a plugin's own, which
    // PluginRegisterClassExtension refuses to extend.
    c.record = def;
    c.dataSize = def[3];
    // The definition is written to as well as read, so it must lie in writable memory.
    def[4] = kInstanceDataOffset;
    c.dataOffset = def[4];
    c.destructor = at<void>(def[6]);
    // A property definition is 10 words long, so property 2 starts at word 20; only words 1 to 6
    // of each are read.
    for (uint32_t i = 0; i < def[8]; ++i) {
      const uint32_t *p = at<uint32_t>(def[7]) + 10 * i;
      Property prop;
      prop.name = textOr(p[1], "");
      prop.type = typeNamed(textOr(p[2], ""));
      prop.flags = p[3];
      prop.getter = p[4];
      prop.setter = p[5];
      prop.param = p[6];
      // This reports the fault but does not stop the registration: the property is still added to
      // the class.
      if (prop.name.empty() || !p[2]) s.error("property without a name or type in " + c.name);
      // With the standard accessor, param is an offset into the instance data. For a property
      // other than a Double, four bytes must fit there: with a data size of 12, offset 8 is
      // accepted (8 + 4 = 12) and offset 9 is reported.
      if (prop.getter == kStandardAccessor && prop.param + 4 > c.dataSize && prop.type.kind != Kind::Double)
        s.error("property " + prop.name + " of " + c.name + " lies outside the instance data");
      c.properties.push_back(prop);
    }
    readMethods(s, def[9], def[10], c.methods);
    // A constant is 3 words, the first being its declaration. One that does not parse is reported
    // and left out, and the loop goes on.
    for (uint32_t i = 0; i < def[19]; ++i) {
      const uint32_t *k = at<uint32_t>(def[18]) + 3 * i;
      try {
        c.constants.push_back(parseConstant(textOr(k[0], "")));
      } catch (const Error &e) {
        s.error(e.what());
      }
    }
    s.classes.push_back(std::move(made));
    return 0;
  });
}

int32_t PluginRegisterClassExtension(uint32_t *def) noexcept {
  return entry<int32_t>("PluginRegisterClassExtension", -1, [&]() -> int32_t {
    HostState &s = state();
    s.note([&] { return std::string("PluginRegisterClassExtension(") + (def ? textOr(def[1], "?") : "null") + ")"; });
    if (s.failing("PluginRegisterClassExtension")) return -1;
    // A null definition, a missing name and an unknown class all end as a null pointer here, so
    // the single test below covers them.
    ClassInfo *c = def && def[1] ? s.findClass(text(def[1])) : nullptr;
    if (!c || c->record) {
      s.error(std::string("extension of a class the host does not have: ") + (def ? textOr(def[1], "?") : "null"));
      return -1;
    }
    // The methods sit at the same words, 9 and 10, as in a ClassDefinition, and are added after
    // those the class already has.
    readMethods(s, def[9], def[10], c->methods);
    return 0;
  });
}

int32_t PluginRegisterMethod(uint32_t *def) noexcept {
  return entry<int32_t>("PluginRegisterMethod", -1, [&]() -> int32_t {
    HostState &s = state();
    s.note([&] { return std::string("PluginRegisterMethod(") + (def ? textOr(def[2], "?") : "null") + ")"; });
    if (s.failing("PluginRegisterMethod")) return -1;
    Method m;
    // Here def is itself a 4-word MethodDefinition with no class around it, which is why the note
    // above takes its text from word 2, the declaration.
    if (def && readMethod(s, def, m)) s.globals.push_back(std::move(m));
    return 0;
  });
}

void RegisterPluginVersion(int32_t version) noexcept {
  entry("RegisterPluginVersion", [&] {
    HostState &s = state();
    s.note([&] { return "RegisterPluginVersion(" + std::to_string(version) + ")"; });
    s.pluginVersion = version;
  });
}

void *PluginNewInstance(const char *className) noexcept {
  return entry<void *>("PluginNewInstance", nullptr, [&]() -> void * {
    HostState &s = state();
    s.note([&] { return std::string("PluginNewInstance(") + (className ? className : "null") + ")"; });
    if (!className || s.failing("PluginNewInstance")) return nullptr;
    // A class listed in nilClasses gives null without an error. The name is lowered before the
    // lookup, so the set must hold lower-case names.
    if (!s.nilClasses.empty() && s.nilClasses.count(lower(className))) return nullptr;
    ClassInfo *c = s.classForNewInstance(className);
    return c ? s.newInstance(*c) : nullptr;
  });
}

void REALLockObject(void *obj) noexcept {
  entry("REALLockObject", [&] {
    HostState &s = state();
    s.note([&] { return "REALLockObject(" + objectName(obj) + ")"; });
    // A nil reference is noted but not counted, so the lock and unlock counters cover only calls
    // that passed a reference.
    if (!obj) return;
    ++s.counts.objectLocks;
    s.lockObject(obj);
  });
}

void REALUnlockObject(void *obj) noexcept {
  entry("REALUnlockObject", [&] {
    HostState &s = state();
    s.note([&] { return "REALUnlockObject(" + objectName(obj) + ")"; });
    if (!obj) return;
    ++s.counts.objectUnlocks;
    s.unlockObject(obj);
  });
}

void REALLockString(void *str) noexcept {
  entry("REALLockString", [&] {
    HostState &s = state();
    s.note([&] { return std::string("REALLockString"); });
    if (!str) return;
    ++s.counts.stringLocks;
    s.lockString(str);
  });
}

void REALUnlockString(void *str) noexcept {
  entry("REALUnlockString", [&] {
    HostState &s = state();
    s.note([&] { return std::string("REALUnlockString"); });
    if (!str) return;
    ++s.counts.stringUnlocks;
    s.unlockString(str);
  });
}

void *REALBuildString(const char *bytes, int32_t length) noexcept {
  return entry<void *>("REALBuildString", nullptr, [&]() -> void * {
    HostState &s = state();
    s.note([&] { return "REALBuildString(" + std::to_string(length) + ")"; });
    // Null bytes are accepted for length 0, which builds an empty string; a negative length is
    // turned away before it reaches newString.
    if (s.failing("REALBuildString") || length < 0 || (length > 0 && !bytes)) return nullptr;
    return s.newString(bytes, length, kEncodingUnknown);
  });
}

void REALSetStringEncoding(void *str, uint32_t encoding) noexcept {
  entry("REALSetStringEncoding", [&] {
    HostState &s = state();
    s.note([&] { return "REALSetStringEncoding(" + hex(encoding) + ")"; });
    if (s.failing("REALSetStringEncoding")) return;
    // The pointer must be known as a string before it is cast, as the assignment below would
    // otherwise write into unrelated memory. Null is passed over silently; an unknown pointer is
    // reported.
    if (!s.isString(str)) {
      if (str) s.error("encoding set on a string the host does not know");
      return;
    }
    static_cast<StringRecord *>(str)->encoding = encoding;
  });
}

uint8_t REALFSRefFromFolderItem(void *item, FSRef *ref, HFSUniStr255 *name) noexcept {
  return entry<uint8_t>("REALFSRefFromFolderItem", 0, [&]() -> uint8_t {
    HostState &s = state();
    s.note([&] { return std::string("REALFSRefFromFolderItem(") + (name ? "name" : "null") + ")"; });
    const FolderItemData *f = s.native<FolderItemData>(item, "FolderItem");
    if (s.failing("REALFSRefFromFolderItem") || !f || !ref) return 0;
    // Without a name, ref stands for the item itself. With one, ref stands for the parent folder
    // and name holds the last part: for /tmp/a.txt that is /tmp and "a.txt", length 5.
    if (!name) return standins::fsPathMakeRef(f->path.c_str(), ref) == noErr;
    const std::string parent = parentPath(f->path);
    const std::optional<std::u16string> leaf = unicode::utf8ToUtf16(leafName(f->path));
    // The limit of 255 is the room in HFSUniStr255, counted in UTF-16 units and not bytes. These
    // checks come before ref is written, so a name that does not fit leaves ref untouched.
    if (parent.empty() || !leaf || leaf->size() > 255) return 0;
    std::u16string units = *leaf;
    if (standins::fsPathMakeRef(parent.c_str(), ref) != noErr) return 0;
    // With emptyNames set, the call still succeeds and returns 1, but the name has length 0.
    if (s.emptyNames) units.clear();
    name->length = static_cast<uint16_t>(units.size());
    std::memcpy(name->unicode, units.data(), units.size() * sizeof(UniChar));
    return 1;
  });
}

uint8_t REALFSSpecFromFolderItem(FSSpec *spec, void *item) noexcept {
  return entry<uint8_t>("REALFSSpecFromFolderItem", 0, [&]() -> uint8_t {
    HostState &s = state();
    s.note([&] { return std::string("REALFSSpecFromFolderItem"); });
    const FolderItemData *f = s.native<FolderItemData>(item, "FolderItem");
    if (s.failing("REALFSSpecFromFolderItem") || !f || !spec) return 0;
    return standins::fsSpecFromPath(f->path.c_str(), spec) == noErr;
  });
}

void SelectGraphics(void *graphics) noexcept {
  entry("SelectGraphics", [&] {
    HostState &s = state();
    s.note([&] { return "SelectGraphics(" + objectName(graphics) + ")"; });
    const GraphicsData *g = s.native<GraphicsData>(graphics, "Graphics");
    if (s.failing("SelectGraphics") || !g) return;
    standins::setPort(g->surface->port);
  });
}

void *newMemoryBlock(int32_t size) noexcept {
  return entry<void *>("newMemoryBlock", nullptr, [&]() -> void * {
    HostState &s = state();
    s.note([&] { return "newMemoryBlock(" + std::to_string(size) + ")"; });
    if (s.failing("newMemoryBlock") || size < 0) return nullptr;
    // The block starts filled with zeros, and a size of 0 is allowed.
    return newMemoryBlockObject(s, std::string(static_cast<size_t>(size), '\0'));
  });
}

void *memoryBlockGetPtr(void *block) noexcept {
  return entry<void *>("memoryBlockGetPtr", nullptr, [&]() -> void * {
    HostState &s = state();
    s.note([&] { return std::string("memoryBlockGetPtr"); });
    MemoryBlockData *m = s.native<MemoryBlockData>(block, "MemoryBlock");
    if (s.failing("memoryBlockGetPtr") || !m) return nullptr;
    // This is the address of the block's own buffer, so what the plugin writes there changes the
    // block. It holds only while the block lives and its bytes are not resized.
    return m->bytes.data();
  });
}

void *ResolverPPC(const char *name) noexcept;

// The address has lost its type, so whoever calls through it must cast it back to the exact
// signature of the function.
struct Entry {
  const char *name;
  void *address;
};

// Each entry point is the function of its name.
const Entry kEntries[] = {
#define XQV_HOST_ENTRY(name) {#name, reinterpret_cast<void *>(&name)},
    XQV_HOST_ENTRY_POINTS(XQV_HOST_ENTRY)
#undef XQV_HOST_ENTRY
};

void *ResolverPPC(const char *name) noexcept {
  return entry<void *>("ResolverPPC", nullptr, [&]() -> void * { return name ? state().resolve(name) : nullptr; });
}

}  // namespace

// Names are compared exactly, including case. This looks at the table alone and needs no current
// host.
void *entryPoint(std::string_view name) {
  for (const Entry &e : kEntries)
    if (name == e.name) return e.address;
  return nullptr;
}

void *HostState::resolve(const char *name) {
  note([&] { return std::string("resolve ") + name; });
  // A name in missingEntries is denied even though its function exists. Only lookups through the
  // resolver are affected; entryPoint() called directly still finds it.
  if (!missingEntries.empty() && missingEntries.count(name)) return nullptr;
  return entryPoint(name);
}

EntryResolver hostResolver() { return &ResolverPPC; }

}  // namespace host
