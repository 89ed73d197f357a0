#include "PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace host {

namespace {

struct Output {
  std::string bytes;
  bool failed = false;  // out of memory while appending
};

void append(png_structp png, png_bytep data, png_size_t length) {
  auto *out = static_cast<Output *>(png_get_io_ptr(png));
  try {
    out->bytes.append(reinterpret_cast<const char *>(data), length);
  } catch (...) {
    out->failed = true;
    png_error(png, "out of memory");
  }
}

void flushNothing(png_structp) {}

// The colour of an alpha-premultiplied word divided back, rounded as cairo
// rounds it; a transparent pixel is all zero.
void unpremultiply(uint32_t pixel, png_bytep out) {
  const unsigned alpha = pixel >> 24;
  if (alpha == 0) {
    std::memset(out, 0, 4);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    const unsigned c = (pixel >> (16 - 8 * i)) & 0xFF;
    out[i] = static_cast<png_byte>((c * 255 + alpha / 2) / alpha);
  }
  out[3] = static_cast<png_byte>(alpha);
}

bool opaque(const uint32_t *pixels, int width, int height, std::size_t rowPixels) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((pixels[rowPixels * static_cast<std::size_t>(y) + x] >> 24) != 0xFF) return false;
  return true;
}

// The pixels to write, and the row of the file they are packed into, one at a time.
struct Image {
  const uint32_t *pixels;
  int width, height;
  std::size_t rowPixels;
  bool alpha;
};

// Row y of image as the file's bytes: RGBA with the colours divided back, or RGB.
void pack(const Image &image, int y, png_bytep row) {
  const uint32_t *from = image.pixels + image.rowPixels * static_cast<std::size_t>(y);
  if (image.alpha) {
    for (int x = 0; x < image.width; ++x, row += 4) unpremultiply(from[x], row);
    return;
  }
  for (int x = 0; x < image.width; ++x, row += 3) {
    row[0] = static_cast<png_byte>(from[x] >> 16);
    row[1] = static_cast<png_byte>(from[x] >> 8);
    row[2] = static_cast<png_byte>(from[x]);
  }
}

// Only plain data lives in this frame: libpng leaves it by longjmp on error.
bool writeRows(png_structp png, png_infop info, const Image &image, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               image.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Every row by its difference from the row above, at zlib's default level
  // and strategy. Pages are mostly rows like the one above, and libpng's
  // choice of a filter for each row (trying all five) took more than half of
  // drawing a page: this writes a rendered page in less than half the time,
  // within a few percent of that size, and a photograph smaller.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_color_16 white{};
  white.red = white.green = white.blue = white.gray = 0xFF;
  png_set_bKGD(png, info, &white);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    pack(image, y, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

// Only the module's entry is exported: no exception leaves it.
PngOutcome encode(const uint32_t *pixels, int width, int height, std::size_t rowPixels, bool alpha,
                  std::string &result) noexcept {
  // An opaque picture is written as RGB all the same, as cairo writes it.
  if (alpha) alpha = !opaque(pixels, width, height, rowPixels);
  const Image image{pixels, width, height, rowPixels, alpha};
  // One row at a time: no copy of the whole picture beside it.
  std::vector<png_byte> row;
  try {
    row.resize((alpha ? 4 : 3) * static_cast<std::size_t>(width));
  } catch (...) {
    return PngOutcome::OutOfMemory;
  }

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return PngOutcome::Failed;
  }
  Output out;
  png_set_write_fn(png, &out, append, flushNothing);
  const bool written = writeRows(png, info, image, row.data());
  png_destroy_write_struct(&png, &info);
  if (!written) return out.failed ? PngOutcome::OutOfMemory : PngOutcome::Failed;
  result = std::move(out.bytes);
  return PngOutcome::Written;
}

const PngWriter theWriter = {encode};

}  // namespace
}  // namespace host

extern "C" __attribute__((visibility("default"))) const host::PngWriter *xqvHostPngWriter(void) {
  return &host::theWriter;
}
