// Drawing through a port's context lands in the port's pixels: rows apart by
// the port's row bytes, the origin at the bottom-left corner, y up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QuickDraw.h"

namespace {

// A one-page PDF, 40 by 20 points, whose lower-left quarter (x 0..20,
// y 0..10 in PDF space, y up) is filled red.
std::string redCornerPdf() {
  const std::string content = "1 0 0 rg 0 0 20 10 re f\n";
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 40 20] /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    std::string number = std::to_string(offset);
    pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

TEST(QuickDrawDrawingTest, PageDrawnThroughThePortLandsInItsPixelsBottomUp) {
  const int width = 40, height = 20;
  const int rowWords = width + 3;  // rows wider than the port, with padding after each
  const uint32_t untouched = 0x12345678;
  std::vector<uint32_t> pixels(size_t(rowWords) * height, untouched);
  Rect bounds = {100, 200, 100 + height, 200 + width};  // where the port is does not move its pixels
  GWorldPtr port = nullptr;
  ASSERT_EQ(NewGWorldFromPtr(&port, k32ARGBPixelFormat, &bounds, nullptr, nullptr, 0, pixels.data(), rowWords * 4),
            noErr);

  const std::string pdf = redCornerPdf();
  CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, pdf.data(), pdf.size(), nullptr);
  CGPDFDocumentRef document = CGPDFDocumentCreateWithProvider(provider);
  ASSERT_NE(document, nullptr);

  CGContextRef context = nullptr;
  ASSERT_EQ(QDBeginCGContext(port, &context), noErr);
  CGContextDrawPDFDocument(context, CGRect{{0, 0}, {CGFloat(width), CGFloat(height)}}, document, 1);
  ASSERT_EQ(QDEndCGContext(port, &context), noErr);

  auto pixel = [&](int row, int column) { return pixels[size_t(row) * rowWords + column]; };
  const uint32_t red = 0xFFFF0000;  // premultiplied ARGB as a word in the processor's order
  // Row 0 of the buffer is the top of the port; the red quarter is at the bottom left.
  EXPECT_EQ(pixel(15, 5), red);
  EXPECT_EQ(pixel(19, 0), red);
  EXPECT_NE(pixel(5, 5), red);
  EXPECT_NE(pixel(15, 30), red);
  EXPECT_NE(pixel(5, 30), red);
  for (int row = 0; row < height; ++row)
    for (int pad = width; pad < rowWords; ++pad) ASSERT_EQ(pixel(row, pad), untouched) << "row " << row;

  CGPDFDocumentRelease(document);
  CGDataProviderRelease(provider);
  DisposeGWorld(port);
  EXPECT_EQ(XQVQuartzLiveObjectCount(), 0u);
  EXPECT_EQ(XQVCFLiveObjectCount(), 0);
}

}  // namespace
