// An image's samples as pixels: unpacked from 1, 2, 4, 8 or 16 bits a
// component, mapped through /Decode, and turned into RGB from DeviceGray,
// CalGray, DeviceRGB, CalRGB, DeviceCMYK (naively: each ink takes its share
// off white), ICCBased (by its /N, the profile itself not applied) and
// Indexed over any of those; calibrated spaces are taken as their device
// spaces. Masks and stencils come as pdfimages writes them: white where they
// paint, black elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ImageList.h"

namespace xqv_tool {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // 0xffRRGGBB, top row first
};

// The pixels of `use` from its decoded samples `data` (rows padded to whole
// bytes; missing bytes are 0). "" when done, otherwise what the image is
// that cannot be turned into pixels ("a Separation colour space").
std::string imagePixels(const ImageUse &use, const std::string &data, Pixels &out);

}  // namespace xqv_tool
