// Cross-reference streams whose decoding would ask for more memory than any
// file holds (predictor rows of a gigabyte, more entries than 256 MiB hold)
// are damaged: the file opens as it does without them, by its table or by
// scanning for its objects, or is no PDF; in neither case is a large block
// ever asked for. Sound streams, in every layout, open as ever.
#include <cstdio>
#include <string>
#include <vector>

#include "LargestAllocation.h"
#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

// One page in plain objects (1 the catalog, 2 the page tree, 3 the page),
// then cross-reference sections as a test lays them out. Offsets count from
// the header, whatever comes before it.
class SectionsPdf {
 public:
  explicit SectionsPdf(std::string before = "") : before_(std::move(before)) {
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
  }

  // A table of every object so far, with its trailer; entryEnd ends each
  // entry (" \n" as writers write them, or "\n" alone).
  std::size_t table(const std::string &trailerKeys, const std::string &entryEnd = " \n") {
    const std::size_t at = body_.size();
    body_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f" + entryEnd;
    char entry[32];
    for (std::size_t offset : offsets_) {
      std::snprintf(entry, sizeof entry, "%010zu 00000 n", offset);
      body_ += entry + entryEnd;
    }
    body_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R " + trailerKeys + " >>\n";
    return at;
  }

  // A cross-reference stream of every object so far and itself: /W [1 4 1],
  // Flate over PNG rows of type None, its other keys as given.
  std::size_t stream(const std::string &keys) {
    const std::size_t at = body_.size();
    offsets_.push_back(at);
    std::string rows;
    for (std::size_t n = 0; n < offsets_.size() + 1; ++n) {
      const std::size_t offset = n == 0 ? 0 : offsets_[n - 1];
      rows += std::string(1, '\0') + char(n == 0 ? 0 : 1) + char(offset >> 24) + char(offset >> 16) +
              char(offset >> 8) + char(offset) + char(n == 0 ? 255 : 0);
    }
    const std::string data = flate(rows);
    body_ += std::to_string(offsets_.size()) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(offsets_.size() + 1) +
             " /W [1 4 1] /Root 1 0 R /Filter /FlateDecode /Length " + std::to_string(data.size()) + " " + keys +
             " >>\nstream\n" + data + "\nendstream\nendobj\n";
    return at;
  }

  std::string file(std::size_t startxref) const {
    return before_ + body_ + "startxref\n" + std::to_string(startxref) + "\n%%EOF\n";
  }

 private:
  void object(const std::string &body) {
    offsets_.push_back(body_.size());
    body_ += std::to_string(offsets_.size()) + " 0 obj\n" + body + "\nendobj\n";
  }

  std::string before_;
  std::string body_ = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets_;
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

using CrossReferenceStreamTest = QuartzTest;

TEST_F(CrossReferenceStreamTest, SoundStreamsOpenInEveryLayout) {
  for (const Layout &layout : kLayouts) {
    SCOPED_TRACE(layout.what);
    DocumentHolder document = openBytes(layout.file(kSoundKeys));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 1u);
    EXPECT_EQ(CGPDFPageGetBoxRect(CGPDFDocumentGetPage(document.get(), 1), kCGPDFMediaBox).size.width, 200);
  }
}

TEST_F(CrossReferenceStreamTest, StreamsBeyondAnyFileAreDamagedWithoutALargeAllocation) {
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

}  // namespace
}  // namespace quartz_test
