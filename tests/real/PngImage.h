// A PNG file's pixels as premultiplied ARGB words, top row first: the layout
// of a Picture's pixels, so the two compare word by word.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace real {

struct PngImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // empty when the file could not be read
  uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Read with cairo; an image without alpha reads as opaque.
PngImage readPng(const std::string &path);

}  // namespace real
