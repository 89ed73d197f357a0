// No exception leaves any of the host's entry points: with no host current,
// and with every allocation of the host failing, each gives its null result,
// changes nothing, and is counted and reported.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Carbon.h"
#include "FailingNew.h"
#include "HostState.h"
#include "ProbePlugin.h"

namespace {

using host::Value;

// Runs a table of entry points through two kinds of failure and checks that each gives its null
// result and adds exactly one to the host's count of caught exceptions. A row names its entry
// point and spells out the signature it is called through, which has to match the real one because
// the cast checks nothing. The rows take host objects from Subjects and definitions from two
// global arrays, which must be filled before the rows run. The last test fails only the host's own
// allocator, where nil is an ordinary answer and no error is reported.
template <class F>
F *entry(const char *name) {
  return reinterpret_cast<F *>(host::entryPoint(name));
}

// What an entry point is called with: the host's own objects where a
// current host has them, null without one.
struct Subjects {
  void *object = nullptr, *string = nullptr, *folderItem = nullptr, *block = nullptr, *picture = nullptr;
};

// Rows for functions without a result use the comma operator to answer true, so for them only the
// caught count and the unchanged state tell anything.
struct Row {
  const char *name;
  // Calls the entry point and answers whether it gave its null result
  // (true for one without a result).
  std::function<bool(const Subjects &)> call;
};

// Definitions as plain 32-bit words, the form the registration rows pass. They are global because
// the rows' lambdas capture nothing.
uint32_t g_classDefinition[21];
uint32_t g_methodDefinition[4];

// The null result depends on the kind of entry: null for a pointer, -1 for a registration, 0 for
// the two file conversions.
const Row kRows[] = {
    {"ResolverPPC", [](const Subjects &) { return entry<void *(const char *)>("ResolverPPC")("REALLockObject") == nullptr; }},
    {"RegisterPluginVersion", [](const Subjects &) { return entry<void(int32_t)>("RegisterPluginVersion")(9), true; }},
    {"PluginRegisterClass",
     [](const Subjects &) { return entry<int32_t(uint32_t *)>("PluginRegisterClass")(g_classDefinition) == -1; }},
    {"PluginRegisterClassExtension",
     [](const Subjects &) {
       return entry<int32_t(uint32_t *)>("PluginRegisterClassExtension")(g_classDefinition) == -1;
     }},
    {"PluginRegisterMethod",
     [](const Subjects &) { return entry<int32_t(uint32_t *)>("PluginRegisterMethod")(g_methodDefinition) == -1; }},
    {"PluginNewInstance",
     [](const Subjects &) { return entry<void *(const char *)>("PluginNewInstance")("Probe") == nullptr; }},
    {"REALLockObject", [](const Subjects &s) { return entry<void(void *)>("REALLockObject")(s.object), true; }},
    {"REALUnlockObject", [](const Subjects &s) { return entry<void(void *)>("REALUnlockObject")(s.object), true; }},
    {"REALLockString", [](const Subjects &s) { return entry<void(void *)>("REALLockString")(s.string), true; }},
    {"REALUnlockString", [](const Subjects &s) { return entry<void(void *)>("REALUnlockString")(s.string), true; }},
    {"REALBuildString",
     [](const Subjects &) { return entry<void *(const char *, int32_t)>("REALBuildString")("abc", 3) == nullptr; }},
    {"REALSetStringEncoding",
     [](const Subjects &s) {
       // Asks for an encoding other than the string's own, so a change that slipped through would
       // show when the encoding is checked at the end.
       return entry<void(void *, uint32_t)>("REALSetStringEncoding")(s.string, host::kEncodingASCII), true;
     }},
    {"REALFSRefFromFolderItem",
     [](const Subjects &s) {
       FSRef ref;
       HFSUniStr255 name;
       return entry<uint8_t(void *, FSRef *, HFSUniStr255 *)>("REALFSRefFromFolderItem")(s.folderItem, &ref, &name) == 0;
     }},
    {"REALFSSpecFromFolderItem",
     [](const Subjects &s) {
       FSSpec spec;
       return entry<uint8_t(FSSpec *, void *)>("REALFSSpecFromFolderItem")(&spec, s.folderItem) == 0;
     }},
    {"SelectGraphics", [](const Subjects &s) { return entry<void(void *)>("SelectGraphics")(s.picture), true; }},
    {"newMemoryBlock", [](const Subjects &) { return entry<void *(int32_t)>("newMemoryBlock")(16) == nullptr; }},
    {"memoryBlockGetPtr",
     [](const Subjects &s) { return entry<void *(void *)>("memoryBlockGetPtr")(s.block) == nullptr; }},
};

// The words hold addresses of the two texts, which are static so that they stay valid after the
// return. The rest is zeroed on each call, so no test sees what another left behind.
void prepareDefinitions() {
  static const char kClassName[] = "Guarded";
  static const char kDeclaration[] = "Guarded(a as integer) as integer";
  std::memset(g_classDefinition, 0, sizeof g_classDefinition);
  g_classDefinition[1] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(kClassName));
  std::memset(g_methodDefinition, 0, sizeof g_methodDefinition);
  // Any function's address will do: both tests expect the registration to fail, so it is not
  // called through this definition.
  g_methodDefinition[0] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&prepareDefinitions));
  g_methodDefinition[2] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(kDeclaration));
}

// Goes from the table to the host: each name must resolve, since the rows call the address without
// a check. A new entry point is covered by the tests below once it has a row.
TEST(HostEntryPointGuard, EveryEntryPointIsInTheTable) {
  for (const Row &row : kRows) EXPECT_NE(host::entryPoint(row.name), nullptr) << row.name;
}

TEST(HostEntryPointGuard, WithNoCurrentHostEachGivesItsNullResult) {
  // With definitions filled in, the registration rows fail for want of a host and not over an
  // empty name.
  prepareDefinitions();
  const Subjects none;
  for (const Row &row : kRows) {
    // The count belongs to no single host and carries over between tests, so only the difference
    // is compared.
    const int64_t before = host::Host::caughtAtEntryPoints();
    EXPECT_TRUE(row.call(none)) << row.name;
    EXPECT_EQ(host::Host::caughtAtEntryPoints(), before + 1) << row.name << ": no host is current";
  }
}

TEST(HostEntryPointGuard, WithAllocationFailingEachChangesNothing) {
  prepareDefinitions();
  int64_t caught = 0;
  {
    host::Host h;
    h.load(&probe::Main);
    // These values stay in scope until the accounting is compared, so dropping them cannot disturb
    // the counts.
    const Value object = h.newObject("Probe", {1});
    const Value string = h.string("text");
    const Value item = h.folderItem("/tmp");
    const Value block = h.memoryBlock("bytes");
    const Value picture = h.picture(2, 2);
    const Subjects subjects{object.ref(), string.ref(), item.ref(), block.ref(), picture.ref()};
    // Taken after the subjects exist, so what making them cost is already included.
    const host::Accounting start = h.accounting();
    const size_t classes = host::stateOf(h).classes.size();
    h.record(true);  // every entry point then allocates its log line first
    // Covers the host's own allocator; operator new is failed separately, around each call.
    h.failAllocations(true);
    for (const Row &row : kRows) {
      // An empty log with no room: its next line needs memory.
      host::stateOf(h).log.clear();
      // clear() keeps the capacity, and a short line could then be stored without an allocation.
      // An entry that needs no other memory, such as a lock, would succeed and change its count.
      host::stateOf(h).log.shrink_to_fit();
      const int64_t before = host::Host::caughtAtEntryPoints();
      // Declared outside the inner block so that the result outlives it: the checks below may need
      // memory themselves and run once allocation works again.
      bool nullResult;
      {
        failing_new::Armed armed;
        nullResult = row.call(subjects);
      }
      EXPECT_TRUE(nullResult) << row.name;
      EXPECT_EQ(host::Host::caughtAtEntryPoints(), before + 1) << row.name;
      // One per row, matching the single exception each call is expected to raise. The total
      // reappears in the error text below.
      ++caught;
    }
    h.failAllocations(false);
    h.record(false);
    const host::Accounting end = h.accounting();
    EXPECT_EQ(end.liveObjects, start.liveObjects);
    EXPECT_EQ(end.liveStrings, start.liveStrings);
    // Locks and unlocks are compared separately, because an extra pair would cancel out in the
    // live counts.
    EXPECT_EQ(end.objectLocks, start.objectLocks);
    EXPECT_EQ(end.objectUnlocks, start.objectUnlocks);
    EXPECT_EQ(end.stringLocks, start.stringLocks);
    EXPECT_EQ(end.stringUnlocks, start.stringUnlocks);
    EXPECT_EQ(host::stateOf(h).classes.size(), classes) << "no class half registered";
    // Still UTF-8 although one row asked for ASCII: that call failed before it touched the string.
    EXPECT_EQ(string.encoding(), host::kEncodingUTF8);
    // Nothing could be said while memory was short; it is said now.
    ASSERT_EQ(h.errors().size(), 1u);
    // All the failures are gathered into a single line, whose number equals the rows run in this
    // test.
    EXPECT_EQ(h.errors()[0], "entry points caught " + std::to_string(caught) +
                                 " more exceptions they had no memory to report");
  }
}

// The host's own allocation failing, its C++ not: each entry point that
// makes an instance or a string answers nil and leaks nothing.
TEST(HostEntryPointGuard, TheHostsAllocationFailureHookGivesNil) {
  host::Host h;
  h.load(&probe::Main);
  // Operator new keeps working here, so the entries answer nil by themselves and nothing has to be
  // caught.
  h.failAllocations(true);
  EXPECT_EQ(entry<void *(const char *)>("PluginNewInstance")("Probe"), nullptr);
  EXPECT_EQ(entry<void *(const char *, int32_t)>("REALBuildString")("abc", 3), nullptr);
  EXPECT_EQ(entry<void *(int32_t)>("newMemoryBlock")(16), nullptr);
  EXPECT_TRUE(h.call("MakeProbe", {1}).isNil());
  // The host's C++ interface throws where the entry points answer nil.
  EXPECT_THROW(h.string("x"), host::Error);
  // Ends the allocation failure as well, so the same call succeeds on the next line.
  h.clearFaults();
  EXPECT_FALSE(h.call("MakeProbe", {1}).isNil());
  // The probe made above was a temporary, so it is already gone; anything left would come from the
  // failed calls.
  EXPECT_EQ(h.liveObjects(), 0);
  EXPECT_EQ(h.liveStrings(), 0);
  EXPECT_TRUE(h.errors().empty());
}

}  // namespace
