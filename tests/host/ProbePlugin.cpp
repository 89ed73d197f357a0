/*
 * Main stores the host's resolver and registers the static tables below, which pair plain
 * functions with the declaration text the host reads. From then on the host drives the code: it
 * calls those functions with an instance, they reach its fields through data(), and they call back
 * into the host through entry(), which looks names up with the stored resolver. Object and string
 * references are counted by hand, so a function that stores or hands out a reference locks it
 * first and one that drops a reference unlocks it.
 */
#include "ProbePlugin.h"

#include <cstring>

#include "abi/HostString.h"
#include "abi/Records.h"

namespace probe {
namespace {

using namespace pluginabi;

host::EntryResolver g_resolve = nullptr;

// F is the function's type, not a pointer to it. The name is looked up afresh on each call, so
// g_resolve must be set before the first use.
template <class F>
F *entry(const char *name) {
  return reinterpret_cast<F *>(g_resolve(name));
}

// The property table repeats these offsets as numbers, and they hold only where pointers take four
// bytes: other at 16, label at 20, 24 bytes in all, the size given to classRecord. Move a field
// and both must follow.
struct ProbeData {
  int32_t handle;    // 0
  uint8_t flag;      // 4
  uint8_t pad[3];
  double ratio;      // 8
  REALobject other;  // 16, locked
  REALstring label;  // 20
};

// Declared ahead of its definition because data() needs dataOffset, while the record itself needs
// the functions that use data().
extern ClassDefinition ProbeClass;
ProbeData *data(REALobject self) {
  return reinterpret_cast<ProbeData *>(reinterpret_cast<uint8_t *>(self) + ProbeClass.dataOffset);
}

REALstring build(const std::string &s) {
  auto b = entry<REALstring(const char *, int32_t)>("REALBuildString");
  REALstring r = b(s.data(), static_cast<int32_t>(s.size()));
  entry<void(REALstring, uint32_t)>("REALSetStringEncoding")(r, 0x08000100);
  return r;
}
// A null string reads as empty. The characters begin one byte into the buffer, and the length
// comes from the record, so zero bytes inside the text survive.
std::string text(REALstring s) {
  if (!s) return "";
  const HostStringRecord &r = *reinterpret_cast<const HostStringRecord *>(s);
  return std::string(r.buffer + 1, static_cast<size_t>(r.length));
}

void Constructor(REALobject self, int32_t start) { data(self)->handle = start; }
int32_t Sum(REALobject, int32_t a, int32_t b) { return a + b; }
uint8_t Negate(REALobject, uint8_t b) { return !b; }
double Half(REALobject, double d) { return d / 2; }
// Weights each argument by its place, so a swap shows: 1, 2, 3, 4 gives 1234.
double Mixed(REALobject, int32_t a, double d, int32_t b, double e) { return a * 1000 + d * 100 + b * 10 + e; }
REALstring Echo(REALobject, REALstring s) { return build("echo:" + text(s)); }
REALobject Itself(REALobject self) {
  // The caller receives a reference of its own, beside the one it called with.
  entry<void(REALobject)>("REALLockObject")(self);
  return self;
}
void Keep(REALobject self, REALobject other) {
  // Locked before the old one is unlocked: if both are the same object and this held its last
  // reference, the other order would destroy it.
  if (other) entry<void(REALobject)>("REALLockObject")(other);
  if (data(self)->other) entry<void(REALobject)>("REALUnlockObject")(data(self)->other);
  data(self)->other = other;
}
void Fill(REALobject self, uint8_t *b, int32_t *i, double *d, REALstring *s, REALobject *o) {
  *b = 7;  // a byte that is neither 0 nor 1 reaches the variable as it is
  *i = -42;
  *d = 0.25;
  // The variable's old string is released before its slot is overwritten, or that reference would
  // be lost; the object below is treated alike.
  if (*s) entry<void(REALstring)>("REALUnlockString")(*s);
  *s = build("filled");
  if (*o) entry<void(REALobject)>("REALUnlockObject")(*o);
  *o = Itself(self);
}
int32_t Computed(REALobject self) { return data(self)->handle * 2; }
REALobject MakeProbe(int32_t n) {
  REALobject o = entry<REALobject(const char *)>("PluginNewInstance")("Probe");
  if (o) *reinterpret_cast<int32_t *>(reinterpret_cast<uint8_t *>(o) + 24) = n;
  return o;
}
void Destroy(REALobject self) {
  // Noted first, while the handle can still be read from the instance data.
  events().push_back("destroy " + std::to_string(data(self)->handle));
  if (data(self)->other) entry<void(REALobject)>("REALUnlockObject")(data(self)->other);
  data(self)->other = nullptr;
  if (data(self)->label) entry<void(REALstring)>("REALUnlockString")(data(self)->label);
  data(self)->label = nullptr;
}
// The name is replaced even when item is null; only the answer tells the two cases apart.
uint8_t FolderName(REALobject item, REALstring *name) {
  if (*name) entry<void(REALstring)>("REALUnlockString")(*name);
  *name = build("folder");
  return item != nullptr;
}

// Computed has no offset because its getter works the value out: a handle of 3 reads as 6.
PropertyDefinition properties[] = {
    standardProperty("Handle", "Integer", 0, true),
    standardProperty("Flag", "Boolean", 4, true),
    standardProperty("Ratio", "Double", 8, true),
    standardProperty("Other", "Probe", 16, false),
    standardProperty("Label", "String", 20, true),
    getterProperty("Computed", "Integer", fn(Computed)),
};
MethodDefinition methods[] = {
    {fn(Constructor), nullptr, "Constructor(start as Integer)", kMethodFlags},
    {fn(Sum), nullptr, "Sum(a as integer, b as integer) as integer", kMethodFlags},
    {fn(Negate), nullptr, "Negate(b as boolean) as boolean", kMethodFlags},
    {fn(Half), nullptr, "Half(d as double) as double", kMethodFlags},
    {fn(Mixed), nullptr, "Mixed(a as integer, d as double, b as integer, e as double) as double", kMethodFlags},
    {fn(Echo), nullptr, "Echo(s as string) as string", kMethodFlags},
    {fn(Itself), nullptr, "Itself as Probe", kMethodFlags},
    {fn(Keep), nullptr, "Keep(other as Probe)", kMethodFlags},
    {fn(Fill), nullptr,
     "Fill(byref b as boolean, byref i as integer, ByRef d as Double, byref s as string, byref o as Probe)",
     kMethodFlags},
};
// Spelt both with and without spaces around the sign, and once negative, so the parsing of each
// form is exercised.
ConstantDefinition constants[] = {{"kOne=1", 0, 0}, {"kMinusTwo = -2", 0, 0}};

MethodDefinition globals[] = {{fn(MakeProbe), nullptr, "MakeProbe(n as integer) as Probe", kMethodFlags}};
MethodDefinition folderMethods[] = {{fn(FolderName), nullptr, "FolderName(byref name as string) as boolean", 4}};

ClassDefinition ProbeClass = classRecord("Probe", 24, fn(Destroy), properties, countOf(properties), methods,
                                         countOf(methods), constants, countOf(constants));
// Adds a method to a class defined elsewhere, so it brings no instance data or destructor. The 1
// is the length of folderMethods and must grow with it.
ClassDefinition FolderExtension = {kRecordVersion, "folderitem", nullptr, 0, 0, nullptr, nullptr, nullptr, 0,
                                   folderMethods, 1, {}, nullptr, 0, 0, {}};

}  // namespace

std::vector<std::string> &events() {
  static std::vector<std::string> e;
  return e;
}

void Main(host::EntryResolver resolver) {
  // The resolver passed in is asked for another resolver, and that one serves all later lookups.
  // It has to come before the registrations, which already go through entry(); a registration
  // whose entry point resolves to null is skipped.
  g_resolve = reinterpret_cast<host::EntryResolver>(resolver("ResolverPPC"));
  if (auto f = entry<void(int32_t)>("RegisterPluginVersion")) f(9);
  if (auto f = entry<int32_t(ClassDefinition *)>("PluginRegisterClass")) f(&ProbeClass);
  if (auto f = entry<int32_t(ClassDefinition *)>("PluginRegisterClassExtension")) f(&FolderExtension);
  if (auto f = entry<int32_t(MethodDefinition *)>("PluginRegisterMethod")) f(&globals[0]);
}

}  // namespace probe
