// An image's samples as pixels: unpacked from 1, 2, 4, 8 or 16 bits a
// component, mapped through /Decode, and turned into RGB from DeviceGray,
// CalGray, DeviceRGB, CalRGB, DeviceCMYK, ICCBased (by its /N, the profile
// itself not applied) and Indexed over any of those; calibrated spaces are
// taken as their device spaces. Each as pdfimages -png writes it, to the
// byte: its rounding, its CMYK conversion (a blend of the ink cube's
// corners, not each ink taken off white), and data that ends early read on
// as 0xff bytes. Masks and stencils come as pdfimages writes them: white
// where they paint, black elsewhere.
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

// Tables of what each sample value gives, made once an image, or every
// pixel worked out from its samples alone: the same pixels, the second the
// reference the first is tested against.
enum class PixelPath { Tables, General };

// The pixels of `use` from its decoded samples `data` (rows padded to whole
// bytes). "" when done, otherwise what the image is that cannot be turned
// into pixels ("a Separation colour space").
std::string imagePixels(const ImageUse &use, const std::string &data, Pixels &out,
                        PixelPath path = PixelPath::Tables);

}  // namespace xqv_tool
