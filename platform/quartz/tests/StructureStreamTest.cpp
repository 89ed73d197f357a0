// Cross-reference and object streams whose decoding would ask for more memory
// than any file holds (predictor rows of a gigabyte, more entries than
// 256 MiB hold). A cross-reference stream of that kind is damaged: the file
// opens as it does without it, by its table or by scanning for its objects,
// or is no PDF; in neither case is a large block ever asked for. Sound
// streams, in every layout, open as ever.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "LargestAllocation.h"
#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

// One page in plain objects (1 the catalog, 2 the page tree, 3 the page), or
// with the page tree and the page in an object stream (2, holding 3 and 4);
// then cross-reference sections as a test lays them out. Offsets count from
// the header, whatever comes before it.
class SectionsPdf {
 public:
  // objectStreamKeys: the page tree in an object stream with these keys.
  explicit SectionsPdf(std::string before = "", std::optional<std::string> objectStreamKeys = std::nullopt)
      : before_(std::move(before)) {
    if (!objectStreamKeys) {
      object("<< /Type /Catalog /Pages 2 0 R >>");
      object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
      object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
      return;
    }
    object("<< /Type /Catalog /Pages 3 0 R >>");
    const std::string pages = "<< /Type /Pages /Kids [4 0 R] /Count 1 >>";
    const std::string page = "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 100] >>";
    const std::string header = "3 0 4 " + std::to_string(pages.size() + 1) + " ";
    const std::string data = flate(header + pages + " " + page);
    object("<< /Type /ObjStm /N 2 /First " + std::to_string(header.size()) + " /Filter /FlateDecode /Length " +
           std::to_string(data.size()) + " " + *objectStreamKeys + " >>\nstream\n" + data + "\nendstream");
    entries_.push_back({2, 2, 0});
    entries_.push_back({2, 2, 1});
  }

  // A table of every object so far, with its trailer; entryEnd ends each
  // entry (" \n" as writers write them, or "\n" alone).
  std::size_t table(const std::string &trailerKeys, const std::string &entryEnd = " \n") {
    const std::size_t at = body_.size();
    body_ += "xref\n0 " + std::to_string(entries_.size() + 1) + "\n0000000000 65535 f" + entryEnd;
    char entry[32];
    for (const Entry &e : entries_) {
      std::snprintf(entry, sizeof entry, "%010zu 00000 n", e.field2);
      body_ += entry + entryEnd;
    }
    body_ += "trailer\n<< /Size " + std::to_string(entries_.size() + 1) + " /Root 1 0 R " + trailerKeys + " >>\n";
    return at;
  }

  // A cross-reference stream of every object so far and itself: /W [1 4 1],
  // Flate over PNG rows of type None, its other keys as given.
  std::size_t stream(const std::string &keys) {
    const std::size_t at = body_.size();
    entries_.push_back({1, at, 0});
    std::string rows = std::string("\0\0\0\0\0\0\xFF", 7);
    for (const Entry &e : entries_)
      rows += std::string(1, '\0') + char(e.type) + char(e.field2 >> 24) + char(e.field2 >> 16) +
              char(e.field2 >> 8) + char(e.field2) + char(e.field3);
    const std::string data = flate(rows);
    body_ += std::to_string(entries_.size()) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(entries_.size() + 1) +
             " /W [1 4 1] /Root 1 0 R /Filter /FlateDecode /Length " + std::to_string(data.size()) + " " + keys +
             " >>\nstream\n" + data + "\nendstream\nendobj\n";
    return at;
  }

  // A plain object after the others; its number.
  std::size_t add(const std::string &body) {
    object(body);
    return entries_.size();
  }

  std::string file(std::size_t startxref) const {
    return before_ + body_ + "startxref\n" + std::to_string(startxref) + "\n%%EOF\n";
  }

 private:
  struct Entry {
    int type;
    std::size_t field2;  // offset, or the object stream's number
    int field3;          // generation, or the index in the object stream
  };

  void object(const std::string &body) {
    entries_.push_back({1, body_.size(), 0});
    body_ += std::to_string(entries_.size()) + " 0 obj\n" + body + "\nendobj\n";
  }

  std::string before_;
  std::string body_ = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
  std::vector<Entry> entries_;
};

constexpr char kSoundKeys[] = "/DecodeParms << /Predictor 12 /Columns 6 >>";

// Where the stream under test lies, and whether the file opens without it.
struct Layout {
  const char *what;
  bool opensWithoutTheStream;
  std::string (*file)(const std::string &keys);
};

const Layout kLayouts[] = {
    {"the only section", false, [](const std::string &keys) {
       SectionsPdf pdf;
       return pdf.file(pdf.stream(keys));
     }},
    {"the only section, after bytes before the header", false, [](const std::string &keys) {
       SectionsPdf pdf(std::string(100, 'x') + "\n");
       return pdf.file(pdf.stream(keys));
     }},
    // An update written as a stream over a file with a table: scanning the
    // file finds every object and the table's trailer.
    {"an update of a file with a table", true, [](const std::string &keys) {
       SectionsPdf pdf;
       const std::size_t table = pdf.table("");
       return pdf.file(pdf.stream(keys + " /Prev " + std::to_string(table)));
     }},
    // A table that names the stream beside it (/XRefStm): the table alone
    // lists every object.
    {"beside a table", true, [](const std::string &keys) {
       SectionsPdf pdf;
       const std::size_t stream = pdf.stream(keys);
       return pdf.file(pdf.table("/XRefStm " + std::to_string(stream)));
     }},
    {"beside a table of 19-byte entries", true, [](const std::string &keys) {
       SectionsPdf pdf;
       const std::size_t stream = pdf.stream(keys);
       return pdf.file(pdf.table("/XRefStm " + std::to_string(stream), "\n"));
     }},
    {"behind a sound stream", false, [](const std::string &keys) {
       SectionsPdf pdf;
       const std::size_t older = pdf.stream(keys);
       return pdf.file(pdf.stream(std::string(kSoundKeys) + " /Prev " + std::to_string(older)));
     }},
};

using StructureStreamTest = QuartzTest;

TEST_F(StructureStreamTest, SoundStreamsOpenInEveryLayout) {
  for (const Layout &layout : kLayouts) {
    SCOPED_TRACE(layout.what);
    DocumentHolder document = openBytes(layout.file(kSoundKeys));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 1u);
    EXPECT_EQ(CGPDFPageGetBoxRect(CGPDFDocumentGetPage(document.get(), 1), kCGPDFMediaBox).size.width, 200);
  }
}

TEST_F(StructureStreamTest, StreamsBeyondAnyFileAreDamagedWithoutALargeAllocation) {
  const struct {
    const char *what;
    const char *keys;
  } streams[] = {
      {"PNG rows of 2^30 bytes", "/DecodeParms << /Predictor 12 /Columns 1073741824 >>"},
      {"PNG rows of 2^30 bytes, parameters in an array", "/DecodeParms [<< /Predictor 12 /Columns 1073741824 >>]"},
      {"TIFF rows of 800 MB", "/DecodeParms << /Predictor 2 /Columns 100000000 /Colors 4 /BitsPerComponent 16 >>"},
      {"PNG rows of INT_MAX and more", "/DecodeParms << /Predictor 12 /Columns 9100000000000000000 >>"},
      {"an indirect /Columns", "/DecodeParms << /Predictor 12 /Columns 9 0 R >>"},
      {"an /Index of 100 million entries", "/DecodeParms << /Predictor 12 /Columns 6 >> /Index [0 100000000]"},
  };
  for (const auto &stream : streams) {
    for (const Layout &layout : kLayouts) {
      SCOPED_TRACE(std::string(stream.what) + ", " + layout.what);
      const std::string bytes = layout.file(stream.keys);
      largest_allocation::reset();
      DocumentHolder document = openBytes(bytes);
      EXPECT_LT(largest_allocation::largest(), std::size_t{16} << 20);
      if (!layout.opensWithoutTheStream) {
        EXPECT_EQ(document, nullptr);
        continue;
      }
      ASSERT_NE(document, nullptr);
      EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 1u);
    }
  }
}

// An object stream is decoded when an object in it is first read; one that
// does not fit is set aside first, and its objects read as null, as they do
// in any stream qpdf cannot decode. Here the page tree is in it.
TEST_F(StructureStreamTest, ObjectStreamsBeyondAnyFileHoldNothing) {
  const struct {
    const char *what;
    const char *keys;
    const char *object5;  // a plain object the keys may name
    std::size_t pages;
  } streams[] = {
      {"no parameters", "", nullptr, 1},
      {"parameters naming nothing", "/DecodeParms 99 0 R", nullptr, 1},
      {"parameters without a predictor, indirect", "/DecodeParms 5 0 R", "<< /Predictor 1 /Columns 5 >>", 1},
      {"PNG rows of INT_MAX and more", "/DecodeParms << /Predictor 12 /Columns 9100000000000000000 >>", nullptr, 0},
      {"TIFF rows of 800 MB", "/DecodeParms [<< /Predictor 2 /Columns 100000000 /Colors 4 /BitsPerComponent 16 >>]",
       nullptr, 0},
      {"PNG rows of INT_MAX and more, indirect", "/DecodeParms 5 0 R",
       "<< /Predictor 12 /Columns 9100000000000000000 >>", 0},
      {"an indirect /Columns of INT_MAX and more", "/DecodeParms << /Predictor 12 /Columns 5 0 R >>",
       "9100000000000000000", 0},
  };
  for (const auto &stream : streams) {
    SCOPED_TRACE(stream.what);
    SectionsPdf pdf("", std::string(stream.keys));
    if (stream.object5) {
      ASSERT_EQ(pdf.add(stream.object5), 5u);
    }
    const std::string bytes = pdf.file(pdf.stream(kSoundKeys));
    largest_allocation::reset();
    DocumentHolder document = openBytes(bytes);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), stream.pages);
    EXPECT_LT(largest_allocation::largest(), std::size_t{16} << 20);
  }
}

}  // namespace
}  // namespace quartz_test
