#include "ImageSamples.h"

#include <algorithm>
#include <cmath>

#include "document/ColourSpace.h"

namespace xqv_tool {

namespace {

enum class Family { Gray, Rgb, Cmyk, Indexed, Unsupported };

struct Space {
  Family family = Family::Unsupported;
  std::string what;  // for an unsupported one: what it is
  // Indexed: the base's family, the highest index and the table.
  Family base = Family::Unsupported;
  int highest = 0;
  std::string table;
};

int componentsOf(Family f) { return f == Family::Rgb ? 3 : f == Family::Cmyk ? 4 : 1; }

// A colour space that is not Indexed.
Family plainFamily(const Operand &space, std::string &what) {
  const ColourSpace c = colourSpaceOf(space);
  if (c.written.empty()) {
    what = "no colour space";
    return Family::Unsupported;
  }
  // An ICCBased space by its /N: the profile itself is not applied.
  const ColourFamily family =
      c.family != ColourFamily::Icc || !c.sized ? c.family
      : c.components == 1                       ? ColourFamily::Gray
      : c.components == 3                       ? ColourFamily::Rgb
      : c.components == 4                       ? ColourFamily::Cmyk
                                                : ColourFamily::Unknown;
  switch (family) {
    case ColourFamily::Gray: return Family::Gray;
    case ColourFamily::Rgb: return Family::Rgb;
    case ColourFamily::Cmyk: return Family::Cmyk;
    default: break;
  }
  what = c.sized ? "an ICCBased colour space of " + std::to_string(c.components) + " components"
                 : "a " + c.written + " colour space";
  return Family::Unsupported;
}

Space spaceOf(const Operand &space) {
  Space s;
  if (!isIndexed(space)) {
    s.family = plainFamily(space, s.what);
    return s;
  }
  if (space.items.size() < 4 || !space.items[2].isNumber()) {
    s.what = "an Indexed colour space without its table";
    return s;
  }
  s.base = plainFamily(space.items[1], s.what);
  if (s.base == Family::Unsupported) {
    s.what = "an Indexed colour space over " + s.what;
    return s;
  }
  s.highest = std::clamp(space.items[2].integer(0), 0, 255);
  s.table = space.items[3].text;
  s.family = Family::Indexed;
  return s;
}

uint32_t rgb(double r, double g, double b) {
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return 0xff000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Components from 0 to 1 as a pixel.
uint32_t pixelOf(Family family, const double *c) {
  switch (family) {
    case Family::Gray: return rgb(c[0], c[0], c[0]);
    case Family::Rgb: return rgb(c[0], c[1], c[2]);
    case Family::Cmyk: return rgb((1 - c[0]) * (1 - c[3]), (1 - c[1]) * (1 - c[3]), (1 - c[2]) * (1 - c[3]));
    default: return 0xff000000u;
  }
}

// Reads samples of `bits` bits from a row, most significant bit first.
class RowReader {
 public:
  RowReader(const std::string &data, size_t start, int bits) : data_(data), bit_(start * 8), bits_(bits) {}
  unsigned next() {
    unsigned v = 0;
    if (bits_ >= 8) {
      for (int i = 0; i < bits_ / 8; ++i) v = v << 8 | byteAt(bit_ / 8 + i);
      bit_ += bits_;
      return v;
    }
    const unsigned byte = byteAt(bit_ / 8);
    v = (byte >> (8 - bits_ - bit_ % 8)) & ((1u << bits_) - 1);
    bit_ += bits_;
    return v;
  }

 private:
  unsigned byteAt(size_t i) const { return i < data_.size() ? static_cast<unsigned char>(data_[i]) : 0; }
  const std::string &data_;
  size_t bit_;
  const int bits_;
};

}  // namespace

std::string imagePixels(const ImageUse &use, const std::string &data, Pixels &out) {
  const long long w = use.width, h = use.height;
  if (w <= 0 || h <= 0) return "an image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
  // As the drawing, which refuses them too.
  if (w > 32767 || h > 32767 || w * h > 100000000LL) return "an image too large (" + std::to_string(w) + " x " + std::to_string(h) + ")";
  const bool mask = use.role == ImageRole::Stencil || use.role == ImageRole::Mask;
  const int bits = mask ? 1 : use.bits;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
    return std::to_string(bits) + " bits a component";

  Space space;
  if (mask)
    space.family = Family::Gray;
  else
    space = spaceOf(use.colourSpace);
  if (space.family == Family::Unsupported) return space.what;
  const int n = space.family == Family::Indexed ? 1 : componentsOf(space.family);
  // 16-bit samples keep their high byte, as pdfimages writes them.
  const int kept = bits == 16 ? 8 : bits;
  const double top = std::pow(2.0, kept) - 1;

  // /Decode: a pair a component; by default 0 to 1, or every index.
  double low[4], high[4];
  for (int i = 0; i < n; ++i) {
    low[i] = 0;
    high[i] = space.family == Family::Indexed ? top : 1;
  }
  const Operand &decode = use.dictionary->entry("Decode", "D");
  if (decode.kind == Operand::Kind::Array && decode.items.size() >= static_cast<size_t>(2 * n)) {
    for (int i = 0; i < n; ++i)
      if (decode.items[2 * i].isNumber() && decode.items[2 * i + 1].isNumber()) {
        low[i] = decode.items[2 * i].number;
        high[i] = decode.items[2 * i + 1].number;
      }
  }
  if (mask) {
    // A mask's sample 0 paints. As pdfimages, what paints is white (opaque)
    // and the rest black; a /Decode of [1 0] swaps them.
    std::swap(low[0], high[0]);
  }

  const size_t rowBytes = static_cast<size_t>((w * n * bits + 7) / 8);
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.argb.assign(static_cast<size_t>(w * h), 0xff000000u);
  const int baseComponents = space.family == Family::Indexed ? componentsOf(space.base) : 0;
  double c[4];
  for (long long y = 0; y < h; ++y) {
    RowReader row(data, static_cast<size_t>(y) * rowBytes, bits);
    for (long long x = 0; x < w; ++x) {
      for (int i = 0; i < n; ++i) c[i] = low[i] + (row.next() >> (bits - kept)) * (high[i] - low[i]) / top;
      uint32_t &pixel = out.argb[static_cast<size_t>(y * w + x)];
      if (space.family != Family::Indexed) {
        pixel = pixelOf(space.family, c);
        continue;
      }
      const int index = std::clamp(static_cast<int>(std::lround(c[0])), 0, space.highest);
      double b[4];
      for (int i = 0; i < baseComponents; ++i) {
        const size_t at = static_cast<size_t>(index * baseComponents + i);
        b[i] = at < space.table.size() ? static_cast<unsigned char>(space.table[at]) / 255.0 : 0;
      }
      pixel = pixelOf(space.base, b);
    }
  }
  return "";
}

}  // namespace xqv_tool
