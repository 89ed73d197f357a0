// xqv images on files made to exhaust it: colour spaces inside themselves,
// forms that draw each other as a DAG, a large form drawn again and again,
// millions of q, decompression bombs in inline images and in a page's
// content streams, one lookup table shared by many images, sizes past what
// 32 bits hold. Each run ends well within its time limit, with the list
// of what can be listed and, past a bound, one clear line saying so.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "InlineEncoding.h"
#include "Json.h"
#include "PlainPdf.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

using fixtures::plain::streamObject;

// A run that goes on this long is taken to hang (the sanitized build
// included; every case ends in a few seconds).
constexpr int kLimitSeconds = 60;

// zlib data of `prefix`, `pattern` (1 to 4 bytes) repeated `times`, and
// `suffix`, made by hand: the bytes as literals, then copies of 258 bytes at
// the pattern's distance, in one block of the fixed codes. A fixture that
// decodes to hundreds of megabytes is written in a few hundred kilobytes.
class RepeatDeflater {
 public:
  static std::string deflate(const std::string &pattern, std::uint64_t times, const std::string &prefix = "",
                             const std::string &suffix = "") {
    RepeatDeflater d;
    d.out_ = "\x78\x01";
    d.bits(1, 1);  // the last block
    d.bits(1, 2);  // fixed codes
    for (const char c : prefix) d.literal(static_cast<unsigned char>(c));
    const std::uint64_t total = pattern.size() * times;
    std::uint64_t at = 0;
    for (; at < pattern.size() && at < total; ++at) d.literal(static_cast<unsigned char>(pattern[at]));
    for (; total - at >= 258; at += 258) {
      d.code(0xC5, 8);                                          // length 258
      d.code(static_cast<unsigned>(pattern.size() - 1), 5);    // distance = the pattern's length
    }
    for (; at < total; ++at) d.literal(static_cast<unsigned char>(pattern[at % pattern.size()]));
    for (const char c : suffix) d.literal(static_cast<unsigned char>(c));
    d.code(0, 7);  // end of block
    if (d.count_) d.out_.push_back(static_cast<char>(d.held_));
    const std::uint32_t adler = adler32(prefix, pattern, times, suffix);
    for (int shift = 24; shift >= 0; shift -= 8) d.out_.push_back(static_cast<char>(adler >> shift));
    return d.out_;
  }

 private:
  void bits(unsigned value, int count) {  // least significant first, as deflate packs them
    for (int i = 0; i < count; ++i) {
      held_ |= ((value >> i) & 1u) << count_;
      if (++count_ == 8) {
        out_.push_back(static_cast<char>(held_));
        held_ = 0;
        count_ = 0;
      }
    }
  }
  void code(unsigned value, int length) {  // a Huffman code: most significant bit first
    for (int i = length - 1; i >= 0; --i) bits((value >> i) & 1u, 1);
  }
  void literal(unsigned char c) { c < 144 ? code(0x30u + c, 8) : code(0x190u + (c - 144u), 9); }

  static std::uint32_t adler32(const std::string &prefix, const std::string &pattern, std::uint64_t times,
                               const std::string &suffix) {
    std::uint64_t a = 1, b = 0;
    auto add = [&](const std::string &bytes) {
      for (const char c : bytes) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
      }
    };
    add(prefix);
    const std::uint64_t total = pattern.size() * times;
    for (std::uint64_t i = 0; i < total; ++i) {
      a += static_cast<unsigned char>(pattern[i % pattern.size()]);
      b += a;
      if ((i & 4095) == 4095) {
        a %= 65521;
        b %= 65521;
      }
    }
    a %= 65521;
    b %= 65521;
    add(suffix);
    return static_cast<std::uint32_t>(b << 16 | a);
  }

  std::string out_;
  unsigned held_ = 0;
  int count_ = 0;
};

std::string flateStream(const std::string &pattern, std::uint64_t times, const std::string &dictionary = "",
                        const std::string &prefix = "", const std::string &suffix = "") {
  return streamObject(dictionary + " /Filter /FlateDecode", RepeatDeflater::deflate(pattern, times, prefix, suffix));
}

// A form drawing an inline image of `bytes` bytes of ASCIIHex data.
std::string inlineImageForm(std::uint64_t bytes) {
  return flateStream("0", bytes, "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << >>",
                     "BI /W 8 /H 8 /CS /G /BPC 8 /F /AHx ID ", " EI");
}

const std::string kGrayImage =
    streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", "ab");

// A document of one page whose content is object 4 and whose resources
// are `resources`; `more` are objects 5 on.
std::string onePage(const std::string &resources, const std::string &content, const std::vector<std::string> &more,
                    const std::string &contents = "4 0 R") {
  std::vector<std::string> objects{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents " + contents + " /Resources " + resources + " >>",
      content,
  };
  objects.insert(objects.end(), more.begin(), more.end());
  return fixtures::plain::plainPdfOf(objects);
}

// Forms 5 .. 5+levels-1, each drawing the next twice (once at twice its
// scale), and with `self` itself too; the last draws `leaf` (a name its
// resources give as object `leafObject`, 0 for none).
std::vector<std::string> formLadder(int levels, const std::string &leaf, int leafObject, bool self = false) {
  std::vector<std::string> forms;
  for (int i = 0; i < levels; ++i) {
    const bool last = i + 1 == levels;
    const std::string next = std::to_string(6 + i) + " 0 R";
    const std::string content = (self ? "/S Do " : "") + std::string(last ? (leafObject ? "/" + leaf + " Do" : "")
                                                                          : "q 2 0 0 2 0 0 cm /N Do Q /N Do");
    const std::string selfEntry = self ? " /S " + std::to_string(5 + i) + " 0 R" : "";
    const std::string resources =
        last ? (leafObject ? "<< /XObject << /" + leaf + " " + std::to_string(leafObject) + " 0 R" + selfEntry + " >> >>"
                           : "<< /XObject << " + selfEntry + " >> >>")
             : "<< /XObject << /N " + next + selfEntry + " >> >>";
    forms.push_back(streamObject("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources " + resources, content));
  }
  return forms;
}

// Two forms a level (objects 5 and 6, 7 and 8, ...), each drawing both of
// the next level's and naming one that no resources give: each path
// through them has resources of its own to look that name up in.
std::vector<std::string> formLattice(int levels) {
  std::vector<std::string> forms;
  for (int i = 0; i < levels; ++i) {
    const bool last = i + 1 == levels;
    const std::string a = std::to_string(7 + 2 * i) + " 0 R", b = std::to_string(8 + 2 * i) + " 0 R";
    for (int form = 0; form < 2; ++form)
      forms.push_back(streamObject("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources " +
                                 (last ? std::string("<< >>") : "<< /XObject << /A " + a + " /B " + b + " >> >>"),
                             last ? "/Missing Do" : "/Missing Do /A Do /B Do"));
  }
  return forms;
}

using XqvImagesBounds = XqvTest;

// Each case, listed (--list, or written with -o where the bound is the
// writing's): its exit code, its rows, and its one line on standard error
// when a bound was passed.
TEST_F(XqvImagesBounds, HostileFilesEndInTimeWithClearLines) {
  const std::string content72 = streamObject("", "72 0 0 72 0 0 cm /Im Do");

  // A form of 40 MiB (more than is kept decoded) drawing one image, drawn 50 times.
  std::string fiftyUses;
  for (int i = 0; i < 50; ++i) fiftyUses += "/F Do ";
  const std::string largeForm =
      flateStream(" ", 40u << 20, "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Im 6 0 R >> >>",
                  "/Im Do");

  // One Indexed space of a 64 MiB table (its entries: the first 6 bytes)
  // shared by 100 images, each drawn twice.
  std::vector<std::string> shared{"[/Indexed /DeviceRGB 1 6 0 R]", flateStream("\x7f", 64u << 20)};
  std::string sharedResources = "<< /XObject <<", sharedContent = "72 0 0 72 0 0 cm";
  for (int i = 0; i < 100; ++i) {
    const std::string name = "/I" + std::to_string(i);
    sharedResources += " " + name + " " + std::to_string(7 + i) + " 0 R";
    sharedContent += " " + name + " Do " + name + " Do";
    shared.push_back(streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace 5 0 R /BitsPerComponent 8",
                            "\x00\x01"));
  }
  sharedResources += " >> >>";

  std::string sixtyFour = "[";
  for (int i = 0; i < 64; ++i) sixtyFour += "5 0 R ";
  sixtyFour += "]";

  const struct {
    const char *what;
    std::string pdf;
    std::vector<std::string> options;  // after the file
    int exitCode;
    size_t rows;
    std::string error;  // found in the one line on standard error ("": none)
  } cases[] = {
      {"an Indexed space whose base is itself",
       onePage("<< /XObject << /Im 5 0 R >> >>", content72,
               {streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace 6 0 R /BitsPerComponent 8", "ab"),
                "[/Indexed 6 0 R 1 <000000ffffff>]"}),
       {"--list"}, 0, 1, ""},
      {"Indexed spaces each the other's base",
       onePage("<< /XObject << /Im 5 0 R >> >>", content72,
               {streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace 6 0 R /BitsPerComponent 8", "ab"),
                "[/Indexed 7 0 R 1 <000000ffffff>]", "[/Indexed 6 0 R 1 <000000ffffff>]"}),
       {"--list"}, 0, 1, ""},
      {"31 levels of forms drawing the next twice, no image",
       onePage("<< /XObject << /N 5 0 R >> >>", streamObject("", "/N Do"), formLadder(31, "", 0)), {"--list"}, 0, 0, ""},
      {"31 levels of forms drawing the next twice and themselves",
       onePage("<< /XObject << /N 5 0 R >> >>", streamObject("", "/N Do"), formLadder(31, "", 0, true)), {"--list"}, 0, 0,
       "page 1: draws forms more than 1048576 times; the rest are not drawn"},
      {"forms two a level, 24 levels, each path its own resources",
       onePage("<< /XObject << /A 5 0 R /B 6 0 R >> >>", streamObject("", "/A Do /B Do"), formLattice(24)), {"--list"}, 0, 0,
       "page 1: reads more than 16384 forms; the rest are not drawn"},
      {"an inline image of 48 MiB in a form drawn 4096 times",
       onePage("<< /XObject << /N 5 0 R >> >>", streamObject("", "/N Do"),
               [] {
                 std::vector<std::string> more = formLadder(13, "Leaf", 18);
                 more.push_back(inlineImageForm(48u << 20));
                 return more;
               }()),
       {"--list"}, 0, 4096, ""},
      {"an inline image of 80 MiB (too large to keep) in a form drawn 100 times",
       onePage("<< /XObject << /F 5 0 R >> >>", streamObject("", [] {
                 std::string uses;
                 for (int i = 0; i < 100; ++i) uses += "/F Do ";
                 return uses;
               }()),
               {inlineImageForm(80u << 20)}),
       {"--list"}, 0, 13, "page 1: reads more than 1 GiB of content; the rest is not read"},
      {"a form of 40 MiB drawn 50 times",
       onePage("<< /XObject << /F 5 0 R >> >>", streamObject("", fiftyUses), {largeForm, kGrayImage}), {"--list"}, 0, 50, ""},
      {"25 million q", onePage("<< >>", flateStream("q\n", 25000000), {}), {"--list"}, 0, 0,
       "page 1: graphics states nested deeper than 65536 (q)"},
      {"an inline image of RunLength data past 256 MiB decoded",
       onePage("<< >>", streamObject("", "BI /W 8 /H 8 /CS /G /BPC 8 /F /RL ID"),
               {flateStream(std::string("\x81\x00", 2), 2200000), streamObject("", "EI")}, "[4 0 R 5 0 R 6 0 R]"),
       {"-o", "PREFIX"}, 1, 0, "not written: its inline data decodes to more than 256 MiB (RL)"},
      {"an inline image of ASCII85 data past 256 MiB decoded",
       onePage("<< >>", streamObject("", "BI /W 8 /H 8 /CS /G /BPC 8 /F /A85 ID"),
               {flateStream("z", 70000000), streamObject("", "~> EI")}, "[4 0 R 5 0 R 6 0 R]"),
       {"-o", "PREFIX"}, 1, 0, "not written: its inline data decodes to more than 256 MiB (A85)"},
      {"an inline image of Flate data past 256 MiB decoded",
       onePage("<< >>", streamObject("", "BI /W 8 /H 8 /CS /G /BPC 8 /F [/AHx /Fl] ID " +
                                       inline_encoding::asciiHex(inline_encoding::flate("", std::uint64_t{257} << 20)) +
                                       " EI"),
               {}),
       {"-o", "PREFIX"}, 1, 0, "not written: its inline data decodes to more than 256 MiB (Fl)"},
      {"an inline image of LZW data past 256 MiB decoded",
       onePage("<< >>", streamObject("", "BI /W 8 /H 8 /CS /G /BPC 8 /F [/AHx /LZW] ID " +
                                       inline_encoding::asciiHex(inline_encoding::lzw("", 1, std::uint64_t{257} << 20)) +
                                       " EI"),
               {}),
       {"-o", "PREFIX"}, 1, 0, "not written: its inline data decodes to more than 256 MiB (LZW)"},
      {"64 content streams of 5 MiB each", onePage("<< >>", streamObject("", ""), {flateStream(" ", 5u << 20)}, sixtyFour),
       {"--list"}, 1, 0, "page 1: its content streams decode to more than 256 MiB together"},
      {"one Indexed table of 64 MiB for 100 images", onePage(sharedResources, streamObject("", sharedContent), shared),
       {"--list"}, 0, 200, ""},
      {"an image of 2147483647 x 2147483647",
       onePage("<< /XObject << /Im 5 0 R >> >>", content72,
               {streamObject("/Type /XObject /Subtype /Image /Width 2147483647 /Height 2147483647 /ColorSpace /DeviceRGB"
                       " /BitsPerComponent 8",
                       "abc")}),
       {"--list"}, 0, 1, ""},
      {"an inline ICC image of 2^20 x 2^52",
       onePage("<< /ColorSpace << /C0 [/ICCBased 5 0 R] >> >>",
               streamObject("", "72 0 0 72 0 0 cm BI /W 1048576 /H 4503599627370496 /CS /C0 /BPC 8 ID abc EI"),
               {streamObject("/N 3", "")}),
       {"--list"}, 0, 0, "page 1: an inline image of 1048576 x 4503599627370496 pixels, past 2147483647 a side"},
      {"an image 2^40 wide",
       onePage("<< /XObject << /Im 5 0 R >> >>", content72,
               {streamObject("/Type /XObject /Subtype /Image /Width 1099511627776 /Height 1 /ColorSpace /DeviceGray"
                       " /BitsPerComponent 8",
                       "a")}),
       {"--list"}, 0, 0, "page 1: image Im of 1099511627776 x 1 pixels, past 2147483647 a side: not listed"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = write("bounds.pdf", c.pdf);
    std::vector<std::string> args{"images", file};
    for (const std::string &o : c.options) args.push_back(o == "PREFIX" ? scratch.file("out") : o);
    if (args[2] == "--list") args[2] = "--json";
    const RunResult r = run(args, kLimitSeconds);
    EXPECT_FALSE(r.timedOut) << "still running after " << kLimitSeconds << " s";
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (r.timedOut || r.exitCode != c.exitCode) continue;
    const std::vector<std::string> lines = r.errLines();
    if (c.error.empty()) {
      EXPECT_EQ(r.err, "");
    } else if (lines.empty()) {
      ADD_FAILURE() << "no line on standard error";
    } else {
      // Writing files ends with the count of those not written.
      EXPECT_EQ(lines.size(), c.options[0] == "-o" ? 2u : 1u) << r.err;
      EXPECT_EQ(lines[0].compare(0, 5, "xqv: "), 0) << lines[0];
      EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
    }
    if (args[2] != "--json" || c.exitCode != 0) continue;
    const Json parsed = Json::parse(r.out);
    EXPECT_EQ(parsed["images"].items().size(), c.rows) << r.out.substr(0, 2000);
  }
}

// Forms drawing each other as a DAG with an image at its end: the image at
// every path through it, as each path places it, the paths as the names
// lead there; the forms after the first use of each are not read again.
TEST_F(XqvImagesBounds, DagOfFormsListsEveryPath) {
  constexpr int kLevels = 12;  // 2^11 paths
  const std::string pdf = onePage("<< /XObject << /N 5 0 R >> >>", streamObject("", "/N Do"),
                                  [&] {
                                    std::vector<std::string> more = formLadder(kLevels, "Leaf", 5 + kLevels);
                                    more.push_back(kGrayImage);
                                    return more;
                                  }());
  const RunResult r = run({"images", write("dag.pdf", pdf), "--json"}, kLimitSeconds);
  ASSERT_FALSE(r.timedOut);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const Json parsed = Json::parse(r.out);
  const Json &rows = parsed["images"];
  ASSERT_EQ(rows.items().size(), size_t{1} << (kLevels - 1));
  std::string path = "/Catalog/Pages/Kids/0/Resources/XObject/N";
  for (int i = 1; i < kLevels; ++i) path += "/Resources/XObject/N";
  path += "/Resources/XObject/Leaf";
  // A path that doubles the scale k times places the image at 144 / 2^k ppi;
  // C(11, k) paths do.
  std::vector<int> byScale(kLevels, 0);
  for (const Json &row : rows.items()) {
    EXPECT_EQ(row["path"].string(), path);
    EXPECT_EQ(row["object"].number(), 1);
    const double ppi = 144.0 / row["xppi"].number();
    const int k = static_cast<int>(std::lround(std::log2(ppi)));
    ASSERT_TRUE(k >= 0 && k < kLevels) << row["xppi"].number();
    ++byScale[static_cast<size_t>(k)];
  }
  int choose = 1;  // C(11, k)
  for (int k = 0; k < kLevels; ++k) {
    EXPECT_EQ(byScale[static_cast<size_t>(k)], choose) << k;
    choose = choose * (kLevels - 1 - k) / (k + 1);
  }
}

}  // namespace
}  // namespace xqv_test
