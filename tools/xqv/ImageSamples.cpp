#include "ImageSamples.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "document/ColourSpace.h"

namespace xqv_tool {

namespace {

enum class Family { Gray, Rgb, Cmyk, Indexed, Unsupported };

// family stays Unsupported until all that is needed has been found, so a half-read space is
// refused and what says why.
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

// Each step of the arithmetic below rounded to a double, as a machine of
// 64-bit floating point does it: on i686 the x87 unit keeps 80 bits between
// operations, as far as the compiler keeps a value in a register, so that
// one expression could give two pixels of the same sample two colours, and
// pdfimages (built for SSE's doubles) a third.
double rounded(double v) {
  volatile double kept = v;
  return kept;
}

// Colour as pdfimages' library computes it: a component in 16.16 fixed
// point (truncated), and a byte from that, rounded. A value past what the
// fixed point holds is what x86's conversion makes of it, the lowest int,
// so black (a /Decode of [0 1e6] gives white to no sample but 0).
int toFixed(double v) {
  const double fixed = rounded(v) * 65536.0;
  return fixed > -2147483649.0 && fixed < 2147483648.0 ? static_cast<int>(fixed) : INT_MIN;
}
uint32_t fixedByte(int c) {
  c = std::clamp(c, 0, 65536);
  return static_cast<uint32_t>(((c << 8) - c + 0x8000) >> 16);
}
uint32_t byteOf(double v) { return fixedByte(toFixed(v)); }
uint32_t opaque(uint32_t r, uint32_t g, uint32_t b) { return 0xff000000u | r << 16 | g << 8 | b; }

// DeviceCMYK as pdfimages converts it: each of the sixteen corners of the
// ink cube (none, C, M, ..., all four) has the RGB colour a press gives it,
// and a colour between them is the corners' blend, weighted by how near it
// is to each.
uint32_t cmykPixel(const int *fixed) {
  static const struct {
    int corner;  // bit 3 cyan, 2 magenta, 1 yellow, 0 black
    double r, g, b;
  } kCorners[] = {
      {0x0, 1, 1, 1},           {0x1, 0.1373, 0.1216, 0.1255}, {0x2, 1, 0.9490, 0},        {0x3, 0.1098, 0.1020, 0},
      {0x4, 0.9255, 0, 0.5490}, {0x5, 0.1412, 0, 0},           {0x6, 0.9294, 0.1098, 0.1412}, {0x7, 0.1333, 0, 0},
      {0x8, 0, 0.6784, 0.9373}, {0x9, 0, 0.0588, 0.1412},      {0xa, 0, 0.6510, 0.3137},   {0xb, 0, 0.0745, 0},
      {0xc, 0.1804, 0.1922, 0.5725}, {0xd, 0, 0, 0.0078},      {0xe, 0.2118, 0.2119, 0.2235}, {0xf, 0, 0, 0},
  };
  double ink[4];
  for (int i = 0; i < 4; ++i) ink[i] = std::clamp(fixed[i], 0, 65536) / 65536.0;
  double r = 0, g = 0, b = 0;
  for (const auto &c : kCorners) {
    double weight = 1;
    for (int i = 0; i < 4; ++i) weight = rounded(weight * (c.corner & (8 >> i) ? ink[i] : rounded(1 - ink[i])));
    r = rounded(r + rounded(c.r * weight));
    g = rounded(g + rounded(c.g * weight));
    b = rounded(b + rounded(c.b * weight));
  }
  return opaque(byteOf(r), byteOf(g), byteOf(b));
}

// Components as decoded (0 to 1, or an index) as a pixel of a plain family.
uint32_t pixelOf(Family family, const double *c) {
  switch (family) {
    case Family::Gray: return opaque(byteOf(c[0]), byteOf(c[0]), byteOf(c[0]));
    case Family::Rgb: return opaque(byteOf(c[0]), byteOf(c[1]), byteOf(c[2]));
    case Family::Cmyk: {
      const int fixed[4] = {toFixed(c[0]), toFixed(c[1]), toFixed(c[2]), toFixed(c[3])};
      return cmykPixel(fixed);
    }
    default: return 0xff000000u;
  }
}

// Indexed: the pixel of an entry of the table (past its end, 0 bytes).
uint32_t entryPixel(const Space &space, int index) {
  const int n = componentsOf(space.base);
  double b[4];
  for (int i = 0; i < n; ++i) {
    const size_t at = static_cast<size_t>(index) * n + i;
    b[i] = at < space.table.size() ? rounded(static_cast<unsigned char>(space.table[at]) / 255.0) : 0;
  }
  return pixelOf(space.base, b);
}

// Reads samples of `bits` bits from a row, most significant bit first. Past
// the data every byte is 0xff, as pdfimages reads a stream that ends early.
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
    // Depths of 1, 2 and 4 divide 8, so a sample never straddles two bytes. With 2 bits at offset
    // 2 of 01101100 the shift is 4, leaving 0110, and the mask keeps 10, which is 2.
    v = (byte >> (8 - bits_ - bit_ % 8)) & ((1u << bits_) - 1);
    bit_ += bits_;
    return v;
  }

 private:
  unsigned byteAt(size_t i) const { return i < data_.size() ? static_cast<unsigned char>(data_[i]) : 0xffu; }
  const std::string &data_;
  size_t bit_;
  const int bits_;
};

// How an image's samples become pixels: the space, the samples' size and
// each component's /Decode range.
struct Unpacking {
  Space space;
  int n = 1;        // components a sample
  int bits = 8;     // as stored
  int kept = 8;     // as used: 16-bit samples keep their high byte
  double top = 255; // the highest kept sample
  double low[4] = {0, 0, 0, 0}, high[4] = {1, 1, 1, 1};
  size_t rowBytes = 0;

  double value(int i, unsigned sample) const {
    return rounded(low[i] + rounded(rounded(sample * rounded(high[i] - low[i])) / top));
  }
  int index(unsigned sample) const {
    const double at = rounded(value(0, sample) + 0.5);  // to the nearest, as pdfimages: half up
    return at < 1 ? 0 : at >= space.highest ? space.highest : static_cast<int>(at);
  }
};

// Every pixel worked out on its own from its samples: the reference the
// tables below are held to.
void generalPixels(const Unpacking &u, const std::string &data, Pixels &out) {
  double c[4];
  for (int y = 0; y < out.height; ++y) {
    RowReader row(data, static_cast<size_t>(y) * u.rowBytes, u.bits);
    uint32_t *pixel = &out.argb[static_cast<size_t>(y) * out.width];
    for (int x = 0; x < out.width; ++x) {
      unsigned s[4];
      for (int i = 0; i < u.n; ++i) s[i] = row.next() >> (u.bits - u.kept);
      if (u.space.family == Family::Indexed) {
        pixel[x] = entryPixel(u.space, u.index(s[0]));
        continue;
      }
      for (int i = 0; i < u.n; ++i) c[i] = u.value(i, s[i]);
      pixel[x] = pixelOf(u.space.family, c);
    }
  }
}

// The same pixels by tables of what each sample value gives, made once an
// image (at most 256 entries a component): the whole pixel for one
// component (gray, an index), its byte in place for RGB, its fixed-point
// ink for CMYK, whose blend is then worked out once for each run of equal
// samples. Whole rows of 8-bit (or 16-bit) samples are read as bytes.
void tablePixels(const Unpacking &u, const std::string &data, Pixels &out) {
  const unsigned count = 1u << u.kept;
  const Family family = u.space.family;
  std::vector<uint32_t> table(static_cast<size_t>(count) * u.n);
  for (unsigned s = 0; s < count; ++s)
    for (int i = 0; i < u.n; ++i) {
      uint32_t &t = table[static_cast<size_t>(i) * count + s];
      const double v = u.value(i, s);
      switch (family) {
        case Family::Gray: t = pixelOf(family, &v); break;
        case Family::Indexed: t = entryPixel(u.space, u.index(s)); break;
        case Family::Rgb: t = byteOf(v) << (16 - 8 * i); break;
        case Family::Cmyk: t = static_cast<uint32_t>(toFixed(v)); break;
        default: break;
      }
    }
  const int byteStep = u.bits == 16 ? 2 : 1;
  const size_t sampleBytes = static_cast<size_t>(u.n) * byteStep;
  for (int y = 0; y < out.height; ++y) {
    const size_t start = static_cast<size_t>(y) * u.rowBytes;
    uint32_t *pixel = &out.argb[static_cast<size_t>(y) * out.width];
    const bool whole = u.kept == 8 && start + static_cast<size_t>(out.width) * sampleBytes <= data.size();
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(data.data()) + (whole ? start : 0);
    RowReader row(data, start, u.bits);
    int lastInk[4] = {-1, -1, -1, -1};
    uint32_t lastPixel = 0;
    for (int x = 0; x < out.width; ++x) {
      unsigned s[4];
      if (whole) {
        for (int i = 0; i < u.n; ++i) s[i] = bytes[static_cast<size_t>(x) * sampleBytes + i * byteStep];
      } else {
        for (int i = 0; i < u.n; ++i) s[i] = row.next() >> (u.bits - u.kept);
      }
      switch (family) {
        case Family::Gray:
        case Family::Indexed: pixel[x] = table[s[0]]; break;
        case Family::Rgb: pixel[x] = 0xff000000u | table[s[0]] | table[count + s[1]] | table[2 * count + s[2]]; break;
        case Family::Cmyk: {
          int ink[4];
          for (int i = 0; i < 4; ++i) ink[i] = static_cast<int>(table[static_cast<size_t>(i) * count + s[i]]);
          if (!std::equal(ink, ink + 4, lastInk)) {
            std::copy(ink, ink + 4, lastInk);
            lastPixel = cmykPixel(ink);
          }
          pixel[x] = lastPixel;
          break;
        }
        default: break;
      }
    }
  }
}

}  // namespace

std::string imagePixels(const ImageUse &use, const std::string &data, Pixels &out, PixelPath path) {
  const long long w = use.width, h = use.height;
  if (w <= 0 || h <= 0) return "an image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
  // As the drawing, which refuses them too.
  if (w > 32767 || h > 32767 || w * h > 100000000LL) return "an image too large (" + std::to_string(w) + " x " + std::to_string(h) + ")";
  const bool mask = use.role == ImageRole::Stencil || use.role == ImageRole::Mask;
  Unpacking u;
  u.bits = mask ? 1 : use.bits;
  if (u.bits != 1 && u.bits != 2 && u.bits != 4 && u.bits != 8 && u.bits != 16)
    return std::to_string(u.bits) + " bits a component";

  if (mask)
    u.space.family = Family::Gray;
  else
    u.space = spaceOf(use.colourSpace);
  if (u.space.family == Family::Unsupported) return u.space.what;
  u.n = u.space.family == Family::Indexed ? 1 : componentsOf(u.space.family);
  u.kept = u.bits == 16 ? 8 : u.bits;
  u.top = std::pow(2.0, u.kept) - 1;

  // /Decode: a pair a component; by default 0 to 1, or every index.
  for (int i = 0; i < u.n; ++i) {
    u.low[i] = 0;
    u.high[i] = u.space.family == Family::Indexed ? u.top : 1;
  }
  const Operand &decode = use.dictionary->entry("Decode", "D");
  if (decode.kind == Operand::Kind::Array && decode.items.size() >= static_cast<size_t>(2 * u.n)) {
    for (int i = 0; i < u.n; ++i)
      if (decode.items[2 * i].isNumber() && decode.items[2 * i + 1].isNumber()) {
        u.low[i] = decode.items[2 * i].number;
        u.high[i] = decode.items[2 * i + 1].number;
      }
  }
  if (mask) {
    // A mask's sample 0 paints. As pdfimages, what paints is white (opaque)
    // and the rest black; a /Decode of [1 0] swaps them.
    std::swap(u.low[0], u.high[0]);
  }

  u.rowBytes = static_cast<size_t>((w * u.n * u.bits + 7) / 8);
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.argb.assign(static_cast<size_t>(w * h), 0xff000000u);
  if (path == PixelPath::General)
    generalPixels(u, data, out);
  else
    tablePixels(u, data, out);
  return "";
}

}  // namespace xqv_tool
