// The host stand-in's own contract, proven with a probe plugin whose methods
// cover every declaration shape.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "../support/FileSizeLimit.h"
#include "../support/HostTest.h"
#include "Declaration.h"
#include "ProbePlugin.h"

using host::Arg;
using host::Kind;
using host::Value;
using host::Var;

namespace {

// Copying through memcpy reads the word whatever the address's alignment or the type stored there.
// Nothing checks the offset: the caller must keep offset + 4 within the record.
uint32_t wordAt(const void *base, size_t offset) {
  uint32_t w;
  std::memcpy(&w, static_cast<const uint8_t *>(base) + offset, sizeof w);
  return w;
}

class HostContract : public HostTest {
 protected:
  // The event list is reached through a free function and outlives the fixture, so entries left by
  // an earlier test would otherwise spoil the exact comparison in DestructorsRunAtZeroInOrder.
  void SetUp() override {
    probe::events().clear();
    host.load(&probe::Main);
  }
};

// The table covers what the parser must tolerate: no parentheses at all, keywords in any case,
// spaces around every part, and no "as" after the list, which gives a Nil result. A type name that
// is no built-in one, such as Thing, gives Object.
TEST(HostDeclaration, ParsesEveryShape) {
  struct Case {
    const char *text;
    const char *name;
    size_t params;
    Kind result;
  } cases[] = {
      {"Count as integer", "Count", 0, Kind::Integer},
      {"Close", "Close", 0, Kind::Nil},
      {"Key(index as integer) as string", "Key", 1, Kind::String},
      {"ObjectValue(key as string, byref value as CGPDFObjectXQV) as boolean", "ObjectValue", 2, Kind::Boolean},
      {"DrawCGPDFDocumentXQV(pdf as CGPDFDocumentXQV, r as CGRectXQV, page as integer)", "DrawCGPDFDocumentXQV", 3,
       Kind::Nil},
      {"  Half ( d As Double ) AS DOUBLE ", "Half", 1, Kind::Double},
      {"Make() as Thing", "Make", 0, Kind::Object},
  };
  for (const Case &c : cases) {
    const host::Declaration d = host::parseDeclaration(c.text);
    EXPECT_EQ(d.name, c.name) << c.text;
    EXPECT_EQ(d.params.size(), c.params) << c.text;
    EXPECT_EQ(d.result.kind, c.result) << c.text;
  }
  // The loop above compares only the number of parameters. Here each one's passing mode and type
  // are checked, with byref and ByVal in one list so that a flag carried over to the next
  // parameter would show.
  const host::Declaration d = host::parseDeclaration("F(byref v as CGPDFStreamXQV, ByVal n as Integer)");
  EXPECT_TRUE(d.params[0].byRef);
  EXPECT_EQ(d.params[0].type.className, "CGPDFStreamXQV");
  EXPECT_FALSE(d.params[1].byRef);
  EXPECT_EQ(d.params[1].type.kind, Kind::Integer);
}

// Columns count from 1 and point at where the missing piece should start. "Count as" has 8
// characters, so the type name is wanted at column 9; in "F(a integer)" the word found instead of
// 'as' starts at column 5.
TEST(HostDeclaration, RejectsMalformedTextNamingTheColumn) {
  struct Case {
    const char *text;
    const char *expected;
  } cases[] = {
      {"", "a method name at column 1"},
      {"Count as", "a type name at column 9"},
      {"F(a integer)", "'as' at column 5"},
      {"F(a as integer", "')' at column 15"},
      {"F(a as integer) integer", "'as' at column 17"},
      {"1F", "a method name at column 1"},
  };
  for (const Case &c : cases) {
    try {
      host::parseDeclaration(c.text);
      // ADD_FAILURE records the failure and lets the loop go on, so one wrongly accepted text does
      // not hide the cases after it.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const host::Error &e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(host::parseConstant("kCGPDFObjectTypeNull = 1").value, 1);
  EXPECT_EQ(host::parseConstant("kCGPDFMediaBox=0").name, "kCGPDFMediaBox");
  EXPECT_THROW(host::parseConstant("k=x"), host::Error);
}

TEST_F(HostContract, WritesTheDataOffsetAndPlacesDataAtByte24) {
  Value p = host.call("MakeProbe", {5});
  ASSERT_FALSE(p.isNil());
  EXPECT_EQ(p.get("Handle").toInt(), 5);  // written at byte 24, read through the data offset
  EXPECT_EQ(wordAt(p.ref(), 24), 5u);
}

TEST_F(HostContract, DispatchesEveryShape) {
  Value p = host.newObject("Probe", {3});
  EXPECT_EQ(p.call("Sum", {2, 40}).toInt(), 42);
  EXPECT_EQ(p.call("sum", {-2, -40}).toInt(), -42);
  EXPECT_TRUE(p.call("Negate", {false}).toBool());
  EXPECT_FALSE(p.call("Negate", {true}).toBool());
  EXPECT_DOUBLE_EQ(p.call("Half", {5.0}).toDouble(), 2.5);
  EXPECT_DOUBLE_EQ(p.call("Half", {5}).toDouble(), 2.5);  // an Integer where a Double is declared
  // The expected number gives each argument its own decimal place, 1000 + 200 + 30 + 4.5, so a
  // swapped or dropped argument changes the result.
  EXPECT_DOUBLE_EQ(p.call("Mixed", {1, 2.0, 3, 4.5}).toDouble(), 1234.5);
  Value echoed = p.call("Echo", {"abc"});
  EXPECT_EQ(echoed.bytes(), "echo:abc");
  EXPECT_EQ(echoed.encoding(), host::kEncodingUTF8);
  EXPECT_EQ(echoed.refCount(), 1);
  Value same = p.call("Itself");
  // The method hands back the same instance, not a copy, and the returned Value holds a reference
  // of its own: one for p, one for same.
  EXPECT_EQ(same.ref(), p.ref());
  EXPECT_EQ(p.refCount(), 2);
}

TEST_F(HostContract, ByrefParametersReceiveTheVariablesAddresses) {
  Value p = host.newObject("Probe", {3});
  // The variable o takes its own reference to the probe, which makes the count 2 beside p's.
  Var b("boolean"), i("integer"), d("double"), s("string", host.string("old")), o("Probe", p);
  EXPECT_EQ(p.refCount(), 2);
  p.call("Fill", {b, i, d, s, o});
  // The raw byte is compared because a true or false reading could not tell the 7 written by the
  // plugin from a 1.
  EXPECT_EQ(b.byte(), 7);
  EXPECT_EQ(i.value().toInt(), -42);
  EXPECT_DOUBLE_EQ(d.value().toDouble(), 0.25);
  EXPECT_EQ(s.value().bytes(), "filled");
  EXPECT_EQ(o.value().ref(), p.ref());
  EXPECT_EQ(p.refCount(), 2);  // the old reference in the variable was given back, a new one taken
}

TEST_F(HostContract, AFreshVariableHoldsNothingInAnyByte) {
  // Made over memory full of garbage, as a variable on a used stack is.
  alignas(Var) unsigned char space[sizeof(Var)];
  for (const char *type : {"Probe", "string", "double", "boolean"}) {
    std::memset(space, 0xAB, sizeof space);
    Var *v = new (space) Var(type);
    const unsigned char *bytes = static_cast<const unsigned char *>(v->address());
    // All eight bytes are checked even for types narrower than a double, since garbage beside a
    // boolean's single byte would be left over too.
    for (size_t i = 0; i < sizeof(double); ++i) EXPECT_EQ(bytes[i], 0) << type << " byte " << i;
    // An object made by placement new is not destroyed by itself; this must happen before the next
    // round's memset overwrites it.
    v->~Var();
  }
}

TEST_F(HostContract, StandardAccessorsReadAndWriteTheInstanceData) {
  Value p = host.newObject("Probe", {3});
  p.set("Handle", 77);
  EXPECT_EQ(p.get("handle").toInt(), 77);
  // Computed follows the Handle set above: 2 * 77 = 154.
  EXPECT_EQ(p.get("Computed").toInt(), 154);
  p.set("Flag", true);
  EXPECT_TRUE(p.get("Flag").toBool());
  p.set("Ratio", 0.5);
  EXPECT_DOUBLE_EQ(p.get("Ratio").toDouble(), 0.5);
  p.set("Label", host.string("named"));
  EXPECT_EQ(p.get("Label").bytes(), "named");
  EXPECT_TRUE(p.get("Other").isNil());
  EXPECT_THROW(p.set("Other", p), host::Error);     // read-only
  EXPECT_THROW(p.set("Computed", 1), host::Error);  // a getter without a setter
  EXPECT_THROW(p.set("Handle", "text"), host::Error);
  // A nil string is an accepted value for a String property; an exception here would fail the
  // test.
  p.set("Label", Value::adoptString(nullptr));
}

TEST_F(HostContract, StringRecordLayout) {
  // The length is given because a construction from the bare literal would stop at the embedded
  // zero byte and keep only "a".
  Value s = host.string(std::string("a\0b", 3), 0xFFFF);
  const void *rec = s.ref();
  // The buffer's address is stored as a 32-bit word, so turning it back into a pointer works only
  // where addresses fit in 32 bits.
  const char *buffer = reinterpret_cast<const char *>(static_cast<uintptr_t>(wordAt(rec, 4)));
  // The text starts one byte into the buffer: its three bytes are at 1 to 3 and the terminator at
  // 4.
  EXPECT_EQ(std::string(buffer + 1, 3), std::string("a\0b", 3));
  EXPECT_EQ(buffer[4], '\0');
  EXPECT_EQ(wordAt(rec, 12), 3u);
  EXPECT_EQ(wordAt(rec, 16), 0xFFFFu);
}

TEST_F(HostContract, DestructorsRunAtZeroInOrder) {
  {
    Value a = host.newObject("Probe", {1});
    Value b = host.newObject("Probe", {2});
    b.call("Keep", {a});  // b holds a lock on a
    EXPECT_EQ(a.refCount(), 2);
    // This drops the test's own reference, but the lock held by b keeps the first probe alive, so
    // no destructor has run yet.
    a = Value();
    EXPECT_TRUE(probe::events().empty());
    EXPECT_EQ(host.accounting().liveByClass["Probe"], 2);
  }
  // At the end of the block b goes first, noting "destroy 2"; its lock on the first probe is
  // released with it, which brings that count to zero and adds "destroy 1".
  EXPECT_EQ(probe::events(), (std::vector<std::string>{"destroy 2", "destroy 1"}));
}

TEST_F(HostContract, GlobalsExtensionsAndConstants) {
  Value item = host.folderItem("/tmp");
  Var name("string");
  EXPECT_TRUE(item.call("FolderName", {name}).toBool());
  EXPECT_EQ(name.value().bytes(), "folder");
  EXPECT_EQ(host.constant("Probe", "kOne"), 1);
  EXPECT_EQ(host.constant("probe", "KMINUSTWO"), -2);
  EXPECT_THROW(host.constant("Probe", "kThree"), host::Error);
}

// A stream host code lets go of unclosed is closed then; what it could not
// write waits, once, for host code to report, and a stream that wrote
// everything leaves nothing there.
TEST_F(HostContract, StreamsLetGoOfKeepWhatTheyCouldNotWrite) {
  // mkdtemp replaces the X's in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/xqv-lost-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  {
    FileSizeLimit limit(16);
    ASSERT_TRUE(limit.ok());
    for (const char *name : {"fits", "lost"}) {
      // The stream is never closed and dies at the end of each round, while the limit still holds.
      // Ten bytes fit under 16; the other text has 23.
      Value stream = host.folderItem(dir + "/" + name).call("CreateTextFile");
      stream.call("Write", {std::string(name) == "fits" ? "0123456789" : "more than sixteen bytes"});
    }
  }
  EXPECT_TRUE(host.hasLostWrites());
  // Taking the messages also empties the list, which the next two checks rely on.
  EXPECT_EQ(host.takeLostWrites(), std::vector<std::string>{"IOException: cannot write " + dir +
                                                            "/lost: File too large, closing the TextOutputStream "
                                                            "the program left open"});
  EXPECT_FALSE(host.hasLostWrites());
  EXPECT_TRUE(host.takeLostWrites().empty());
  // The files go first because rmdir removes only an empty directory.
  for (const char *name : {"fits", "lost"}) ::unlink((dir + "/" + name).c_str());
  ::rmdir(dir.c_str());
}

TEST_F(HostContract, WrongCallsAreHostErrorsThatNameTheDeclarations) {
  Value p = host.newObject("Probe", {3});
  try {
    p.call("Sum", {1});
    FAIL();
  } catch (const host::Error &e) {
    EXPECT_NE(std::string(e.what()).find("Sum(a as integer, b as integer) as integer"), std::string::npos);
  }
  EXPECT_THROW(p.call("Fill", {1, 2, 3, 4, 5}), host::Error);  // byref wants variables
  EXPECT_THROW(Value().call("Sum", {1, 2}), host::Error);
  EXPECT_THROW(host.newObject("Probe", {"x"}), host::Error);
}

TEST_F(HostContract, AccountingCountsEntryPointLocks) {
  Value p = host.newObject("Probe", {3});
  Value q = host.newObject("Probe", {4});
  p.call("Keep", {q});
  // Passing Nil makes the probe give back its lock on q, hence one lock and one unlock. The
  // references held by the Values p and q are not in these counts.
  p.call("Keep", {nullptr});
  const host::Accounting a = host.accounting();
  EXPECT_EQ(a.objectLocks, 1);
  EXPECT_EQ(a.objectUnlocks, 1);
  EXPECT_EQ(q.refCount(), 1);
}

TEST(HostFaults, ResolverRecordingAndFaults) {
  {
    // A host of its own, not the fixture's, because recording and faults must be set before the
    // plugin is loaded to affect what the load resolves.
    host::Host h;
    h.record(true);
    h.failNewInstance("probe");
    h.makeMissing("PluginRegisterMethod");
    h.load(&probe::Main);
    const auto &log = h.log();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "resolve ResolverPPC");
    EXPECT_EQ(log[1], "resolve RegisterPluginVersion");
    EXPECT_EQ(log[2], "RegisterPluginVersion(9)");
    EXPECT_EQ(log[3], "resolve PluginRegisterClass");
    // The last entry is read before any further call on the host can add to the log.
    EXPECT_EQ(log.back(), "resolve PluginRegisterMethod");  // missing: looked up, never called
    EXPECT_THROW(h.call("MakeProbe", {1}), host::Error);    // the global never arrived
    EXPECT_FALSE(h.newObject("Probe", {1}).isNil());  // host code may still create one
    EXPECT_EQ(h.liveObjects(), 0);
  }
  {
    host::Host h;
    h.load(&probe::Main);
    h.failNewInstance("Probe");
    EXPECT_TRUE(h.call("MakeProbe", {1}).isNil());
    h.clearFaults();
    EXPECT_FALSE(h.call("MakeProbe", {1}).isNil());
    Value p = h.newObject("Probe", {1});
    h.makeFailing("REALBuildString");
    EXPECT_TRUE(p.call("Echo", {"x"}).isNil());
    // The probe must be let go before the counts are read, or it would still be live itself.
    p = Value();
    EXPECT_EQ(h.liveObjects(), 0);
    EXPECT_EQ(h.liveStrings(), 0);
  }
}

}  // namespace
