// The plugin host as host code sees it: load plugins, create objects, call
// methods and properties by their declarations, and account for every object
// and string that lives. One Host is current at a time; plugins reach it only
// through the entry points its resolver answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "abi/HostString.h"

namespace host {

using EntryResolver = void *(*)(const char *name);
using PluginMain = void (*)(EntryResolver resolver);

// Host code's misuse (an unknown method, arguments of the wrong types) and
// failures of the host itself; never thrown across a plugin's C boundary.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// No declaration of that name takes these arguments; the message lists the declarations.
struct NoMatch : Error {
  using Error::Error;
};

enum class Kind { Nil, Integer, Boolean, Double, String, Object };

// A declared type: a scalar, String, or an object of a named class.
struct Type {
  Kind kind = Kind::Nil;  // Nil: no type (a method without a result)
  std::string className;  // for Kind::Object, as declared
  std::string name() const;
};

// The parsed declarations, as the registry holds them and host code reads them
// (Host::declarations). Keywords and names compare case-insensitively.
struct ParameterDeclaration {
  std::string name;
  Type type;
  bool byRef = false;
  bool assigns = false;  // the value of `x.Name(args) = value`
};
struct MethodDeclaration {
  std::string text;  // as registered
  std::string name;
  std::vector<ParameterDeclaration> params;
  Type result;              // Kind::Nil for none
  bool fromPlugin = true;   // false: one of the host's own
};
struct PropertyDeclaration {
  std::string name;
  Type type;
  bool readable = true, writable = true;
};
struct Constant {
  std::string name;
  int32_t value = 0;
};

// What one class, or the global methods, declares: every member in the order
// it was registered.
struct ClassDeclarations {
  std::string name;  // "" for the global methods
  bool hostClass = false;
  std::vector<PropertyDeclaration> properties;
  std::vector<MethodDeclaration> methods;  // overloads included
  std::vector<Constant> constants;

  // The methods of that name, overloads in registration order; none for an unknown name.
  std::vector<const MethodDeclaration *> overloads(std::string_view method) const;
  // The first of that name, or null.
  const PropertyDeclaration *property(std::string_view property) const;
  const Constant *constant(std::string_view constant) const;
};

// The largest String or MemoryBlock the host's own classes make when host
// code asks them for one (MemoryBlock.Size, BinaryStream.Read,
// TextInputStream.ReadLine and ReadAll): past it the call is an Error saying
// what would have grown, and nothing that large is allocated. A 32-bit
// process has room for a few such values; strings plugins make are not held
// to it.
constexpr size_t kMaxMadeBytes = size_t(64) << 20;

// Encodings the host marks strings with.
using pluginabi::kEncodingASCII;
using pluginabi::kEncodingMacRoman;
using pluginabi::kEncodingUnknown;
using pluginabi::kEncodingUTF16;
using pluginabi::kEncodingUTF8;

class Arg;
class MethodRef;
struct ClassInfo;

// The arguments of one call, borrowed for the length of the call: a braced
// list `{a, b}` or a vector of them. Nothing is copied or allocated, so an
// Args must not outlive the list or vector it was made from.
class Args {
 public:
  Args() = default;
  Args(std::initializer_list<Arg> list);
  Args(const std::vector<Arg> &args);
  Args(const Arg *first, size_t count) : first_(first), count_(count) {}

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Arg &operator[](size_t i) const;
  const Arg *begin() const { return first_; }
  const Arg *end() const;

 private:
  const Arg *first_ = nullptr;
  size_t count_ = 0;
};

// A value as host code holds it: a scalar, or one counted reference to a host
// string or object that the Value gives back when it goes.
class Value {
 public:
  Value() = default;
  static Value integer(int32_t v);
  static Value boolean(bool v);
  static Value number(double v);
  // Take over one reference the caller owns / add one of our own.
  static Value adoptString(void *ref);
  static Value adoptObject(void *ref);
  static Value retainString(void *ref);
  static Value retainObject(void *ref);

  Value(const Value &other);
  Value(Value &&other) noexcept;
  Value &operator=(Value other) noexcept;
  // Inline where a scalar needs nothing done: host code makes and drops
  // values on every call.
  ~Value() {
    if ((kind_ == Kind::String || kind_ == Kind::Object) && ref_) release();
  }

  Kind kind() const { return kind_; }
  bool isNil() const {  // Nil, or a nil string or object
    return kind_ == Kind::Nil || ((kind_ == Kind::String || kind_ == Kind::Object) && !ref_);
  }
  int32_t toInt() const { return kind_ == Kind::Integer ? i_ : otherToInt(); }
  bool toBool() const { return kind_ == Kind::Boolean ? b_ : otherToBool(); }
  double toDouble() const;
  std::string bytes() const;  // a string's bytes; "" for nil
  uint32_t encoding() const;  // a string's encoding mark
  std::string className() const;
  void *ref() const {  // the raw host reference, borrowed
    return (kind_ == Kind::String || kind_ == Kind::Object) ? ref_ : nullptr;
  }
  int32_t refCount() const;   // the host's count on the referenced string or object
  std::string describe() const;

  // Members are found by name once per class and name: the host keeps an
  // index of each class's members by folded name, and each class keeps the
  // members its last calls found, as kept references (MethodRef), by the
  // address of the name host code passed, checked against its bytes; a call
  // site that spells its name as a literal finds it there from its second
  // call on.
  Value call(std::string_view method, Args args = {}) const;
  Value get(std::string_view property) const;
  void set(std::string_view property, const Arg &value) const;

 private:
  void release();  // the string's or object's reference
  // The kept reference to the member of that name, or null when cls has none.
  static const MethodRef *recentMember(ClassInfo &cls, std::string_view name);
  int32_t otherToInt() const;
  bool otherToBool() const;
  Kind kind_ = Kind::Nil;
  union {
    int32_t i_;
    bool b_;
    double d_;
    void *ref_ = nullptr;
  };
};

// A host variable that a byref parameter writes into. It owns the string or
// object reference it holds at the end.
class Var {
 public:
  explicit Var(std::string_view typeName);
  Var(std::string_view typeName, const Value &initial);
  Var(const Var &) = delete;
  Var &operator=(const Var &) = delete;
  ~Var();

  const Type &type() const { return *type_; }
  Value value() const;
  void set(const Value &v);
  void *address() { return &storage_; }
  uint8_t byte() const { return storage_.b; }  // a Boolean variable's byte as written

 private:
  void release();
  const Type *type_;  // one for each spelling of a type name, kept for the process
  // The widest member comes first: `{}` zeroes only the first member, and a
  // new variable must hold no reference in any of its bytes.
  union Storage {
    double d;
    uint8_t b;
    int32_t i;
    void *ref;
  } storage_{};
};

// An argument of a call: a value, or a variable passed by reference.
class Arg {
 public:
  Arg(const Value &v) : value_(v) {}
  Arg(Value &&v) : value_(std::move(v)) {}
  Arg(int v) : value_(Value::integer(v)) {}
  Arg(bool v) : value_(Value::boolean(v)) {}
  Arg(double v) : value_(Value::number(v)) {}
  Arg(const char *text);         // a host string marked UTF-8
  Arg(const std::string &text);  // a host string marked UTF-8
  Arg(std::nullptr_t) {}
  Arg(Var &var) : var_(&var) {}
  // Nil as a value of the named class (or String): among overloads that all
  // take a plain nil, it picks the one whose parameter has that type. Throws
  // Error for a scalar type.
  static Arg nilOf(std::string_view typeName);

  const Value &value() const { return value_; }
  Var *var() const { return var_; }
  const Type *nilType() const { return nilType_; }  // null unless a typed nil

 private:
  Value value_;
  Var *var_ = nullptr;
  const Type *nilType_ = nullptr;  // interned: one for each spelling, kept for the process
};

// The list's array lives to the end of the full expression of the call the
// Args is an argument of, as long as the Args is needed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winit-list-lifetime"
inline Args::Args(std::initializer_list<Arg> list) : first_(list.begin()), count_(list.size()) {}
#pragma GCC diagnostic pop
inline Args::Args(const std::vector<Arg> &args) : first_(args.data()), count_(args.size()) {}
inline const Arg &Args::operator[](size_t i) const { return first_[i]; }
inline const Arg *Args::end() const { return first_ + count_; }

// A method or property of one class, found once: host code that calls the
// same member of many instances keeps one, and each call skips finding the
// name. A call does what self.call(name, args) does, overload choice and
// errors included; an instance of another class simply takes that path.
class MethodRef {
 public:
  MethodRef() = default;
  Value call(const Value &self, Args args = {}) const;
  const std::string &name() const { return name_; }

 private:
  friend class Host;
  friend class Value;  // which keeps the members its calls by name found last
  void find() const;   // the member, as the class's index has it now
  ClassInfo *class_ = nullptr;
  std::string name_;
  // The member as the class's index last found it, and that index's
  // generation; of it, the property and the plugin function when it has one
  // declaration only (a Property and a Method of the class, or null).
  mutable const void *member_ = nullptr;
  mutable const void *property_ = nullptr;
  mutable const void *only_ = nullptr;
  mutable uint32_t generation_ = 0;
};

struct Accounting {
  int64_t liveObjects = 0;
  int64_t liveStrings = 0;
  std::map<std::string, int64_t> liveByClass;  // classes with live instances only
  int64_t objectLocks = 0, objectUnlocks = 0;   // REALLockObject / REALUnlockObject calls
  int64_t stringLocks = 0, stringUnlocks = 0;
};

struct Picture {
  int width = 0, height = 0;
  const uint32_t *pixels = nullptr;  // premultiplied ARGB words, top row first
  uint32_t pixel(int x, int y) const { return pixels[y * width + x]; }
};

// What the host's registry holds of a class, as host code may list it.
struct MethodDescription {
  std::string declaration;  // as registered
  bool fromPlugin = true;   // false: one of the host's own
};
struct PropertyDescription {
  std::string name;
  std::string type;  // as declared
  bool readable = true, writable = true;
};
using ConstantDescription = Constant;
struct ClassDescription {
  std::string name;
  bool hostClass = false;  // the host's own (FolderItem, Graphics, ...), which plugins may extend
  std::vector<PropertyDescription> properties;
  std::vector<MethodDescription> methods;
  std::vector<ConstantDescription> constants;
};

// The one rule a call's overload is chosen by, in the host's dispatcher and
// in the interpreter alike: how an argument of kind `arg` fits a parameter
// of kind `param`, classes aside. Exact: its own kind (an object, when its
// class is the parameter's, which the caller compares); Loose: an Integer
// for a Double, a plain nil for a String or an object; None otherwise. Of
// the overloads that take every argument, the one with the fewest loose fits
// is chosen; several with as few are ambiguous. A variable (ByRef), or a nil
// of a declared class, fits only where its own type is declared.
enum class Fit { None, Exact, Loose };
Fit fitOfKind(Kind param, Kind arg);

// The host's words for a call that several declarations take equally well:
// "ambiguous call to CALL: could be A, B or C", the candidates as declared.
std::string ambiguousCall(std::string_view call, const std::vector<std::string> &candidates);

class HostState;

class Host {
 public:
  Host();
  ~Host();
  Host(const Host &) = delete;
  Host &operator=(const Host &) = delete;
  static Host &current();

  // Calls a plugin's entry point with the host's resolver.
  void load(PluginMain main);
  // dlopen's a plugin library and calls its exported REALPluginMain.
  void loadLibrary(const std::string &path);

  // The overload is chosen by the arguments' types: one that takes them all as
  // they are before one that takes an Integer for a Double or a plain nil.
  // When several take them equally well, the call is ambiguous: an Error
  // that names them, and nothing is called.
  Value call(std::string_view function, Args args = {});
  Value newObject(std::string_view className, Args args = {});
  Value string(std::string_view bytes, uint32_t encoding = kEncodingUTF8);
  Value folderItem(const std::string &path);
  Value picture(int width, int height);
  Value memoryBlock(const std::string &bytes);
  // Throws Error when the class or a member of that name is missing.
  MethodRef method(std::string_view className, std::string_view name);
  int32_t constant(const std::string &className, const std::string &name) const;
  bool hasClass(const std::string &name) const;

  // The registry, read-only (Registry.cpp): every class in the order it was
  // made, the host's own first, and the global methods' declarations in the
  // order they were registered.
  std::vector<ClassDescription> classes() const;
  std::vector<std::string> globalMethods() const;
  // The parsed declarations of a class (host classes with their extensions)
  // or of the global methods (ClassDeclarations.cpp); an unknown class throws
  // Error. Copied from the registry once: asking again answers the same
  // record, which stays valid as long as the host. A class that gains members
  // later (a plugin loaded after) answers a new record from then on.
  const ClassDeclarations &declarations(std::string_view className) const;
  const ClassDeclarations &globalDeclarations() const;

  // Problems the host saw: declarations it could not parse, references it did
  // not hand out, counts going below zero. Tests expect none.
  const std::vector<std::string> &errors() const;
  Accounting accounting() const;
  int64_t liveObjects() const;

  // Data lost where no call could report it: a file stream that was still
  // open when its last reference went is closed then, and when what it held
  // could not be written, its IOException message waits here, oldest first,
  // for host code to report. Taking them clears them.
  bool hasLostWrites() const;
  std::vector<std::string> takeLostWrites();
  int64_t liveStrings() const;

  // Recording: "resolve NAME" for every look-up, "NAME(args)" for every entry-point call.
  void record(bool on);
  const std::vector<std::string> &log() const;
  void clearLog();

  // Faults: an entry point the resolver does not know; one that answers its
  // failure (nil, 0, false) without effect; PluginNewInstance nil for a class.
  void makeMissing(const std::string &entry);
  void makeFailing(const std::string &entry);
  void failNewInstance(const std::string &className);
  void clearFaults();
  // The name record of REALFSRefFromFolderItem comes back empty.
  void giveEmptyNames(bool on);
  // Every instance and string the host would make fails for want of memory.
  void failAllocations(bool on);

  // Exceptions the host's entry points caught instead of letting them into a
  // plugin, over the process (while no host was current too). Each caught
  // while a host is current is also one of its errors().
  static int64_t caughtAtEntryPoints();

  // Host-side views of native objects.
  static std::string path(const Value &folderItem);
  static std::string blockBytes(const Value &memoryBlock);
  static Picture pixels(const Value &picture);
  static void savePNG(const Value &picture, const std::string &path);  // throws Error
  static void fill(const Value &picture, uint32_t argb);  // every pixel, premultiplied ARGB
  static void *port(const Value &graphics);  // the QuickDraw port a Graphics names


 private:
  friend HostState &stateOf(Host &host);  // HostState.h: the host's own files and white-box tests
  std::unique_ptr<HostState> state_;
};

}  // namespace host
