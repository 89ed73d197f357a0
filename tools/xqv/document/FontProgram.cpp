/*
 * Tells a font program's format from its leading signature, trying Type 1, TrueType, OpenType and
 * bare CFF in that order. For the CFF forms it walks from the header over the Name INDEX to the
 * first top DICT, whose operators show whether the font is a CID font and whether it locates its
 * CharStrings. Data that matches no signature, or whose CFF can't be followed that far, stays
 * Unknown.
 */
#include "FontProgram.h"

#include <cstdint>

namespace xqv_tool {

namespace {

bool startsWith(const std::string &data, size_t at, const char *prefix) {
  const std::string p(prefix);
  return data.size() >= at && data.compare(at, p.size(), p) == 0;
}

// Big-endian unsigned of `size` bytes at `at`; false past the end.
bool readUnsigned(const std::string &data, size_t at, size_t size, uint32_t &out) {
  // Subtracting, rather than adding `size` to `at`, keeps a huge offset from wrapping round; `out`
  // is left as it was on failure.
  if (at > data.size() || size > data.size() - at) return false;
  out = 0;
  for (size_t i = 0; i < size; ++i) out = out << 8 | static_cast<unsigned char>(data[at + i]);
  return true;
}

// A CFF INDEX at `at`: where its first item's data is and ends, and where the INDEX ends.
bool readIndex(const std::string &data, size_t at, size_t &firstBegin, size_t &firstEnd, size_t &end) {
  uint32_t count = 0, offSize = 0, first = 0, second = 0, last = 0;
  if (!readUnsigned(data, at, 2, count)) return false;
  // An empty INDEX is its two count bytes alone, with no offset size after them.
  if (count == 0) {
    firstBegin = firstEnd = end = at + 2;
    return true;
  }
  if (!readUnsigned(data, at + 2, 1, offSize) || offSize < 1 || offSize > 4) return false;
  // Offsets count from the byte before the data, hence the - 1. With the INDEX at 4, one item and
  // one-byte offsets, the offsets lie at 7 and 8 and base is 8, so a first offset of 1 gives 9,
  // just past them.
  const size_t offsets = at + 3, base = offsets + (static_cast<size_t>(count) + 1) * offSize - 1;
  if (!readUnsigned(data, offsets, offSize, first) || !readUnsigned(data, offsets + offSize, offSize, second) ||
      !readUnsigned(data, offsets + count * offSize, offSize, last))
    return false;
  firstBegin = base + first;
  firstEnd = base + second;
  end = base + last;
  return first <= second && end <= data.size() && firstEnd <= data.size();
}

// The CFF at `at`: whether its first top DICT begins with ROS, and whether it names its CharStrings.
bool readCff(const std::string &data, size_t at, bool &cid, bool &charStrings) {
  uint32_t major = 0, headerSize = 0;
  if (!readUnsigned(data, at, 1, major) || major != 1 || !readUnsigned(data, at + 2, 1, headerSize)) return false;
  size_t begin = 0, end = 0, namesEnd = 0;
  if (!readIndex(data, at + headerSize, begin, end, namesEnd)) return false;
  size_t indexEnd = 0;
  // begin and end held the first font name until here; now they bound the first top DICT, and an
  // empty one is refused.
  if (!readIndex(data, namesEnd, begin, end, indexEnd) || begin >= end) return false;
  cid = charStrings = false;
  bool first = true;
  for (size_t i = begin; i < end;) {
    const unsigned b0 = static_cast<unsigned char>(data[i]);
    if (b0 <= 21) {  // an operator
      unsigned op = b0;
      if (b0 == 12 && i + 1 < end) op = 12u << 8 | static_cast<unsigned char>(data[++i]);
      // ROS counts only as the very first operator, which is where a CID font's top DICT has it.
      if (first && op == (12u << 8 | 30)) cid = true;
      if (op == 17) charStrings = true;
      first = false;
      ++i;
    } else if (b0 == 28) {
      i += 3;
    } else if (b0 == 29) {
      i += 5;
    } else if (b0 == 30) {  // a real: nibbles up to an 0xf
      for (++i; i < end; ++i) {
        const unsigned b = static_cast<unsigned char>(data[i]);
        if ((b & 0x0f) == 0x0f || (b >> 4) == 0x0f) break;
      }
      ++i;
    } else if (b0 >= 247 && b0 <= 254) {
      i += 2;
    } else if (b0 >= 32) {
      i += 1;
    } else {
      // After at least one operator, what was learned so far is kept; before that, the CFF counts
      // as unreadable, and charStrings is still false.
      return !first;  // no operand: damaged from here
    }
  }
  return true;
}

// The offset of an sfnt's table of that tag, or 0.
size_t tableOffset(const std::string &data, const char *tag) {
  uint32_t tables = 0, offset = 0;
  if (!readUnsigned(data, 4, 2, tables)) return 0;
  for (uint32_t t = 0; t < tables; ++t) {
    const size_t record = 12 + static_cast<size_t>(t) * 16;
    if (record + 16 > data.size()) return 0;
    if (data.compare(record, 4, tag) == 0) return readUnsigned(data, record + 8, 4, offset) ? offset : 0;
  }
  return 0;
}

bool isType1(const std::string &data, size_t at) {
  return startsWith(data, at, "%!PS-AdobeFont-1") || startsWith(data, at, "%!FontType1");
}

}  // namespace

FontProgram fontProgramOf(const std::string &data) {
  FontProgram program;
  bool cid = false;
  // A PFB puts a six-byte segment header before the same text that a PFA begins with.
  if (isType1(data, 0) || (data.size() >= 6 && data[0] == '\x80' && data[1] == '\x01' && isType1(data, 6))) {
    program.kind = FontProgramKind::Type1;
  } else if (data.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 ||
             startsWith(data, 0, "true") || startsWith(data, 0, "ttcf")) {
    program.kind = FontProgramKind::TrueType;
  } else if (startsWith(data, 0, "OTTO")) {
    // 0 can stand for a missing table, since the sfnt's own header lies at offset 0.
    const size_t cff = tableOffset(data, "CFF ");
    if (cff && readCff(data, cff, cid, program.readableCff))
      program.kind = cid ? FontProgramKind::OpenTypeCffCid : FontProgramKind::OpenTypeCff;
  } else if (data.size() >= 2 && data[0] == '\x01' && data[1] == '\x00') {
    if (readCff(data, 0, cid, program.readableCff)) program.kind = cid ? FontProgramKind::CffCid : FontProgramKind::Cff;
  }
  return program;
}

}  // namespace xqv_tool
