// Every fixture's object tree walked by host code from the catalog, the
// information dictionary and the ID array, and compared with what the files
// were written with.
#include <string>
#include <string_view>

#include "../support/HostTest.h"
#include "FixtureDocuments.h"
#include "TreeWalk.h"

namespace {

using fixtures::ObjectType;
using host::Value;
using host::Var;
using real::getterBit;
using real::SeenObject;
using real::TreeWalk;

// Prefix for the paths of the test dictionary's entries, ready for a key to be appended. Because
// of the closing slash it is not the path of the dictionary itself, so a test that wants that
// record builds the path without it.
const std::string kTest = "Catalog/" + std::string(fixtures::kXQVTestKey) + "/";

// The cast relies on ObjectType having the same numbers as the wrappers' Type codes: boolean is
// code 2 there, so its bit is 1 << 2 = 4.
unsigned bitOf(ObjectType type) { return getterBit(static_cast<int>(type)); }

// Text stops at U+0000: only what comes before it reaches host code.
std::string_view textBeforeNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// The walk's record at a path, borrowed from the walk; a failure (and an
// empty record) when the walk never got there.
const SeenObject &seenAt(const TreeWalk &walk, const std::string &path) {
  // Static, so the reference returned after a failure stays valid. Its defaults (type 0, count -1,
  // no getters) let the caller's later comparisons go on without a null check.
  static const SeenObject kNothing;
  const SeenObject *seen = walk.at(path);
  EXPECT_NE(seen, nullptr) << "nothing met at " << path;
  return seen ? *seen : kNothing;
}

class RealTree : public PluginTest {
 protected:
  // The whole walk of a fixture, opened and unlocked.
  void walk(std::string_view file, TreeWalk &into) {
    const Value doc = real::openReadable(host, file);
    // A fatal failure here leaves only this helper. The calling test goes on with an empty walk,
    // and its seenAt calls then fail.
    ASSERT_FALSE(doc.isNil()) << file;
    into.document(doc);
  }
};

TEST_F(RealTree, EveryFixtureWalksWholeAndConsistent) {
  for (const fixtures::PdfFile &file : fixtures::kPdfFiles) {
    SCOPED_TRACE(std::string(file.name));
    TreeWalk tree;
    walk(file.name, tree);
    real::expectConsistent(tree, std::string(file.name));
    const SeenObject &type = seenAt(tree, "Catalog/Type");
    EXPECT_EQ(type.name, "Catalog");
    EXPECT_EQ(seenAt(tree, "Catalog/Pages/Count").integer, file.pages);
    EXPECT_EQ(seenAt(tree, "Catalog/Pages/Kids").type, static_cast<int>(ObjectType::Array));
    // The first page's /Parent is the tree's root again: met, not walked twice.
    const SeenObject &parent = seenAt(tree, "Catalog/Pages/Kids[0]/Parent");
    EXPECT_TRUE(parent.metBefore);
    // Equal handles show that both paths led to one object, which metBefore alone would not say:
    // it is true for a repeat of any dictionary.
    EXPECT_EQ(parent.handle, seenAt(tree, "Catalog/Pages").handle);
    if (real::encryption(file.name)) {
      EXPECT_EQ(seenAt(tree, "Info/Title").text, fixtures::kSecretTitle);
    }
  }
}

// basic.pdf and repairable.pdf, which holds the same objects behind a broken
// cross-reference table.
class RealTreeOfBasic : public RealTree, public ::testing::WithParamInterface<std::string_view> {};

// Test names may hold only letters, digits and underscores, which rules out file names with their
// dots. The lambda knows two names, so a third file would be called "repairable" again, and
// googletest refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Files, RealTreeOfBasic, ::testing::Values(fixtures::kBasic, fixtures::kRepairable),
                         [](const auto &info) { return info.param == fixtures::kBasic ? "basic" : "repairable"; });

TEST_P(RealTreeOfBasic, TestEntriesHaveTheirTypes) {
  TreeWalk tree;
  walk(GetParam(), tree);
  // The count catches entries the table does not list; the loop below catches listed ones that are
  // missing or of another type.
  EXPECT_EQ(seenAt(tree, "Catalog/" + std::string(fixtures::kXQVTestKey)).count,
            static_cast<int32_t>(std::size(fixtures::kXQVTestKeys)));
  for (const fixtures::XQVTestKey &entry : fixtures::kXQVTestKeys)
    EXPECT_EQ(seenAt(tree, kTest + std::string(entry.key)).type, static_cast<int>(entry.type)) << entry.key;
}

TEST_P(RealTreeOfBasic, ScalarEntries) {
  TreeWalk tree;
  walk(GetParam(), tree);
  for (const fixtures::BooleanEntry &e : fixtures::kBooleanEntries) {
    const SeenObject &seen = seenAt(tree, kTest + std::string(e.key));
    EXPECT_TRUE(seen.getters & bitOf(ObjectType::Boolean)) << e.key;
    EXPECT_EQ(seen.boolean, e.value) << e.key;
  }
  for (const fixtures::IntegerEntry &e : fixtures::kIntegerEntries) {
    const SeenObject &seen = seenAt(tree, kTest + std::string(e.key));
    // The integer getter must answer exactly when the value fits 32 bits, the number getter in
    // both cases. 7 gives bits 8 + 16 = 24; 2147483648 gives 16 alone, though its type is still
    // integer.
    EXPECT_EQ((seen.getters & bitOf(ObjectType::Integer)) != 0, e.fitsInt32) << e.key;
    if (e.fitsInt32) {
      EXPECT_EQ(seen.integer, e.value) << e.key;
    }
    EXPECT_TRUE(seen.getters & bitOf(ObjectType::Real)) << e.key;
    // Numbers come through single precision, so large integers are compared rounded: 16777217 is
    // expected as 16777216.
    EXPECT_EQ(seen.number, real::asSingle(static_cast<double>(e.value))) << e.key;
  }
  for (const fixtures::RealEntry &e : fixtures::kRealEntries) {
    const SeenObject &seen = seenAt(tree, kTest + std::string(e.key));
    EXPECT_EQ(seen.getters, bitOf(ObjectType::Real)) << e.key;
    EXPECT_EQ(seen.number, real::asSingle(e.value)) << e.key;  // the single-precision value, widened
  }
  for (const fixtures::NameEntry &e : fixtures::kNameEntries) {
    const SeenObject &seen = seenAt(tree, kTest + std::string(e.key));
    EXPECT_EQ(seen.getters, bitOf(ObjectType::Name)) << e.key;
    EXPECT_EQ(seen.hasName, !e.value.empty()) << e.key;  // the empty name: true with nil
    EXPECT_EQ(seen.name, e.value) << e.key;
    if (seen.hasName) {
      EXPECT_EQ(seen.nameEncoding, host::kEncodingUnknown) << e.key;
    }
  }
}

TEST_P(RealTreeOfBasic, StringEntries) {
  TreeWalk tree;
  walk(GetParam(), tree);
  for (const fixtures::StringEntry &e : fixtures::kStringEntries) {
    const SeenObject &seen = seenAt(tree, kTest + std::string(e.key));
    // Bytes keep the whole string while Text is cut at the first U+0000. The characters "ab",
    // U+0000, "c" are expected as the text "ab"; a string that begins with U+0000 has bytes but a
    // nil Text.
    const std::string_view text = textBeforeNul(e.text);
    EXPECT_EQ(seen.bytes, e.raw) << e.key;
    EXPECT_EQ(seen.hasBytes, !e.raw.empty()) << e.key;
    EXPECT_EQ(seen.length, static_cast<int32_t>(e.raw.size())) << e.key;
    EXPECT_EQ(seen.text, text) << e.key;
    EXPECT_EQ(seen.hasText, !text.empty()) << e.key;
    if (seen.hasText) {
      EXPECT_EQ(seen.textEncoding, host::kEncodingUTF8) << e.key;
    }
  }
}

TEST_P(RealTreeOfBasic, ContainerEntries) {
  TreeWalk tree;
  walk(GetParam(), tree);
  const std::string array = kTest + std::string(fixtures::kArrayKey);
  ASSERT_EQ(seenAt(tree, array).count, static_cast<int32_t>(std::size(fixtures::kArrayTypes)));
  for (size_t i = 0; i < std::size(fixtures::kArrayTypes); ++i)
    EXPECT_EQ(seenAt(tree, array + "[" + std::to_string(i) + "]").type, static_cast<int>(fixtures::kArrayTypes[i])) << i;
  EXPECT_EQ(seenAt(tree, array + "[0]").integer, fixtures::kArrayInteger);
  EXPECT_EQ(seenAt(tree, array + "[1]").number, fixtures::kArrayReal);
  EXPECT_EQ(seenAt(tree, array + "[2]").name, fixtures::kArrayName);
  EXPECT_EQ(seenAt(tree, array + "[3]").text, fixtures::kArrayString);
  // Element 5 is itself an array and element 6 a dictionary. Their entries' paths continue the
  // element's own, giving "[5][0]" and "[6]/" with the key.
  EXPECT_EQ(seenAt(tree, array + "[5]").count, 1);
  EXPECT_TRUE(seenAt(tree, array + "[5][0]").boolean);
  EXPECT_EQ(seenAt(tree, array + "[6]/" + std::string(fixtures::kArrayDictKey)).integer, fixtures::kArrayDictValue);

  const std::string dict = kTest + std::string(fixtures::kDictKey);
  EXPECT_EQ(seenAt(tree, dict).count, 1);
  EXPECT_EQ(seenAt(tree, dict + "/" + std::string(fixtures::kDictEntryKey)).name, fixtures::kDictEntryName);
  // 0 means opened and found empty; a dictionary the walk did not open would have -1.
  EXPECT_EQ(seenAt(tree, kTest + std::string(fixtures::kEmptyDictKey)).count, 0);
}

TEST_P(RealTreeOfBasic, StreamEntries) {
  TreeWalk tree;
  walk(GetParam(), tree);
  const SeenObject &jpeg = seenAt(tree, kTest + "JPEG");
  // Fatal, since the substr two bytes from the end needs at least that many: on shorter data the
  // subtraction would wrap below zero. Being longer than both markers together, the data cannot
  // pass with the two overlapping.
  ASSERT_GT(jpeg.data.size(), fixtures::kJpeg.start.size() + fixtures::kJpeg.end.size());
  EXPECT_EQ(jpeg.data.substr(0, 2), fixtures::kJpeg.start);
  EXPECT_EQ(jpeg.data.substr(jpeg.data.size() - 2), fixtures::kJpeg.end);

  for (const fixtures::StreamEntry &e : fixtures::kStreamEntries) {
    SCOPED_TRACE(std::string(e.key));
    const std::string path = kTest + std::string(e.key);
    const SeenObject &seen = seenAt(tree, path);
    EXPECT_EQ(seen.format, static_cast<int32_t>(e.format));
    switch (e.data) {
      case fixtures::StreamData::Bytes:
        EXPECT_EQ(seen.hasData, !e.bytes.empty());
        EXPECT_EQ(seen.data, e.bytes);
        break;
      case fixtures::StreamData::JPEG:
        EXPECT_TRUE(seen.hasData);
        EXPECT_EQ(seen.data, jpeg.data);
        break;
      case fixtures::StreamData::Undecodable:
        EXPECT_FALSE(seen.hasData);
        break;
    }
    // The stream's dictionary names its filters as they were written.
    std::string filters;
    // This uses at rather than seenAt because a missing path is a normal answer here: the filters
    // may be absent, one name or an array. At most one of the two forms adds text.
    if (const SeenObject *one = tree.at(path + "/Filter"); one && one->hasName) filters = one->name;
    // Runs until the first index with no record and joins the names with spaces: names A and B
    // give "A B", and no filter gives an empty string.
    for (int i = 0; const SeenObject *f = tree.at(path + "/Filter[" + std::to_string(i) + "]"); ++i)
      filters += (i ? " " : "") + f->name;
    EXPECT_EQ(filters, e.filters);
    EXPECT_EQ(seenAt(tree, path + "/Length").type, static_cast<int>(ObjectType::Integer));
  }
}

TEST_P(RealTreeOfBasic, ReferencesAndTheCycle) {
  TreeWalk tree;
  walk(GetParam(), tree);
  const std::string cycle = "Catalog/" + std::string(fixtures::kCycleKey);
  const std::string next = "/" + std::string(fixtures::kCycleNextKey);
  const SeenObject &a = seenAt(tree, cycle);
  const SeenObject &b = seenAt(tree, cycle + next);
  const SeenObject &aAgain = seenAt(tree, cycle + next + next);
  // The two dictionaries point at each other: one step from a gives b, and one more gives a again.
  // A count of 1 shows that a was opened at this path, not met earlier.
  EXPECT_EQ(a.count, 1);
  EXPECT_NE(a.handle, b.handle);
  EXPECT_FALSE(b.metBefore);
  EXPECT_TRUE(aAgain.metBefore);
  EXPECT_EQ(aAgain.handle, a.handle);  // the same PDF object gives the same handle
  // The second meeting with a is recorded but not opened, so no longer path exists. Absence is the
  // expected result, hence at and not seenAt.
  EXPECT_EQ(tree.at(cycle + next + next + next), nullptr);
}

TEST_P(RealTreeOfBasic, InfoTextsAndID) {
  TreeWalk tree;
  walk(GetParam(), tree);
  EXPECT_EQ(seenAt(tree, "Info").count, static_cast<int32_t>(std::size(fixtures::kBasicInfo)));
  for (const fixtures::InfoEntry &e : fixtures::kBasicInfo) {
    const SeenObject &seen = seenAt(tree, "Info/" + std::string(e.key));
    EXPECT_EQ(seen.type, static_cast<int>(ObjectType::String)) << e.key;
    EXPECT_EQ(seen.bytes, e.raw) << e.key;
    EXPECT_EQ(seen.text, e.text) << e.key;
    EXPECT_EQ(seen.hasText, !e.text.empty()) << e.key;
  }
  EXPECT_EQ(seenAt(tree, "ID").count, 2);
  for (int i = 0; i < 2; ++i) {
    const SeenObject &seen = seenAt(tree, "ID[" + std::to_string(i) + "]");
    EXPECT_EQ(seen.type, static_cast<int>(ObjectType::String));
    EXPECT_EQ(seen.bytes, fixtures::kBasicID[i]) << i;
  }
}

// The dictionary's typed getters by key, without the list: each entry answers
// the getter of its type and no other (integers the number getter too).
TEST_P(RealTreeOfBasic, TypedGettersByKey) {
  const Value doc = real::openReadable(host, GetParam());
  ASSERT_FALSE(doc.isNil());
  Var test("CGPDFDictionaryXQV");
  ASSERT_TRUE(doc.call("Catalog").call("DictionaryValue", {std::string(fixtures::kXQVTestKey), test}).toBool());
  const struct {
    ObjectType type;
    const char *method, *variable;
  } getters[] = {
      {ObjectType::Boolean, "BooleanValue", "boolean"},
      {ObjectType::Integer, "IntegerValue", "integer"},
      {ObjectType::Real, "SingleValue", "double"},
      {ObjectType::Name, "NameValue", "string"},
      {ObjectType::String, "StringValue", "CGPDFStringXQV"},
      {ObjectType::Array, "ArrayValue", "CGPDFArrayXQV"},
      {ObjectType::Dictionary, "DictionaryValue", "CGPDFDictionaryXQV"},
      {ObjectType::Stream, "StreamValue", "CGPDFStreamXQV"},
  };
  for (const fixtures::XQVTestKey &entry : fixtures::kXQVTestKeys)
    for (const auto &g : getters) {
      // A host string of the key's bytes, as host code has them: no encoding is applied.
      const Value key = host.string(std::string(entry.key), host::kEncodingUnknown);
      // A name entry expects true from NameValue alone, an integer from IntegerValue and
      // SingleValue. An entry whose type is not in the table would expect false from all eight
      // getters.
      bool want = g.type == entry.type;
      if (entry.type == ObjectType::Integer && g.type == ObjectType::Real) want = true;
      // Must follow the line that sets want from the type: the entry is an integer, but one beyond
      // 32 bits, so only SingleValue answers.
      if (entry.key == "TooBig" && g.type == ObjectType::Integer) want = false;
      Var v(g.variable);
      EXPECT_EQ(test.value().call(g.method, {key, v}).toBool(), want) << entry.key << " " << g.method;
    }
}

// What the walk took out of a document stays readable after host code has let
// the document go.
TEST_F(RealTree, EntriesOutliveTheirDocumentObject) {
  Value doc = real::openReadable(host, fixtures::kBasic);
  ASSERT_FALSE(doc.isNil());
  Var test("CGPDFDictionaryXQV");
  ASSERT_TRUE(doc.call("Catalog").call("DictionaryValue", {std::string(fixtures::kXQVTestKey), test}).toBool());
  Var flate("CGPDFStreamXQV");
  ASSERT_TRUE(test.value().call("StreamValue", {"Flate", flate}).toBool());
  // Taken before the release below, which leaves the stream and this array as the only wrappers
  // the test still holds.
  const Value id = doc.call("GetID");
  doc = Value();
  test.set(Value());
  Var format("integer");
  // Data is asked for only now, so the stream has to give its bytes after host code dropped the
  // document.
  EXPECT_EQ(flate.value().call("Data", {format}).bytes(), "Hello, flate");
  Var first("CGPDFStringXQV");
  ASSERT_TRUE(id.call("StringValue", {0, first}).toBool());
  EXPECT_EQ(host::Host::blockBytes(first.value().call("Bytes")), fixtures::kBasicID[0]);
  // The document object is still alive, held through the stream and the array and not by a host
  // variable. It is one, not two, since both came from the same document.
  EXPECT_EQ(host.accounting().liveByClass["CGPDFDocumentXQV"], 1);
}

}  // namespace
