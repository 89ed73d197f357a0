// Documents read from their files, never whole: qpdf's reading through a
// window of the file, files far larger than a 32-bit address space, and
// what is no regular file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>

#include "FileBytes.h"
#include "PlainPdf.h"
#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

using quartz::FileInput;
using quartz::OpenFile;

class ScratchFile {
 public:
  explicit ScratchFile(const std::string &name) : path_(::testing::TempDir() + "xqv-quartz-" + name) {}
  ~ScratchFile() { std::remove(path_.c_str()); }
  const std::string &path() const { return path_; }
  void write(const std::string &bytes) const { std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes; }

 private:
  std::string path_;
};

using FileInputTest = QuartzTest;

// The file's reading must answer every step exactly as qpdf's reading of
// the same bytes in memory does, across the window's edges too.
TEST_F(FileInputTest, ReadsAsQpdfReadsTheSameBytesInMemory) {
  std::string bytes;
  for (int i = 0; bytes.size() < 200000; ++i)
    bytes += std::string(static_cast<std::size_t>(i % 97), 'x') + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n\n\r" : "\r");
  bytes += "no end of line at the end";
  ScratchFile file("window.bin");
  file.write(bytes);
  auto open = OpenFile::open(file.path());
  ASSERT_NE(open, nullptr);
  FileInput mine(open);
  Buffer view(reinterpret_cast<unsigned char *>(&bytes[0]), bytes.size());
  BufferInputSource theirs("memory", &view);

  // Every end of line from the start, then reads of sizes that cross the
  // window's edge, then steps past and before the end.
  for (;;) {
    const qpdf_offset_t a = mine.findAndSkipNextEOL(), b = theirs.findAndSkipNextEOL();
    ASSERT_EQ(a, b);
    ASSERT_EQ(mine.tell(), theirs.tell());
    if (a == static_cast<qpdf_offset_t>(bytes.size())) break;
  }
  const struct {
    qpdf_offset_t at;
    int whence;
    std::size_t length;
  } steps[] = {
      {0, SEEK_SET, 10},         {65530, SEEK_SET, 20},  {-5, SEEK_CUR, 100000}, {-30, SEEK_END, 100},
      {0, SEEK_END, 1},          {10, SEEK_END, 1},      {131071, SEEK_SET, 2},  {1, SEEK_SET, 65536},
      {0, SEEK_SET, bytes.size() + 5},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(std::to_string(step.at) + " " + std::to_string(step.whence) + " " + std::to_string(step.length));
    mine.seek(step.at, step.whence);
    theirs.seek(step.at, step.whence);
    std::string got(step.length, '\0'), expected(step.length, '\0');
    const std::size_t n = mine.read(&got[0], step.length), m = theirs.read(&expected[0], step.length);
    ASSERT_EQ(n, m);
    EXPECT_EQ(got.substr(0, n), expected.substr(0, m));
    EXPECT_EQ(mine.tell(), theirs.tell());
    EXPECT_EQ(mine.getLastOffset(), theirs.getLastOffset());
    mine.unreadCh('x');
    theirs.unreadCh('x');
    EXPECT_EQ(mine.tell(), theirs.tell());
  }
  EXPECT_THROW(mine.seek(-1, SEEK_SET), std::exception);
}

// What is no regular file is never waited on or read: a FIFO without a
// writer, a device that never ends, a folder.
TEST_F(FileInputTest, NoRegularFileIsOpened) {
  ScratchFile fifo("fifo.pdf");
  ASSERT_EQ(::mkfifo(fifo.path().c_str(), 0600), 0);
  const std::string paths[] = {fifo.path(), "/dev/zero", XQV_FIXTURE_DIR};
  for (const std::string &path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(OpenFile::open(path), nullptr);
    EXPECT_FALSE(quartz::readFile(path).has_value());
    auto url = fileURL(path);
    EXPECT_EQ(DocumentHolder(CGPDFDocumentCreateWithURL(url.get())), nullptr);
    ProviderHolder provider(CGDataProviderCreateWithFilename(path.c_str()));
    EXPECT_EQ(provider, nullptr);
  }
}

// A file without the word `trailer` or `obj` cannot hold a trailer
// dictionary and is refused before any repair; one with either word, at
// whatever offset, is read as before. The words are looked for in chunks of
// the file, and past the holes of a sparse one.
TEST_F(FileInputTest, OnlyFilesWithATrailerWordAreRead) {
  const std::string header = "%PDF-1.4\n";
  // A document of nothing but a trailer, its catalog and page tree direct:
  // qpdf's repair finds it.
  const std::string trailer =
      "trailer\n<< /Root << /Type /Catalog /Pages << /Type /Pages /Kids [<< /Type /Page /MediaBox [0 0 10 10] >>] "
      "/Count 1 >> >> >>\n%%EOF\n";
  auto at = [&](std::size_t offset) { return header + std::string(offset - header.size(), ' ') + trailer; };
  const struct {
    const char *what;
    std::string bytes;
    std::uint64_t hole;  // zeros left unwritten before the last 200 bytes
    bool opens;
  } cases[] = {
      {"zeros", std::string(3 << 20, '\0'), 0, false},
      {"text without the words", header + std::string(200000, 'x') + "\n%%EOF\n", 0, false},
      {"a trailer early", at(1000), 0, true},
      {"a trailer across the 64 KiB mark", at(65533), 0, true},
      {"a trailer after a hole", header + std::string(200, ' ') + trailer, 1 << 20, true},
      {"nothing after a hole", header + std::string(300, ' '), 1 << 20, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFile file("words.pdf");
    file.write(c.bytes.substr(0, c.bytes.size() - std::min<std::size_t>(200, c.bytes.size())));
    {
      const int fd = ::open(file.path().c_str(), O_WRONLY);
      ASSERT_GE(fd, 0);
      const std::string last = c.bytes.substr(c.bytes.size() - std::min<std::size_t>(200, c.bytes.size()));
      const off_t end = static_cast<off_t>(c.bytes.size() - last.size() + c.hole);
      ASSERT_EQ(::pwrite(fd, last.data(), last.size(), end), static_cast<ssize_t>(last.size()));
      ::close(fd);
    }
    auto url = fileURL(file.path());
    DocumentHolder byUrl(CGPDFDocumentCreateWithURL(url.get()));
    DocumentHolder byProvider = openFile(file.path());
    EXPECT_EQ(byUrl != nullptr, c.opens);
    EXPECT_EQ(byProvider != nullptr, c.opens);
    if (c.opens && byUrl) {
      EXPECT_EQ(CGPDFDocumentGetNumberOfPages(byUrl.get()), 1u);
    }
  }
}

// Readers look for the header's mark in the first kilobyte; a header there
// after other bytes counts offsets from itself. A file without one there is
// read as damaged, repaired by reading all of it, and so within a bound of
// its own: such damaged files open, but a PDF put at the end of gigabytes of
// zeros is refused in well under a second, not read for half a minute.
TEST_F(FileInputTest, FilesWithoutAHeaderInTheirFirstKilobyteAreReadWithinABound) {
  const std::string pdf = fixtures::plain::pageChain(1).whole();
  const std::string headerless = pdf.substr(pdf.find('\n') + 1);
  const struct {
    const char *what;
    std::string bytes;
    std::uint64_t before;  // zeros, left as a hole, in front of the bytes
    bool opens;
    int version = 14;  // qpdf's own where it finds no header
  } cases[] = {
      {"a header at the start", pdf, 0, true},
      {"a header after 1000 other bytes", std::string(1000, 'x') + pdf, 0, true},
      {"a header starting at the last byte of the kilobyte", std::string(1023, '\n') + pdf, 0, true},
      {"a header starting past it", std::string(1024, '\n') + pdf, 0, true, 12},
      {"no header", headerless, 0, true, 12},
      {"a PDF after 3 GiB of zeros", pdf, std::uint64_t{3} << 30, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFile file("header.pdf");
    file.write("");
    {
      const int fd = ::open(file.path().c_str(), O_WRONLY);
      ASSERT_GE(fd, 0);
      const bool written =
          ::pwrite(fd, c.bytes.data(), c.bytes.size(), static_cast<off_t>(c.before)) == static_cast<ssize_t>(c.bytes.size());
      ::close(fd);
      if (!written) {
        std::printf("skipped: the file system refuses a sparse file of %llu bytes\n",
                    static_cast<unsigned long long>(c.before + c.bytes.size()));
        continue;
      }
    }
    auto url = fileURL(file.path());
    DocumentHolder byUrl(CGPDFDocumentCreateWithURL(url.get()));
    EXPECT_EQ(byUrl != nullptr, c.opens);
    if (c.opens && byUrl) {
      EXPECT_EQ(CGPDFDocumentGetNumberOfPages(byUrl.get()), 1u);
      int major = 0, minor = 0;
      CGPDFDocumentGetVersion(byUrl.get(), &major, &minor);
      EXPECT_EQ(major * 10 + minor, c.version);
    }
    if (c.before == 0) {
      EXPECT_EQ(openBytes(c.bytes) != nullptr, c.opens);
    }
  }
}

// The file is read where it is needed, long after opening: a file cut short
// or overwritten meanwhile gives what can still be read, and nothing crashes.
TEST_F(FileInputTest, FileThatChangesAfterOpeningIsReadSafely) {
  REQUIRE_FIXTURES();
  const std::string original = [] {
    std::ifstream in(fixturePath(fixtures::kColors), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  const struct {
    const char *what;
    std::string after;
  } cases[] = {
      {"emptied", ""},
      {"cut in half", original.substr(0, original.size() / 2)},
      {"overwritten", std::string(original.size(), 'x')},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFile file("changing.pdf");
    file.write(original);
    auto url = fileURL(file.path());
    DocumentHolder document(CGPDFDocumentCreateWithURL(url.get()));
    ASSERT_NE(document, nullptr);
    {
      // In place, as an editor saving over it would: the same file, new bytes.
      std::ofstream out(file.path(), std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
      out << c.after;
    }
    const size_t pages = CGPDFDocumentGetNumberOfPages(document.get());
    for (size_t number = 1; number <= pages; ++number) {
      CGPDFPageRef page = CGPDFDocumentGetPage(document.get(), number);
      CGPDFPageGetBoxRect(page, kCGPDFCropBox);
      CGPDFPageGetDictionary(page);
    }
    CGPDFDocumentGetCatalog(document.get());
    CGPDFDocumentGetInfo(document.get());
    std::vector<uint32_t> pixels(50 * 50, 0);
    ContextHolder context(CGBitmapContextCreate(pixels.data(), 50, 50, 8, 50 * 4, nullptr,
                                                kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host));
    CGContextDrawPDFDocument(context.get(), CGRect{{0, 0}, {50, 50}}, document.get(), 1);
  }
}

// A one-page document whose table lies past 4 GiB, the bytes between a hole
// the file system does not store: it opens through its URL, read where qpdf
// needs it. (Poppler, to draw it, reads the whole file, as its own tools do.)
TEST_F(FileInputTest, FileLargerThan4GiBOpens) {
  ScratchFile file("large.pdf");
  const std::uint64_t size = (std::uint64_t{9} << 29) + 12345;  // 4.5 GiB and a little
  if (!fixtures::plain::writeSparse(file.path(), fixtures::plain::pageChain(1), size))
    GTEST_SKIP() << "the file system refuses a sparse file of " << size << " bytes";
  auto url = fileURL(file.path());
  DocumentHolder document(CGPDFDocumentCreateWithURL(url.get()));
  ASSERT_NE(document, nullptr);
  int major = 0, minor = 0;
  CGPDFDocumentGetVersion(document.get(), &major, &minor);
  EXPECT_EQ(major * 10 + minor, 14);
  ASSERT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 1u);
  const CGRect media = CGPDFDocumentGetMediaBox(document.get(), 1);
  EXPECT_EQ(media.size.width, 200);
  EXPECT_EQ(media.size.height, 100);
}

}  // namespace
}  // namespace quartz_test
