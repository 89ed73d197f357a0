// A CMap as fonts use them: the codespace ranges that split a string into
// codes of one to four bytes, and what each code stands for — a CID
// (cidchar, cidrange, notdefrange: an encoding CMap) or characters (bfchar,
// bfrange with a start or an array of strings: a /ToUnicode CMap). A CMap
// may use another by name (usecmap), found by the loader it is read with.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xqv_tool {

class CMap {
 public:
  // The text of the CMap another one names, or "" when there is none.
  using Loader = std::function<std::string(const std::string &name)>;

  // Reads `text` over what is read already; usecmap followed 8 deep.
  void read(std::string_view text, const Loader &load, int depth = 0);

  // The code at `at` of `bytes`, as the codespace ranges split it: its
  // length in bytes (at least 1). Without ranges, `fallback` bytes.
  size_t nextCode(std::string_view bytes, size_t at, uint32_t &code, size_t fallback) const;
  bool hasCodespace() const { return !codespaces_.empty(); }
  bool cid(uint32_t code, uint32_t &out) const;
  // Appends the code's characters; false when the CMap maps it to none.
  bool unicode(uint32_t code, std::u32string &out) const;
  bool vertical() const { return vertical_; }
  bool mapsUnicode() const { return !unicodes_.empty(); }

 private:
  struct Codespace {
    size_t bytes;
    uint8_t low[4], high[4];
  };
  struct UnicodeRange {
    uint32_t low, high;
    std::u32string start;                // the first code's characters, the last one counting up
    std::vector<std::u32string> each;    // or each code's own
  };
  struct CidRange {
    uint32_t low, high, cid;
  };
  void sort();
  std::vector<Codespace> codespaces_;
  std::vector<UnicodeRange> unicodes_;  // sorted by low, later ones first where they overlap
  std::vector<CidRange> cids_;
  bool vertical_ = false;
  bool sorted_ = true;
};

}  // namespace xqv_tool
