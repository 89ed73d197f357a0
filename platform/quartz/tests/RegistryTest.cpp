// Which values the registry takes for live references: a node's object
// reference and its typed reference never stand for one another, and the
// byte after another node's object reference is no typed reference; where a
// node would stand beside the nodes made so far, none is; a document's
// entries all leave when it closes, and those of the documents still open
// stay.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Node.h"
#include "QuartzTestSupport.h"
#include "Registry.h"

namespace quartz_test {
namespace {

using quartz::Kind;
using quartz::Registry;

void *shifted(void *handle, std::intptr_t by) {
  return reinterpret_cast<void *>(reinterpret_cast<std::uintptr_t>(handle) + static_cast<std::uintptr_t>(by));
}

// The kinds of reference a caller may hand in. Whether a value is live as
// one is asked of the lookup every function of the kind starts with: the
// functions themselves answer alike for a live node of another type, which
// would hide a lookup that let it through.
enum class As { Object, Dictionary, Array, Stream, String };
const As kEveryKind[] = {As::Object, As::Dictionary, As::Array, As::Stream, As::String};

const char *nameOf(As as) {
  switch (as) {
    case As::Object: return "object";
    case As::Dictionary: return "dictionary";
    case As::Array: return "array";
    case As::Stream: return "stream";
    case As::String: return "string";
  }
  return "?";
}

bool answersAs(void *value, As as) {
  switch (as) {
    case As::Object: return quartz::nodeBehind(static_cast<CGPDFObjectRef>(value)) != nullptr;
    case As::Dictionary: return quartz::nodeBehind(static_cast<CGPDFDictionaryRef>(value)) != nullptr;
    case As::Array: return quartz::nodeBehind(static_cast<CGPDFArrayRef>(value)) != nullptr;
    case As::Stream: return quartz::nodeBehind(static_cast<CGPDFStreamRef>(value)) != nullptr;
    case As::String: return quartz::nodeBehind(static_cast<CGPDFStringRef>(value)) != nullptr;
  }
  return false;
}

// The typed reference of an object, null for a scalar.
void *typedOf(CGPDFObjectRef object) {
  void *typed = nullptr;
  switch (CGPDFObjectGetType(object)) {
    case kCGPDFObjectTypeDictionary: CGPDFObjectGetValue(object, kCGPDFObjectTypeDictionary, &typed); break;
    case kCGPDFObjectTypeArray: CGPDFObjectGetValue(object, kCGPDFObjectTypeArray, &typed); break;
    case kCGPDFObjectTypeStream: CGPDFObjectGetValue(object, kCGPDFObjectTypeStream, &typed); break;
    case kCGPDFObjectTypeString: CGPDFObjectGetValue(object, kCGPDFObjectTypeString, &typed); break;
    default: break;
  }
  return typed;
}

// Every reference reachable from the catalog, each object once: the object
// references and the typed ones, in the order met.
struct Walk {
  std::vector<CGPDFObjectRef> objects;
  std::vector<std::pair<void *, As>> typed;
  std::set<CGPDFObjectRef> seen;

  void object(CGPDFObjectRef object) {
    if (!seen.insert(object).second) return;
    objects.push_back(object);
    void *value = typedOf(object);
    switch (CGPDFObjectGetType(object)) {
      case kCGPDFObjectTypeDictionary:
        dictionary(static_cast<CGPDFDictionaryRef>(value));
        break;
      case kCGPDFObjectTypeArray: {
        auto array = static_cast<CGPDFArrayRef>(value);
        typed.emplace_back(value, As::Array);
        for (size_t i = 0; i < CGPDFArrayGetCount(array); ++i) {
          CGPDFObjectRef item = nullptr;
          if (CGPDFArrayGetObject(array, i, &item)) this->object(item);
        }
        break;
      }
      case kCGPDFObjectTypeStream:
        typed.emplace_back(value, As::Stream);
        dictionary(CGPDFStreamGetDictionary(static_cast<CGPDFStreamRef>(value)));
        break;
      case kCGPDFObjectTypeString:
        typed.emplace_back(value, As::String);
        break;
      default:
        break;
    }
  }
  void dictionary(CGPDFDictionaryRef dictionary) {
    typed.emplace_back(dictionary, As::Dictionary);
    CGPDFDictionaryApplyFunction(
        dictionary, [](const char *, CGPDFObjectRef value, void *walk) { static_cast<Walk *>(walk)->object(value); },
        this);
  }
};

// A stream of a few bytes, indirect as every stream is.
QPDFObjectHandle smallStream(QPDF &pdf) { return pdf.makeIndirectObject(QPDFObjectHandle::newStream(&pdf, "data")); }

// One of each type of value in the catalog's /T.
std::string oneOfEach() {
  return makePdf([](QPDF &pdf, QPDFObjectHandle catalog, QPDFObjectHandle) {
    QPDFObjectHandle t = QPDFObjectHandle::parse("<< /D << /A 1 >> /A [1 2] /S (abc) /N /Name /I 7 /R 1.5 /B true >>");
    t.replaceKey("/St", smallStream(pdf));
    catalog.replaceKey("/T", t);
  });
}

// A document of entries nodes or so in its catalog's /Big, of every type.
std::string withEntries(int entries) {
  return makePdf([entries](QPDF &pdf, QPDFObjectHandle catalog, QPDFObjectHandle) {
    QPDFObjectHandle big = QPDFObjectHandle::newDictionary();
    for (int i = 0; i < entries / 6; ++i) {
      QPDFObjectHandle entry = QPDFObjectHandle::parse("<< /A [1 (s) /N] /S (t) >>");
      if (i % 50 == 0) entry.replaceKey("/St", smallStream(pdf));
      big.replaceKey("/K" + std::to_string(i), entry);
    }
    catalog.replaceKey("/Big", big);
  });
}

class RegistryTest : public QuartzTest {};

// For every node of a small document, the values around its object
// reference taken as every kind of reference: only the object reference as
// an object, and only the byte after it as the node's own type, are live.
// Words no object lives at are no reference of any kind.
TEST_F(RegistryTest, ObjectAndTypedReferencesNeverStandForOneAnother) {
  DocumentHolder document = openBytes(oneOfEach());
  ASSERT_NE(document, nullptr);
  CGPDFObjectRef t = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetObject(CGPDFDocumentGetCatalog(document.get()), "T", &t));
  Walk walk;
  walk.object(t);
  std::set<As> typesMet;
  for (CGPDFObjectRef object : walk.objects) {
    const CGPDFObjectType type = CGPDFObjectGetType(object);
    void *typed = typedOf(object);
    for (std::intptr_t by : {-2, -1, 0, 1, 2, 3}) {
      void *value = shifted(object, by);
      for (As as : kEveryKind) {
        bool live = false;
        if (by == 0) live = as == As::Object;
        if (by == 1 && typed) {
          EXPECT_EQ(value, typed) << "a typed reference is the byte after its object reference";
          live = (as == As::Dictionary && type == kCGPDFObjectTypeDictionary) ||
                 (as == As::Array && type == kCGPDFObjectTypeArray) ||
                 (as == As::Stream && type == kCGPDFObjectTypeStream) ||
                 (as == As::String && type == kCGPDFObjectTypeString);
          if (live) typesMet.insert(as);
        }
        EXPECT_EQ(answersAs(value, as), live)
            << "object of type " << type << " shifted by " << by << " taken as " << nameOf(as);
      }
    }
  }
  EXPECT_EQ(typesMet.size(), 4u) << "every typed kind was met";
  for (std::uintptr_t word : {std::uintptr_t{0}, std::uintptr_t{1}, std::uintptr_t{2}, ~std::uintptr_t{0},
                              ~std::uintptr_t{0} - 1}) {
    for (As as : kEveryKind)
      EXPECT_FALSE(answersAs(reinterpret_cast<void *>(word), as)) << std::hex << word << " as " << nameOf(as);
  }
  // The document and its pages are no object tree references either.
  for (As as : kEveryKind) {
    EXPECT_FALSE(answersAs(document.get(), as)) << nameOf(as);
    EXPECT_FALSE(answersAs(shifted(document.get(), 1), as)) << nameOf(as);
    EXPECT_FALSE(answersAs(shifted(CGPDFDocumentGetPage(document.get(), 1), 1), as)) << nameOf(as);
  }
}

// Nodes are made side by side, a block of them at a time: one node's size
// before or after every object reference of a document of several blocks,
// where the next node is not made yet, the block ends or another block
// begins, is a live reference exactly where a node was made.
TEST_F(RegistryTest, OnlyNodesMadeAreLiveInTheirBlocks) {
  DocumentHolder document = openBytes(withEntries(3000));
  ASSERT_NE(document, nullptr);
  Walk walk;
  walk.dictionary(CGPDFDocumentGetCatalog(document.get()));
  ASSERT_GE(walk.objects.size(), 1500u);
  // Every node made: the objects met, and the catalog and the streams'
  // dictionaries, met by their typed references alone.
  std::set<void *> live(walk.objects.begin(), walk.objects.end());
  for (const auto &[typed, as] : walk.typed) live.insert(shifted(typed, -1));
  const auto step = static_cast<std::intptr_t>(sizeof(quartz::Node));
  size_t neighbours = 0, others = 0;
  for (CGPDFObjectRef object : walk.objects) {
    for (std::intptr_t by : {-step, step}) {
      void *value = shifted(object, by);
      EXPECT_EQ(answersAs(value, As::Object), live.count(value) == 1) << "shifted by " << by;
      ++(live.count(value) ? neighbours : others);
    }
  }
  EXPECT_GT(neighbours, 0u);
  EXPECT_GT(others, 0u) << "the slot after the last node made, at least";
}

// Everything a walk of a whole document handed out.
struct Taken {
  CGPDFDocumentRef document = nullptr;
  CGPDFPageRef page = nullptr;
  Walk walk;
};

Taken walkAll(CGPDFDocumentRef document) {
  Taken taken;
  taken.document = document;
  taken.page = CGPDFDocumentGetPage(document, 1);
  taken.walk.dictionary(CGPDFDocumentGetCatalog(document));
  taken.walk.dictionary(CGPDFPageGetDictionary(taken.page));
  return taken;
}

// live: every reference answers as live; otherwise every one answers null.
void expectAll(const Taken &taken, bool live, const char *what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(taken.document) == 1, live);
  EXPECT_EQ(CGPDFPageGetPageNumber(taken.page) == 1, live);
  size_t wrong = 0;
  for (CGPDFObjectRef object : taken.walk.objects) wrong += answersAs(object, As::Object) != live;
  for (const auto &[value, as] : taken.walk.typed) wrong += answersAs(value, as) != live;
  EXPECT_EQ(wrong, 0u) << "of " << taken.walk.objects.size() << " objects and " << taken.walk.typed.size()
                       << " typed references";
}

// Two documents open side by side, walked whole, then closed one after the
// other, the larger or the smaller first: every reference of the closed one
// dies, those of the other stay, and the registry ends as it began.
TEST_F(RegistryTest, ClosingOneDocumentLeavesTheOtherAlive) {
  struct Case {
    const char *name;
    int firstNodes, secondNodes;  // the first document closes first
  };
  const Case kCases[] = {
      {"large closes beside a small one", 6000, 20},
      {"small closes beside a large one", 20, 6000},
      {"one of two alike closes", 3000, 3000},
  };
  const size_t before = Registry::instance().size();
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    DocumentHolder first = openBytes(withEntries(c.firstNodes));
    ASSERT_NE(first, nullptr);
    const Taken firstTaken = walkAll(first.get());
    const size_t withFirst = Registry::instance().size();
    DocumentHolder second = openBytes(withEntries(c.secondNodes));
    ASSERT_NE(second, nullptr);
    const Taken secondTaken = walkAll(second.get());
    ASSERT_GE(firstTaken.walk.objects.size(), static_cast<size_t>(c.firstNodes) / 2);
    ASSERT_GE(secondTaken.walk.objects.size(), static_cast<size_t>(c.secondNodes) / 2);
    const size_t secondsEntries = Registry::instance().size() - withFirst;

    first.reset();
    expectAll(firstTaken, false, "the closed document");
    expectAll(secondTaken, true, "the document still open");
    EXPECT_EQ(Registry::instance().size(), before + secondsEntries);

    second.reset();
    expectAll(secondTaken, false, "the second closed");
    EXPECT_EQ(Registry::instance().size(), before);
  }
}

}  // namespace
}  // namespace quartz_test
