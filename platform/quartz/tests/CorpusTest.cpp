// The shared corpus of real PDFs, written by others: every good and
// encrypted file opens with the page count qpdf's and poppler's tools agree
// on, and a walk
// over each file's object tree, streams and first page finds references that
// keep their identity and no crash. Damaged files are walked the same way,
// only to prove that nothing they hold brings the reader down.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CorpusTables.h"
#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

// Joined by the compiler from adjacent literals, so XQV_SHARED_DIR must be defined as a quoted
// string.
const std::string kCorpus = XQV_SHARED_DIR "/corpus";

struct CorpusFile {
  // `corpusFiles` fills these by position in a braced list; keep the order, and `pages` last so
  // that it keeps its default.
  std::string file, category, userPassword, ownerPassword;
  int pages = -1;  // -1: qpdf's and poppler's tools gave no count they agree on
};

std::vector<CorpusFile> corpusFiles() {
  // qpdf's tool reports the page tree's /Count, pdfinfo the pages it finds;
  // where both say the same, that is the count.
  std::map<std::string, int> pages;
  // Negative counts are left out even where both tools agree, so such a file keeps -1 and its page
  // count is not compared.
  for (const real::OracleRow &row : real::readOracle(kCorpus + "/oracle.tsv"))
    if (row.qpdfPages >= 0 && row.qpdfPages == row.pdfinfoPages) pages[row.file] = row.qpdfPages;
  std::vector<CorpusFile> files;
  for (const real::ManifestRow &row : real::readManifest(kCorpus + "/MANIFEST.tsv")) {
    CorpusFile file{row.file, row.category, row.userPassword, row.ownerPassword};
    auto found = pages.find(file.file);
    if (found != pages.end()) file.pages = found->second;
    files.push_back(file);
  }
  return files;
}

// Bounds that keep one file's walk short, whatever its size.
constexpr size_t kMaxNodes = 3000;
// Limits only the streams whose data is decoded; the dictionaries of further streams are still
// walked, within the node limit.
constexpr size_t kMaxStreams = 40;

// Walks depth first from whatever roots it is given. The set of visited addresses is shared by all
// of them, so loops such as a page's /Parent end, and an object reached twice is checked once.
class Walker {
 public:
  void dictionary(CGPDFDictionaryRef dictionary) {
    if (!dictionary || !visited_.insert(dictionary).second || visited_.size() > kMaxNodes) return;
    // A lambda can become a C callback only without captures, so what it needs travels through
    // `info`. The struct may live on the stack because the entries are visited before the call
    // returns.
    struct Entries {
      Walker *walker;
      CGPDFDictionaryRef dictionary;
      size_t count = 0;
    } entries{this, dictionary};
    CGPDFDictionaryApplyFunction(
        dictionary,
        [](const char *key, CGPDFObjectRef value, void *info) {
          auto *e = static_cast<Entries *>(info);
          ++e->count;
          // Looking the key up again must give the very same pointer, not just an equal object;
          // `visited_` relies on that identity too.
          CGPDFObjectRef again = nullptr;
          EXPECT_TRUE(CGPDFDictionaryGetObject(e->dictionary, key, &again)) << key;
          EXPECT_EQ(again, value) << key;
          e->walker->object(value);
        },
        &entries);
    EXPECT_EQ(entries.count, CGPDFDictionaryGetCount(dictionary));
  }

  void array(CGPDFArrayRef array) {
    if (!array || !visited_.insert(array).second || visited_.size() > kMaxNodes) return;
    for (size_t i = 0; i < CGPDFArrayGetCount(array); ++i) {
      CGPDFObjectRef item = nullptr;
      // A failed ASSERT leaves only this call; the callers carry on with the rest of the walk.
      ASSERT_TRUE(CGPDFArrayGetObject(array, i, &item));
      EXPECT_EQ(CGPDFArrayGetNull(array, i), CGPDFObjectGetType(item) == kCGPDFObjectTypeNull);
      object(item);
    }
  }

  void object(CGPDFObjectRef object) {
    CGPDFObjectType type = CGPDFObjectGetType(object);
    ASSERT_GE(type, kCGPDFObjectTypeNull);
    ASSERT_LE(type, kCGPDFObjectTypeStream);
    CGPDFDictionaryRef dictionary = nullptr;
    CGPDFArrayRef array = nullptr;
    CGPDFStreamRef stream = nullptr;
    CGPDFStringRef string = nullptr;
    // At most one of these four branches runs, as an object has one type. `this->` is needed where
    // a local variable hides the method of the same name.
    if (CGPDFObjectGetValue(object, kCGPDFObjectTypeDictionary, &dictionary)) this->dictionary(dictionary);
    if (CGPDFObjectGetValue(object, kCGPDFObjectTypeArray, &array)) this->array(array);
    if (CGPDFObjectGetValue(object, kCGPDFObjectTypeString, &string)) {
      CFHolder<CFStringRef> text(CGPDFStringCopyTextString(string));
      EXPECT_NE(text, nullptr);
    }
    // The stream is marked before its dictionary is entered, so a dictionary that leads back to it
    // does not decode it again.
    if (CGPDFObjectGetValue(object, kCGPDFObjectTypeStream, &stream) && visited_.insert(stream).second) {
      this->dictionary(CGPDFStreamGetDictionary(stream));
      if (streams_++ < kMaxStreams) {
        CGPDFDataFormat format;
        // Nothing is expected of the data, which may be null for a damaged stream; the holder
        // releases it.
        CFHolder<CFDataRef> data(CGPDFStreamCopyData(stream, &format));
      }
    }
  }

 private:
  std::set<const void *> visited_;
  size_t streams_ = 0;
};

// One walker serves the whole document, so the node limit is shared by its roots. Boxes and
// rotation are still checked on each page after that limit is spent.
void walk(CGPDFDocumentRef document) {
  Walker walker;
  walker.dictionary(CGPDFDocumentGetCatalog(document));
  walker.dictionary(CGPDFDocumentGetInfo(document));
  walker.array(CGPDFDocumentGetID(document));
  for (size_t number = 1; number <= CGPDFDocumentGetNumberOfPages(document); ++number) {
    CGPDFPageRef page = CGPDFDocumentGetPage(document, number);
    ASSERT_NE(page, nullptr);
    for (CGPDFBox box : {kCGPDFMediaBox, kCGPDFCropBox, kCGPDFBleedBox, kCGPDFTrimBox, kCGPDFArtBox}) {
      CGRect rect = CGPDFPageGetBoxRect(page, box);
      EXPECT_GE(rect.size.width, 0);
      EXPECT_GE(rect.size.height, 0);
    }
    int rotation = CGPDFPageGetRotationAngle(page);
    EXPECT_TRUE(rotation == 0 || rotation == 90 || rotation == 180 || rotation == 270) << rotation;
    walker.dictionary(CGPDFPageGetDictionary(page));
  }
  if (CGPDFDocumentGetNumberOfPages(document) > 0) {
    // Declared before the context so that it is destroyed after it: the context draws straight
    // into this memory, 48 * 4 = 192 bytes a row. The picture is not compared.
    std::vector<uint32_t> pixels(48 * 48);
    ContextHolder context(CGBitmapContextCreate(pixels.data(), 48, 48, 8, 48 * 4, nullptr,
                                                kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host));
    CGContextDrawPDFDocument(context.get(), CGRect{{0, 0}, {48, 48}}, document, 1);
  }
}

class CorpusTest : public QuartzTest {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so a checkout without the corpus does
    // not fail.
    if (!fileExists(kCorpus + "/MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << kCorpus;
  }

  void check(const std::string &category, bool mustOpen) {
    size_t files = 0;
    for (const CorpusFile &file : corpusFiles()) {
      if (file.category != category) continue;
      ++files;
      SCOPED_TRACE(file.file);
      DocumentHolder document = openFile(kCorpus + "/" + file.file);
      if (!document) {
        EXPECT_FALSE(mustOpen) << "does not open";
        continue;
      }
      // The owner password is tried only if the user password left the document locked; empty ones
      // are passed over.
      for (const std::string &password : {file.userPassword, file.ownerPassword})
        if (!password.empty() && !CGPDFDocumentIsUnlocked(document.get()))
          CGPDFDocumentUnlockWithPassword(document.get(), password.c_str());
      if (mustOpen && file.pages >= 0 && CGPDFDocumentIsUnlocked(document.get())) {
        EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), static_cast<size_t>(file.pages));
      }
      walk(document.get());
    }
    // Without this, a misspelt category or an empty manifest would pass with no file looked at.
    EXPECT_GT(files, 0u);
  }
};

TEST_F(CorpusTest, GoodFiles) { check("good", true); }
TEST_F(CorpusTest, EncryptedFiles) { check("encrypted", true); }
TEST_F(CorpusTest, DamagedFilesDoNotBringTheReaderDown) { check("damaged", false); }

}  // namespace
}  // namespace quartz_test
