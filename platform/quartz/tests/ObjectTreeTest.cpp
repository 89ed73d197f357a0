// The object tree of basic.pdf's /XQVTest dictionary: types, typed getters,
// names, arrays, the applier, and references that stay the same; and of a
// small file written here whose objects have sparse numbers, a generation
// other than 0, null values and references to nothing.
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

// Checks the CGPDF getters on two documents: one opened from a fixture file, the other put
// together as text by pdfOf and opened from memory. Each fixture class keeps the document in a
// holder and a borrowed pointer, test_, to one dictionary inside it, so whatever a test reads from
// the tree is usable only while that document lives. Expected values come from the tables in
// fixtures:: or from the object list written here. Most output variables start at a value no right
// answer gives, which shows whether a refused call wrote to them.
class ObjectTreeTest : public QuartzTest {
 protected:
  // A skip or a failed ASSERT here keeps the test body from running, but GoogleTest still calls
  // TearDown, which then has to cope with an empty document_.
  void SetUp() override {
    if (!fileExists(fixturePath(fixtures::kBasic))) GTEST_SKIP() << "fixture PDFs missing";
    document_ = openFixture(fixtures::kBasic);
    ASSERT_NE(document_, nullptr);
    test_ = testDictionary(document_.get());
    ASSERT_NE(test_, nullptr);
  }
  void TearDown() override {
    // The document goes before the base class tears down. From here on test_ points into a
    // released tree and must not be used.
    document_.reset();
    QuartzTest::TearDown();
  }

  // A failed lookup is recorded but does not stop the test, since ASSERT cannot be used in a
  // function that returns a value; the caller then gets nullptr.
  CGPDFObjectRef object(const char *key) {
    CGPDFObjectRef value = nullptr;
    EXPECT_TRUE(CGPDFDictionaryGetObject(test_, key, &value)) << key;
    return value;
  }

  DocumentHolder document_;
  // Borrowed from document_ and not released by itself; it is valid only as long as the document
  // is.
  CGPDFDictionaryRef test_ = nullptr;
};

// A key whose value is null counts as absent, in the count, the applier and
// every getter alike.
TEST_F(ObjectTreeTest, EveryKeyHasItsType) {
  // Counts the table's keys that are not null, to be held against the dictionary's own count after
  // the loop.
  size_t present = 0;
  for (const auto &key : fixtures::kXQVTestKeys) {
    std::string name(key.key);
    CGPDFObjectRef value = nullptr;
    bool found = CGPDFDictionaryGetObject(test_, name.c_str(), &value);
    if (key.type == fixtures::ObjectType::Null) {
      EXPECT_FALSE(found) << name;
      continue;
    }
    ++present;
    // Fatal, because value would still be nullptr when its type is asked for on the next line.
    ASSERT_TRUE(found) << name;
    // The two sides are different enum types, so they are compared as numbers; the fixture table
    // has to number its types as CGPDFObjectType does.
    EXPECT_EQ(static_cast<int>(CGPDFObjectGetType(value)), static_cast<int>(key.type)) << name;
  }
  EXPECT_EQ(CGPDFDictionaryGetCount(test_), present);
  // An address no object has, used as a marker: it is only compared, not followed, so a getter
  // that writes even nullptr on failure is noticed.
  CGPDFObjectRef missing = reinterpret_cast<CGPDFObjectRef>(1);
  EXPECT_FALSE(CGPDFDictionaryGetObject(test_, "NoSuchKey", &missing));
  EXPECT_EQ(missing, reinterpret_cast<CGPDFObjectRef>(1));  // untouched
  EXPECT_FALSE(CGPDFDictionaryGetObject(test_, "", &missing));
}

TEST_F(ObjectTreeTest, ApplierVisitsEveryPresentEntryOnceInByteOrder) {
  // The applier takes a plain function pointer, so the lambda can capture nothing and reaches this
  // struct through info. Both vectors grow together, which keeps keys[i] and values[i] a pair.
  struct Visit {
    std::vector<std::string> keys;
    std::vector<CGPDFObjectRef> values;
  } visit;
  CGPDFDictionaryApplyFunction(
      test_,
      [](const char *key, CGPDFObjectRef value, void *info) {
        auto *v = static_cast<Visit *>(info);
        v->keys.push_back(key);
        v->values.push_back(value);
      },
      &visit);
  // The set puts the table's keys in order. Comparing the whole vector with it then catches a
  // missing key, a key visited twice and a wrong order in one go.
  std::set<std::string> expected;
  for (const auto &key : fixtures::kXQVTestKeys)
    if (key.type != fixtures::ObjectType::Null) expected.insert(std::string(key.key));
  EXPECT_EQ(visit.keys, std::vector<std::string>(expected.begin(), expected.end()));  // std::string orders by bytes
  // Compares pointers, not contents: the applier must hand out the very reference that the getter
  // answers for the same key.
  for (size_t i = 0; i < visit.keys.size(); ++i) EXPECT_EQ(visit.values[i], object(visit.keys[i].c_str()));
  EXPECT_EQ(visit.keys.size(), CGPDFDictionaryGetCount(test_));
}

TEST_F(ObjectTreeTest, ScalarGetters) {
  for (const auto &entry : fixtures::kBooleanEntries) {
    // Neither 0 nor 1, so a getter that answers true without writing fails the comparison below.
    CGPDFBoolean value = 7;
    ASSERT_TRUE(CGPDFDictionaryGetBoolean(test_, std::string(entry.key).c_str(), &value));
    EXPECT_EQ(value, entry.value ? 1 : 0);
  }
  for (const auto &entry : fixtures::kIntegerEntries) {
    std::string key(entry.key);
    CGPDFInteger integer = 12345;
    // An integer outside the 32-bit range is refused rather than cut down: for 3000000000 the
    // getter would answer false and integer would still be 12345.
    EXPECT_EQ(CGPDFDictionaryGetInteger(test_, key.c_str(), &integer), entry.fitsInt32) << key;
    EXPECT_EQ(integer, entry.fitsInt32 ? entry.value : 12345) << key;
    CGPDFReal real = 0;
    // The number getter takes integers too, including those the integer getter has just refused,
    // so this must succeed for every entry in the table.
    ASSERT_TRUE(CGPDFDictionaryGetNumber(test_, key.c_str(), &real)) << key;
    EXPECT_FLOAT_EQ(real, static_cast<float>(entry.value)) << key;
    // An integer is no real through the object's own type.
    CGPDFObjectRef value = object(key.c_str());
    EXPECT_EQ(CGPDFObjectGetType(value), kCGPDFObjectTypeInteger);
    // The object still reports itself as an integer, yet its value may be read as a real. The
    // conversion goes one way: the real entries below are refused as integers.
    EXPECT_TRUE(CGPDFObjectGetValue(value, kCGPDFObjectTypeReal, &real));
  }
  for (const auto &entry : fixtures::kRealEntries) {
    std::string key(entry.key);
    CGPDFReal real = 0;
    ASSERT_TRUE(CGPDFDictionaryGetNumber(test_, key.c_str(), &real));
    EXPECT_FLOAT_EQ(real, static_cast<float>(entry.value));
    CGPDFInteger integer = 5;
    EXPECT_FALSE(CGPDFDictionaryGetInteger(test_, key.c_str(), &integer));
    EXPECT_EQ(integer, 5);
  }
}

// Each getter asked for the wrong type answers false and leaves the value alone.
TEST_F(ObjectTreeTest, GettersOfAnotherTypeAnswerFalse) {
  // The value under this key is a name, so it is the wrong type for every getter but the name
  // getter, which is tried on "Text" instead.
  const char *name = "Name";
  CGPDFBoolean boolean = 9;
  CGPDFInteger integer = 9;
  CGPDFReal real = 9;
  const char *text = "untouched";
  CGPDFStringRef string = nullptr;
  CGPDFArrayRef array = nullptr;
  CGPDFDictionaryRef dictionary = nullptr;
  CGPDFStreamRef stream = nullptr;
  EXPECT_FALSE(CGPDFDictionaryGetBoolean(test_, name, &boolean));
  EXPECT_FALSE(CGPDFDictionaryGetInteger(test_, name, &integer));
  EXPECT_FALSE(CGPDFDictionaryGetNumber(test_, name, &real));
  EXPECT_FALSE(CGPDFDictionaryGetString(test_, name, &string));
  EXPECT_FALSE(CGPDFDictionaryGetArray(test_, name, &array));
  EXPECT_FALSE(CGPDFDictionaryGetDictionary(test_, name, &dictionary));
  EXPECT_FALSE(CGPDFDictionaryGetStream(test_, name, &stream));
  EXPECT_FALSE(CGPDFDictionaryGetName(test_, "Text", &text));
  // A stream is no dictionary, though it has one.
  EXPECT_FALSE(CGPDFDictionaryGetDictionary(test_, "Flate", &dictionary));
  EXPECT_FALSE(CGPDFObjectGetValue(object("Int"), kCGPDFObjectTypeBoolean, &boolean));
  // 15 is the number of no CGPDFObjectType constant; an unknown type has to be refused like a
  // wrong one.
  EXPECT_FALSE(CGPDFObjectGetValue(object("Int"), static_cast<CGPDFObjectType>(15), &integer));
  // The markers are checked once, after all the calls, so a stray write by any of them shows up
  // here, though not which call made it.
  EXPECT_EQ(boolean, 9);
  EXPECT_EQ(integer, 9);
  EXPECT_EQ(real, 9);
  EXPECT_STREQ(text, "untouched");
  EXPECT_EQ(string, nullptr);
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(dictionary, nullptr);
  EXPECT_EQ(stream, nullptr);
}

TEST_F(ObjectTreeTest, NamesAreDecodedWithoutTheSlashAndStayPut) {
  for (const auto &entry : fixtures::kNameEntries) {
    std::string key(entry.key);
    const char *name = nullptr;
    // Fatal, since building a std::string from a null pointer on the next line would be undefined.
    ASSERT_TRUE(CGPDFDictionaryGetName(test_, key.c_str(), &name)) << key;
    EXPECT_EQ(std::string(name), entry.value) << key;
    const char *again = nullptr;
    ASSERT_TRUE(CGPDFObjectGetValue(object(key.c_str()), kCGPDFObjectTypeName, &again));
    // On two const char pointers EXPECT_EQ compares addresses, not text, which is what is wanted
    // here.
    EXPECT_EQ(again, name) << key;  // the same text, owned by the document
  }
}

TEST_F(ObjectTreeTest, KeyWithAByteAbove127) {
  CGPDFInteger value = 0;
  // Keys match byte for byte, here with the single byte 0xE9. The escape ends at the y because y
  // is no hex digit; a letter from a to f in its place would be read as part of the escape.
  EXPECT_TRUE(CGPDFDictionaryGetInteger(test_, "K\xe9y", &value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(CGPDFDictionaryGetInteger(test_, "K\xc3\xa9y", &value));  // not its UTF-8 form
}

TEST_F(ObjectTreeTest, ArrayItemsAndTheirTypes) {
  CGPDFArrayRef array = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetArray(test_, std::string(fixtures::kArrayKey).c_str(), &array));
  // Fatal, because the loop uses the same index for the array and for kArrayTypes.
  ASSERT_EQ(CGPDFArrayGetCount(array), std::size(fixtures::kArrayTypes));
  for (size_t i = 0; i < CGPDFArrayGetCount(array); ++i) {
    CGPDFObjectRef item = nullptr;
    ASSERT_TRUE(CGPDFArrayGetObject(array, i, &item));
    EXPECT_EQ(static_cast<int>(CGPDFObjectGetType(item)), static_cast<int>(fixtures::kArrayTypes[i])) << i;
    // Unlike in a dictionary, a null in an array keeps its place: it is counted, it can be
    // fetched, and GetNull answers true for it.
    EXPECT_EQ(CGPDFArrayGetNull(array, i), fixtures::kArrayTypes[i] == fixtures::ObjectType::Null) << i;
  }
  CGPDFInteger integer = 0;
  EXPECT_TRUE(CGPDFArrayGetInteger(array, 0, &integer));
  EXPECT_EQ(integer, fixtures::kArrayInteger);
  CGPDFReal real = 0;
  // Item 0 is an integer, which the number getter accepts as well; only the real from item 1, read
  // into the same variable next, is compared.
  EXPECT_TRUE(CGPDFArrayGetNumber(array, 0, &real));
  EXPECT_TRUE(CGPDFArrayGetNumber(array, 1, &real));
  EXPECT_FLOAT_EQ(real, fixtures::kArrayReal);
  const char *name = nullptr;
  EXPECT_TRUE(CGPDFArrayGetName(array, 2, &name));
  EXPECT_EQ(std::string(name), fixtures::kArrayName);
  CGPDFStringRef string = nullptr;
  EXPECT_TRUE(CGPDFArrayGetString(array, 3, &string));
  EXPECT_EQ(bytesOf(string), fixtures::kArrayString);
  CGPDFArrayRef inner = nullptr;
  ASSERT_TRUE(CGPDFArrayGetArray(array, 5, &inner));
  CGPDFBoolean boolean = 0;
  EXPECT_TRUE(CGPDFArrayGetBoolean(inner, 0, &boolean));
  EXPECT_EQ(boolean, 1);
  CGPDFDictionaryRef dictionary = nullptr;
  ASSERT_TRUE(CGPDFArrayGetDictionary(array, 6, &dictionary));
  EXPECT_TRUE(CGPDFDictionaryGetInteger(dictionary, std::string(fixtures::kArrayDictKey).c_str(), &integer));
  EXPECT_EQ(integer, fixtures::kArrayDictValue);
  CGPDFStreamRef stream = nullptr;
  EXPECT_FALSE(CGPDFArrayGetStream(array, 6, &stream));

  // Past the end: nothing, whatever the index.
  for (size_t index : {size_t(7), size_t(SIZE_MAX), size_t(0x80000000u)}) {
    CGPDFObjectRef item = nullptr;
    // 7 is the first index past the end. The other two would turn negative if they were narrowed
    // to a signed 32-bit int, SIZE_MAX to -1, and could then slip under a signed bounds check.
    EXPECT_FALSE(CGPDFArrayGetObject(array, index, &item)) << index;
    // False therefore has two meanings, an item that is not null and no item at all; only the
    // count tells them apart.
    EXPECT_FALSE(CGPDFArrayGetNull(array, index)) << index;
    EXPECT_FALSE(CGPDFArrayGetInteger(array, index, &integer)) << index;
  }
}

TEST_F(ObjectTreeTest, DictionariesEmptyAndNot) {
  CGPDFDictionaryRef dictionary = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetDictionary(test_, std::string(fixtures::kDictKey).c_str(), &dictionary));
  EXPECT_EQ(CGPDFDictionaryGetCount(dictionary), 1u);
  const char *name = nullptr;
  EXPECT_TRUE(CGPDFDictionaryGetName(dictionary, std::string(fixtures::kDictEntryKey).c_str(), &name));
  EXPECT_EQ(std::string(name), fixtures::kDictEntryName);

  // An empty dictionary is still a value: it is found and has a count of 0, whereas a null value
  // is not found at all.
  CGPDFDictionaryRef empty = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetDictionary(test_, std::string(fixtures::kEmptyDictKey).c_str(), &empty));
  EXPECT_EQ(CGPDFDictionaryGetCount(empty), 0u);
  int calls = 0;
  CGPDFDictionaryApplyFunction(empty, [](const char *, CGPDFObjectRef, void *info) { ++*static_cast<int *>(info); },
                               &calls);
  EXPECT_EQ(calls, 0);
}

// Asking twice, or along another path, answers the same references.
TEST_F(ObjectTreeTest, SameObjectSameReference) {
  EXPECT_EQ(object("Array"), object("Array"));
  CGPDFArrayRef first = nullptr, second = nullptr;
  CGPDFDictionaryGetArray(test_, "Array", &first);
  CGPDFDictionaryGetArray(test_, "Array", &second);
  EXPECT_EQ(first, second);
  CGPDFArrayRef throughObject = nullptr;
  EXPECT_TRUE(CGPDFObjectGetValue(object("Array"), kCGPDFObjectTypeArray, &throughObject));
  EXPECT_EQ(throughObject, first);
  CGPDFObjectRef item0 = nullptr, item0Again = nullptr;
  CGPDFArrayGetObject(first, 0, &item0);
  CGPDFArrayGetObject(first, 0, &item0Again);
  EXPECT_EQ(item0, item0Again);
  // The object and the array it holds are separate addresses, so one cannot be cast to the other;
  // CGPDFObjectGetValue is the way across.
  EXPECT_NE(static_cast<const void *>(first), static_cast<const void *>(object("Array")));

  // The page dictionary from the page and from the page tree.
  CGPDFDictionaryRef pages = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetDictionary(CGPDFDocumentGetCatalog(document_.get()), "Pages", &pages));
  CGPDFArrayRef kids = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetArray(pages, "Kids", &kids));
  CGPDFDictionaryRef firstKid = nullptr;
  ASSERT_TRUE(CGPDFArrayGetDictionary(kids, 0, &firstKid));
  // Array indexes start at 0 and page numbers at 1, so item 0 of Kids is page 1.
  EXPECT_EQ(firstKid, CGPDFPageGetDictionary(CGPDFDocumentGetPage(document_.get(), 1)));
  CGPDFDictionaryRef parent = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetDictionary(firstKid, "Parent", &parent));
  EXPECT_EQ(parent, pages);
}

TEST_F(ObjectTreeTest, CycleOfIndirectDictionariesComesRoundToTheSameReference) {
  CGPDFDictionaryRef a = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetDictionary(CGPDFDocumentGetCatalog(document_.get()),
                                           std::string(fixtures::kCycleKey).c_str(), &a));
  std::string next(fixtures::kCycleNextKey);
  CGPDFDictionaryRef b = nullptr, back = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetDictionary(a, next.c_str(), &b));
  ASSERT_TRUE(CGPDFDictionaryGetDictionary(b, next.c_str(), &back));
  // Without this, a dictionary that named itself as next would pass the check below with no second
  // dictionary involved.
  EXPECT_NE(a, b);
  EXPECT_EQ(back, a);
}

TEST_F(ObjectTreeTest, IndirectReferenceIsResolved) {
  // There is no object type for a reference, so the caller sees the type and value of the object
  // referred to.
  CGPDFObjectRef ref = object("Ref");
  EXPECT_EQ(CGPDFObjectGetType(ref), kCGPDFObjectTypeInteger);
  CGPDFInteger value = 0;
  EXPECT_TRUE(CGPDFObjectGetValue(ref, kCGPDFObjectTypeInteger, &value));
  EXPECT_EQ(value, 99);
}

// The applier holds the document for its walk: a function that releases the
// caller's reference on the way does not pull the dictionary away.
TEST_F(ObjectTreeTest, ApplierSurvivesTheDocumentReleasedDuringTheWalk) {
  // Giving up the holder's reference leaves document_ empty, so TearDown does not release the
  // document a second time after the callback has.
  struct Walk {
    CGPDFDocumentRef document;
    int visited = 0;
  } walk{document_.release()};
  CGPDFDictionaryApplyFunction(
      test_,
      [](const char *key, CGPDFObjectRef value, void *info) {
        auto *w = static_cast<Walk *>(info);
        // The caller's only reference goes in the first call, before the value is even looked at.
        // That value and all later visits depend on the hold the applier took.
        if (w->visited++ == 0) CGPDFDocumentRelease(w->document);
        EXPECT_NE(CGPDFObjectGetType(value), 0) << key;
      },
      &walk);
  EXPECT_EQ(walk.visited, static_cast<int>(std::size(fixtures::kXQVTestKeys)));
  // The applier's hold was the last one, so nothing is alive once it returns; test_ now dangles
  // and must not be touched below this point.
  EXPECT_EQ(XQVQuartzLiveObjectCount(), 0u);
}

TEST_F(ObjectTreeTest, NullTypeAndValuePointers) {
  CGPDFArrayRef array = nullptr;
  CGPDFDictionaryGetArray(test_, "Array", &array);
  CGPDFObjectRef null = nullptr;
  ASSERT_TRUE(CGPDFArrayGetObject(array, 4, &null));
  EXPECT_EQ(CGPDFObjectGetType(null), kCGPDFObjectTypeNull);
  int unused = 0;
  // Asking a null object for its null value counts as a match, although there is nothing to read
  // from it.
  EXPECT_TRUE(CGPDFObjectGetValue(null, kCGPDFObjectTypeNull, &unused));
  // The type matches in these calls, so the null output pointer alone must make them answer false
  // instead of writing through it.
  EXPECT_FALSE(CGPDFObjectGetValue(object("Int"), kCGPDFObjectTypeInteger, nullptr));
  EXPECT_FALSE(CGPDFDictionaryGetInteger(test_, "Int", nullptr));
  EXPECT_FALSE(CGPDFDictionaryGetObject(test_, "Int", nullptr));
  EXPECT_FALSE(CGPDFArrayGetObject(array, 0, nullptr));
}

// Objects as a file holds them, each in an xref subsection of its own, so
// that numbers may be far apart in a file of a few hundred bytes.
struct RawObject {
  int number;
  // Goes into both the object's header and its xref entry, which have to agree.
  int generation;
  // Copied as it stands between "obj" and "endobj", so it has to be valid PDF syntax.
  std::string body;
};

// Writes the objects one after another, notes where each begins, then writes the xref and the
// trailer from those notes. The trailer names 1 0 R as the root, so the list must have a catalog
// numbered 1 with generation 0.
std::string pdfOf(const std::vector<RawObject> &objects) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  int highest = 0;
  for (const RawObject &object : objects) {
    // Taken before the object is appended, since an xref entry points at the object's first byte.
    // The header is nine bytes long, so the first object starts at offset 9.
    offsets.push_back(pdf.size());
    pdf += std::to_string(object.number) + " " + std::to_string(object.generation) + " obj\n" + object.body + "\nendobj\n";
    highest = std::max(highest, object.number);
  }
  const std::size_t xref = pdf.size();
  // Object 0 is the head of the free list and gets a subsection to itself; the objects in use
  // follow in theirs.
  pdf += "xref\n0 1\n0000000000 65535 f \n";
  for (std::size_t i = 0; i < objects.size(); ++i) {
    char entry[32];
    // An xref entry is exactly 20 bytes, line end included, hence the padding and the space before
    // the newline. The first object gives "0000000009 00000 n ".
    std::snprintf(entry, sizeof entry, "%010zu %05d n \n", offsets[i], objects[i].generation);
    pdf += std::to_string(objects[i].number) + " 1\n" + entry;
  }
  // Size is one more than the highest number in use, 5001 for the list below. Object 99 is thus
  // within Size but has no entry, while 900000 lies beyond it.
  pdf += "trailer\n<< /Size " + std::to_string(highest + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
         "\n%%EOF\n";
  return pdf;
}

// Object 5000 is far past what a file this small numbers densely, 7 has
// generation 1, 6 is null and 99 and 900000 are in no xref.
const std::vector<RawObject> kSparseObjects = {
    {1, 0, "<< /Type /Catalog /Pages 2 0 R /Test 3 0 R >>"},
    {2, 0, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"},
    {3, 0,
     "<< /Direct << /X 1 >> /Near 5 0 R /NearAgain 5 0 R /OldGeneration 7 1 R /Far 5000 0 R /Nothing null "
     "/IndirectNull 6 0 R /Missing 99 0 R /VeryFarMissing 900000 0 R "
     "/List [5 0 R 7 1 R 5000 0 R 6 0 R 99 0 R 900000 0 R << /Y 2 >>] >>"},
    {4, 0, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"},
    {5, 0, "<< /Kind /Near >>"},
    {6, 0, "null"},
    {7, 1, "<< /Kind /OldGeneration /Back 3 0 R >>"},
    {5000, 0, "<< /Kind /Far /Self 5000 0 R >>"},
};

class SparseTreeTest : public QuartzTest {
 protected:
  void SetUp() override {
    // Kept as a member so that a test can open the same file again and start from a fresh tree.
    bytes_ = pdfOf(kSparseObjects);
    document_ = openBytes(bytes_);
    ASSERT_NE(document_, nullptr);
    ASSERT_TRUE(CGPDFDictionaryGetDictionary(CGPDFDocumentGetCatalog(document_.get()), "Test", &test_));
  }
  void TearDown() override {
    document_.reset();
    QuartzTest::TearDown();
  }

  // Every entry as the applier hands it out, in its order.
  std::vector<std::pair<std::string, CGPDFObjectRef>> applied(CGPDFDictionaryRef dictionary) {
    std::vector<std::pair<std::string, CGPDFObjectRef>> entries;
    CGPDFDictionaryApplyFunction(
        dictionary,
        [](const char *key, CGPDFObjectRef value, void *info) {
          // The key is copied into a std::string, while the value stays a borrowed reference that
          // is good only as long as the document.
          static_cast<std::vector<std::pair<std::string, CGPDFObjectRef>> *>(info)->emplace_back(key, value);
        },
        &entries);
    return entries;
  }

  std::string bytes_;
  DocumentHolder document_;
  CGPDFDictionaryRef test_ = nullptr;
};

// Listed in byte order, because the applier's keys are compared with it one by one; "Near" comes
// before "NearAgain" as its prefix.
const char *const kPresentKeys[] = {"Direct", "Far", "List", "Near", "NearAgain", "OldGeneration"};
// The first four are written in the file but stand for null; the last two are not in the
// dictionary at all.
const char *const kAbsentKeys[] = {"Nothing", "IndirectNull", "Missing", "VeryFarMissing", "NoSuchKey", ""};

// A null value, direct or through a reference to a null or to nothing, is no
// entry; the other values are found wherever their objects are numbered.
TEST_F(SparseTreeTest, NullValuesAreNoEntries) {
  CGPDFObjectRef untouched = reinterpret_cast<CGPDFObjectRef>(1);
  for (const char *key : kAbsentKeys) {
    EXPECT_FALSE(CGPDFDictionaryGetObject(test_, key, &untouched)) << key;
    EXPECT_EQ(untouched, reinterpret_cast<CGPDFObjectRef>(1)) << key;
  }
  for (const char *key : {"Near", "OldGeneration", "Far"}) {
    CGPDFDictionaryRef dictionary = nullptr;
    ASSERT_TRUE(CGPDFDictionaryGetDictionary(test_, key, &dictionary)) << key;
    const char *kind = nullptr;
    EXPECT_TRUE(CGPDFDictionaryGetName(dictionary, "Kind", &kind)) << key;
    // Each of these dictionaries carries its own key as its Kind, so landing on the wrong object
    // shows: OldGeneration leads to 7 1 R, whose Kind is /OldGeneration.
    EXPECT_STREQ(kind, key);
  }
  // The file writes ten entries in this dictionary; four of them stand for null, which leaves six.
  EXPECT_EQ(CGPDFDictionaryGetCount(test_), std::size(kPresentKeys));
  std::vector<std::string> keys;
  for (const auto &entry : applied(test_)) keys.push_back(entry.first);
  EXPECT_EQ(keys, std::vector<std::string>(std::begin(kPresentKeys), std::end(kPresentKeys)));
  // Asked again once listed, the absent keys stay absent.
  for (const char *key : kAbsentKeys) EXPECT_FALSE(CGPDFDictionaryGetObject(test_, key, &untouched)) << key;

  // In an array the same references are items, of type null.
  CGPDFArrayRef list = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetArray(test_, "List", &list));
  // Follows the order of List in object 3: objects 5, 7 and 5000, then the null object 6 and the
  // two missing ones, then the direct dictionary.
  const CGPDFObjectType types[] = {kCGPDFObjectTypeDictionary, kCGPDFObjectTypeDictionary, kCGPDFObjectTypeDictionary,
                                   kCGPDFObjectTypeNull,       kCGPDFObjectTypeNull,       kCGPDFObjectTypeNull,
                                   kCGPDFObjectTypeDictionary};
  ASSERT_EQ(CGPDFArrayGetCount(list), std::size(types));
  for (size_t i = 0; i < std::size(types); ++i) {
    CGPDFObjectRef item = nullptr;
    ASSERT_TRUE(CGPDFArrayGetObject(list, i, &item)) << i;
    EXPECT_EQ(CGPDFObjectGetType(item), types[i]) << i;
    EXPECT_EQ(CGPDFArrayGetNull(list, i), types[i] == kCGPDFObjectTypeNull) << i;
  }
}

// Each object answers one reference for the document's life: asked by key
// before or after the keys are listed, by the applier, through an array or
// through a cycle, and asked over and over.
TEST_F(SparseTreeTest, EveryPathAnswersTheSameReferences) {
  // Decides which side touches the fresh tree first, the getters or the applier, as neither may
  // change what the other answers.
  struct Order {
    const char *name;
    bool applierFirst;
  };
  for (const Order order : {Order{"getters first", false}, Order{"applier first", true}}) {
    SCOPED_TRACE(order.name);
    // Replacing the document releases the one before it, so test_ dangles until it is looked up
    // again just below, and no reference may be carried from one pass to the next.
    document_ = openBytes(bytes_);
    ASSERT_NE(document_, nullptr);
    ASSERT_TRUE(CGPDFDictionaryGetDictionary(CGPDFDocumentGetCatalog(document_.get()), "Test", &test_));

    std::map<std::string, CGPDFObjectRef> first;
    if (order.applierFirst) {
      for (const auto &entry : applied(test_)) first[entry.first] = entry.second;
    }
    for (const char *key : kPresentKeys) {
      CGPDFObjectRef value = nullptr;
      ASSERT_TRUE(CGPDFDictionaryGetObject(test_, key, &value)) << key;
      // On the second pass the map already holds what the applier gave, and the getters must match
      // it. On the first pass the getters fill the map and the applier is checked afterwards.
      if (order.applierFirst) {
        EXPECT_EQ(value, first[key]) << key;
      }
      first[key] = value;
    }
    for (const auto &entry : applied(test_)) EXPECT_EQ(entry.second, first[entry.first]) << entry.first;
    for (int round = 0; round < 50; ++round) {
      for (const char *key : kPresentKeys) {
        CGPDFObjectRef value = nullptr;
        CGPDFDictionaryGetObject(test_, key, &value);
        // Fatal, so that a reference that moves is reported once and not up to 300 times, for 50
        // rounds of six keys.
        ASSERT_EQ(value, first[key]) << key << " round " << round;
      }
    }

    // One object reached under two keys is one reference.
    EXPECT_EQ(first["Near"], first["NearAgain"]);
    // Turns an object into the dictionary it holds, since the two are different pointers; the
    // result stays nullptr if the object is no dictionary.
    auto dictionaryOf = [](CGPDFObjectRef object) {
      CGPDFDictionaryRef dictionary = nullptr;
      CGPDFObjectGetValue(object, kCGPDFObjectTypeDictionary, &dictionary);
      return dictionary;
    };
    CGPDFArrayRef list = nullptr;
    ASSERT_TRUE(CGPDFDictionaryGetArray(test_, "List", &list));
    // Has to stay in the order of the first three items of List, which i also indexes.
    const char *itemKeys[] = {"Near", "OldGeneration", "Far"};
    for (size_t i = 0; i < std::size(itemKeys); ++i) {
      CGPDFObjectRef item = nullptr;
      ASSERT_TRUE(CGPDFArrayGetObject(list, i, &item));
      EXPECT_EQ(item, first[itemKeys[i]]) << itemKeys[i];
    }
    // The references to nothing, far or near, are nodes of their own: each
    // reference answers one node, which stays.
    for (size_t i = 3; i < 6; ++i) {
      CGPDFObjectRef item = nullptr, again = nullptr;
      ASSERT_TRUE(CGPDFArrayGetObject(list, i, &item));
      ASSERT_TRUE(CGPDFArrayGetObject(list, i, &again));
      EXPECT_EQ(item, again) << i;
    }
    CGPDFDictionaryRef back = nullptr, self = nullptr;
    EXPECT_TRUE(CGPDFDictionaryGetDictionary(dictionaryOf(first["OldGeneration"]), "Back", &back));
    // Object 7 points back to object 3, which is the dictionary test_ itself was read from.
    EXPECT_EQ(back, test_);
    EXPECT_TRUE(CGPDFDictionaryGetDictionary(dictionaryOf(first["Far"]), "Self", &self));
    EXPECT_EQ(self, dictionaryOf(first["Far"]));
    CGPDFDictionaryRef direct = nullptr;
    EXPECT_TRUE(CGPDFDictionaryGetDictionary(test_, "Direct", &direct));
    EXPECT_EQ(direct, dictionaryOf(first["Direct"]));
  }
}

}  // namespace
}  // namespace quartz_test
