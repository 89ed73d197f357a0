// The object tree: typed getters answer only for their type, values come out
// as built, references are stable, and streams and strings give their bytes.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FakeTest.h"

namespace {

// One object of each type, under a key named for it, in this order.
struct Tree {
  // Used twice below, as the "dict" entry and as the dictionary of the stream, so a test can
  // compare what the getters return with it.
  CGPDFObjectRef inner = fake::dictionary({});
  // Must stay above root, as inner must: members are initialised in the order they are declared,
  // and root is built from both.
  CGPDFObjectRef items = fake::array({fake::null(), fake::integer(3)});
  // The values are chosen to show changes: 2 for a boolean that must not become 1, an empty name,
  // and a string whose three bytes include a zero and whose text "ab" is given separately.
  CGPDFObjectRef root = fake::dictionary({
      {"null", fake::null()},
      {"bool", fake::boolean(2)},
      {"int", fake::integer(-5)},
      {"real", fake::real(1.5f)},
      {"name", fake::name("")},
      {"string", fake::string(std::string("a\0b", 3), u"ab")},
      {"array", items},
      {"dict", inner},
      {"stream", fake::stream(inner, "data", CGPDFDataFormatJPEGEncoded)},
      {"int", fake::integer(99)},  // a second entry with a key: the getters never reach it
  });
  // The builders return object references, while the dictionary getters take a dictionary
  // reference. The fake treats these as different kinds, so the conversion is needed.
  CGPDFDictionaryRef dict() const { return fake::asDictionary(root); }
};

using DictionaryGetter = bool (*)(CGPDFDictionaryRef, const char*);
using ArrayGetter = bool (*)(CGPDFArrayRef, size_t);

// Brings the getters of one type to a common shape, so that a single loop can try them all on
// every object.
struct Getter {
  CGPDFObjectType type;
  DictionaryGetter inDictionary;
  ArrayGetter inArray;
};

// Taking the real getter as a template argument gives each one its own plain function with the
// same signature, which fits in a table. The value is dropped: only whether the getter answered is
// kept.
template <class T, bool (*Get)(CGPDFDictionaryRef, const char*, T*)>
bool fromDictionary(CGPDFDictionaryRef d, const char* key) {
  T value{};
  return Get(d, key, &value);
}

// The same wrapping for arrays, with an index in place of the key.
template <class T, bool (*Get)(CGPDFArrayRef, size_t, T*)>
bool fromArray(CGPDFArrayRef a, size_t index) {
  T value{};
  return Get(a, index, &value);
}

// Null has no row, because it has no value to fetch. It is checked on its own with
// CGPDFArrayGetNull.
const Getter kGetters[] = {
    {kCGPDFObjectTypeBoolean, fromDictionary<CGPDFBoolean, CGPDFDictionaryGetBoolean>,
     fromArray<CGPDFBoolean, CGPDFArrayGetBoolean>},
    {kCGPDFObjectTypeInteger, fromDictionary<CGPDFInteger, CGPDFDictionaryGetInteger>,
     fromArray<CGPDFInteger, CGPDFArrayGetInteger>},
    {kCGPDFObjectTypeReal, fromDictionary<CGPDFReal, CGPDFDictionaryGetNumber>,
     fromArray<CGPDFReal, CGPDFArrayGetNumber>},
    {kCGPDFObjectTypeName, fromDictionary<const char*, CGPDFDictionaryGetName>,
     fromArray<const char*, CGPDFArrayGetName>},
    {kCGPDFObjectTypeString, fromDictionary<CGPDFStringRef, CGPDFDictionaryGetString>,
     fromArray<CGPDFStringRef, CGPDFArrayGetString>},
    {kCGPDFObjectTypeArray, fromDictionary<CGPDFArrayRef, CGPDFDictionaryGetArray>,
     fromArray<CGPDFArrayRef, CGPDFArrayGetArray>},
    {kCGPDFObjectTypeDictionary, fromDictionary<CGPDFDictionaryRef, CGPDFDictionaryGetDictionary>,
     fromArray<CGPDFDictionaryRef, CGPDFArrayGetDictionary>},
    {kCGPDFObjectTypeStream, fromDictionary<CGPDFStreamRef, CGPDFDictionaryGetStream>,
     fromArray<CGPDFStreamRef, CGPDFArrayGetStream>},
};

// The position matters: index i here also finds the object in the vector and the array of the
// getter test, so null is 0 and stream is 8.
const std::pair<const char*, CGPDFObjectType> kKeys[] = {
    {"null", kCGPDFObjectTypeNull},     {"bool", kCGPDFObjectTypeBoolean},  {"int", kCGPDFObjectTypeInteger},
    {"real", kCGPDFObjectTypeReal},     {"name", kCGPDFObjectTypeName},     {"string", kCGPDFObjectTypeString},
    {"array", kCGPDFObjectTypeArray},   {"dict", kCGPDFObjectTypeDictionary}, {"stream", kCGPDFObjectTypeStream},
};

// A getter answers for its own type, and the number getter for integers too.
bool answers(CGPDFObjectType getter, CGPDFObjectType object) {
  // This goes one way only: the number getter answers for an integer, but the integer getter does
  // not answer for a real.
  return getter == object || (getter == kCGPDFObjectTypeReal && object == kCGPDFObjectTypeInteger);
}

class FakePdfObjectTest : public FakeTest {};

TEST_F(FakePdfObjectTest, TypedGettersAnswerOnlyForTheirType) {
  Tree tree;
  std::vector<CGPDFObjectRef> all;
  for (const auto& [key, type] : kKeys) {
    CGPDFObjectRef object = nullptr;
    // An ASSERT, because a missing object would shift the later ones and spoil every index below.
    ASSERT_TRUE(CGPDFDictionaryGetObject(tree.dict(), key, &object));
    all.push_back(object);
  }
  // Holds the same objects as the dictionary, so each getter can be tried by key and by index with
  // the same expected answer.
  CGPDFArrayRef array = fake::asArray(fake::array(all));

  for (const Getter& getter : kGetters) {
    // Eight getters on nine objects make 72 pairs, and each pair is asked in three ways that must
    // agree.
    for (size_t i = 0; i < std::size(kKeys); ++i) {
      SCOPED_TRACE(std::string(kKeys[i].first) + " by getter of type " + std::to_string(getter.type));
      bool expected = answers(getter.type, kKeys[i].second);
      EXPECT_EQ(getter.inDictionary(tree.dict(), kKeys[i].first), expected);
      EXPECT_EQ(getter.inArray(array, i), expected);
      // With a null destination the call only tells whether the type fits.
      EXPECT_EQ(CGPDFObjectGetValue(all[i], getter.type, nullptr), expected);
    }
    EXPECT_FALSE(getter.inDictionary(tree.dict(), "missing"));
    EXPECT_FALSE(getter.inDictionary(tree.dict(), nullptr));
    // The array has nine elements, so index 9 is the first one past the end.
    EXPECT_FALSE(getter.inArray(array, std::size(kKeys)));
  }
  EXPECT_TRUE(CGPDFArrayGetNull(array, 0));
  EXPECT_FALSE(CGPDFArrayGetNull(array, 1));
  EXPECT_FALSE(CGPDFArrayGetNull(array, std::size(kKeys)));
  EXPECT_TRUE(CGPDFObjectGetValue(all[0], kCGPDFObjectTypeNull, nullptr));
  EXPECT_EQ(CGPDFObjectGetType(all[8]), kCGPDFObjectTypeStream);
}

TEST_F(FakePdfObjectTest, ValuesComeOutAsBuilt) {
  Tree tree;
  CGPDFBoolean flag = 0;
  CGPDFInteger integer = 0;
  CGPDFReal number = 0;
  // Starts as something other than the expected empty name, so the check shows that the getter
  // wrote to it.
  const char* name = "unset";
  ASSERT_TRUE(CGPDFDictionaryGetBoolean(tree.dict(), "bool", &flag));
  EXPECT_EQ(flag, 2) << "the byte itself, not mapped to 1";
  ASSERT_TRUE(CGPDFDictionaryGetInteger(tree.dict(), "int", &integer));
  EXPECT_EQ(integer, -5) << "the first entry with the key";
  ASSERT_TRUE(CGPDFDictionaryGetNumber(tree.dict(), "int", &number));
  // The number getter converts the integer entry to a float.
  EXPECT_EQ(number, -5.0f);
  ASSERT_TRUE(CGPDFDictionaryGetNumber(tree.dict(), "real", &number));
  EXPECT_EQ(number, 1.5f);
  ASSERT_TRUE(CGPDFDictionaryGetName(tree.dict(), "name", &name));
  EXPECT_STREQ(name, "");
  // Counts entries and not different keys: nine names, plus the second "int".
  EXPECT_EQ(CGPDFDictionaryGetCount(tree.dict()), 10u);

  // Asked twice, the same reference; and the one the builder named.
  CGPDFArrayRef first = nullptr, second = nullptr;
  CGPDFDictionaryGetArray(tree.dict(), "array", &first);
  CGPDFDictionaryGetArray(tree.dict(), "array", &second);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, fake::asArray(tree.items));
  CGPDFObjectRef item = nullptr;
  ASSERT_TRUE(CGPDFArrayGetObject(first, 1, &item));
  ASSERT_TRUE(CGPDFObjectGetValue(item, kCGPDFObjectTypeInteger, &integer));
  EXPECT_EQ(integer, 3);
  EXPECT_EQ(CGPDFArrayGetCount(first), 2u);
  EXPECT_EQ(fake::asDictionary(tree.items), nullptr) << "an array has no dictionary reference";
}

TEST_F(FakePdfObjectTest, StringsAndStreamsGiveTheirBytes) {
  Tree tree;
  CGPDFStringRef string = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetString(tree.dict(), "string", &string));
  ASSERT_EQ(CGPDFStringGetLength(string), 3u);
  // Built with a length, since a plain C string would stop at the zero byte after one character.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CGPDFStringGetBytePtr(string)), 3), std::string("a\0b", 3));
  CFStringRef text = CGPDFStringCopyTextString(string);
  // The text is the one given to the builder and is not worked out from the bytes, which hold a
  // zero in the middle.
  EXPECT_EQ(fake::text(text), u"ab");
  CFRelease(text);

  CGPDFStreamRef stream = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetStream(tree.dict(), "stream", &stream));
  EXPECT_EQ(CGPDFStreamGetDictionary(stream), fake::asDictionary(tree.inner));
  // Starts at a format the stream does not have, so the check below proves it was written.
  CGPDFDataFormat format = CGPDFDataFormatRaw;
  CFDataRef data = CGPDFStreamCopyData(stream, &format);
  EXPECT_EQ(fake::bytes(data), "data");
  EXPECT_EQ(format, CGPDFDataFormatJPEGEncoded);
  CFRelease(data);

  // The last argument makes a stream whose data cannot be had, and the null first argument leaves
  // it without a dictionary.
  CGPDFStreamRef broken = fake::asStream(fake::stream(nullptr, "x", CGPDFDataFormatRaw, false));
  // Set to a value other than the stream's own raw format, so a failed copy that still wrote the
  // format would show.
  format = CGPDFDataFormatJPEG2000;
  EXPECT_EQ(CGPDFStreamCopyData(broken, &format), nullptr);
  EXPECT_EQ(format, CGPDFDataFormatJPEG2000) << "no data, no format";
  EXPECT_EQ(CGPDFStreamGetDictionary(broken), nullptr);
}

// The two vectors grow together: values[i] belongs to keys[i].
struct Visit {
  std::vector<std::string> keys;
  std::vector<CGPDFObjectRef> values;
};

// Makes a std::string of the key, so what was collected does not depend on how long the pointer
// stays valid.
void collect(const char* key, CGPDFObjectRef value, void* info) {
  auto* visit = static_cast<Visit*>(info);
  visit->keys.push_back(key);
  visit->values.push_back(value);
}

TEST_F(FakePdfObjectTest, TheApplierVisitsEveryEntryInOrderEmptyKeyIncluded) {
  CGPDFObjectRef a = fake::integer(1), b = fake::integer(2), c = fake::integer(3);
  // The repeated "z" shows that the applier passes on both entries, although a lookup by key finds
  // only the first.
  CGPDFDictionaryRef dict = fake::asDictionary(fake::dictionary({{"z", a}, {"", b}, {"z", c}}));
  Visit visit;
  CGPDFDictionaryApplyFunction(dict, collect, &visit);
  EXPECT_EQ(visit.keys, (std::vector<std::string>{"z", "", "z"}));
  EXPECT_EQ(visit.values, (std::vector<CGPDFObjectRef>{a, b, c}));
  CGPDFDictionaryApplyFunction(dict, nullptr, &visit);  // no function, nothing to call
  CGPDFObjectRef found = nullptr;
  EXPECT_TRUE(CGPDFDictionaryGetObject(dict, "", &found));
  EXPECT_EQ(found, b);
}

TEST_F(FakePdfObjectTest, AReferenceOfTheWrongKindIsRefusedAndNoted) {
  CGPDFObjectRef dict = fake::dictionary({{"k", fake::null()}});
  // The cast satisfies the compiler only. The fake notices that this is an object reference,
  // answers 0 and notes a misuse.
  EXPECT_EQ(CGPDFDictionaryGetCount(reinterpret_cast<CGPDFDictionaryRef>(dict)), 0u);
  // 0 is no object type, since kCGPDFObjectTypeNull is 1. The cast to int lets it be compared as a
  // number.
  EXPECT_EQ(static_cast<int>(CGPDFObjectGetType(reinterpret_cast<CGPDFObjectRef>(fake::asDictionary(dict)))), 0);
  // Both labels carry the number 2 because they are two references to one built object. The null
  // inside it was built first.
  EXPECT_EQ(fake::misuses(), (std::vector<std::string>{"object2 passed as a reference of kind dict",
                                                   "dict2 passed as a reference of kind object"}));
  EXPECT_EQ(CGPDFDictionaryGetCount(nullptr), 0u);
  EXPECT_EQ(fake::misuses().size(), 2u) << "null is no misuse";
}

TEST_F(FakePdfObjectTest, BuildersRefuseObjectsTheyDidNotBuild) {
  CGPDFObjectRef old = fake::integer(1);
  // The reset forgets the integer, so the reference in old no longer belongs to the current model.
  fake::reset();
  EXPECT_THROW(fake::array({old}), std::invalid_argument);
  EXPECT_THROW(fake::dictionary({{"k", nullptr}}), std::invalid_argument);
  // A stream may go without a dictionary, as the broken one above does, but an object of another
  // type is refused in its place.
  EXPECT_THROW(fake::stream(fake::integer(2), "", CGPDFDataFormatRaw), std::invalid_argument);
}

}  // namespace
