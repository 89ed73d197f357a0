// Streams: their data as a host string with the format Quartz reported, the
// format after failures, the data object given back, and their dictionary.
#include <string>
#include <vector>

#include "TreeFake.h"

namespace tree {
namespace {

using host::Value;
using host::Var;

// A format that no case expects back, so a test can tell a variable the plugin wrote, even with 0,
// from one it left alone.
constexpr int32_t kEarlierFormat = 77;

class TreeFakeStream : public TreeFake {
 protected:
  // A stream wrapper for each built stream, under the keys "S0", "S1", ...
  std::vector<Value> openStreams(Value &document, const std::vector<CGPDFObjectRef> &streams) {
    std::vector<std::pair<std::string, CGPDFObjectRef>> entries;
    for (size_t i = 0; i < streams.size(); ++i) entries.emplace_back("S" + std::to_string(i), streams[i]);
    fake::Document answers;
    answers.catalog = fake::dictionary(entries);
    // The document goes out through the parameter so that the caller decides how long its own
    // reference lives and can read its lock count.
    document = openDocument(answers);
    Value catalog = document.call("Catalog");
    std::vector<Value> wrappers;
    for (const auto &e : entries) {
      Var stream("CGPDFStreamXQV");
      // An ASSERT cannot be used in a function that returns a value. The failure is recorded and
      // the loop goes on, so result i still belongs to stream i.
      if (!catalog.call("StreamValue", {e.first, stream}).toBool()) ADD_FAILURE() << "no stream " << e.first;
      wrappers.push_back(stream.value());
    }
    return wrappers;
  }
};

TEST_F(TreeFakeStream, DataIsTheBytesWithTheFormatQuartzReported) {
  const struct {
    const char *label;
    // The cases give the length explicitly because the bytes contain zeros: built from the literal
    // alone, the first would end after "a" instead of having its 4 bytes.
    std::string bytes;
    CGPDFDataFormat format;
  } cases[] = {
      {"raw", std::string("a\0b\xFF", 4), CGPDFDataFormatRaw},
      {"JPEG", std::string("\xFF\xD8\xFF\xE0\0\x10", 6), CGPDFDataFormatJPEGEncoded},
      {"JPEG 2000", std::string("\0\0\0\x0CjP  ", 8), CGPDFDataFormatJPEG2000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Value document;
    Value stream = openStreams(document, {fake::stream(nullptr, c.bytes, c.format)})[0];
    // Read once the stream is open and before Data is called, so a difference afterwards can only
    // come from Data.
    const size_t platformLive = fake::liveObjects();
    Var format("integer", Value::integer(kEarlierFormat));
    Value data = stream.call("Data", {format});
    EXPECT_EQ(data.bytes(), c.bytes);
    EXPECT_EQ(data.encoding(), host::kEncodingUnknown);
    EXPECT_EQ(format.value().toInt(), static_cast<int32_t>(c.format));
    EXPECT_EQ(fake::liveObjects(), platformLive);  // the data object is given back
    // The first string is still held here, so a different reference proves that a second string
    // was made.
    Value again = stream.call("Data", {format});
    EXPECT_NE(again.ref(), data.ref());
    EXPECT_EQ(again.bytes(), c.bytes);
  }
}

// A nil result does not by itself mean failure: here the format changes from 77 to 2, while the
// failures in the next test set it to 0.
TEST_F(TreeFakeStream, ZeroBytesGiveNilWithTheFormat) {
  Value document;
  Value stream = openStreams(document, {fake::stream(nullptr, "", CGPDFDataFormatJPEG2000)})[0];
  const size_t platformLive = fake::liveObjects();
  Var format("integer", Value::integer(kEarlierFormat));
  EXPECT_TRUE(stream.call("Data", {format}).isNil());
  EXPECT_EQ(format.value().toInt(), 2);
  EXPECT_EQ(fake::liveObjects(), platformLive);
}

// Both streams are built as JPEG, so the 0 expected here cannot be the stream's own format passed
// through. The false given to the second stream makes its data impossible to copy.
TEST_F(TreeFakeStream, EveryFailureLeavesFormatZero) {
  Value document;
  std::vector<Value> streams =
      openStreams(document, {fake::stream(nullptr, "data", CGPDFDataFormatJPEGEncoded),
                             fake::stream(nullptr, "data", CGPDFDataFormatJPEGEncoded, false)});
  streams[0].set("Handle", 0);
  const struct {
    const char *label;
    Value stream;
    // A zero Handle must stop before Quartz is reached, while the undecodable stream is found out
    // only by asking for its data, and nothing else may be called after that.
    std::vector<std::string> platformCalls;
  } cases[] = {
      {"zero Handle", streams[0], {}},
      {"not decodable", streams[1], {"CGPDFStreamCopyData"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Var format("integer", Value::integer(kEarlierFormat));
    fake::clearCalls();
    EXPECT_TRUE(c.stream.call("Data", {format}).isNil());
    EXPECT_EQ(format.value().toInt(), 0);
    EXPECT_EQ(fake::callNames(), c.platformCalls);
  }
}

TEST_F(TreeFakeStream, DictionaryIsANewWrapperSharingTheDocument) {
  CGPDFObjectRef dictionary = fake::dictionary({{"Length", fake::integer(4)}});
  Value document;
  std::vector<Value> streams = openStreams(
      document, {fake::stream(dictionary, "data", CGPDFDataFormatRaw), fake::stream(nullptr, "data", CGPDFDataFormatRaw)});
  // The stream wrappers already hold their locks at this point, so the two dictionaries taken next
  // must account for exactly two more.
  const int32_t locks = document.refCount();
  Value first = streams[0].call("Dictionary");
  Value second = streams[0].call("Dictionary");
  EXPECT_EQ(first.className(), "CGPDFDictionaryXQV");
  EXPECT_NE(first.ref(), second.ref());
  // The Handle is the dictionary reference inside the object, not the reference of the object that
  // holds it.
  EXPECT_EQ(first.get("Handle").toInt(), handleOf(fake::asDictionary(dictionary)));
  EXPECT_EQ(second.get("Handle").toInt(), handleOf(fake::asDictionary(dictionary)));
  EXPECT_EQ(first.get("Document").ref(), document.ref());
  EXPECT_EQ(document.refCount(), locks + 2);
  EXPECT_EQ(first.call("Count").toInt(), 1);

  EXPECT_TRUE(streams[1].call("Dictionary").isNil());  // a stream without one
  host.failNewInstance("CGPDFDictionaryXQV");
  EXPECT_TRUE(streams[0].call("Dictionary").isNil());
  // The fault must be gone before the zero Handle is tried, or the nil below could still come from
  // the class that cannot be made.
  host.clearFaults();
  streams[0].set("Handle", 0);
  fake::clearCalls();
  EXPECT_TRUE(streams[0].call("Dictionary").isNil());
  EXPECT_TRUE(fake::calls().empty());
  // The three nil results above must not have left a lock behind, so the count is still that of
  // the first two wrappers.
  EXPECT_EQ(document.refCount(), locks + 2);
}

// The string is declared outside the block and everything else inside it. When the block ends the
// document and all platform objects must be gone, which shows that the string has its own copy of
// the bytes and keeps nothing alive.
TEST_F(TreeFakeStream, DataOutlivesTheStreamAndTheDocument) {
  Value data;
  {
    Value document;
    Value stream = openStreams(document, {fake::stream(nullptr, "kept", CGPDFDataFormatRaw)})[0];
    Var format("integer");
    data = stream.call("Data", {format});
  }
  EXPECT_EQ(host.accounting().liveByClass.count("CGPDFDocumentXQV"), 0u);
  EXPECT_EQ(platformLiveObjects(), 0);
  EXPECT_EQ(data.bytes(), "kept");
  EXPECT_EQ(data.refCount(), 1);
}

}  // namespace
}  // namespace tree
