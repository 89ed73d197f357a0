// Pictures' pixels as JPEG, through libjpeg-turbo, loaded on the first image
// encoded: a program that writes none maps neither it nor the libjpeg under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// The JPEG file's bytes of width x height opaque pixels, words 0xFFRRGGBB,
// top row first, rowPixels words apart, at quality 1 to 100, the chroma
// halved both ways as libjpeg's defaults halve it. Throws Error when the
// library cannot be loaded or fails.
std::string encodeJPEG(const uint32_t *pixels, int width, int height, std::size_t rowPixels, int quality);

}  // namespace host
