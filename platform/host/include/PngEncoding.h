// Pictures' pixels as PNG, through libpng: the same pixels cairo's writer
// gave, without loading cairo to write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// The PNG file's bytes of width x height pixels, words 0xAARRGGBB with the
// colour premultiplied by alpha, top row first, rowPixels words apart. With
// alpha, an RGBA image of the colours divided back (RGB where every pixel is
// opaque); without, an RGB image of the colour bytes as they are (the
// picture is opaque). Throws Error when libpng fails.
std::string encodePNG(const uint32_t *pixels, int width, int height, std::size_t rowPixels, bool alpha);

}  // namespace host
