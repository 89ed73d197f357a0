// Pixels as a PNG file, with the host's PNG writer (RGB, no alpha).
#pragma once

#include <string>

#include "ImageSamples.h"

namespace xqv_tool {

// Throws Failure(Failed) when the writer fails or this xqv has none.
std::string pixelsPng(const Pixels &pixels);

}  // namespace xqv_tool
