// The records a plugin hands the host. Every field is one 32-bit word in the
// processor's byte order, and the host reads them by position, so the order and
// width of every field, the reserved zero words included, are binding.
#pragma once

#include <cstdint>

namespace pluginabi {

static_assert(sizeof(void *) == 4, "the host's records are built of 32-bit words");

struct REALobjectStruct;
struct REALstringStruct;
using REALobject = REALobjectStruct *;
using REALstring = REALstringStruct *;

constexpr uint32_t kRecordVersion = 9;
constexpr uint32_t kClassFlags = 4;
constexpr uint32_t kMethodFlags = 4;
constexpr uint32_t kPropertyFlags = 6;

// Marks a getter or setter that the host serves itself, at the data offset
// held in the property's parameter word.
inline void *const kStandardAccessor = reinterpret_cast<void *>(static_cast<uintptr_t>(0xFFFFFFFFu));

// Plugin functions of every signature are stored as untyped addresses.
template <class F>
void *fn(F *f) {
  return reinterpret_cast<void *>(f);
}

struct MethodDefinition {
  void *function;
  void *secondFunction;  // null
  const char *declaration;
  uint32_t flags;
};
static_assert(sizeof(MethodDefinition) == 16, "MethodDefinition is 4 words");

struct PropertyDefinition {
  const char *reserved;  // null
  const char *name;
  const char *type;
  uint32_t flags;
  void *getter;  // a function, or kStandardAccessor
  void *setter;  // kStandardAccessor, or null for read-only
  uint32_t param;  // for standard accessors, the field's offset in the instance data
  uint32_t reserved2[3];
};
static_assert(sizeof(PropertyDefinition) == 40, "PropertyDefinition is 10 words");

struct ConstantDefinition {
  const char *declaration;  // "name=value"
  uint32_t reserved;
  uint32_t flags;
};
static_assert(sizeof(ConstantDefinition) == 12, "ConstantDefinition is 3 words");

// Serves for classes and for class extensions.
struct ClassDefinition {
  uint32_t version;
  const char *name;  // for an extension, the host class it extends
  const char *superName;
  uint32_t dataSize;    // rounded up to a multiple of 16 at registration
  uint32_t dataOffset;  // written by the host; read by every method on every call
  void *constructor;
  void *destructor;
  const PropertyDefinition *properties;
  uint32_t propertyCount;
  const MethodDefinition *methods;
  uint32_t methodCount;
  uint32_t reserved1[7];
  const ConstantDefinition *constants;
  uint32_t constantCount;
  uint32_t flags;
  uint32_t reserved2[4];
};
static_assert(sizeof(ClassDefinition) == 100, "ClassDefinition is 25 words");

template <class T, uint32_t N>
constexpr uint32_t countOf(const T (&)[N]) {
  return N;
}

// A method, a global method or an extension method: the function the host
// calls for the declaration, method flags 4.
inline MethodDefinition methodRecord(void *function, const char *declaration) {
  return {function, nullptr, declaration, kMethodFlags};
}

// A property the host reads (and for Handle writes) itself.
inline PropertyDefinition standardProperty(const char *name, const char *type, uint32_t offset, bool writable) {
  return {nullptr, name, type, kPropertyFlags, kStandardAccessor, writable ? kStandardAccessor : nullptr, offset, {}};
}
// A read-only property served by a getter function.
inline PropertyDefinition getterProperty(const char *name, const char *type, void *getter) {
  return {nullptr, name, type, kPropertyFlags, getter, nullptr, 0, {}};
}

// A class record: version 9, no superclass, no constructor function, class flags 4.
inline ClassDefinition classRecord(const char *name, uint32_t dataSize, void *destructor,
                                   const PropertyDefinition *properties, uint32_t propertyCount,
                                   const MethodDefinition *methods, uint32_t methodCount,
                                   const ConstantDefinition *constants, uint32_t constantCount) {
  ClassDefinition c{};
  c.version = kRecordVersion;
  c.name = name;
  c.dataSize = dataSize;
  c.destructor = destructor;
  c.properties = properties;
  c.propertyCount = propertyCount;
  c.methods = methods;
  c.methodCount = methodCount;
  c.constants = constants;
  c.constantCount = constantCount;
  c.flags = kClassFlags;
  return c;
}

// A class extension: methods added to the host class `extended` ("graphics",
// "folderitem"); version 9 and every other word zero, class flags included.
inline ClassDefinition extensionRecord(const char *extended, const MethodDefinition *methods, uint32_t methodCount) {
  ClassDefinition c{};
  c.version = kRecordVersion;
  c.name = extended;
  c.methods = methods;
  c.methodCount = methodCount;
  return c;
}

}  // namespace pluginabi
