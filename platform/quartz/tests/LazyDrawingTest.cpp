// The drawing engine (cairo, poppler) is a module of its own, mapped into the
// process by the first call that draws and by nothing that only reads.
#include <link.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

// Whether a library whose file name holds part is mapped into the process.
bool mapped(const std::string &part) {
  auto visit = [](dl_phdr_info *info, size_t, void *data) -> int {
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    return name.find(*static_cast<const std::string *>(data)) != std::string::npos ? 1 : 0;
  };
  return dl_iterate_phdr(visit, const_cast<std::string *>(&part)) != 0;
}

using LazyDrawingTest = QuartzTest;

TEST_F(LazyDrawingTest, ReadingMapsNoEngineAndTheFirstContextDoes) {
  REQUIRE_FIXTURES();
  if (mapped("libxqv_quartz_drawing"))
    GTEST_SKIP() << "an earlier test in this process drew already; each test runs alone under ctest";

  {
    DocumentHolder document = openFixture(fixtures::kColors);
    ASSERT_NE(document.get(), nullptr);
    CGPDFPageRef page = CGPDFDocumentGetPage(document.get(), 1);
    ASSERT_NE(page, nullptr);
    (void)CGPDFPageGetBoxRect(page, kCGPDFMediaBox);
    CGContextRelease(nullptr);
    CGContextFlush(nullptr);
  }
  EXPECT_FALSE(mapped("libxqv_quartz_drawing"));
  EXPECT_FALSE(mapped("libpoppler"));
  EXPECT_FALSE(mapped("libcairo"));

  std::vector<uint32_t> pixels(4 * 4);
  ContextHolder context(CGBitmapContextCreate(pixels.data(), 4, 4, 8, 16, nullptr,
                                              kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host));
  ASSERT_NE(context.get(), nullptr);
  EXPECT_TRUE(mapped("libxqv_quartz_drawing"));
  EXPECT_TRUE(mapped("libpoppler"));
}

}  // namespace
}  // namespace quartz_test
