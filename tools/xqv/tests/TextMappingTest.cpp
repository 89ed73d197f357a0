// The pieces of text reading that map codes, in process: how a CMap splits
// strings into codes and what it maps them to (ranges, overrides, usecmap,
// bounds against damage), and what glyph names stand for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/CMap.h"
#include "text/GlyphNames.h"

namespace xqv_tool {
namespace {

std::vector<uint32_t> codesOf(const CMap &cmap, const std::string &bytes, size_t fallback = 2) {
  std::vector<uint32_t> codes;
  for (size_t at = 0; at < bytes.size();) {
    uint32_t code = 0;
    at += cmap.nextCode(bytes, at, code, fallback);
    codes.push_back(code);
  }
  return codes;
}

std::u32string unicodeOf(const CMap &cmap, uint32_t code) {
  std::u32string out;
  cmap.unicode(code, out);
  return out;
}

TEST(CMapCodes, CodespaceRangesSplitStrings) {
  CMap mixed;
  mixed.read("2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange", nullptr);
  EXPECT_EQ(codesOf(mixed, "\x41\x81\x40\x42"), (std::vector<uint32_t>{0x41, 0x8140, 0x42}));
  // A byte no range holds takes as many bytes as the shortest range.
  EXPECT_EQ(codesOf(mixed, "\xA0\x41"), (std::vector<uint32_t>{0xA0, 0x41}));
  CMap wide;
  wide.read("1 begincodespacerange <0000> <FFFF> endcodespacerange", nullptr);
  // A last odd byte is a code of its own.
  EXPECT_EQ(codesOf(wide, "\x01\x02\x03"), (std::vector<uint32_t>{0x0102, 0x03}));
  CMap none;
  EXPECT_EQ(codesOf(none, "\x01\x02\x03", 1), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(CMapCodes, WhatCodesMapTo) {
  CMap cmap;
  cmap.read(
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /WMode 1 def\n"
      "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
      "2 beginbfrange <0041> <0043> <0061> <0100> <0102> [<0058> <D83DDE00> <00660069>] endbfrange\n"
      "1 beginbfchar <0042> <005A> endbfchar\n"
      "1 begincidrange <8140> <817E> 633 endcidrange 1 begincidchar <8150> 1 endcidchar\n"
      "1 beginbfrange <00000000> <FFFFFFFF> <0041> endbfrange\n"
      "endcmap end end",
      nullptr);
  EXPECT_TRUE(cmap.vertical());
  const struct {
    uint32_t code;
    std::u32string text;
  } cases[] = {
      {0x41, U"a"},  {0x43, U"c"},       // counted up from the start
      {0x42, U"Z"},                      // a later bfchar over the range
      {0x100, U"X"}, {0x101, U"\U0001F600"}, {0x102, U"fi"},  // the array's strings, surrogates joined
      {0x44, U""},                       // no mapping (the range past 2^24 codes was left out)
  };
  for (const auto &c : cases) EXPECT_EQ(unicodeOf(cmap, c.code), c.text) << std::hex << c.code;
  uint32_t cid = 0;
  EXPECT_TRUE(cmap.cid(0x8141, cid));
  EXPECT_EQ(cid, 634u);
  EXPECT_TRUE(cmap.cid(0x8150, cid));
  EXPECT_EQ(cid, 1u);
  EXPECT_FALSE(cmap.cid(0x8200, cid));
}

TEST(CMapCodes, UsecmapUnderItsOwnMappingsAndBounded) {
  int loads = 0;
  const CMap::Loader load = [&](const std::string &name) -> std::string {
    ++loads;
    if (name == "Base") return "1 begincodespacerange <00> <FF> endcodespacerange 2 beginbfchar <01> <0041> <02> <0042> endbfchar";
    if (name == "Loop") return "/Loop usecmap";
    return "";
  };
  CMap cmap;
  cmap.read("/Base usecmap 1 beginbfchar <01> <0078> endbfchar", load);
  EXPECT_EQ(unicodeOf(cmap, 1), U"x");
  EXPECT_EQ(unicodeOf(cmap, 2), U"B");
  EXPECT_EQ(codesOf(cmap, "\x01\x02"), (std::vector<uint32_t>{1, 2}));
  loads = 0;
  CMap looping;
  looping.read("/Loop usecmap", load);
  EXPECT_EQ(loads, 8);
}

TEST(GlyphNamesText, NamesAndTheirCharacters) {
  const struct {
    const char *name;
    bool dingbats;
    std::u32string text;
  } cases[] = {
      {"A", false, U"A"},
      {"eacute", false, U"\u00E9"},
      {"uni00410042", false, U"AB"},
      {"uni00e9", false, U"\u00E9"},
      {"u1F600", false, U"\U0001F600"},
      {"uni0041.sc", false, U"A"},
      {"f_f_i", false, U"ffi"},
      {"a12", true, U"\u261E"},
      {"a12", false, U""},
      {"uniD800", false, U""},
      {"u110000", false, U""},
      {".notdef", false, U""},
      {"g17", false, U""},
  };
  for (const auto &c : cases) EXPECT_EQ(glyphNameUnicode(c.name, c.dingbats), c.text) << c.name;
}

}  // namespace
}  // namespace xqv_tool
