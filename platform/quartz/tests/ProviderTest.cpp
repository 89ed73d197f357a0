// Data providers: where their bytes come from, how long they are held, and
// documents read from them.
#include <string>

#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

using ProviderTest = QuartzTest;

// Holds the last arguments the release callback got, and how often it ran. The count tells a
// missing release (0) from a doubled one (2). A provider keeps only the address given as info, so
// the log must outlive it.
struct ReleaseLog {
  int calls = 0;
  void *info = nullptr;
  const void *data = nullptr;
  size_t size = 0;
};

void logRelease(void *info, const void *data, size_t size) {
  auto *log = static_cast<ReleaseLog *>(info);
  ++log->calls;
  log->info = info;
  log->data = data;
  log->size = size;
}

TEST_F(ProviderTest, BorrowedBytesAreGivenBackOnceWhenTheLastReferenceGoes) {
  static const char bytes[] = "some bytes";
  ReleaseLog log;
  // The size leaves out the literal's closing NUL: sizeof is 11, so 10 bytes are lent.
  CGDataProviderRef provider = CGDataProviderCreateWithData(&log, bytes, sizeof bytes - 1, logRelease);
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(XQVQuartzLiveObjectCount(), 1u);
  // Retain hands back the same reference. From here two releases are owed before the callback may
  // run.
  EXPECT_EQ(CGDataProviderRetain(provider), provider);
  {
    // The inner scope ends the copy before the provider is released. It holds its own memory, so
    // its pointer must differ from the lent one.
    CFHolder<CFDataRef> copy(CGDataProviderCopyData(provider));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(bytesOf(copy.get()), "some bytes");
    EXPECT_NE(CFDataGetBytePtr(copy.get()), reinterpret_cast<const uint8_t *>(bytes));  // a copy
  }
  CGDataProviderRelease(provider);
  // This release only undoes the retain; the bytes are still on loan and the callback must stay
  // silent.
  EXPECT_EQ(log.calls, 0);
  CGDataProviderRelease(provider);
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.info, &log);
  EXPECT_EQ(log.data, bytes);
  EXPECT_EQ(log.size, sizeof bytes - 1);
  CGDataProviderRelease(provider);  // gone: nothing more happens
  EXPECT_EQ(log.calls, 1);
}

TEST_F(ProviderTest, BorrowedBytesWithoutCallbackAndEmptyBytes) {
  static const char bytes[] = "x";
  // Size 0 over a real pointer is a valid, empty provider. The array holds two bytes, so a size
  // that was ignored would show up as a length other than 0.
  ProviderHolder provider(CGDataProviderCreateWithData(nullptr, bytes, 0, nullptr));
  ASSERT_NE(provider, nullptr);
  CFHolder<CFDataRef> copy(CGDataProviderCopyData(provider.get()));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(CFDataGetLength(copy.get()), 0);
  // Ten bytes at a null address are refused when the provider is made, so there is nothing to
  // release here.
  EXPECT_EQ(CGDataProviderCreateWithData(nullptr, nullptr, 10, nullptr), nullptr);
}

TEST_F(ProviderTest, CFDataIsHeldUntilTheProviderGoes) {
  static const uint8_t bytes[] = {1, 2, 3};
  CFHolder<CFDataRef> data(CFDataCreate(nullptr, bytes, 3));
  ASSERT_NE(data, nullptr);
  // Counts are compared with this starting value, so the test does not depend on what a fresh
  // object's count is.
  CFIndex before = CFGetRetainCount(data.get());
  CGDataProviderRef provider = CGDataProviderCreateWithCFData(data.get());
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(CFGetRetainCount(data.get()), before + 1);
  {
    CFHolder<CFDataRef> copy(CGDataProviderCopyData(provider));
    EXPECT_EQ(bytesOf(copy.get()), std::string("\1\2\3"));
  }
  // A plain reference instead of a holder, because the release has to happen before the count is
  // read again.
  CGDataProviderRelease(provider);
  EXPECT_EQ(CFGetRetainCount(data.get()), before);
}

TEST_F(ProviderTest, FilesAndUrls) {
  REQUIRE_FIXTURES();
  std::string path = fixturePath(fixtures::kNotAPdf);
  ProviderHolder byName(CGDataProviderCreateWithFilename(path.c_str()));
  auto url = fileURL(path);
  ProviderHolder byUrl(CGDataProviderCreateWithURL(url.get()));
  // Both ways of naming the file must give the same bytes, so they share one set of checks.
  for (CGDataProviderRef provider : {byName.get(), byUrl.get()}) {
    ASSERT_NE(provider, nullptr);
    CFHolder<CFDataRef> copy(CGDataProviderCopyData(provider));
    EXPECT_EQ(bytesOf(copy.get()), fixtures::kNotAPdfText);
  }

  // A missing file, a directory and an empty name all fail at creation; the caller learns of it
  // from the null provider and not from a later read.
  EXPECT_EQ(CGDataProviderCreateWithFilename(XQV_FIXTURE_DIR "/missing.pdf"), nullptr);
  EXPECT_EQ(CGDataProviderCreateWithFilename(XQV_FIXTURE_DIR), nullptr);
  EXPECT_EQ(CGDataProviderCreateWithFilename(""), nullptr);
  auto missing = fileURL(XQV_FIXTURE_DIR "/missing.pdf");
  EXPECT_EQ(CGDataProviderCreateWithURL(missing.get()), nullptr);
  // A well-formed URL that names no local file gets null as well.
  auto web = urlFromText("https://example.com/a.pdf");
  EXPECT_EQ(CGDataProviderCreateWithURL(web.get()), nullptr);
}

// The document reads the bytes once: it outlives the provider, and the
// caller's buffer may be reused as soon as the provider is released.
TEST_F(ProviderTest, DocumentKeepsItsOwnCopyOfTheBytes) {
  REQUIRE_FIXTURES();
  ProviderHolder file(CGDataProviderCreateWithFilename(fixturePath(fixtures::kBasic).c_str()));
  CFHolder<CFDataRef> original(CGDataProviderCopyData(file.get()));
  // A buffer the test owns and can write to, since the bytes of a CFData are read-only.
  std::string buffer = bytesOf(original.get());
  ReleaseLog log;
  CGDataProviderRef provider = CGDataProviderCreateWithData(&log, buffer.data(), buffer.size(), logRelease);
  DocumentHolder document(CGPDFDocumentCreateWithProvider(provider));
  CGDataProviderRelease(provider);
  // The bytes are given back while the document is still open, so it holds no reference to the
  // provider.
  EXPECT_EQ(log.calls, 1);
  // Same length as before, so the string is overwritten in place: a document still reading the old
  // address would find zeros in the checks below.
  buffer.assign(buffer.size(), '\0');
  // Checked only after the provider is released, since a failing ASSERT leaves the test at once
  // and would otherwise leak it.
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 3u);
  CGPDFStringRef title = nullptr;
  EXPECT_TRUE(CGPDFDictionaryGetString(CGPDFDocumentGetInfo(document.get()), "Title", &title));
  EXPECT_EQ(bytesOf(title), "Basic fixture");
}

TEST_F(ProviderTest, DocumentFromCFDataProvider) {
  REQUIRE_FIXTURES();
  ProviderHolder file(CGDataProviderCreateWithFilename(fixturePath(fixtures::kColors).c_str()));
  CFHolder<CFDataRef> bytes(CGDataProviderCopyData(file.get()));
  ProviderHolder provider(CGDataProviderCreateWithCFData(bytes.get()));
  DocumentHolder document(CGPDFDocumentCreateWithProvider(provider.get()));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 5u);
}

}  // namespace
}  // namespace quartz_test
