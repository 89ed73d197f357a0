// Host code may write any integer into a wrapper's Handle. Whatever it writes
// (a random value, one a few bytes off a live reference, a live reference of
// another class, or one of a document that has gone), every method and
// property of the class answers its null result, nothing crashes, and the
// wrapper's destructor releases nothing.
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../support/HostTest.h"
#include "BogusValues.h"
#include "Carriers.h"
#include "CoreGraphics.h"
#include "FixtureValues.h"
#include "NullAnswers.h"

namespace {

using host::Value;
using robust::Carriers;
using robust::handleOf;
using robust::hex;
using robust::kHandleClasses;
using robust::setHandle;

constexpr uint32_t kSeed = 0x58515600;  // any fixed value: failures must reproduce

bool isDocumentClass(const std::string &cls) { return cls == "CGPDFDocumentXQV"; }

// A wrapper made by host code, its Handle then set to value: a document from
// the Handle constructor, which must retain nothing for a value that names no
// live document; every other class by plain New, without a document.
Value newWrapper(host::Host &host, const std::string &cls, int32_t value) {
  if (!isDocumentClass(cls)) {
    Value wrapper = host.newObject(cls);
    setHandle(wrapper, value);
    return wrapper;
  }
  const int64_t before = platformLiveObjects();
  Value doc = host.newObject(cls, {value});
  EXPECT_EQ(handleOf(doc), 0) << "Constructor(Handle) with " << hex(value) << " retained a document";
  EXPECT_EQ(platformLiveObjects(), before) << "Constructor(Handle) with " << hex(value);
  setHandle(doc, value);
  return doc;
}

// The carriers still give what basic.pdf holds: nothing written into a Handle
// spoiled the document behind them.
void expectCarriersIntact(const Carriers &c) {
  EXPECT_EQ(c.document.get("PageCount").toInt(), 3);
  EXPECT_EQ(c.page.call("PageNumber").toInt(), 1);
  EXPECT_GT(c.dictionary.call("Count").toInt(), 0);
  EXPECT_EQ(c.array.call("Count").toInt(), static_cast<int>(std::size(fixtures::kArrayTypes)));
  host::Var integer("Integer");
  EXPECT_TRUE(c.object.call("IntegerValue", {integer}).toBool());
  EXPECT_EQ(integer.value().toInt(), 42);
  EXPECT_FALSE(c.stream.call("Dictionary").isNil());
  EXPECT_EQ(c.string.call("Text").bytes(), "plain text");
}

// For every class, values that name nothing of that class: written into a new
// wrapper that is then dropped, and into the carrier of the class for the
// time of the calls.
void expectNullForValues(host::Host &host, const Carriers &c, const std::string &cls,
                         const std::vector<int32_t> &values, const std::string &kind) {
  const int64_t live = platformLiveObjects();
  for (int32_t value : values) {
    const std::string what = cls + " with " + kind + " Handle " + hex(value);
    {
      const Value wrapper = newWrapper(host, cls, value);
      EXPECT_EQ(handleOf(wrapper), value) << what;
      robust::expectNullAnswers(host, wrapper, c, "new " + what);
    }
    EXPECT_EQ(platformLiveObjects(), live) << "dropping a new " << what;
    {
      robust::HandleOverwrite overwrite(c.of(cls), value);
      robust::expectNullAnswers(host, c.of(cls), c, "taken " + what);
    }
  }
}

class RobustBogusHandle : public PluginTest {};

TEST_F(RobustBogusHandle, RandomValuesOnEveryClass) {
  const Carriers c = robust::takeCarriers(host);
  ASSERT_FALSE(HasFailure());
  const std::vector<int32_t> values = robust::bogusValues(kSeed, 48);
  for (const char *cls : kHandleClasses) expectNullForValues(host, c, cls, values, "random");
  expectCarriersIntact(c);
}

TEST_F(RobustBogusHandle, ZeroOnEveryClass) {
  const Carriers c = robust::takeCarriers(host);
  ASSERT_FALSE(HasFailure());
  for (const char *cls : kHandleClasses) expectNullForValues(host, c, cls, {0}, "no");
  expectCarriersIntact(c);
}

// A few bytes off the class's own live reference, and the live references of
// every other class: a tree node's references of two classes lie one byte
// apart, and a page or document reference must not pass for a dictionary.
TEST_F(RobustBogusHandle, NearLiveReferencesAndThoseOfOtherClasses) {
  const Carriers c = robust::takeCarriers(host);
  ASSERT_FALSE(HasFailure());
  for (const char *cls : kHandleClasses) {
    std::vector<int32_t> values = robust::nearValues(handleOf(c.of(cls)));
    expectNullForValues(host, c, cls, values, "near");
    values.clear();
    for (const char *other : kHandleClasses)
      if (std::string(other) != cls) values.push_back(handleOf(c.of(other)));
    expectNullForValues(host, c, cls, values, "other class's");
  }
  expectCarriersIntact(c);
}

// The wrappers that own a reference (a document its document, a page its
// retain) give back nothing when their Handle was overwritten: the document
// stays alive on the references that were never given back, until the test
// gives them back itself.
TEST_F(RobustBogusHandle, OwningDestructorsReleaseNothing) {
  enum class Write { Value, OffOwn, OthersReference };
  struct Case {
    const char *name;
    Write write;
    int32_t value;
  };
  const Case cases[] = {
      {"one", Write::Value, 1},
      {"all bits", Write::Value, -1},
      {"a word off its own", Write::OffOwn, 4},
      {"each other's reference", Write::OthersReference, 0},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    const auto written = [&k](int32_t own, int32_t other) {
      switch (k.write) {
        case Write::Value: return k.value;
        case Write::OffOwn: return static_cast<int32_t>(static_cast<uint32_t>(own) + static_cast<uint32_t>(k.value));
        case Write::OthersReference: return other;
      }
      return k.value;
    };
    int32_t document = 0, page = 0;
    {
      const Carriers c = robust::takeCarriers(host);
      ASSERT_FALSE(HasFailure());
      document = handleOf(c.document);
      page = handleOf(c.page);
      setHandle(c.document, written(document, page));
      setHandle(c.page, written(page, document));
    }
    ASSERT_EQ(host.liveObjects(), 0);
    // Alive on its own reference and the page's retain.
    EXPECT_EQ(XQVQuartzLiveObjectCount(), 1u);
    const auto doc = reinterpret_cast<CGPDFDocumentRef>(static_cast<intptr_t>(document));
    const auto pageRef = reinterpret_cast<CGPDFPageRef>(static_cast<intptr_t>(page));
    EXPECT_EQ(CGPDFDocumentGetNumberOfPages(doc), 3u);
    EXPECT_EQ(CGPDFPageGetPageNumber(pageRef), 1u);
    CGPDFPageRelease(pageRef);
    EXPECT_EQ(XQVQuartzLiveObjectCount(), 1u);
    CGPDFDocumentRelease(doc);
    EXPECT_EQ(XQVQuartzLiveObjectCount(), 0u);
  }
}

// References of a document that has gone. The carriers come from a document
// opened first and kept, so nothing the platform makes after the other one is
// freed can take over its addresses.
class RobustStaleHandle : public PluginTest {};

TEST_F(RobustStaleHandle, EveryClassFromAClosedDocument) {
  const Carriers c = robust::takeCarriers(host);
  ASSERT_FALSE(HasFailure());
  std::map<std::string, int32_t> stale;
  {
    const Carriers gone = robust::takeCarriers(host);
    ASSERT_FALSE(HasFailure());
    for (const char *cls : kHandleClasses) stale[cls] = handleOf(gone.of(cls));
  }
  EXPECT_EQ(platformLiveObjects(), 1);
  for (const char *cls : kHandleClasses) expectNullForValues(host, c, cls, {stale[cls]}, "stale");
  // And each class's stale reference in every other class.
  for (const char *cls : kHandleClasses) {
    std::vector<int32_t> others;
    for (const char *other : kHandleClasses)
      if (std::string(other) != cls) others.push_back(stale[other]);
    expectNullForValues(host, c, cls, others, "another class's stale");
  }
  expectCarriersIntact(c);
}

// A wrapper that outlives its document's every other holder keeps its
// references valid; once it drops them, copies of its Handle are stale.
TEST_F(RobustStaleHandle, HandleCopiedFromAPageThatWasReleased) {
  const Carriers c = robust::takeCarriers(host);
  ASSERT_FALSE(HasFailure());
  int32_t stalePage = 0, staleDocument = 0;
  {
    Value doc = host.call("CGOpenPDFDocumentXQV", {host.folderItem(XQV_FIXTURE_DIR "/multipage.pdf")});
    ASSERT_FALSE(doc.isNil());
    Value page = doc.call("Page", {12});
    staleDocument = handleOf(doc);
    doc = Value();
    // The page alone holds the document now.
    EXPECT_EQ(page.call("PageNumber").toInt(), 12);
    stalePage = handleOf(page);
  }
  EXPECT_EQ(platformLiveObjects(), 1);
  expectNullForValues(host, c, "CGPDFPageXQV", {stalePage}, "released page's");
  expectNullForValues(host, c, "CGPDFDocumentXQV", {staleDocument}, "released document's");
  expectCarriersIntact(c);
}

}  // namespace
