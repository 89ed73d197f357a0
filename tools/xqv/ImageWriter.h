// Encoding a drawn picture, or a rectangle of it, as PNG (libpng) or JPEG
// (libjpeg-turbo).
#pragma once

#include <string>

#include "CommandLine.h"
#include "Host.h"

namespace xqv_tool {

struct PixelArea {
  int x = 0, y = 0, width = 0, height = 0;  // inside the picture, top row first
};

// The area of an opaque picture as an image file's bytes; quality is JPEG's,
// 1..100. Throws Failure(Failed) when the encoder fails.
std::string encodeImage(const host::Picture &picture, const PixelArea &area, ImageFormat format, int quality);

}  // namespace xqv_tool
