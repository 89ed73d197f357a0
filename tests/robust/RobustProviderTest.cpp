// The provider word of a CGDataProviderXQV, which the document's provider
// constructor and the global CGOpenPDFDocumentXQV read and its destructor
// releases. Host code can only read it (its Handle is read-only), but it is
// plain instance data of the sibling plugin, which any plugin holding the
// object can write: the tests write it where the sibling keeps it, at
// instance byte 24, to stand for that.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/HostTest.h"
#include "BogusValues.h"
#include "Carriers.h"
#include "CoreGraphics.h"
#include "NullAnswers.h"

namespace {

using host::Value;
using robust::hex;

constexpr uint32_t kSeed = 0x58515601;
constexpr std::size_t kProviderWordOffset = 24;

std::string fileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kBasicPath = XQV_FIXTURE_DIR "/basic.pdf";

// A new provider of basic.pdf's bytes, owned by the caller.
Value newProvider(host::Host &host) {
  return host.newObject("CGDataProviderXQV", {host.string(fileBytes(kBasicPath), host::kEncodingUnknown)});
}

int32_t providerWord(const Value &provider) { return provider.get("Handle").toInt(); }

void writeProviderWord(const Value &provider, int32_t value) {
  std::memcpy(static_cast<uint8_t *>(provider.ref()) + kProviderWordOffset, &value, sizeof value);
}

CGDataProviderRef providerRef(int32_t word) {
  return reinterpret_cast<CGDataProviderRef>(static_cast<intptr_t>(word));
}

class RobustBogusProvider : public PluginTest {};

TEST_F(RobustBogusProvider, DocumentsFromAWordThatNamesNoProvider) {
  const robust::Carriers c = robust::takeCarriers(host);
  ASSERT_FALSE(HasFailure());
  const Value provider = newProvider(host);
  const int32_t real = providerWord(provider);
  ASSERT_NE(real, 0);
  // Made while the other is alive, so the other cannot take over its address.
  int32_t stale = 0;
  {
    const Value gone = newProvider(host);
    stale = providerWord(gone);
  }

  std::vector<int32_t> values = robust::bogusValues(kSeed, 32);
  for (int32_t v : robust::nearValues(real)) values.push_back(v);
  for (const char *cls : robust::kHandleClasses) values.push_back(robust::handleOf(c.of(cls)));
  values.push_back(stale);

  const int64_t live = platformLiveObjects();
  for (int32_t value : values) {
    const std::string what = "provider word " + hex(value);
    writeProviderWord(provider, value);
    {
      const Value constructed = host.newObject("CGPDFDocumentXQV", {provider});
      EXPECT_EQ(robust::handleOf(constructed), 0) << what;
      robust::expectNullAnswers(host, constructed, c, "document from " + what);
      EXPECT_TRUE(host.call("CGOpenPDFDocumentXQV", {provider}).isNil()) << what;
    }
    writeProviderWord(provider, real);
    EXPECT_EQ(platformLiveObjects(), live) << what;
  }
  // The provider itself was never touched.
  const Value doc = host.call("CGOpenPDFDocumentXQV", {provider});
  ASSERT_FALSE(doc.isNil());
  EXPECT_EQ(doc.get("PageCount").toInt(), 3);
}

// Dropped with a bogus word, the provider's destructor releases nothing: the
// provider it made stays alive, whole, until the test releases it itself.
TEST_F(RobustBogusProvider, DestructorWithABogusWordReleasesNothing) {
  const robust::Carriers c = robust::takeCarriers(host);
  ASSERT_FALSE(HasFailure());
  enum class Write { Value, OffOwn, Document };
  struct Case {
    const char *name;
    Write write;
    int32_t value;
  };
  const Case cases[] = {
      {"none", Write::Value, 0},
      {"one", Write::Value, 1},
      {"all bits", Write::Value, -1},
      {"a word off its own", Write::OffOwn, 4},
      {"a live document", Write::Document, 0},
  };
  const std::string bytes = fileBytes(kBasicPath);
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    const size_t live = XQVQuartzLiveObjectCount();
    int32_t real = 0;
    {
      const Value provider = newProvider(host);
      real = providerWord(provider);
      switch (k.write) {
        case Write::Value: writeProviderWord(provider, k.value); break;
        case Write::OffOwn: writeProviderWord(provider, real + k.value); break;
        case Write::Document: writeProviderWord(provider, robust::handleOf(c.document)); break;
      }
    }
    EXPECT_EQ(XQVQuartzLiveObjectCount(), live + 1);
    CFDataRef data = CGDataProviderCopyData(providerRef(real));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(CFDataGetLength(data)), bytes.size());
    CFRelease(data);
    CGDataProviderRelease(providerRef(real));
    EXPECT_EQ(XQVQuartzLiveObjectCount(), live);
  }
  EXPECT_EQ(c.document.get("PageCount").toInt(), 3);
}

}  // namespace
