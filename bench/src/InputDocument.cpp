/*
 * Builds PDF inputs for the benchmark out of one source PDF and counts what a PDF holds.
 * readMaterial comes first: it keeps the source open and takes page contents, boxes, rotation and
 * one RGB image from it. The two document writers then build a new QPDF from that Material,
 * through PagesWriter for the pages, copyInfo for the metadata and write for the output. A
 * Material can serve several documents, since the writers change only copies of what it holds.
 * census works on its own, from a path.
 */
#include "InputDocument.h"

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace bench {

namespace {

using Handle = QPDFObjectHandle;

// Twelve gives three rows of four in annotation(), so each of the four kinds occurs three times on
// a page.
constexpr int kAnnotationsPerPage = 12;
const char *const kFontNames[] = {"Helvetica", "Times-Roman", "Courier", "Helvetica-Bold"};

Handle integer(long long v) { return Handle::newInteger(v); }
Handle real(double v) { return Handle::newReal(v, 2); }
Handle name(const std::string &n) { return Handle::newName("/" + n); }
Handle text(const std::string &s) { return Handle::newString(s); }
// Whole values become PDF integers and others reals with at most two decimals: 612.0 is written as
// 612, 595.276 as 595.28.
Handle numbers(const std::vector<double> &values) {
  Handle a = Handle::newArray();
  for (double v : values) a.appendItem(v == static_cast<long long>(v) ? integer(static_cast<long long>(v)) : real(v));
  return a;
}

// Anything but an array gives an empty vector, which addPage takes to mean that the box is absent.
// Elements that are not numbers are dropped.
std::vector<double> box(Handle array) {
  std::vector<double> values;
  if (array.isArray())
    for (int i = 0; i < array.getArrayNItems(); ++i)
      if (array.getArrayItem(i).isNumber()) values.push_back(array.getArrayItem(i).getNumericValue());
  return values;
}
// Keys are passed without their slash. If a key occurs twice, the later entry wins.
Handle dictionary(std::initializer_list<std::pair<const char *, Handle>> entries) {
  Handle d = Handle::newDictionary();
  for (const auto &e : entries) d.replaceKey(std::string("/") + e.first, e.second);
  return d;
}

// The gradient the sample holds, for a source without an RGB image.
SourceImage gradient() {
  // Red runs from 0 at the left to 255 at x = 63, green from 255 in the top row to 0 in row 47,
  // and blue stays at 128. That makes 64 * 48 * 3 = 9216 bytes, the tight RGB layout findImage
  // also delivers.
  SourceImage image{64, 48, {}};
  for (int row = 0; row < image.height; ++row)
    for (int x = 0; x < image.width; ++x) {
      image.rgb += static_cast<char>(x * 255 / (image.width - 1));
      image.rgb += static_cast<char>((image.height - 1 - row) * 255 / (image.height - 1));
      image.rgb += static_cast<char>(128);
    }
  return image;
}

// Takes the first fitting image in key order and looks only at direct entries of /XObject, not
// inside forms. When it returns false, the image argument is unchanged.
bool findImage(Handle resources, SourceImage &image) {
  if (!resources.isDictionary()) return false;
  Handle xobjects = resources.getKey("/XObject");
  if (!xobjects.isDictionary()) return false;
  for (const std::string &key : xobjects.getKeys()) {
    Handle x = xobjects.getKey(key);
    if (!x.isStream()) continue;
    Handle d = x.getDict();
    if (!d.getKey("/Subtype").isNameAndEquals("/Image") || !d.getKey("/ColorSpace").isNameAndEquals("/DeviceRGB") ||
        !d.getKey("/BitsPerComponent").isInteger() || d.getKey("/BitsPerComponent").getIntValue() != 8)
      continue;
    const int w = d.getKey("/Width").getIntValueAsInt(), h = d.getKey("/Height").getIntValueAsInt();
    // Decodes lossy filters such as DCT too, because shifted() and gray() work on raw samples.
    std::shared_ptr<Buffer> data = x.getStreamData(qpdf_dl_all);
    // The length must be exactly three bytes per pixel, so a 10 by 2 image needs 60. The cast
    // comes first so that the product is computed in size_t rather than int.
    if (w <= 0 || h <= 0 || data->getSize() != static_cast<size_t>(w) * h * 3) continue;
    image = {w, h, std::string(reinterpret_cast<const char *>(data->getBuffer()), data->getSize())};
    return true;
  }
  return false;
}

// Each page's image differs from every other page's, so none is shared.
std::string shifted(const std::string &bytes, int page, int salt) {
  // XORs one colour channel, picked by salt % 3, with a mask of six bits. With salt 0 and page 3
  // the mask is 21, so a red byte of 16 becomes 5, while green and blue stay. Page 0 with salt 0
  // has mask 0 and keeps the bytes as they are.
  std::string out = bytes;
  for (size_t i = 0; i < out.size(); ++i)
    if (i % 3 == static_cast<size_t>(salt % 3)) out[i] = static_cast<char>(out[i] ^ ((page * 7 + salt) & 0x3F));
  return out;
}

// Averages each RGB triple into one byte and XORs it with the low five bits of the page number:
// 200, 100, 0 average to 100, which page 3 turns into 103. The casts to unsigned char matter where
// char is signed, as bytes above 127 would otherwise count as negative.
std::string gray(const SourceImage &image, int page) {
  std::string out;
  for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    const int sum = static_cast<unsigned char>(image.rgb[i]) + static_cast<unsigned char>(image.rgb[i + 1]) +
                    static_cast<unsigned char>(image.rgb[i + 2]);
    out += static_cast<char>((sum / 3) ^ (page & 0x1F));
  }
  return out;
}

// Appends generated pages to one QPDF. It holds only references, so the Material and the QPDF must
// outlive it.
class PagesWriter {
 public:
  PagesWriter(Material &material, QPDF &pdf) : m_(material), pdf_(pdf) {}

  void addPage(int n, int total) {
    // Source pages are reused in turn: with three of them, n = 7 takes index 1. The modulo needs
    // at least one page, which readMaterial ensures by throwing otherwise.
    const SourcePage &source = m_.pages[static_cast<size_t>(n) % m_.pages.size()];
    // The page is an indirect object from the start because each annotation points back to it
    // through /P.
    Handle page = pdf_.makeIndirectObject(dictionary({{"Type", name("Page")}, {"MediaBox", numbers(source.mediaBox)}}));
    if (!source.cropBox.empty()) page.replaceKey("/CropBox", numbers(source.cropBox));
    if (source.rotate) page.replaceKey("/Rotate", integer(source.rotate));

    Handle fonts = Handle::newDictionary();
    // Fonts are created anew for each page, so the object count grows with the page count.
    for (int f = 0; f < 4; ++f) fonts.replaceKey("/F" + std::to_string(f + 1), font(kFontNames[f]));
    Handle xobjects = dictionary({{"Im1", image(n)}, {"Im2", grayImage(n)}});
    Handle states = dictionary({{"GS1", indirect(dictionary({{"Type", name("ExtGState")}, {"CA", real(0.8)},
                                                             {"ca", real(0.8)}}))}});
    // The source page's own resources are not carried over. Its content is drawn with these, so
    // the names it uses have to be among F1 to F4, Im1, Im2 and GS1.
    Handle resources = indirect(dictionary({{"Font", fonts}, {"XObject", xobjects}, {"ExtGState", states},
                                            {"ProcSet", procSet()}}));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", Handle::newStream(&pdf_, source.content + footer(n, total)));

    Handle annots = Handle::newArray();
    for (int k = 0; k < kAnnotationsPerPage; ++k) annotation(page, fonts.getKey("/F1"), n, k, annots);
    page.replaceKey("/Annots", indirect(annots));
    // false appends at the end, which keeps the page order equal to the order of the calls.
    QPDFPageDocumentHelper(pdf_).addPage(QPDFPageObjectHelper(page), false);
  }

 private:
  Handle indirect(Handle h) { return pdf_.makeIndirectObject(h); }

  static Handle procSet() {
    Handle a = Handle::newArray();
    for (const char *p : {"PDF", "Text", "ImageB", "ImageC"}) a.appendItem(name(p));
    return a;
  }

  Handle font(const char *base) {
    Handle widths = Handle::newArray();
    // One width per code from /FirstChar to /LastChar, 95 in all; change the three together.
    // Widths other than the space lie between 500 and 619: for code 65, 2405 % 120 is 5, giving
    // 505.
    for (int c = 32; c <= 126; ++c) widths.appendItem(integer(c == 32 ? 278 : 500 + (c * 37) % 120));
    Handle descriptor = dictionary({{"Type", name("FontDescriptor")},
                                    {"FontName", name(base)},
                                    {"Flags", integer(32)},
                                    {"FontBBox", numbers({-166, -225, 1000, 931})},
                                    {"ItalicAngle", integer(0)},
                                    {"Ascent", integer(718)},
                                    {"Descent", integer(-207)},
                                    {"CapHeight", integer(718)},
                                    {"StemV", integer(88)}});
    return indirect(dictionary({{"Type", name("Font")},
                                {"Subtype", name("Type1")},
                                {"BaseFont", name(base)},
                                {"Encoding", name("WinAnsiEncoding")},
                                {"FirstChar", integer(32)},
                                {"LastChar", integer(126)},
                                {"Widths", indirect(widths)},
                                {"FontDescriptor", indirect(descriptor)}}));
  }

  Handle image(int n) {
    Handle s = Handle::newStream(&pdf_, shifted(m_.image.rgb, n, 0));
    s.getDict().replaceKey("/Type", name("XObject"));
    s.getDict().replaceKey("/Subtype", name("Image"));
    s.getDict().replaceKey("/Width", integer(m_.image.width));
    s.getDict().replaceKey("/Height", integer(m_.image.height));
    s.getDict().replaceKey("/ColorSpace", name("DeviceRGB"));
    s.getDict().replaceKey("/BitsPerComponent", integer(8));
    return s;
  }

  Handle grayImage(int n) {
    Handle s = Handle::newStream(&pdf_, gray(m_.image, n));
    s.getDict().replaceKey("/Type", name("XObject"));
    s.getDict().replaceKey("/Subtype", name("Image"));
    s.getDict().replaceKey("/Width", integer(m_.image.width));
    s.getDict().replaceKey("/Height", integer(m_.image.height));
    s.getDict().replaceKey("/ColorSpace", name("DeviceGray"));
    s.getDict().replaceKey("/BitsPerComponent", integer(8));
    // Reverses the samples, so 0 is painted white and 255 black.
    s.getDict().replaceKey("/Decode", numbers({1, 0}));
    return s;
  }

  // Starts with a newline so that its first operator cannot run into the last token of the source
  // content. The outer q and Q keep the transparency and colour from leaking out, and each inner
  // pair confines the scaling of one image. The page number shown is n + 1.
  static std::string footer(int n, int total) {
    const std::string page = "page " + std::to_string(n + 1) + " of " + std::to_string(total);
    return "\nq /GS1 gs 0 0 0 rg\n"
           "BT /F2 9 Tf 36 20 Td (" + page + " in Times) Tj ET\n"
           "BT /F3 9 Tf 230 20 Td (" + page + " in Courier) Tj ET\n"
           "BT /F4 9 Tf 430 20 Td (" + page + ") Tj ET\n"
           "q 32 0 0 24 560 740 cm /Im1 Do Q q 32 0 0 24 520 740 cm /Im2 Do Q Q\n";
  }

  void annotation(Handle page, Handle font, int n, int k, Handle &annots) {
    static const char *const kSubtypes[] = {"Link", "Text", "Square", "FreeText"};
    const int kind = k % 4;
    // Column and kind are both k % 4, so each column holds a single kind. For k = 5 the kind is
    // Text and the rectangle runs from (180, 120) to (300, 148).
    const double x = 40 + (k % 4) * 140, y = 80 + (k / 4) * 40, w = 120, h = 28;
    const std::string id = "p" + std::to_string(n + 1) + "a" + std::to_string(k + 1);
    Handle a = indirect(dictionary({{"Type", name("Annot")},
                                    {"Subtype", name(kSubtypes[kind])},
                                    {"Rect", numbers({x, y, x + w, y + h})},
                                    {"P", page},
                                    {"NM", text(id)},
                                    {"M", text("D:20240601120000Z")},
                                    {"F", integer(4)},
                                    {"Border", numbers({0, 0, 1})},
                                    {"C", numbers({0.1 * (k % 10), 0.5, 1 - 0.05 * k})}}));
    // Every other note needs UTF-16: its text is no PDFDocEncoding.
    a.replaceKey("/Contents", k % 2 ? Handle::newUnicodeString("Notiz für Seite " + std::to_string(n + 1) + " – Łódź")
                                    : text("Note " + std::to_string(k + 1) + " on page " + std::to_string(n + 1)));
    // The box is as large as /Rect, so the appearance is shown unscaled. The one-unit stroke
    // starts at 0.5 and spans 119 by 27, which keeps its full width inside the box. A form has its
    // own resources, hence the /F1 entry below.
    Handle appearance = Handle::newStream(&pdf_, "0.2 0.2 0.8 RG 1 w 0.5 0.5 119 27 re S\nBT /F1 8 Tf 4 10 Td (" +
                                                     id + ") Tj ET\n");
    appearance.getDict().replaceKey("/Type", name("XObject"));
    appearance.getDict().replaceKey("/Subtype", name("Form"));
    appearance.getDict().replaceKey("/BBox", numbers({0, 0, w, h}));
    appearance.getDict().replaceKey("/Resources", dictionary({{"Font", dictionary({{"F1", font}})}}));
    a.replaceKey("/AP", dictionary({{"N", appearance}}));
    // The array holds a reference to the indirect annotation, so keys set in the switch still
    // reach it. Appending here also puts a note ahead of its popup.
    annots.appendItem(a);
    switch (kind) {
      case 0:
        a.replaceKey("/A", indirect(dictionary({{"S", name("URI")},
                                                {"URI", text("https://example.invalid/" + id)}})));
        break;
      case 1: {
        // Note and popup refer to each other, which works only because both are indirect. The
        // popup goes into the page's array as well, so twelve annotations plus three popups make
        // 15 entries.
        Handle popup = indirect(dictionary({{"Type", name("Annot")},
                                            {"Subtype", name("Popup")},
                                            {"Rect", numbers({x + w, y, x + w + 100, y + 60})},
                                            {"Parent", a},
                                            {"Open", Handle::newBool(false)}}));
        a.replaceKey("/Popup", popup);
        a.replaceKey("/Name", name("Comment"));
        annots.appendItem(popup);
        break;
      }
      case 2:
        a.replaceKey("/BS", indirect(dictionary({{"Type", name("Border")}, {"W", integer(2)}, {"S", name("D")},
                                                 {"D", numbers({3, 2})}})));
        a.replaceKey("/IC", numbers({1, 1, 0}));
        break;
      default:
        a.replaceKey("/DA", text("/F1 10 Tf 0 g"));
        a.replaceKey("/Q", integer(0));
        a.replaceKey("/BS", indirect(dictionary({{"W", integer(1)}, {"S", name("S")}})));
        break;
    }
  }

  Material &m_;
  QPDF &pdf_;
};

void copyInfo(Material &m, QPDF &pdf, const std::string &keywords) {
  Handle info = m.source->getTrailer().getKey("/Info");
  // Copying into the new document lets /Keywords be replaced without touching the source, which
  // later documents read again. A source without an /Info dictionary gets a fresh one.
  Handle copy = info.isDictionary() ? pdf.copyForeignObject(info) : pdf.makeIndirectObject(Handle::newDictionary());
  copy.replaceKey("/Keywords", text(keywords));
  pdf.getTrailer().replaceKey("/Info", copy);
}

void write(QPDF &pdf, const std::string &path) {
  QPDFWriter writer(pdf, path.c_str());
  // Derives the file ID from the content instead of the time and path, so equal input does not
  // give a new ID on each run.
  writer.setDeterministicID(true);
  // Without object streams, each object is written on its own in the file body.
  writer.setObjectStreamMode(qpdf_o_disable);
  writer.write();
}

}  // namespace

Material readMaterial(const std::string &path) {
  Material m;
  // Stays open inside the Material because copyInfo reads its trailer later.
  m.source = std::make_unique<QPDF>();
  m.source->setSuppressWarnings(true);
  m.source->processFile(path.c_str());
  bool haveImage = false;
  for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*m.source).getAllPages()) {
    SourcePage p;
    std::string content;
    // Collects the page's content streams, decoded and joined, into the string; a page may have
    // several.
    Pl_String sink("content", nullptr, content);
    page.pipeContents(&sink);
    p.content = content;
    p.mediaBox = box(page.getMediaBox());
    // getAttribute also finds values inherited from the page tree, and false asks it not to copy a
    // shared one, as it is only read here.
    p.cropBox = box(page.getAttribute("/CropBox", false));
    Handle rotate = page.getAttribute("/Rotate", false);
    if (rotate.isInteger()) p.rotate = rotate.getIntValueAsInt();
    // Once a page has supplied an image, later pages are not searched.
    if (!haveImage) haveImage = findImage(page.getAttribute("/Resources", false), m.image);
    m.pages.push_back(std::move(p));
  }
  if (m.pages.empty()) throw std::runtime_error(path + ": no pages");
  if (!haveImage) m.image = gradient();
  return m;
}

void writePagesDocument(Material &material, int pages, const std::string &path) {
  QPDF pdf;
  pdf.emptyPDF();
  PagesWriter writer(material, pdf);
  // Metadata and output follow the loop, since write() saves the document as it stands at that
  // moment.
  for (int n = 0; n < pages; ++n) writer.addPage(n, pages);
  copyInfo(material, pdf, "benchmark input, " + std::to_string(pages) + " pages");
  write(pdf, path);
}

void writeDictionaryDocument(Material &material, int entries, const std::string &path) {
  QPDF pdf;
  pdf.emptyPDF();
  // One ordinary page keeps the document displayable beside the large dictionary.
  PagesWriter(material, pdf).addPage(0, 1);
  Handle big = Handle::newDictionary();
  char key[16];
  for (int i = 0; i < entries; ++i) {
    // Zero padding keeps the sorted order of names equal to the numeric order up to 999999: 42
    // becomes /E000042. Larger numbers just get longer, and ten digits still fit the buffer.
    std::snprintf(key, sizeof key, "/E%06d", i);
    big.replaceKey(key, integer(i));
  }
  // Hung on the catalog because the writer leaves out objects that cannot be reached from the
  // trailer.
  pdf.getRoot().replaceKey("/Big", pdf.makeIndirectObject(big));
  copyInfo(material, pdf, "benchmark input, a dictionary of " + std::to_string(entries) + " entries");
  write(pdf, path);
}

// Counts indirect objects by reading the file afresh. A page from addPage adds 4 fonts, 2 images
// and 15 annotations, popups included. Appearance streams count as objects but not as images,
// since their subtype is Form.
Census census(const std::string &path) {
  Census c;
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  pdf.processFile(path.c_str());
  c.pages = static_cast<int>(pdf.getAllPages().size());
  for (Handle &o : pdf.getAllObjects()) {
    ++c.objects;
    Handle d = o.isStream() ? o.getDict() : o;
    if (!d.isDictionary()) continue;
    if (d.getKey("/Type").isNameAndEquals("/Font")) ++c.fonts;
    if (o.isStream() && d.getKey("/Subtype").isNameAndEquals("/Image")) ++c.images;
    if (d.getKey("/Type").isNameAndEquals("/Annot")) ++c.annotations;
  }
  struct stat st;
  // If stat fails, bytes keeps its initial value and the other counts are still returned.
  if (::stat(path.c_str(), &st) == 0) c.bytes = st.st_size;
  return c;
}

}  // namespace bench
