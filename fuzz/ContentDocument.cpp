/*
 * Turns a text of page content, with optional marked sections, into a complete one-page PDF held
 * in memory. The text is first split at its markers into content streams, a form, resource entries
 * and raw objects. A writer then appends these, together with a fixed set of images, forms and
 * colour spaces, to one growing string and notes where objects begin. The cross-reference table is
 * built from those offsets, so it has to come last.
 */
#include "ContentDocument.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace fuzzing {

namespace {

// Content streams are numbered upward from 20, so 64 of them end at 83, clear of the fixed objects
// up to 19 and of the input's own from 100.
constexpr size_t kMostStreams = 64;
constexpr int kFirstContentObject = 20;

// The lower bound keeps input text from taking over the table entry of a fixed object or content
// stream; the upper bound keeps the table to at most 500 entries.
constexpr int kFirstInputObject = 100, kLastInputObject = 499;

struct Parts {
  std::vector<std::string> page;
  std::string form, resources, objects;
  bool hasForm = false;
};

// The text before `marker`, leaving what follows it in `rest`; all of it when
// the marker is not there.
std::string before(std::string &rest, const std::string &marker, bool &found) {
  const size_t at = rest.find(marker);
  found = at != std::string::npos;
  if (!found) return std::exchange(rest, std::string());
  std::string head = rest.substr(0, at);
  rest.erase(0, at + marker.size());
  return head;
}

// Cuts from the back, so sections count only in the order page, form, resources, objects: a form
// marker behind the resources marker stays as text in the resources. The page list ends up with at
// least one element, an empty one for empty input, and contentDocument() relies on that when it
// calls front().
Parts partsOf(const std::string &input) {
  Parts parts;
  std::string rest = input;
  bool found = false;
  std::string head = before(rest, "%%objects\n", found);
  if (found) parts.objects = rest;
  rest = head;
  head = before(rest, "%%resources\n", found);
  if (found) parts.resources = rest;
  std::string page = before(head, "%%form\n", parts.hasForm);
  if (parts.hasForm) parts.form = head;
  for (;;) {
    std::string part = before(page, "%%stream\n", found);
    // The 64th part takes everything left, with the marker just cut off put back, so no input is
    // dropped.
    if (!found || parts.page.size() + 1 == kMostStreams) {
      parts.page.push_back(part + (found ? "%%stream\n" + page : std::string()));
      break;
    }
    parts.page.push_back(part);
  }
  return parts;
}

class Writer {
 public:
  Writer() : pdf_("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n") {}

  void object(int number, const std::string &body) {
    // Slots skipped by the resize stay 0, which finish() writes as free entries; no object can
    // begin at 0 because the header is there.
    if (offsets_.size() <= static_cast<size_t>(number)) offsets_.resize(number + 1, 0);
    offsets_[number] = pdf_.size();
    pdf_ += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
  }

  void stream(int number, const std::string &dictionary, const std::string &data) {
    object(number, "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
                       "\nendstream");
  }

  // Text as it is, whose objects numbered from kFirstInputObject to
  // kLastInputObject ("N 0 obj" at the start of a line) the cross-reference
  // table lists.
  void raw(const std::string &text) {
    // Taken before the append, since the table counts from the start of the PDF: an object at byte
    // 30 of the text, with 5000 bytes already written, is listed at 5030.
    const size_t base = pdf_.size();
    pdf_ += text + "\n";
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find('\n', at);
      const size_t next = end == std::string::npos ? text.size() : end + 1;
      int number = 0;
      size_t i = at;
      while (i < next && i - at < 4 && text[i] >= '0' && text[i] <= '9') number = number * 10 + (text[i++] - '0');
      // At most four digits are read, so 12345 0 obj fails at the 5 and is passed over. When a
      // number occurs twice, the later offset replaces the earlier.
      if (i > at && text.compare(i, 6, " 0 obj") == 0 && number >= kFirstInputObject && number <= kLastInputObject) {
        if (offsets_.size() <= static_cast<size_t>(number)) offsets_.resize(number + 1, 0);
        offsets_[number] = base + at;
      }
      at = next;
    }
  }

  std::string finish() {
    const size_t xref = pdf_.size();
    pdf_ += "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    char line[32];
    // Entry 0 is already written above. Each line has to be exactly 20 bytes, hence the space
    // before the newline.
    for (size_t i = 1; i < offsets_.size(); ++i) {
      if (offsets_[i])
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets_[i]);
      else
        std::snprintf(line, sizeof line, "0000000000 00000 f \n");
      pdf_ += line;
    }
    pdf_ += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return std::move(pdf_);
  }

 private:
  std::string pdf_;
  std::vector<size_t> offsets_;
};

const char kImageBase[] = "/Type /XObject /Subtype /Image";
const char kIndexedRgb[] = "[/Indexed /DeviceRGB 1 <ff000000ff00>]";

}  // namespace

std::string contentDocument(const std::string &input) {
  const Parts parts = partsOf(input);
  Writer w;
  std::string contents = "[";
  for (size_t i = 0; i < parts.page.size(); ++i) contents += " " + std::to_string(kFirstContentObject + i) + " 0 R";
  contents += " ]";

  w.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  w.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 4 0 R /Contents " +
                  (parts.page.size() == 1 ? std::to_string(kFirstContentObject) + " 0 R" : contents) +
                  " /Annots [16 0 R] >>");
  w.object(4, "<< /XObject << /Im0 8 0 R /Im1 9 0 R /Im2 10 0 R /Im3 17 0 R /Fm0 11 0 R /Fm1 12 0 R >>"
              " /ColorSpace 7 0 R /Pattern << /P0 18 0 R >> /ProcSet [/PDF /ImageC /ImageI /ImageB]\n" +
                  parts.resources + "\n>>");
  w.object(7, std::string("<< /CS0 ") + kIndexedRgb +
                  " /CS1 [/ICCBased 13 0 R] /CS2 [/Separation /Spot /DeviceCMYK 14 0 R]"
                  " /CS3 [/DeviceN [/Cyan /Spot] /DeviceCMYK 14 0 R] /CS4 [/Indexed /CS0 1 <0001>] /CS5 19 0 R"
                  " /CS6 [/CalRGB << /WhitePoint [0.95 1 1.09] /Gamma [2.2 2.2 2.2] >>]"
                  " /CS7 [/Lab << /WhitePoint [0.95 1 1.09] /Range [-100 100 -100 100] >>] /CS8 [/Pattern /DeviceRGB] >>");
  w.stream(8, std::string(kImageBase) + " /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 15 0 R",
           std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12));
  w.stream(9, std::string(kImageBase) + " /Width 2 /Height 2 /ColorSpace " + kIndexedRgb +
                  " /BitsPerComponent 1 /Mask 10 0 R /Interpolate true",
           std::string("\x40\x80", 2));
  w.stream(10, std::string(kImageBase) + " /Width 8 /Height 2 /ImageMask true /Decode [1 0] /Filter /ASCIIHexDecode",
           "a55a>");
  // Without a form section the form repeats the first content stream. It shares the page's
  // resources, so text that says /Fm0 Do makes the form invoke itself.
  w.stream(11, "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [0.5 0 0 0.5 10 10] /Resources 4 0 R",
           parts.hasForm ? parts.form : parts.page.front());
  w.stream(12, "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources 4 0 R",
           "q /Fm0 Do Q q 1 0 0 1 20 20 cm /Fm0 Do Q");
  w.stream(13, "/N 3 /Alternate /DeviceRGB", "not a profile, as far as anyone looks");
  w.object(14, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>");
  w.stream(15, std::string(kImageBase) + " /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
           std::string("\x00\x55\xaa\xff", 4));
  w.object(16, "<< /Type /Annot /Subtype /Square /Rect [10 10 110 110] /AP << /N 11 0 R >> >>");
  w.stream(17, std::string(kImageBase) + " /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
           std::string("\xff\xd8\xff\xd9", 4));
  w.stream(18, "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources 4 0 R",
           "q 10 0 0 10 0 0 cm /Im0 Do Q");
  // Names itself as its base, so resolving /CS5 runs into a cycle.
  w.object(19, "[/Indexed 19 0 R 1 <0001>]");
  for (size_t i = 0; i < parts.page.size(); ++i) w.stream(kFirstContentObject + static_cast<int>(i), "", parts.page[i]);
  if (!parts.objects.empty()) w.raw(parts.objects);
  return w.finish();
}

}  // namespace fuzzing
