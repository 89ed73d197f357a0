// The host's PNG writer gives the image cairo's writer gave for the same
// pixels, of the same kind: opaque pictures as 8-bit RGB, others as RGBA with
// the colours divided back by alpha, rounded the same way. Its filters and
// compression are its own, so the files' bytes may differ.
#include <gtest/gtest.h>

#include <cairo.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Host.h"
#include "PngEncoding.h"

namespace {

cairo_status_t appendTo(void *closure, const unsigned char *data, unsigned int length) {
  static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string cairoPNG(std::vector<uint32_t> pixels, int width, int height, bool alpha) {
  cairo_surface_t *surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(pixels.data()),
                                          alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height, width * 4);
  std::string bytes;
  EXPECT_EQ(cairo_surface_write_to_png_stream(surface, appendTo, &bytes), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
  return bytes;
}

// A PNG file's bit depth and colour type (its IHDR's), then every pixel as
// RGBA bytes, as libpng reads it.
std::string decoded(const std::string &file) {
  std::string out = file.size() > 25 ? file.substr(24, 2) : std::string();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return "not a PNG file: " + out;
  image.format = PNG_FORMAT_RGBA;
  std::string pixels(PNG_IMAGE_SIZE(image), '\0');
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return "unreadable PNG image: " + out;
  return out + pixels;
}

struct PngCase {
  const char *name;
  int width, height;
  bool alpha;
  std::vector<uint32_t> pixels;
};

void PrintTo(const PngCase &c, std::ostream *os) { *os << c.name; }

class PngEncodingTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngEncodingTest, SameImageAsCairosWriter) {
  const PngCase &c = GetParam();
  EXPECT_EQ(decoded(host::encodePNG(c.pixels.data(), c.width, c.height, static_cast<size_t>(c.width), c.alpha)),
            decoded(cairoPNG(c.pixels, c.width, c.height, c.alpha)));
}

const PngCase kPngCases[] = {
    {"OpaqueRGB", 3, 2, false, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF123456}},
    {"OpaqueRGBA", 2, 2, true, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080}},
    // Transparent pixels with colour left over, half and faint alpha: the division's rounding.
    {"Translucent", 4, 1, true, {0x00000000, 0x00FF00FF, 0x80402010, 0x03020100}},
};

INSTANTIATE_TEST_SUITE_P(Pixels, PngEncodingTest, ::testing::ValuesIn(kPngCases),
                         [](const ::testing::TestParamInfo<PngCase> &info) { return std::string(info.param.name); });

TEST(PngEncodingErrors, EmptyPictureIsAnError) {
  const uint32_t pixel = 0;
  EXPECT_THROW(host::encodePNG(&pixel, 0, 1, 1, true), host::Error);
}

}  // namespace
