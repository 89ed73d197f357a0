// Members found through the classes' indexes and through kept method
// references answer exactly as a search of the class in declaration order
// would: the best fitting overload, names folded, the same errors, and members
// added after the index or the reference was made found too.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../support/HostTest.h"
#include "FailingNew.h"
#include "HostState.h"
#include "NameTable.h"
#include "ProbePlugin.h"

using host::Arg;
using host::Args;
using host::Value;

namespace {

class MemberLookup : public HostTest {
 protected:
  void SetUp() override {
    probe::events().clear();
    host.load(&probe::Main);
  }
  // A host-side overload of Probe that answers its own number.
  void addPick(const char *declaration, int answer) {
    host::Method m;
    m.decl = host::parseDeclaration(declaration);
    m.native = [answer](const Value &, const std::vector<Value> &) { return Value::integer(answer); };
    host::stateOf(host).findClass("Probe")->methods.push_back(std::move(m));
  }
};

TEST(HostNameTable, FoldsAsciiLettersOnlyAndKeepsTheFirstSpelling) {
  host::NameTable names;
  EXPECT_EQ(names.find("Count"), host::NameTable::kNone);
  const int32_t count = names.add("Count");
  const int32_t key = names.add("Key");
  struct Case {
    const char *name;
    int32_t expected;
  } cases[] = {
      {"Count", count}, {"COUNT", count}, {"count", count}, {"Key", key}, {"kEY", key},
      {"Coun", host::NameTable::kNone}, {"Counts", host::NameTable::kNone}, {"", host::NameTable::kNone},
      // Bytes that differ in the case bit but are no letters are different names.
      {"Count\x20", host::NameTable::kNone}, {"[ey", host::NameTable::kNone},
  };
  for (const Case &c : cases) EXPECT_EQ(names.find(c.name), c.expected) << c.name;
  EXPECT_EQ(names.add("COUNT"), count);
  EXPECT_EQ(names.size(), 2u);
  // Many names: the table grows and every one is still found.
  for (int i = 0; i < 500; ++i) names.add("Name" + std::to_string(i));
  for (int i = 0; i < 500; ++i) EXPECT_EQ(names.find("NAME" + std::to_string(i)), i + 2) << i;
}

TEST_F(MemberLookup, TheOverloadThatTakesTheArgumentsBestIsCalledAndATieIsAnError) {
  // The Double overload first: an Integer fits it too, but the Integer one exactly.
  addPick("Pick(d as double) as integer", 2);
  addPick("Pick(i as integer) as integer", 1);
  addPick("Pick(s as string) as integer", 3);
  addPick("Pick(p as Probe) as integer", 4);
  addPick("Pick(f as FolderItem) as integer", 5);
  addPick("Pick(n as integer, p as Probe) as integer", 6);
  addPick("Pick(n as double, s as string) as integer", 7);
  Value p = host.newObject("Probe", {3});
  const host::MethodRef pick = host.method("Probe", "pick");
  struct Case {
    const char *what;
    std::vector<Arg> args;
    int expected;
    const char *candidates;  // when ambiguous
  } cases[] = {
      {"an Integer, which the Double parameter declared first takes too", {5}, 1, nullptr},
      {"a Double", {2.5}, 2, nullptr},
      {"a String", {"x"}, 3, nullptr},
      {"a nil String", {Value::adoptString(nullptr)}, 3, nullptr},
      {"Nil as a String", {Arg::nilOf("string")}, 3, nullptr},
      {"Nil as a Probe", {Arg::nilOf("PROBE")}, 4, nullptr},
      {"a Probe", {p}, 4, nullptr},
      {"Nil as a FolderItem", {Arg::nilOf("FolderItem")}, 5, nullptr},
      {"an Integer and Nil: the Integer decides", {1, nullptr}, 6, nullptr},
      {"a Double and Nil", {1.5, nullptr}, 7, nullptr},
      {"Nil", {nullptr}, 0,
       "Pick(s as string) as integer, Pick(p as Probe) as integer or Pick(f as FolderItem) as integer"},
      {"a nil object, which no String parameter takes", {Value::adoptObject(nullptr)}, 0,
       "Pick(p as Probe) as integer or Pick(f as FolderItem) as integer"},
  };
  for (const Case &c : cases)
    for (int kept = 0; kept < 2; ++kept) {
      const std::string what = std::string(c.what) + (kept ? ", through a kept reference" : "");
      try {
        const Value answer = kept ? pick.call(p, c.args) : p.call("Pick", c.args);
        EXPECT_EQ(c.candidates, nullptr) << what << ": no error";
        EXPECT_EQ(answer.toInt(), c.expected) << what;
      } catch (const host::NoMatch &e) {
        ADD_FAILURE() << what << ": a refusal: " << e.what();
      } catch (const host::Error &e) {
        // The name as declared, however the call spelt it.
        ASSERT_NE(c.candidates, nullptr) << what << ": " << e.what();
        EXPECT_EQ(e.what(), std::string("ambiguous call to Probe.Pick: could be ") + c.candidates) << what;
      }
    }
  EXPECT_THROW(Arg::nilOf("Integer"), host::Error) << "a scalar is never nil";
}

TEST_F(MemberLookup, AKeptReferenceAnswersAsACallByName) {
  Value p = host.newObject("Probe", {3});
  p.set("Handle", 11);
  struct Case {
    const char *name;
    std::vector<Arg> args;
  } cases[] = {
      {"Sum", {2, 40}}, {"SUM", {-1, 1}}, {"Half", {5}}, {"Echo", {"abc"}}, {"Handle", {}}, {"Computed", {}},
      {"Itself", {}},
  };
  for (const Case &c : cases) {
    const Value byName = p.call(c.name, c.args);
    const Value kept = host.method("Probe", c.name).call(p, c.args);
    EXPECT_EQ(kept.describe(), byName.describe()) << c.name;
  }
}

TEST_F(MemberLookup, WrongCallsThroughAKeptReferenceFailAsByName) {
  Value p = host.newObject("Probe", {3});
  Value folder = host.folderItem("/tmp");
  const host::MethodRef sum = host.method("Probe", "Sum");
  const host::MethodRef keep = host.method("Probe", "Keep");
  struct Case {
    const char *what;
    const host::MethodRef &method;
    const char *name;
    Value self;
    std::vector<Arg> args;
  } cases[] = {
      {"too few arguments", sum, "Sum", p, {1}},
      {"an object of another class where a Probe is declared", keep, "Keep", p, {folder}},
      {"an instance of another class", sum, "Sum", folder, {1, 2}},
      {"a nil object", sum, "Sum", Value::adoptObject(nullptr), {1, 2}},
      {"no object", sum, "Sum", Value::integer(4), {1, 2}},
  };
  auto message = [](auto &&call) {
    try {
      call();
    } catch (const host::Error &e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  for (const Case &c : cases) {
    const std::string byName = message([&] { c.self.call(c.name, c.args); });
    EXPECT_NE(byName, "no error") << c.what;
    EXPECT_EQ(message([&] { c.method.call(c.self, c.args); }), byName) << c.what;
  }
  EXPECT_THROW(host.method("NoSuchClass", "Sum"), host::Error);
  EXPECT_THROW(host.method("Probe", "NoSuchMethod"), host::Error);
}

TEST_F(MemberLookup, MembersAddedLaterAreFoundByNameAndByAKeptReference) {
  Value p = host.newObject("Probe", {3});
  EXPECT_EQ(p.call("Sum", {1, 2}).toInt(), 3);  // the index is made
  const host::MethodRef sum = host.method("Probe", "Sum");
  EXPECT_THROW(p.call("Pick", {1}), host::NoMatch);
  addPick("Pick(i as integer) as integer", 7);
  // Enough members to move the methods' table: a reference into the old one would dangle.
  for (int i = 0; i < 64; ++i) addPick(("Extra" + std::to_string(i) + "(i as integer) as integer").c_str(), i);
  EXPECT_EQ(p.call("pick", {1}).toInt(), 7);
  EXPECT_EQ(p.call("Extra63", {1}).toInt(), 63);
  EXPECT_EQ(sum.call(p, {20, 22}).toInt(), 42);
}

TEST_F(MemberLookup, AKeptReferenceToOneDeclarationChoosesByFitOnceItHasMore) {
  Value p = host.newObject("Probe", {3});
  addPick("Pick(i as integer) as integer", 1);
  const host::MethodRef pick = host.method("Probe", "Pick");
  EXPECT_EQ(pick.call(p, {5}).toInt(), 1);
  EXPECT_THROW(pick.call(p, {"x"}), host::NoMatch);
  EXPECT_THROW(pick.call(p, {5, 6}), host::NoMatch);
  addPick("Pick(s as string) as integer", 2);
  EXPECT_EQ(pick.call(p, {"x"}).toInt(), 2);
  EXPECT_EQ(pick.call(p, {5}).toInt(), 1);
}

// Plugin functions of every count of word arguments, each telling its
// arguments apart by their place: a call that dropped, swapped or shifted
// one answers another number.
int32_t words0() { return 7; }
int32_t words1(void *) { return 1; }
int32_t words2(void *, int32_t a) { return a; }
int32_t words3(void *, int32_t a, int32_t b) { return a * 10 + b; }
int32_t words4(void *, int32_t a, int32_t b, int32_t c) { return (a * 10 + b) * 10 + c; }
int32_t words5(void *, int32_t a, int32_t b, int32_t c, int32_t d) { return ((a * 10 + b) * 10 + c) * 10 + d; }
int32_t words6(void *, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return (((a * 10 + b) * 10 + c) * 10 + d) * 10 + e;
}
// Words and doubles mixed, the doubles anywhere.
double wordThenDouble(void *, int32_t a, double d) { return a * 10 + d; }
double doubleThenWords(void *, double d, int32_t a, int32_t b) { return d * 100 + a * 10 + b; }

TEST_F(MemberLookup, EveryCountOfArgumentsReachesThePluginFunctionInOrder) {
  struct Case {
    const char *declaration;
    void *fn;
    std::vector<Arg> args;
    double expected;
  } cases[] = {
      {"Words1() as integer", reinterpret_cast<void *>(&words1), {}, 1},
      {"Words2(a as integer) as integer", reinterpret_cast<void *>(&words2), {4}, 4},
      {"Words3(a as integer, b as integer) as integer", reinterpret_cast<void *>(&words3), {1, 2}, 12},
      {"Words4(a as integer, b as integer, c as integer) as integer", reinterpret_cast<void *>(&words4),
       {1, 2, 3}, 123},
      {"Words5(a as integer, b as integer, c as integer, d as integer) as integer",
       reinterpret_cast<void *>(&words5), {1, 2, 3, 4}, 1234},
      {"Words6(a as integer, b as integer, c as integer, d as integer, e as integer) as integer",
       reinterpret_cast<void *>(&words6), {1, 2, 3, 4, 5}, 12345},
      {"WordThenDouble(a as integer, d as double) as double", reinterpret_cast<void *>(&wordThenDouble),
       {3, 0.5}, 30.5},
      {"DoubleThenWords(d as double, a as integer, b as integer) as double",
       reinterpret_cast<void *>(&doubleThenWords), {1.5, 2, 3}, 173},
  };
  host::ClassInfo &probe = *host::stateOf(host).findClass("Probe");
  for (const Case &c : cases) {
    host::Method m;
    m.decl = host::parseDeclaration(c.declaration);
    m.fn = c.fn;
    probe.methods.push_back(std::move(m));
  }
  Value p = host.newObject("Probe", {3});
  for (const Case &c : cases) {
    const std::string name = host::parseDeclaration(c.declaration).name;
    EXPECT_DOUBLE_EQ(p.call(name, c.args).toDouble(), c.expected) << c.declaration;
    EXPECT_DOUBLE_EQ(host.method("Probe", name).call(p, c.args).toDouble(), c.expected) << c.declaration;
  }
  // A global method with no arguments at all.
  host::Method global;
  global.decl = host::parseDeclaration("Words0() as integer");
  global.fn = reinterpret_cast<void *>(&words0);
  host::stateOf(host).globals.push_back(std::move(global));
  EXPECT_EQ(host.call("Words0").toInt(), 7);
}

// A call by name finds its member by the name's address first: the same
// address spelling another member must call that one, and a name that
// names nothing must still be refused.
TEST_F(MemberLookup, ACallByNameCallsTheMemberItsNameSpellsNow) {
  Value p = host.newObject("Probe", {3});
  char name[] = "Half";
  EXPECT_DOUBLE_EQ(p.call(std::string_view(name), {5}).toDouble(), 2.5);
  std::memcpy(name, "Echo", sizeof name);
  EXPECT_EQ(p.call(std::string_view(name), {"x"}).bytes(), "echo:x");
  std::memcpy(name, "HALF", sizeof name);
  EXPECT_DOUBLE_EQ(p.call(std::string_view(name), {3}).toDouble(), 1.5);
  std::memcpy(name, "Hal\0", sizeof name);
  EXPECT_THROW(p.call(std::string_view(name, 3), {3}), host::NoMatch);
  std::memcpy(name, "Halt", sizeof name);
  EXPECT_THROW(p.call(std::string_view(name), {3}), host::NoMatch);
  EXPECT_THROW(p.get(std::string_view(name)), host::NoMatch);
}

// A variable's type is found by its name's address first: the same address
// spelling another name must give that name's type.
TEST_F(MemberLookup, AVariableTakesTheTypeItsNameSpellsNow) {
  char name[] = "Integer";
  host::Var first{std::string_view(name)};
  EXPECT_EQ(first.type().kind, host::Kind::Integer);
  std::memcpy(name, "Boolean", sizeof name);
  host::Var second{std::string_view(name)};
  EXPECT_EQ(second.type().kind, host::Kind::Boolean);
  std::memcpy(name, "Probe\0\0", sizeof name);
  host::Var third{std::string_view(name, 5)};
  EXPECT_EQ(third.type().kind, host::Kind::Object);
  EXPECT_EQ(third.type().className, "Probe");
}

// The calls host code makes millions of times allocate nothing of their
// own once the class's index exists: no name, no argument vector, no
// variable's type, no instance or string outside the host's pool.
int32_t identity(void *, int32_t n) { return n; }

TEST_F(MemberLookup, HotCallsAllocateNothing) {
  host::Method longNamed;
  longNamed.decl = host::parseDeclaration("AMethodWithAVeryLongName(n as integer) as integer");
  longNamed.fn = reinterpret_cast<void *>(&identity);
  host::stateOf(host).findClass("Probe")->methods.push_back(std::move(longNamed));
  Value p = host.newObject("Probe", {3});
  Value other = host.newObject("Probe", {4});
  const host::MethodRef sum = host.method("Probe", "Sum");
  struct Case {
    const char *what;
    std::function<void()> call;
  } cases[] = {
      {"a property served from the instance data", [&] { p.get("Handle"); }},
      {"a property read by its getter", [&] { p.get("Computed"); }},
      {"a method by a name longer than a short string", [&] { p.call("AMethodWithAVeryLongName", {7}); }},
      {"a method with arguments", [&] { p.call("Sum", {1, 2}); }},
      {"a kept reference", [&] { sum.call(p, {1, 2}); }},
      {"an object argument", [&] { p.call("Keep", {other}); }},
      {"byref variables, made fresh", [&] {
         host::Var b("boolean"), i("integer"), d("double"), s("string"), o("Probe");
         p.call("Fill", {b, i, d, s, o});
       }},
      {"a global method making an instance", [&] { host.call("MakeProbe", {5}); }},
  };
  probe::events().reserve(64);  // the probe's destructor notes itself there
  for (const Case &c : cases) {
    c.call();  // the first call may build the index
    const uint64_t before = failing_new::allocations();
    c.call();
    EXPECT_EQ(failing_new::allocations(), before) << c.what;
  }
  p.call("Keep", {nullptr});
}

}  // namespace
