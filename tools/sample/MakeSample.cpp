// make_sample OUT.pdf: writes the sample document bundled as samples/sample.pdf.
//
// Four pages that show what xqv reads: text in Helvetica and filled shapes in
// colour; an RGB image; a page turned by /Rotate 90; a page with a /CropBox
// smaller than its media box. The information dictionary holds a title, an
// author whose name needs UTF-16 (it is no PDFDocEncoding text), a subject, a
// creator, a producer and a creation date.
//
// The same bytes come out on every run and every machine with this qpdf: no
// clock, an ID computed from the content, and streams stored without filters,
// so neither zlib's nor libjpeg's output takes part.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr int kImageWidth = 64;
constexpr int kImageHeight = 48;

// A page of the sample: its own entries (PDF syntax of a dictionary, without
// /Type, /Parent, /Contents and /Resources) and its content stream.
struct SamplePage {
  std::string entries;
  std::string content;
  bool withImage;
};

// A circle as four Bezier curves, filled: (cx, cy) the centre, r the radius.
std::string circle(double cx, double cy, double r) {
  const double k = 0.5523 * r;  // control distance of a quarter circle
  std::ostringstream s;
  s << cx + r << ' ' << cy << " m\n"
    << cx + r << ' ' << cy + k << ' ' << cx + k << ' ' << cy + r << ' ' << cx << ' ' << cy + r << " c\n"
    << cx - k << ' ' << cy + r << ' ' << cx - r << ' ' << cy + k << ' ' << cx - r << ' ' << cy << " c\n"
    << cx - r << ' ' << cy - k << ' ' << cx - k << ' ' << cy - r << ' ' << cx << ' ' << cy - r << " c\n"
    << cx + k << ' ' << cy - r << ' ' << cx + r << ' ' << cy - k << ' ' << cx + r << ' ' << cy << " c\nf\n";
  return s.str();
}

std::string text(int size, double x, double y, const std::string &line) {
  std::ostringstream s;
  s << "BT /F1 " << size << " Tf " << x << ' ' << y << " Td (" << line << ") Tj ET\n";
  return s.str();
}

// A colour gradient: red grows to the right, green upwards, blue fixed.
std::string imagePixels() {
  std::string pixels;
  pixels.reserve(kImageWidth * kImageHeight * 3);
  for (int row = 0; row < kImageHeight; ++row) {  // the top row first
    const int up = kImageHeight - 1 - row;
    for (int column = 0; column < kImageWidth; ++column) {
      pixels += static_cast<char>(column * 255 / (kImageWidth - 1));
      pixels += static_cast<char>(up * 255 / (kImageHeight - 1));
      pixels += static_cast<char>(160);
    }
  }
  return pixels;
}

std::string shapesPage() {
  return "0.94 0.95 0.98 rg 36 36 540 720 re f\n"
         "0.1 0.1 0.35 rg\n" +
         text(32, 72, 690, "xqv sample document") + "0 0 0 rg\n" +
         text(14, 72, 660, "Text in Helvetica and shapes in colour.") +
         text(14, 72, 640, "Page 2 holds an image, page 3 is turned, page 4 is cropped.") +
         "1 0 0 rg 72 400 200 150 re f\n"
         "0 0.6 0 rg\n" +
         circle(430, 475, 80) +
         "0 0 1 rg 72 120 m 272 120 l 172 320 l h f\n"
         "1 0.75 0 RG 10 w 1 J 340 140 m 520 320 l S\n"
         "0.5 0 0.5 RG 4 w 330 120 200 220 re S\n";
}

std::string imagePage() {
  return "0 0 0 rg\n" + text(24, 72, 700, "An RGB image, 64 by 48 pixels") +
         text(12, 72, 680, "Red grows to the right, green upwards.") +
         "q 384 0 0 288 114 340 cm /Im1 Do Q\n"
         "0 0 0 RG 1 w 114 340 384 288 re S\n";
}

std::string turnedPage() {
  return "0.9 0.95 0.9 rg 36 36 540 720 re f\n0 0 0 rg\n" +
         text(28, 72, 690, "This page is turned by 90 degrees") +
         text(14, 72, 660, "Its top edge is on the right when it is shown.") +
         "0.8 0 0 rg 286 200 m 326 200 l 326 420 l 366 420 l 306 520 l 246 420 l 286 420 l h f\n";
}

std::string croppedPage() {
  std::ostringstream s;
  // A grid of coloured squares over the whole media box; only the middle,
  // inside the crop box, is ever shown.
  for (int row = 0; row < 11; ++row)
    for (int column = 0; column < 9; ++column)
      s << (row * 23 % 10) / 10.0 << ' ' << (column * 37 % 10) / 10.0 << ' ' << ((row + column) % 3) / 2.0
        << " rg " << column * 72 << ' ' << row * 72 << " 72 72 re f\n";
  s << "1 1 1 rg 144 360 324 72 re f\n0 0 0 rg\n" << text(18, 160, 400, "Only the middle is shown");
  return s.str();
}

QPDFObjectHandle imageObject(QPDF &pdf) {
  QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, imagePixels());
  image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
  image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(kImageWidth));
  image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(kImageHeight));
  image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
  image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
  return image;
}

void setInfo(QPDF &pdf) {
  QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
  info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("xqv sample"));
  // \xc5\x81 is U+0141, outside PDFDocEncoding: the author is a UTF-16 text string.
  info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString("Zofia \xc5\x81uk\xc3\xa1\xc5\xa1"));
  info.replaceKey("/Subject",
                  QPDFObjectHandle::newUnicodeString("Text, shapes, an image, a turned page and a cropped page"));
  info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString("xqv make_sample"));
  info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("qpdf"));
  info.replaceKey("/CreationDate", QPDFObjectHandle::newString("D:20240601120000Z"));
  pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
}

std::string sampleBytes() {
  QPDF pdf;
  pdf.emptyPDF();
  const QPDFObjectHandle font = pdf.makeIndirectObject(
      QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
  const QPDFObjectHandle image = pdf.makeIndirectObject(imageObject(pdf));

  const SamplePage pages[] = {
      {"<< /MediaBox [0 0 612 792] >>", shapesPage(), false},
      {"<< /MediaBox [0 0 612 792] >>", imagePage(), true},
      {"<< /MediaBox [0 0 612 792] /Rotate 90 >>", turnedPage(), false},
      {"<< /MediaBox [0 0 612 792] /CropBox [144 216 468 576] >>", croppedPage(), false},
  };
  QPDFPageDocumentHelper helper(pdf);
  for (const SamplePage &p : pages) {
    QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(p.entries));
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/F1", font);
    resources.replaceKey("/Font", fonts);
    if (p.withImage) {
      QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
      xobjects.replaceKey("/Im1", image);
      resources.replaceKey("/XObject", xobjects);
    }
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, p.content));
    helper.addPage(QPDFPageObjectHelper(page), false);
  }
  setInfo(pdf);

  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setDeterministicID(true);
  writer.setCompressStreams(false);
  writer.setObjectStreamMode(qpdf_o_disable);
  writer.setMinimumPDFVersion("1.4");
  writer.write();
  std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char *>(buffer->getBuffer()), buffer->getSize());
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sample OUT.pdf\n";
    return 2;
  }
  const std::string out = argv[1];
  try {
    const std::string bytes = sampleBytes();
    // Written beside the target and renamed, so a failed run leaves no half file.
    const std::string temporary = out + ".tmp";
    {
      std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
      file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!file.flush()) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), out.c_str()) != 0) throw std::runtime_error("cannot rename to " + out);
  } catch (const std::exception &e) {
    std::cerr << "make_sample: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
