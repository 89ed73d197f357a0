// Opening documents, their version, pages, encryption and lifetime.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

using fixtures::PasswordKind;

// GoogleTest accepts letters, digits and underscores in a parameter name, so every other character
// becomes an underscore: "a-b.pdf" gives "a_b_pdf". Names must also be unique within a suite, so
// two files that differ in punctuation alone would clash.
std::string nameOf(std::string_view file) {
  std::string name;
  // The cast matters because isalnum is undefined for a negative char, which a byte above 127 is
  // where char is signed.
  for (char c : file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class PdfFileTest : public QuartzParamTest<fixtures::PdfFile> {};

TEST_P(PdfFileTest, OpensThroughUrlAndProviderAlike) {
  REQUIRE_FIXTURES();
  const fixtures::PdfFile &file = GetParam();
  auto url = fileURL(fixturePath(file.name));
  DocumentHolder byUrl(CGPDFDocumentCreateWithURL(url.get()));
  DocumentHolder byProvider = openFixture(file.name);
  // Both documents are alive at once and held to the same expectations, so a difference between
  // the two ways of opening shows as a failure in one pass of the loop.
  for (CGPDFDocumentRef document : {byUrl.get(), byProvider.get()}) {
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(CGPDFDocumentIsEncrypted(document), file.encrypted);
    int major = 0, minor = 0;
    // The version is read before any password is given, so an encrypted file has to report it
    // while still locked.
    CGPDFDocumentGetVersion(document, &major, &minor);
    EXPECT_EQ(major, file.versionMajor);
    EXPECT_EQ(minor, file.versionMinor);
    // Encrypted fixtures need a password first; with it, every page is there.
    CGPDFDocumentUnlockWithPassword(document, std::string(fixtures::kUserPassword).c_str());
    // A wrong count ends the test here, because the loop below would otherwise ask for pages that
    // may not exist.
    ASSERT_EQ(CGPDFDocumentGetNumberOfPages(document), static_cast<size_t>(file.pages));
    for (int number = 1; number <= file.pages; ++number) {
      CGPDFPageRef page = CGPDFDocumentGetPage(document, number);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(CGPDFPageGetPageNumber(page), static_cast<size_t>(number));
      // This compares references, not contents: a page has to lead back to the very document it
      // was taken from, though a second one is open on the same file.
      EXPECT_EQ(CGPDFPageGetDocument(page), document);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PdfFileTest, ::testing::ValuesIn(fixtures::kPdfFiles),
                         [](const auto &info) { return nameOf(info.param.name); });

using DocumentTest = QuartzTest;

TEST_F(DocumentTest, SourcesThatAreNoPdfAnswerNull) {
  REQUIRE_FIXTURES();
  EXPECT_EQ(openFixture(fixtures::kNotAPdf), nullptr);
  EXPECT_EQ(openFile(XQV_FIXTURE_DIR "/no-such-file.pdf"), nullptr);
  EXPECT_EQ(openFile(XQV_FIXTURE_DIR), nullptr);  // a folder
  EXPECT_EQ(openBytes(""), nullptr);
  // A header and an end marker with no object between them: looking like a PDF at both ends is not
  // enough.
  EXPECT_EQ(openBytes("%PDF-1.4\n%%EOF\n"), nullptr);

  auto missing = fileURL(XQV_FIXTURE_DIR "/no-such-file.pdf");
  EXPECT_EQ(CGPDFDocumentCreateWithURL(missing.get()), nullptr);
  auto web = urlFromText("http://example.com/basic.pdf");
  // The URL itself has to exist, so that the null expected next comes from the document call
  // turning down a web address and not from a missing URL.
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(CGPDFDocumentCreateWithURL(web.get()), nullptr);
}

TEST_F(DocumentTest, RepairableFileIsReadAsTheFileItRepairs) {
  REQUIRE_FIXTURES();
  DocumentHolder repaired = openFixture(fixtures::kRepairable);
  ASSERT_NE(repaired, nullptr);
  CGPDFStringRef title = nullptr;
  // Asserted rather than expected, since title stays null when the lookup fails and is read on the
  // next line.
  ASSERT_TRUE(CGPDFDictionaryGetString(CGPDFDocumentGetInfo(repaired.get()), "Title", &title));
  EXPECT_EQ(bytesOf(title), "Basic fixture");
  EXPECT_NE(testDictionary(repaired.get()), nullptr);
}

// A path with a space and a percent sign, which a file: URL holds encoded.
TEST_F(DocumentTest, UrlPathIsPercentDecoded) {
  REQUIRE_FIXTURES();
  // The name holds the three characters "%20" literally. Encoded, its percent sign becomes "%25",
  // giving "%2520"; decoding once restores the name, while decoding twice or not at all looks for
  // a different file.
  std::string path = std::string(XQV_BINARY_DIR) + "/quartz test %20 copy.pdf";
  {
    ProviderHolder source(CGDataProviderCreateWithFilename(fixturePath(fixtures::kBasic).c_str()));
    CFHolder<CFDataRef> bytes(CGDataProviderCopyData(source.get()));
    std::FILE *out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(CFDataGetBytePtr(bytes.get()), 1, static_cast<size_t>(CFDataGetLength(bytes.get())), out);
    // Closing flushes what is still buffered; opened before this, the copy could be read cut
    // short.
    std::fclose(out);
  }
  auto url = fileURL(path);
  DocumentHolder document(CGPDFDocumentCreateWithURL(url.get()));
  // Removed before the assertions, so that a failing one leaves no file behind. The page count
  // below is therefore asked for when the path no longer exists.
  std::remove(path.c_str());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 3u);
}

TEST_F(DocumentTest, PageNumbersOutsideTheDocumentAnswerNull) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kBasic);
  ASSERT_NE(document, nullptr);
  // The fixture has three pages, so 4 is the first number past the end. The large values catch
  // narrowing: with a 64-bit size_t, SIZE_MAX / 2 + 2 is 2^63 + 1, whose low 32 bits are 1, so
  // cutting it to an int would wrongly answer page 1.
  for (size_t number : {size_t(0), size_t(4), size_t(SIZE_MAX), size_t(SIZE_MAX / 2 + 2)})
    EXPECT_EQ(CGPDFDocumentGetPage(document.get(), number), nullptr) << number;
  // Asking twice for a page gives the same reference, not a second object for the same page.
  EXPECT_EQ(CGPDFDocumentGetPage(document.get(), 2), CGPDFDocumentGetPage(document.get(), 2));
}

TEST_F(DocumentTest, InfoAndIdentifier) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kBasic);
  ASSERT_NE(document, nullptr);
  CGPDFArrayRef id = CGPDFDocumentGetID(document.get());
  ASSERT_NE(id, nullptr);
  ASSERT_EQ(CGPDFArrayGetCount(id), 2u);
  for (size_t i = 0; i < 2; ++i) {
    CGPDFStringRef part = nullptr;
    ASSERT_TRUE(CGPDFArrayGetString(id, i, &part));
    EXPECT_EQ(bytesOf(part), fixtures::kBasicID[i]);
  }
  CGPDFDictionaryRef info = CGPDFDocumentGetInfo(document.get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(CGPDFDocumentGetInfo(document.get()), info);
  EXPECT_EQ(CGPDFDocumentGetCatalog(document.get()), CGPDFDocumentGetCatalog(document.get()));
  for (const auto &entry : fixtures::kBasicInfo) {
    CGPDFStringRef value = nullptr;
    ASSERT_TRUE(CGPDFDictionaryGetString(info, std::string(entry.key).c_str(), &value)) << entry.key;
    EXPECT_EQ(bytesOf(value), entry.raw) << entry.key;
  }
}

// Every encrypted fixture, opened and then given no, the user's, the owner's
// or a wrong password.
class AccessTest : public QuartzParamTest<fixtures::AccessCase> {};

TEST_P(AccessTest, PasswordDecidesWhatTheDocumentShows) {
  REQUIRE_FIXTURES();
  const fixtures::AccessCase &c = GetParam();
  DocumentHolder document = openFixture(c.file);
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(CGPDFDocumentIsEncrypted(document.get()));
  // The case without a password skips the call altogether, which shows the state straight after
  // opening; an empty password would be an attempt of its own.
  if (c.kind != PasswordKind::None) {
    EXPECT_EQ(CGPDFDocumentUnlockWithPassword(document.get(), std::string(c.password).c_str()), c.unlocks);
  }
  // Being encrypted describes the file, so a successful unlock does not change the answer; whether
  // it can be read is the separate question asked next.
  EXPECT_TRUE(CGPDFDocumentIsEncrypted(document.get()));
  EXPECT_EQ(CGPDFDocumentIsUnlocked(document.get()), c.unlocked);
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), static_cast<size_t>(c.pages));
  EXPECT_EQ(CGPDFDocumentAllowsPrinting(document.get()), c.allowsPrinting);
  EXPECT_EQ(CGPDFDocumentAllowsCopying(document.get()), c.allowsCopying);

  int major = 0, minor = 0;
  CGPDFDocumentGetVersion(document.get(), &major, &minor);
  EXPECT_GT(major, 0);  // the header is readable, locked or not

  // While locked, everything that leads into the contents answers null. The return keeps these
  // cases from the title lookup below, which needs an info dictionary.
  if (!c.unlocked) {
    EXPECT_EQ(CGPDFDocumentGetPage(document.get(), 1), nullptr);
    EXPECT_EQ(CGPDFDocumentGetCatalog(document.get()), nullptr);
    EXPECT_EQ(CGPDFDocumentGetInfo(document.get()), nullptr);
    EXPECT_EQ(CGPDFDocumentGetID(document.get()), nullptr);
    return;
  }
  CGPDFStringRef title = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetString(CGPDFDocumentGetInfo(document.get()), "Title", &title));
  EXPECT_EQ(bytesOf(title), fixtures::kSecretTitle);
  EXPECT_NE(CGPDFDocumentGetCatalog(document.get()), nullptr);
  // Once open, it stays open whatever is asked next.
  EXPECT_TRUE(CGPDFDocumentUnlockWithPassword(document.get(), "anything"));
}

std::string accessCaseName(const ::testing::TestParamInfo<fixtures::AccessCase> &info) {
  // Indexed by the number of the PasswordKind value, so the order here has to follow that
  // enumeration; a new kind needs an entry or the index runs past the end.
  static const char *const kinds[] = {"None", "User", "Owner", "Wrong"};
  return nameOf(info.param.file) + "_" + kinds[static_cast<int>(info.param.kind)];
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AccessTest, ::testing::ValuesIn(fixtures::kAccessCases), accessCaseName);

TEST_F(DocumentTest, WrongPasswordsLeaveTheDocumentLockedUntilARightOne) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kAes256);
  ASSERT_NE(document, nullptr);
  // "OWNER" differs from the accepted "owner" in case alone, so the comparison has to be exact.
  for (const char *wrong : {"", "wrong", "use", "userx", "OWNER"})
    EXPECT_FALSE(CGPDFDocumentUnlockWithPassword(document.get(), wrong)) << wrong;
  EXPECT_FALSE(CGPDFDocumentIsUnlocked(document.get()));
  // The five refusals before this must leave no trace: the same document still opens with the
  // right password.
  EXPECT_TRUE(CGPDFDocumentUnlockWithPassword(document.get(), "owner"));
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 2u);
}

TEST_F(DocumentTest, UnencryptedDocumentIsOpenAndAllowsEverything) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kBasic);
  ASSERT_NE(document, nullptr);
  EXPECT_FALSE(CGPDFDocumentIsEncrypted(document.get()));
  EXPECT_TRUE(CGPDFDocumentIsUnlocked(document.get()));
  EXPECT_TRUE(CGPDFDocumentAllowsPrinting(document.get()));
  EXPECT_TRUE(CGPDFDocumentAllowsCopying(document.get()));
  EXPECT_TRUE(CGPDFDocumentUnlockWithPassword(document.get(), ""));
}

TEST_F(DocumentTest, VersionFillsOnlyWhatIsGiven) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kAes128);
  ASSERT_NE(document, nullptr);
  int minor = -1;
  // A null pointer for one part is skipped and the other part is still filled.
  CGPDFDocumentGetVersion(document.get(), nullptr, &minor);
  EXPECT_EQ(minor, 6);
  int major = -1;
  // Without a document nothing is written, so major keeps the -1 it was given as a marker.
  CGPDFDocumentGetVersion(nullptr, &major, &minor);
  EXPECT_EQ(major, -1);
}

// The last release frees the document with everything taken from it, and
// what was taken then answers as a stranger would.
TEST_F(DocumentTest, LastReleaseFreesTheDocumentAndItsReferences) {
  REQUIRE_FIXTURES();
  // Taking the reference out of its holder leaves the test to balance every release by hand; a
  // holder would add one of its own at the end.
  CGPDFDocumentRef document = openFixture(fixtures::kBasic).release();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(CGPDFDocumentRetain(document), document);
  CGPDFPageRef page = CGPDFDocumentGetPage(document, 1);
  CGPDFDictionaryRef catalog = CGPDFDocumentGetCatalog(document);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(catalog, nullptr);
  // The page and the catalog add nothing to the count: they belong to the document, which stays
  // one live object even with two references to it.
  EXPECT_EQ(XQVQuartzLiveObjectCount(), 1u);

  CGPDFDocumentRelease(document);
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document), 3u);  // one reference left
  CGPDFDocumentRelease(document);
  EXPECT_EQ(XQVQuartzLiveObjectCount(), 0u);
  // From here on all three pointers are stale. The calls have to recognise that and answer zero
  // without reading through them.
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document), 0u);
  EXPECT_EQ(CGPDFPageGetPageNumber(page), 0u);
  EXPECT_EQ(CGPDFDictionaryGetCount(catalog), 0u);
  CGPDFDocumentRelease(document);  // one release too many does nothing
}

// A retained page holds its document: the caller may drop the document first.
TEST_F(DocumentTest, RetainedPageKeepsItsDocument) {
  REQUIRE_FIXTURES();
  CGPDFDocumentRef document = openFixture(fixtures::kBasic).release();
  ASSERT_NE(document, nullptr);
  // Page 2 is retained because its rotation of 90 is a value the check below can tell from a
  // default of zero.
  CGPDFPageRef page = CGPDFPageRetain(CGPDFDocumentGetPage(document, 2));
  ASSERT_NE(page, nullptr);
  CGPDFDocumentRelease(document);
  // The caller's reference is gone, so what keeps the document alive now is the hold of the page.
  EXPECT_EQ(XQVQuartzLiveObjectCount(), 1u);
  EXPECT_EQ(CGPDFPageGetRotationAngle(page), 90);
  EXPECT_EQ(CGPDFPageGetDocument(page), document);
  // A release without a retain of its own takes nothing away.
  CGPDFPageRelease(CGPDFDocumentGetPage(document, 1));
  EXPECT_EQ(XQVQuartzLiveObjectCount(), 1u);
  // This gives back the one retain made above, and with it the last hold on the document, so both
  // go together.
  CGPDFPageRelease(page);
  EXPECT_EQ(XQVQuartzLiveObjectCount(), 0u);
}

}  // namespace
}  // namespace quartz_test
