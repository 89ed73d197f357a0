// An image's samples as pixels, in process: the tables xqv writes images by
// against every pixel worked out on its own (bits a component x /Decode x
// colour spaces, whole and short data), DeviceCMYK against the colours
// pdfimages gives, data that ends early, and the images refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ImageSamples.h"
#include "SampleBytes.h"

namespace xqv_tool {
namespace {

// The text is the name without its slash, so "DeviceGray" stands for /DeviceGray.
Operand name(const std::string &n) {
  Operand o;
  o.kind = Operand::Kind::Name;
  o.text = n;
  return o;
}
Operand number(double v) {
  Operand o;
  o.kind = Operand::Kind::Number;
  o.number = v;
  return o;
}
Operand array(std::vector<Operand> items) {
  Operand o;
  o.kind = Operand::Kind::Array;
  o.items = std::move(items);
  return o;
}
// Takes a std::string because palette tables hold zero bytes; a caller with a literal must pass
// its length, or the string ends at the first zero.
Operand bytes(const std::string &b) {
  Operand o;
  o.kind = Operand::Kind::String;
  o.text = b;
  return o;
}
// A dictionary with a /Decode of `decode` (none when empty).
Operand decodeDictionary(const std::vector<double> &decode) {
  Operand o;
  o.kind = Operand::Kind::Dictionary;
  // The result is still a dictionary, but without a /Decode entry, so the image falls back on the
  // default mapping.
  if (decode.empty()) return o;
  std::vector<Operand> pairs;
  for (const double v : decode) pairs.push_back(number(v));
  // A dictionary's items are flat, each key followed by its value.
  o.items = {name("Decode"), array(pairs)};
  return o;
}

// Holds the operands that an ImageUse refers to. `use.dictionary` points into this same object, so
// the Image must outlive every call that takes `use`, and a copy would still point at the
// dictionary of the object it was copied from. The tests build each one in place for that reason.
struct Image {
  Operand dictionary, space;
  ImageUse use;
  Image(const Operand &space, const std::vector<double> &decode, int width, int height, int bits,
        ImageRole role = ImageRole::Image)
      : dictionary(decodeDictionary(decode)), space(space) {
    use.width = width;
    use.height = height;
    use.bits = bits;
    use.role = role;
    use.dictionary = &this->dictionary;
    use.colourSpace = space;
  }
};

// A palette of six entries over `base`, of `components` bytes each.
Operand indexed(const char *base, int components) {
  // The highest index is 5, so the table takes 6 x components bytes: 18 over RGB, 24 over CMYK.
  // Samples of 4 bits or more can exceed 5, so indices past the table can come up too.
  return array({name("Indexed"), name(base), number(5), bytes(xqv_test::sampleBytes(6 * components, 7))});
}

// Runs 720 images through both paths and asks only that they agree; a mistake common to both would
// pass here. The tests below pin the colours themselves.
TEST(ImageSamples, TablesGiveTheGeneralPathsPixels) {
  // `components` counts the samples stored for a pixel, so an indexed space has 1 whatever its
  // base.
  const struct {
    const char *what;
    Operand space;
    int components;
    bool index;
  } spaces[] = {
      {"gray", name("DeviceGray"), 1, false},     {"rgb", name("DeviceRGB"), 3, false},
      {"cmyk", name("DeviceCMYK"), 4, false},     {"gray by its abbreviation", name("G"), 1, false},
      {"indexed rgb", indexed("DeviceRGB", 3), 1, true}, {"indexed cmyk", indexed("DeviceCMYK", 4), 1, true},
  };
  // /Decode of each component, as a share of its range (an index's is its highest sample).
  const struct {
    // A low of -1 marks the default, for which no /Decode is written at all.
    const char *what;
    double low, high;
  } decodes[] = {{"default", -1, -1}, {"inverted", 1, 0}, {"part", 0.2, 0.7}, {"beyond", -0.5, 1.5}};
  // Widths 5 and 13 leave rows that end inside a byte at the small depths: 5 gray samples of 1 bit
  // fill 5 bits of 8. This checks that each path skips the padding and starts the next row on a
  // fresh byte.
  for (const auto &space : spaces)
    for (const int bits : {1, 2, 4, 8, 16})
      for (const auto &d : decodes)
        for (const int width : {1, 5, 13})
          for (const bool shortData : {false, true}) {
            SCOPED_TRACE(std::string(space.what) + ", " + std::to_string(bits) + " bits, decode " + d.what + ", " +
                         std::to_string(width) + " wide" + (shortData ? ", short data" : ""));
            // An index decodes to a palette position, not to a share of 1. With 4 bits top is 15,
            // so "inverted" becomes [15 0]; a 16-bit index uses 255, as an 8-bit one does.
            const double top = space.index ? (1 << (bits == 16 ? 8 : bits)) - 1 : 1;
            std::vector<double> decode;
            // The threshold lies between the -1 of "default" and the -0.5 of "beyond", so "beyond"
            // still gets its /Decode. Each component takes a pair: inverted CMYK gives 1 0 four
            // times.
            if (d.low >= -0.75)
              for (int i = 0; i < space.components; ++i) decode.insert(decode.end(), {d.low * top, d.high * top});
            const int height = 3;
            // Rounds each row up to whole bytes: 5 RGB pixels of 4 bits are 60 bits, so 8 bytes.
            const size_t rowBytes = (static_cast<size_t>(width) * space.components * bits + 7) / 8;
            // Half of three rows stops in or just after the second row's start: with 8-byte rows,
            // 12 bytes end 4 bytes into row two, and the third row has no data at all.
            const std::string data = xqv_test::sampleBytes(shortData ? rowBytes * height / 2 : rowBytes * height, bits * 31 + width);
            const Image image(space.space, decode, width, height, bits);
            Pixels tables, general;
            ASSERT_EQ(imagePixels(image.use, data, tables, PixelPath::Tables), "");
            ASSERT_EQ(imagePixels(image.use, data, general, PixelPath::General), "");
            // Without this check, two empty results would compare as equal.
            ASSERT_EQ(tables.argb.size(), static_cast<size_t>(width * height));
            EXPECT_EQ(tables.argb, general.argb);
          }
  // Stencils and masks: one bit, white where they paint.
  for (const ImageRole role : {ImageRole::Stencil, ImageRole::Mask})
    for (const std::vector<double> &decode : {std::vector<double>{}, std::vector<double>{1, 0}}) {
      // 11 pixels of 1 bit take 2 bytes a row, so two rows use exactly the 4 bytes below.
      const Image image(name("DeviceGray"), decode, 11, 2, 1, role);
      const std::string data = xqv_test::sampleBytes(4, 5);
      Pixels tables, general;
      ASSERT_EQ(imagePixels(image.use, data, tables, PixelPath::Tables), "");
      ASSERT_EQ(imagePixels(image.use, data, general, PixelPath::General), "");
      EXPECT_EQ(tables.argb, general.argb);
      // The first pixel is the top bit of the first byte.
      const bool paints = (static_cast<unsigned char>(data[0]) & 0x80) == 0;  // sample 0 paints
      // Giving [1 0] swaps which sample paints, hence the exclusive or: a 0 sample is white
      // without /Decode and black with it. This fixes the polarity, which comparing the two paths
      // cannot.
      EXPECT_EQ(tables.argb[0], paints != !decode.empty() ? 0xffffffffu : 0xff000000u);
    }
}

// Ink as pdfimages -png turns it into RGB: the sixteen corners of the ink
// cube, and colours between them.
TEST(ImageSamples, CmykAsPdfimagesConvertsIt) {
  // Black ink alone gives 0x231f20 rather than 0, so simply subtracting ink from white would fail
  // these cases.
  const struct {
    unsigned char c, m, y, k;
    uint32_t rgb;
  } cases[] = {
      {0, 0, 0, 0, 0xffffff},       {0, 0, 0, 255, 0x231f20},     {0, 0, 255, 0, 0xfff200},
      {0, 0, 255, 255, 0x1c1a00},   {0, 255, 0, 0, 0xec008c},     {0, 255, 0, 255, 0x240000},
      {0, 255, 255, 0, 0xed1c24},   {0, 255, 255, 255, 0x220000}, {255, 0, 0, 0, 0x00adef},
      {255, 0, 0, 255, 0x000f24},   {255, 0, 255, 0, 0x00a650},   {255, 0, 255, 255, 0x001300},
      {255, 255, 0, 0, 0x2e3192},   {255, 255, 0, 255, 0x000002}, {255, 255, 255, 0, 0x363639},
      {255, 255, 255, 255, 0x000000}, {68, 32, 130, 60, 0x94a066}, {253, 230, 241, 194, 0x0c1110},
      {107, 48, 249, 14, 0x8fa926}, {128, 128, 128, 128, 0x4c4240},
  };
  std::string data;
  // The braces build the string from four chars, zeros included, so each case adds exactly 4 bytes
  // and becomes one pixel of a single row.
  for (const auto &c : cases) data += std::string{char(c.c), char(c.m), char(c.y), char(c.k)};
  const Image image(name("DeviceCMYK"), {}, static_cast<int>(std::size(cases)), 1, 8);
  for (const PixelPath path : {PixelPath::Tables, PixelPath::General}) {
    Pixels pixels;
    ASSERT_EQ(imagePixels(image.use, data, pixels, path), "");
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(pixels.argb[i], 0xff000000u | cases[i].rgb) << i;
  }
}

// /Decode as pdfimages maps samples through it: inverted, and ranges past
// what its fixed point holds (which it makes black).
TEST(ImageSamples, DecodeAsPdfimages) {
  // The casts are needed where char is signed: 128 and 255 would otherwise be narrowing, which
  // braces do not allow.
  const std::string samples = {0, 16, 127, char(128), char(255)};
  // [1 0] turns sample 16 into 255 - 16 = 239. With [0 20000], sample 16 maps to about 1255, which
  // is clamped to white; with [0 1e6] even the top sample comes out black.
  const struct {
    std::vector<double> decode;
    std::vector<uint32_t> gray;
  } cases[] = {
      {{1, 0}, {255, 239, 128, 127, 0}},
      {{0, 20000}, {0, 255, 255, 255, 255}},
      {{0, 1e6}, {0, 0, 0, 0, 0}},
      {{-1e6, 1}, {0, 0, 0, 0, 255}},
  };
  for (const auto &c : cases) {
    const Image image(name("DeviceGray"), c.decode, 5, 1, 8);
    for (const PixelPath path : {PixelPath::Tables, PixelPath::General}) {
      Pixels pixels;
      ASSERT_EQ(imagePixels(image.use, samples, pixels, path), "");
      // The multiplication copies the gray level into all three channels: 239 becomes 0xefefef,
      // then the opaque alpha is added.
      for (size_t i = 0; i < c.gray.size(); ++i)
        EXPECT_EQ(pixels.argb[i], 0xff000000u | c.gray[i] * 0x010101u) << c.decode[1] << " " << i;
    }
  }
}

// Data that ends before the image does reads on as 0xff bytes, as pdfimages
// reads it: white rows of gray and RGB, black of CMYK, the highest index.
TEST(ImageSamples, DataCutShortReadsOnAsOnes) {
  // In "rgb" the second pixel has only its 0x28, so it reads 28 ff ff. In "cmyk" only the last K
  // byte is missing; as 0xff it gives full magenta and black, 0x240000. In "indexed" a missing
  // sample reads as 255, past the highest index 1, and takes the last entry, green.
  const struct {
    const char *what;
    Operand space;
    int width, height, bits;
    std::string data;
    std::vector<uint32_t> pixels;  // RGB
  } cases[] = {
      {"gray", name("DeviceGray"), 3, 2, 8, "\x0a\x14", {0x0a0a0a, 0x141414, 0xffffff, 0xffffff, 0xffffff, 0xffffff}},
      {"rgb", name("DeviceRGB"), 2, 1, 8, "\x0a\x14\x1e\x28", {0x0a141e, 0x28ffff}},
      {"cmyk", name("DeviceCMYK"), 2, 1, 8, std::string("\0\0\0\0\0\xff\0", 7), {0xffffff, 0x240000}},
      {"1 bit", name("DeviceGray"), 8, 2, 1, "\x0f",
       {0, 0, 0, 0, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff,
        0xffffff, 0xffffff, 0xffffff}},
      {"indexed", array({name("Indexed"), name("DeviceRGB"), number(1), bytes(std::string("\xff\0\0\0\xff\0", 6))}), 3,
       1, 8, std::string("\0", 1), {0xff0000, 0x00ff00, 0x00ff00}},
      {"no data", name("DeviceGray"), 2, 1, 16, "", {0xffffff, 0xffffff}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Image image(c.space, {}, c.width, c.height, c.bits);
    for (const PixelPath path : {PixelPath::Tables, PixelPath::General}) {
      Pixels pixels;
      ASSERT_EQ(imagePixels(image.use, c.data, pixels, path), "");
      // Stops before the loop below could index past the end of a shorter result.
      ASSERT_EQ(pixels.argb.size(), c.pixels.size());
      for (size_t i = 0; i < c.pixels.size(); ++i) EXPECT_EQ(pixels.argb[i], 0xff000000u | c.pixels[i]) << i;
    }
  }
}

// A refusal is told by the returned text, which is empty on success. The data is empty throughout,
// yet that is no reason to refuse, as "no data" above shows, so each text must come from the
// image's own description.
TEST(ImageSamples, ImagesThatAreNoPixels) {
  // 40000 x 1 is only 40000 pixels, so a long side alone has to be enough for a refusal. The last
  // case checks that the base of an Indexed space is examined too, and named in the reason.
  const struct {
    Operand space;
    int width, height, bits;
    std::string why;
  } cases[] = {
      {name("DeviceGray"), 0, 4, 8, "an image of 0 x 4 pixels"},
      {name("DeviceGray"), 4, -1, 8, "an image of 4 x -1 pixels"},
      {name("DeviceGray"), 40000, 1, 8, "an image too large (40000 x 1)"},
      {name("DeviceGray"), 20000, 20000, 8, "an image too large (20000 x 20000)"},
      {name("DeviceGray"), 4, 4, 3, "3 bits a component"},
      {name("DeviceGray"), 4, 4, 32, "32 bits a component"},
      {Operand(), 4, 4, 8, "no colour space"},
      {name("Lab"), 4, 4, 8, "a Lab colour space"},
      {array({name("Separation"), name("Spot"), name("DeviceCMYK"), Operand()}), 4, 4, 8, "a Separation colour space"},
      {array({name("Indexed"), name("DeviceRGB")}), 4, 4, 8, "an Indexed colour space without its table"},
      {array({name("Indexed"), name("Lab"), number(1), bytes("abcdef")}), 4, 4, 8,
       "an Indexed colour space over a Lab colour space"},
  };
  for (const auto &c : cases) {
    const Image image(c.space, {}, c.width, c.height, c.bits);
    Pixels pixels;
    EXPECT_EQ(imagePixels(image.use, "", pixels), c.why);
  }
}

}  // namespace
}  // namespace xqv_tool
