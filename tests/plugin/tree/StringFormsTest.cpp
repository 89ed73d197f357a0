// PDF strings in their three forms: Quartz's text in UTF-8, the raw bytes as a
// MemoryBlock, and their length; and what the host's faults make of them.
#include <string>
#include <vector>

#include "TreeFake.h"

namespace tree {
namespace {

using host::Value;
using host::Var;

class TreeFakeString : public TreeFake {
 protected:
  // A wrapper of a PDF string with these bytes and this text.
  Value openString(Value &document, const std::string &bytes, const std::u16string &text) {
    fake::Document answers;
    answers.catalog = fake::dictionary({{"S", fake::string(bytes, text)}});
    document = openDocument(answers);
    Var string("CGPDFStringXQV");
    if (!document.call("Catalog").call("StringValue", {"S", string}).toBool()) ADD_FAILURE() << "no string";
    return string.value();
  }
};

TEST_F(TreeFakeString, TextIsQuartzsTextInUTF8) {
  const struct {
    const char *label;
    std::u16string text;
    std::string utf8;
  } cases[] = {
      {"beyond ASCII", u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"three bytes and a NUL from one unit", u"\u20AC", "\xE2\x82\xAC"},
      {"outside the basic plane", u"\U0001D11E", "\xF0\x9D\x84\x9E"},
      {"U+0000 ends it", std::u16string(u"ab\0cd", 5), "ab"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Value document;
    Value string = openString(document, "whatever the bytes", c.text);
    const size_t platformLive = fake::liveObjects();
    Value text = string.call("Text");
    EXPECT_EQ(text.bytes(), c.utf8);
    EXPECT_EQ(text.encoding(), host::kEncodingUTF8);
    EXPECT_EQ(fake::liveObjects(), platformLive);  // Quartz's string is given back
  }
}

// The bytes as they are in the PDF: a byte-order mark and zero bytes included.
TEST_F(TreeFakeString, BytesAndLengthAreTheRawBytes) {
  const std::string cases[] = {std::string("\xFE\xFF\0A\0\0", 6), std::string("\0", 1), "x"};
  for (const std::string &bytes : cases) {
    SCOPED_TRACE(bytes.size());
    Value document;
    Value string = openString(document, bytes, u"A");
    Value block = string.call("Bytes");
    ASSERT_EQ(block.className(), "MemoryBlock");
    EXPECT_EQ(host::Host::blockBytes(block), bytes);
    EXPECT_EQ(string.call("Length").toInt(), static_cast<int32_t>(bytes.size()));
    Value again = string.call("Bytes");
    EXPECT_NE(again.ref(), block.ref());
    EXPECT_EQ(host::Host::blockBytes(again), bytes);
  }
}

TEST_F(TreeFakeString, AnEmptyStringAndAZeroHandleGiveNothing) {
  for (bool zeroHandle : {false, true}) {
    SCOPED_TRACE(zeroHandle ? "zero Handle" : "empty string");
    Value document;
    Value string = zeroHandle ? openString(document, "bytes", u"text") : openString(document, "", u"");
    if (zeroHandle) string.set("Handle", 0);
    const size_t platformLive = fake::liveObjects();
    const int64_t liveObjects = host.liveObjects();
    fake::clearCalls();
    EXPECT_TRUE(string.call("Text").isNil());
    EXPECT_TRUE(string.call("Bytes").isNil());
    EXPECT_EQ(string.call("Length").toInt(), 0);
    if (zeroHandle) {
      EXPECT_TRUE(fake::calls().empty());
    }
    EXPECT_EQ(fake::liveObjects(), platformLive);
    EXPECT_EQ(host.liveObjects(), liveObjects);
  }
}

// Whatever the host cannot do, the result is nil and nothing made on the way is left.
TEST_F(TreeFakeString, HostFaultsGiveNilAndLeakNothing) {
  const struct {
    const char *entry;
    const char *method;
  } cases[] = {{"newMemoryBlock", "Bytes"}, {"memoryBlockGetPtr", "Bytes"}, {"REALBuildString", "Text"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.method) + " with failing " + c.entry);
    Value document;
    Value string = openString(document, "bytes", u"text");
    const size_t platformLive = fake::liveObjects();
    const int64_t liveObjects = host.liveObjects(), liveStrings = host.liveStrings();
    host.makeFailing(c.entry);
    EXPECT_TRUE(string.call(c.method).isNil());
    host.clearFaults();
    EXPECT_EQ(host.liveObjects(), liveObjects);
    EXPECT_EQ(host.liveStrings(), liveStrings);
    EXPECT_EQ(fake::liveObjects(), platformLive);
    EXPECT_FALSE(string.call(c.method).isNil());  // nothing of the fault stays behind
  }
}

}  // namespace
}  // namespace tree
