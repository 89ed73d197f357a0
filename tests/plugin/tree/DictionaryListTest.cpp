// The snapshot of a dictionary: keys and values by index in Quartz's order,
// the references it hands out, what a refused entry does, and Close.
#include <string>
#include <vector>

#include "AllocationFaults.h"
#include "TreeFake.h"
#include "pdf/RefList.h"

namespace tree {
namespace {

using host::Value;
using host::Var;

class TreeFakeDictionaryList : public TreeFake {
 protected:
  // A document whose catalog is the given dictionary.
  Value openCatalog(CGPDFObjectRef catalog) {
    fake::Document answers;
    answers.catalog = catalog;
    return openDocument(answers);
  }
};

TEST_F(TreeFakeDictionaryList, ADictionaryWithoutEntriesGivesAnEmptyList) {
  Value document = openCatalog(fake::dictionary({}));
  Value list = document.call("Catalog").call("List");
  ASSERT_EQ(list.className(), "CGPDFDictionaryListXQV");
  EXPECT_EQ(list.get("Count").toInt(), 0);
  EXPECT_EQ(list.get("Document").ref(), document.ref());
  EXPECT_TRUE(list.call("Key", {0}).isNil());
  EXPECT_TRUE(list.call("Value", {0}).isNil());
}

// Not sorted, so an order of the plugin's own would show.
TEST_F(TreeFakeDictionaryList, EntriesComeInQuartzsOrderKeyAndValueTogether) {
  const struct {
    std::string key;
    CGPDFObjectRef value;
    int32_t type;
  } entries[] = {
      {"Zeta", fake::integer(1), 3},
      {"caf\xE9", fake::name("N"), 5},  // a byte above 127, marked ASCII all the same
      {"Alpha", fake::array({}), 7},
  };
  std::vector<std::pair<std::string, CGPDFObjectRef>> built;
  for (const auto &e : entries) built.emplace_back(e.key, e.value);
  Value document = openCatalog(fake::dictionary(built));
  Value list = document.call("Catalog").call("List");
  ASSERT_EQ(list.get("Count").toInt(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Value key = list.call("Key", {i});
    EXPECT_EQ(key.bytes(), entries[i].key);
    EXPECT_EQ(key.encoding(), host::kEncodingASCII);
    Value value = list.call("Value", {i});
    EXPECT_EQ(value.className(), "CGPDFObjectXQV");
    EXPECT_EQ(value.get("Handle").toInt(), handleOf(entries[i].value));
    EXPECT_EQ(value.call("Type").toInt(), entries[i].type);
    EXPECT_EQ(value.get("Document").ref(), document.ref());
  }
  for (int32_t outside : {-1, 3}) {
    SCOPED_TRACE(outside);
    EXPECT_TRUE(list.call("Key", {outside}).isNil());
    EXPECT_TRUE(list.call("Value", {outside}).isNil());
  }
}

TEST_F(TreeFakeDictionaryList, ValueGivesTheSameObjectWithALockForEachCaller) {
  Value document = openCatalog(fake::dictionary({{"A", fake::integer(1)}}));
  Value list = document.call("Catalog").call("List");
  Value first = list.call("Value", {0});
  const int32_t count = first.refCount();
  Value second = list.call("Value", {0});
  EXPECT_EQ(second.ref(), first.ref());
  EXPECT_EQ(first.refCount(), count + 1);
}

TEST_F(TreeFakeDictionaryList, TwoListsAreIndependent) {
  Value document = openCatalog(fake::dictionary({{"A", fake::integer(1)}, {"B", fake::integer(2)}}));
  Value dictionary = document.call("Catalog");
  Value one = dictionary.call("List"), other = dictionary.call("List");
  EXPECT_NE(one.call("Value", {0}).ref(), other.call("Value", {0}).ref());
  one.call("Close");
  EXPECT_EQ(other.get("Count").toInt(), 2);
  EXPECT_EQ(other.call("Key", {1}).bytes(), "B");
  Var integer("integer");
  EXPECT_TRUE(other.call("Value", {1}).call("IntegerValue", {integer}).toBool());
  EXPECT_EQ(integer.value().toInt(), 2);
}

// A list made from no dictionary, or from an entry that could not be taken,
// is no list at all, and what was collected for it is given back: an entry
// whose node could not be had is released once, at once, and the rest with
// the lists.
TEST_F(TreeFakeDictionaryList, AListThatCannotBeWholeIsNilAndLeavesNothing) {
  const struct {
    const char *label;
    std::string key;  // of the second entry
    bool zeroHandle;
    const char *failingEntry;
    const char *unmadeClass;
    int failingNode;  // the list node that cannot be had, in the order they are asked for; 0 none
  } cases[] = {
      {"zero Handle", "B", true, nullptr, nullptr, 0},
      {"an empty key, which makes no key string", "", false, nullptr, nullptr, 0},
      {"no key strings", "B", false, "REALBuildString", nullptr, 0},
      {"no value objects", "B", false, nullptr, "CGPDFObjectXQV", 0},
      {"no list object", "B", false, nullptr, "CGPDFDictionaryListXQV", 0},
      {"no node for the first value", "B", false, nullptr, nullptr, 1},
      {"no node for the first key", "B", false, nullptr, nullptr, 2},
      {"no node for the second value", "B", false, nullptr, nullptr, 3},
      {"no node for the second key", "B", false, nullptr, nullptr, 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Value document = openCatalog(fake::dictionary({{"A", fake::integer(1)}, {c.key, fake::integer(2)}}));
    Value dictionary = document.call("Catalog");
    if (c.zeroHandle) dictionary.set("Handle", 0);
    const int32_t locks = document.refCount();
    const int64_t liveObjects = host.liveObjects(), liveStrings = host.liveStrings();
    if (c.failingEntry) host.makeFailing(c.failingEntry);
    if (c.unmadeClass) host.failNewInstance(c.unmadeClass);
    fake::clearCalls();
    {
      const fake::CallocFault noNode(sizeof(xqv::RefNode), c.failingNode);
      EXPECT_TRUE(dictionary.call("List").isNil());
      EXPECT_EQ(noNode.happened(), c.failingNode != 0);
    }
    host.clearFaults();
    EXPECT_EQ(fake::calls().empty(), c.zeroHandle);
    EXPECT_EQ(document.refCount(), locks);
    EXPECT_EQ(host.liveObjects(), liveObjects);
    EXPECT_EQ(host.liveStrings(), liveStrings);
    // What failed once does not linger: the next list is whole.
    if (!c.zeroHandle && !c.key.empty()) {
      EXPECT_EQ(dictionary.call("List").get("Count").toInt(), 2);
    }
  }
}

TEST_F(TreeFakeDictionaryList, CloseEmptiesTheListAndKeepsWhatWasHandedOut) {
  Value document = openCatalog(fake::dictionary({{"A", fake::integer(1)}, {"B", fake::integer(2)}}));
  Value list = document.call("Catalog").call("List");
  Value key = list.call("Key", {1});
  Value value = list.call("Value", {1});
  const int32_t locks = document.refCount();
  list.call("Close");
  EXPECT_EQ(document.refCount(), locks - 2);  // the list's own and the other value object's
  EXPECT_EQ(list.get("Count").toInt(), 0);
  EXPECT_TRUE(list.get("Document").isNil());
  EXPECT_TRUE(list.call("Key", {0}).isNil());
  EXPECT_TRUE(list.call("Value", {0}).isNil());
  list.call("Close");
  EXPECT_EQ(document.refCount(), locks - 2);
  EXPECT_EQ(key.refCount(), 1);
  EXPECT_EQ(key.bytes(), "B");
  EXPECT_EQ(value.refCount(), 1);
  Var integer("integer");
  EXPECT_TRUE(value.call("IntegerValue", {integer}).toBool());
  EXPECT_EQ(integer.value().toInt(), 2);
  list = Value();  // the destructor, after Close, gives back nothing more
  EXPECT_EQ(document.refCount(), locks - 2);
}

// The list and its values keep the document alive after host code drops it.
TEST_F(TreeFakeDictionaryList, AListOutlivesTheDocumentVariable) {
  Value list;
  {
    Value document = openCatalog(fake::dictionary({{"A", fake::integer(7)}}));
    list = document.call("Catalog").call("List");
  }
  EXPECT_EQ(host.accounting().liveByClass["CGPDFDocumentXQV"], 1);
  Var integer("integer");
  EXPECT_TRUE(list.call("Value", {0}).call("IntegerValue", {integer}).toBool());
  EXPECT_EQ(integer.value().toInt(), 7);
  list = Value();
  EXPECT_EQ(host.accounting().liveByClass.count("CGPDFDocumentXQV"), 0u);
  EXPECT_EQ(platformLiveObjects(), 0);
}

}  // namespace
}  // namespace tree
