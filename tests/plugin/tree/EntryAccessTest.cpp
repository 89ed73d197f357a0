// Counting and addressing entries: Count, NullValue, indexes handed to Quartz
// as they are, the type of each object, and a new wrapper for every call.
#include <climits>
#include <string>
#include <vector>

#include "TreeFake.h"

namespace tree {
namespace {

using host::Value;
using host::Var;

class TreeFakeEntryAccess : public TreeFake {};

// The catalog counts 10 because it holds the nine typed values and the Items array, while Items
// holds just the nine.
TEST_F(TreeFakeEntryAccess, CountIsQuartzsAndZeroWithoutHandle) {
  Tree t;
  Value document = openTree(t);
  const struct {
    const char *label;
    Value holder;
    int32_t count;
  } cases[] = {{"dictionary", document.call("Catalog"), 10}, {"array", itemsOf(document), t.itemCount()}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.holder.call("Count").toInt(), c.count);
    c.holder.set("Handle", 0);
    // The log is cleared after the first Count, so an empty log below proves that the call with a
    // zero Handle answered 0 without asking Quartz.
    fake::clearCalls();
    EXPECT_EQ(c.holder.call("Count").toInt(), 0);
    EXPECT_TRUE(fake::calls().empty());
  }
}

// Indexes go to Quartz as the same 32 bits: no range test, no offset.
TEST_F(TreeFakeEntryAccess, NullValueAsksQuartzAtTheIndexGiven) {
  // Items has its null at index 8 and nine entries in all, so 9 is the first index past the end.
  // An index of -1 is logged as 4294967295, the same 32 bits read without a sign.
  Tree t;
  Value document = openTree(t);
  Value array = itemsOf(document);
  const struct {
    int32_t index;
    bool isNull;
    const char *logged;
  } cases[] = {{8, true, "8"}, {0, false, "0"}, {9, false, "9"}, {-1, false, "4294967295"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.index);
    fake::clearCalls();
    EXPECT_EQ(array.call("NullValue", {c.index}).toBool(), c.isNull);
    // This has to be an ASSERT, because the next lines read the first logged call and there would
    // be none to read if the plugin had turned the index down itself.
    ASSERT_EQ(fake::calls().size(), 1u);
    EXPECT_EQ(fake::calls()[0].name, "CGPDFArrayGetNull");
    EXPECT_EQ(fake::calls()[0].args[1], c.logged);
  }
  array.set("Handle", 0);
  fake::clearCalls();
  EXPECT_FALSE(array.call("NullValue", {8}).toBool());
  EXPECT_TRUE(fake::calls().empty());
}

// None of the three indexes names an entry, so each getter answers false, yet exactly one Quartz
// call must be logged for each. That tells a refusal by Quartz from a range test in the plugin.
// INT_MIN, for example, arrives as 2147483648.
TEST_F(TreeFakeEntryAccess, GettersHandTheIndexOnUnchanged) {
  Tree t;
  Value document = openTree(t);
  Value array = itemsOf(document);
  const struct {
    int32_t index;
    const char *logged;
  } indexes[] = {{-1, "4294967295"}, {t.itemCount(), "9"}, {INT_MIN, "2147483648"}};
  for (const GetterKind &k : getterKinds()) {
    for (const auto &at : indexes) {
      SCOPED_TRACE(std::string(k.method) + " at " + std::to_string(at.index));
      // The variable has the type this getter writes, so the false result comes from the index and
      // not from a mismatched variable.
      Var value(k.varType);
      fake::clearCalls();
      EXPECT_FALSE(array.call(k.method, {at.index, value}).toBool());
      ASSERT_EQ(fake::calls().size(), 1u);
      EXPECT_EQ(fake::calls()[0].name, quartzFunction(Holder::Array, k));
      EXPECT_EQ(fake::calls()[0].args[1], at.logged);
    }
  }
}

// Each catalog entry is fetched as a plain object, and its Type is compared both with the literal
// code and with the class constant. The two must agree, since host code compares Type with the
// constants.
TEST_F(TreeFakeEntryAccess, TypeIsQuartzsCodeAsTheConstantsName) {
  Tree t;
  Value document = openTree(t);
  Value catalog = catalogOf(document);
  const struct {
    const char *key;
    const char *constant;
    int32_t type;
  } cases[] = {
      {"Null", "kCGPDFObjectTypeNull", 1},       {"Bool", "kCGPDFObjectTypeBoolean", 2},
      {"Int", "kCGPDFObjectTypeInteger", 3},     {"Real", "kCGPDFObjectTypeReal", 4},
      {"Name", "kCGPDFObjectTypeName", 5},       {"String", "kCGPDFObjectTypeString", 6},
      {"Array", "kCGPDFObjectTypeArray", 7},     {"Dict", "kCGPDFObjectTypeDictionary", 8},
      {"Stream", "kCGPDFObjectTypeStream", 9},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.key);
    Var object("CGPDFObjectXQV");
    ASSERT_TRUE(catalog.call("ObjectValue", {c.key, object}).toBool());
    EXPECT_EQ(object.value().call("Type").toInt(), c.type);
    EXPECT_EQ(host.constant("CGPDFObjectXQV", c.constant), c.type);
    // With a zero Handle, Type gives 0, which is none of the codes 1 to 9. The wrapper was fetched
    // for this pass alone, so changing it does not touch the next case.
    object.value().set("Handle", 0);
    fake::clearCalls();
    EXPECT_EQ(object.value().call("Type").toInt(), 0);
    EXPECT_TRUE(fake::calls().empty());
  }
}

// Each call makes a wrapper of its own with its own lock on the document, so
// dropping one leaves the other usable.
TEST_F(TreeFakeEntryAccess, TwoCallsGiveTwoWrappersOfOneQuartzReference) {
  // These two kinds are used because their wrappers both have Count, which the last check of the
  // loop needs to show that the second wrapper still works.
  const GetterKind &arrayKind = getterKind("ArrayValue"), &dictionaryKind = getterKind("DictionaryValue");
  for (Holder h : {Holder::Dictionary, Holder::Array, Holder::Object}) {
    for (const GetterKind *k : {&arrayKind, &dictionaryKind}) {
      SCOPED_TRACE(std::string(holderName(h)) + " " + k->method);
      Tree t;
      Value document = openTree(t);
      Value holder = holderFor(document, h, *k, true);
      // The count is read after the holder was made, so the holder's own lock is already in it and
      // the differences below come from the two new wrappers alone.
      const int32_t locks = document.refCount();
      Var first(k->varType), second(k->varType);
      ASSERT_TRUE(callGetter(holder, h, *k, true, first));
      ASSERT_TRUE(callGetter(holder, h, *k, true, second));
      EXPECT_NE(first.value().ref(), second.value().ref());
      EXPECT_EQ(first.value().get("Handle").toInt(), t.handleFor(*k));
      EXPECT_EQ(second.value().get("Handle").toInt(), t.handleFor(*k));
      EXPECT_EQ(document.refCount(), locks + 2);
      // An empty Value drops the last reference to the first wrapper, which must give back one
      // lock and no more.
      first.set(Value());
      EXPECT_EQ(document.refCount(), locks + 1);
      // The tree's array has two elements and its inner dictionary has one entry.
      EXPECT_EQ(second.value().call("Count").toInt(), k == &arrayKind ? 2 : 1);
    }
  }
}

}  // namespace
}  // namespace tree
