// What the host keeps behind its entry points: classes, live instances and
// strings, global methods, accounting, the log and the faults.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "BlockPool.h"
#include "Declaration.h"
#include "Host.h"
#include "MemberIndex.h"
#include "NameTable.h"
#include "PointerSet.h"
#include "abi/HostString.h"
#include "abi/Registration.h"

namespace host {

constexpr uint32_t kStandardAccessor = 0xFFFFFFFFu;
constexpr uint32_t kInstanceDataOffset = pluginabi::kFactoryDataOffset;

// The 24 bytes before every instance's plugin data.
struct ObjectHeader {
  uint32_t magic;
  struct ClassInfo *cls;
  int32_t refs;
  void *native;  // host-side data of host classes (FolderItem, Picture, ...)
  uint32_t serial;
  uint32_t reserved;
};
static_assert(sizeof(ObjectHeader) == kInstanceDataOffset, "plugin data begins at instance byte 24");

// A string: the record plugins read, then the host's mark of its strings.
struct StringRecord : pluginabi::HostStringRecord {
  uint32_t magic;
};

// Host code's implementation of a host class's method.
using NativeFunction = std::function<Value(const Value &self, const std::vector<Value> &args)>;

struct Method {
  Declaration decl;
  void *fn = nullptr;  // a plugin function, or
  NativeFunction native;
  uint32_t flags = 0;
};

struct Property {
  std::string name;
  Type type;
  uint32_t flags = 0;
  uint32_t getter = 0, setter = 0, param = 0;
};

struct ClassInfo {
  std::string name;
  uint32_t *record = nullptr;  // the plugin's ClassDefinition, or null for host classes
  uint32_t dataSize = 0;
  uint32_t dataOffset = kInstanceDataOffset;
  void *destructor = nullptr;
  std::vector<Property> properties;
  std::vector<Method> methods;
  std::vector<Constant> constants;
  std::function<void(void *native)> freeNative;
  // A host class that New makes (Date): the native data of a new instance,
  // which its Constructor overloads then set.
  std::function<void *()> makeNative;
  int64_t live = 0;
  MemberIndex index;  // properties and methods by name
  // The members calls by name found last, as kept references, by the address
  // of the name as host code spelt it (mostly a literal, the same at every
  // call) and checked against its bytes: a hit skips finding the name.
  struct RecentCall {
    const char *address = nullptr;
    MethodRef method;
  };
  static constexpr size_t kRecentCalls = 32;
  RecentCall recentCalls[kRecentCalls];
  // Host code's copies of the declarations, the last one current; earlier ones
  // stay for the references handed out (ClassDeclarations.cpp).
  std::vector<std::unique_ptr<ClassDeclarations>> declared;
};

class HostState {
 public:
  // Classes
  ClassInfo *findClass(std::string_view name);
  ClassInfo &addClass(const std::string &name);
  std::vector<std::unique_ptr<ClassInfo>> classes;
  // findClass's index: names numbered in the order their classes came.
  NameTable classNames;
  std::vector<ClassInfo *> namedClasses;  // by number
  size_t classesNamed = 0;                // classes given a number so far
  // findClass for PluginNewInstance, which plugins call with one of a few
  // literal names for every instance they make: the classes those names
  // found last, by the address of the name and checked against its bytes.
  ClassInfo *classForNewInstance(const char *name);
  struct RecentClass {
    const char *address = nullptr;
    std::string name;
    ClassInfo *cls = nullptr;
  };
  RecentClass recentClasses[8];
  size_t nextRecentClass = 0;
  std::vector<Method> globals;
  MemberIndex globalIndex;
  std::vector<std::unique_ptr<ClassDeclarations>> globalsDeclared;  // as ClassInfo::declared

  // Instances and strings
  // Null when memory is short; native (the instance's from then on) is freed then.
  void *newInstance(ClassInfo &cls, void *native = nullptr);
  bool isObject(const void *ref) const { return objects.count(ref) != 0; }
  bool isString(const void *ref) const { return strings.count(ref) != 0; }
  void lockObject(void *ref);
  void unlockObject(void *ref);
  StringRecord *newString(const char *bytes, int32_t length, uint32_t encoding);
  void lockString(void *ref);
  void unlockString(void *ref);
  static ObjectHeader *header(const void *ref) { return static_cast<ObjectHeader *>(const_cast<void *>(ref)); }
  ClassInfo *classOf(const void *ref) const { return isObject(ref) ? header(ref)->cls : nullptr; }
  template <class T>
  T *native(const void *ref, const char *className) {
    ClassInfo *c = classOf(ref);
    return c && sameName(c->name, className) ? static_cast<T *>(header(ref)->native) : nullptr;
  }

  // Entry points
  void *resolve(const char *name);
  // Asked by entry points on every call: no string is made while there are no faults.
  bool failing(const char *entry) const { return !failingEntries.empty() && failingEntries.count(entry) != 0; }
  // The event's text is made only while recording: entry points run on every
  // call of every plugin method, and most hosts never record.
  template <class MakeText>
  void note(MakeText &&makeText) {
    if (recording) log.push_back(makeText());
  }
  void error(const std::string &what) { errors.push_back(what); }
  int64_t unreportedFaults = 0;  // caught at entry points with no memory left to report them
  // Streams closed as their last reference went whose data could not be
  // written (Host::takeLostWrites), and how many more had no memory to say so.
  std::vector<std::string> lostWrites;
  int64_t lostWritesUntold = 0;

  PointerSet objects;
  PointerSet strings;
  BlockPool blocks;  // the memory of both
  int64_t liveStrings = 0;
  Accounting counts;
  uint32_t serial = 0;
  int32_t pluginVersion = 0;

  bool recording = false;
  std::vector<std::string> log;
  std::vector<std::string> errors;
  std::set<std::string> missingEntries, failingEntries, nilClasses;
  bool emptyNames = false;
  // The clock New Date reads: the system's, unless host code fixed it.
  bool clockFixed = false;
  double fixedClock = 0;  // seconds since 1970-01-01 00:00 GMT
  std::vector<void *> libraries;  // dlopen handles; plugins are never unloaded
};

// The current host's state. Asked by every entry point, lock and call, so the
// test and the look-up are inline.
extern HostState *g_currentState;
extern int64_t g_caughtAtEntryPoints;  // over the process, hosts or none
[[noreturn]] void noCurrentHost();  // throws Error
inline HostState &state() {
  if (!g_currentState) noCurrentHost();
  return *g_currentState;
}
// A given host's state, for what looks inside a host (white-box tests, the
// benchmarks of dispatch); host code has only Host's public interface.
inline HostState &stateOf(Host &host) { return *host.state_; }
void registerHostClasses(HostState &s);
void *entryPoint(std::string_view name);  // null for an unknown name
EntryResolver hostResolver();

// Host code's copy of a class's, or the global methods', declarations
// (ClassDeclarations.cpp): made once, and again after members were added.
const ClassDeclarations &declarationsOf(ClassInfo &c);
const ClassDeclarations &globalDeclarationsOf(HostState &s);

// Calls: a method of cls (with self) or a global method (cls and self null).
Value callMethod(const Value *self, ClassInfo *cls, std::string_view name, Args args);
// The overload of that name in methods (cls's, or the globals for null) that
// takes args best, or null when none takes them; throws Error naming them
// when several take them equally well.
const Method *pickOverload(const std::vector<Method> &methods, const MemberIndex::Member *named, Args args,
                           const ClassInfo *cls);

}  // namespace host
