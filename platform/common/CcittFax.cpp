// CCITT fax decoding (ITU-T T.4 one- and two-dimensional, T.6), as PDF's
// CCITTFaxDecode has it: a line's end code optional unless /EndOfLine, the
// fill before it, /EncodedByteAlign, the end of block or /Rows to stop at.
// Its own decoder rather than libtiff's: TIFF's fax modes want an end code
// before every one- or two-dimensional G3 row, which PDF's default leaves
// out, and a decoder this size is smaller than the glue around libtiff.
#include "CcittFax.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace fax {

namespace {

struct Code {
  const char *bits;
  int value;
};

// Run lengths of white, then of black (terminating codes 0-63, make-up codes
// 64-1728), then the make-up codes 1792-2560 both colours share.
constexpr Code kWhiteCodes[] = {
    {"00110101", 0},    {"000111", 1},      {"0111", 2},        {"1000", 3},        {"1011", 4},
    {"1100", 5},        {"1110", 6},        {"1111", 7},        {"10011", 8},       {"10100", 9},
    {"00111", 10},      {"01000", 11},      {"001000", 12},     {"000011", 13},     {"110100", 14},
    {"110101", 15},     {"101010", 16},     {"101011", 17},     {"0100111", 18},    {"0001100", 19},
    {"0001000", 20},    {"0010111", 21},    {"0000011", 22},    {"0000100", 23},    {"0101000", 24},
    {"0101011", 25},    {"0010011", 26},    {"0100100", 27},    {"0011000", 28},    {"00000010", 29},
    {"00000011", 30},   {"00011010", 31},   {"00011011", 32},   {"00010010", 33},   {"00010011", 34},
    {"00010100", 35},   {"00010101", 36},   {"00010110", 37},   {"00010111", 38},   {"00101000", 39},
    {"00101001", 40},   {"00101010", 41},   {"00101011", 42},   {"00101100", 43},   {"00101101", 44},
    {"00000100", 45},   {"00000101", 46},   {"00001010", 47},   {"00001011", 48},   {"01010010", 49},
    {"01010011", 50},   {"01010100", 51},   {"01010101", 52},   {"00100100", 53},   {"00100101", 54},
    {"01011000", 55},   {"01011001", 56},   {"01011010", 57},   {"01011011", 58},   {"01001010", 59},
    {"01001011", 60},   {"00110010", 61},   {"00110011", 62},   {"00110100", 63},   {"11011", 64},
    {"10010", 128},     {"010111", 192},    {"0110111", 256},   {"00110110", 320},  {"00110111", 384},
    {"01100100", 448},  {"01100101", 512},  {"01101000", 576},  {"01100111", 640},  {"011001100", 704},
    {"011001101", 768}, {"011010010", 832}, {"011010011", 896}, {"011010100", 960}, {"011010101", 1024},
    {"011010110", 1088}, {"011010111", 1152}, {"011011000", 1216}, {"011011001", 1280}, {"011011010", 1344},
    {"011011011", 1408}, {"010011000", 1472}, {"010011001", 1536}, {"010011010", 1600}, {"011000", 1664},
    {"010011011", 1728},
};

constexpr Code kBlackCodes[] = {
    {"0000110111", 0},     {"010", 1},            {"11", 2},             {"10", 3},
    {"011", 4},            {"0011", 5},           {"0010", 6},           {"00011", 7},
    {"000101", 8},         {"000100", 9},         {"0000100", 10},       {"0000101", 11},
    {"0000111", 12},       {"00000100", 13},      {"00000111", 14},      {"000011000", 15},
    {"0000010111", 16},    {"0000011000", 17},    {"0000001000", 18},    {"00001100111", 19},
    {"00001101000", 20},   {"00001101100", 21},   {"00000110111", 22},   {"00000101000", 23},
    {"00000010111", 24},   {"00000011000", 25},   {"000011001010", 26},  {"000011001011", 27},
    {"000011001100", 28},  {"000011001101", 29},  {"000001101000", 30},  {"000001101001", 31},
    {"000001101010", 32},  {"000001101011", 33},  {"000011010010", 34},  {"000011010011", 35},
    {"000011010100", 36},  {"000011010101", 37},  {"000011010110", 38},  {"000011010111", 39},
    {"000001101100", 40},  {"000001101101", 41},  {"000011011010", 42},  {"000011011011", 43},
    {"000001010100", 44},  {"000001010101", 45},  {"000001010110", 46},  {"000001010111", 47},
    {"000001100100", 48},  {"000001100101", 49},  {"000001010010", 50},  {"000001010011", 51},
    {"000000100100", 52},  {"000000110111", 53},  {"000000111000", 54},  {"000000100111", 55},
    {"000000101000", 56},  {"000001011000", 57},  {"000001011001", 58},  {"000000101011", 59},
    {"000000101100", 60},  {"000001011010", 61},  {"000001100110", 62},  {"000001100111", 63},
    {"0000001111", 64},    {"000011001000", 128}, {"000011001001", 192}, {"000001011011", 256},
    {"000000110011", 320}, {"000000110100", 384}, {"000000110101", 448}, {"0000001101100", 512},
    {"0000001101101", 576}, {"0000001001010", 640}, {"0000001001011", 704}, {"0000001001100", 768},
    {"0000001001101", 832}, {"0000001110010", 896}, {"0000001110011", 960}, {"0000001110100", 1024},
    {"0000001110101", 1088}, {"0000001110110", 1152}, {"0000001110111", 1216}, {"0000001010010", 1280},
    {"0000001010011", 1344}, {"0000001010100", 1408}, {"0000001010101", 1472}, {"0000001011010", 1536},
    {"0000001011011", 1600}, {"0000001100100", 1664}, {"0000001100101", 1728},
};

constexpr Code kSharedMakeUpCodes[] = {
    {"00000001000", 1792},  {"00000001100", 1856},  {"00000001101", 1920},  {"000000010010", 1984},
    {"000000010011", 2048}, {"000000010100", 2112}, {"000000010101", 2176}, {"000000010110", 2240},
    {"000000010111", 2304}, {"000000011100", 2368}, {"000000011101", 2432}, {"000000011110", 2496},
    {"000000011111", 2560},
};

// The two-dimensional modes: pass, horizontal, and the vertical ones by the
// offset of a1 from b1 (kVertical + offset).
enum Mode { kPass = 100, kHorizontal = 101, kVertical = 0 };

constexpr Code kModeCodes[] = {
    {"0001", kPass},          {"001", kHorizontal},     {"1", kVertical},         {"011", kVertical + 1},
    {"000011", kVertical + 2}, {"0000011", kVertical + 3}, {"010", kVertical - 1},  {"000010", kVertical - 2},
    {"0000010", kVertical - 3},
};

constexpr unsigned kEndOfLine = 0x001;  // eleven 0 bits and a 1, read as 12 bits
constexpr int kEndOfLineBits = 12;

// A prefix code read by looking at its longest code's length of bits at once:
// every entry that starts with a code holds that code's length and value.
template <int Bits>
class CodeTable {
 public:
  struct Entry {
    std::uint8_t length = 0;  // 0: no code starts so
    std::int16_t value = 0;
  };

  CodeTable() : entries_(std::size_t{1} << Bits) {}
  template <std::size_t N>
  CodeTable &&with(const Code (&codes)[N]) && {
    for (const Code &code : codes) add(code);
    return std::move(*this);
  }
  const Entry &operator[](unsigned bits) const { return entries_[bits]; }

 private:
  void add(const Code &code) {
    unsigned prefix = 0;
    int length = 0;
    for (const char *bit = code.bits; *bit; ++bit, ++length) prefix = prefix << 1 | unsigned(*bit == '1');
    const unsigned first = prefix << (Bits - length), count = 1u << (Bits - length);
    for (unsigned i = 0; i < count; ++i)
      entries_[first + i] = Entry{static_cast<std::uint8_t>(length), static_cast<std::int16_t>(code.value)};
  }

  std::vector<Entry> entries_;
};

constexpr int kRunBits = 13;  // the longest run code
constexpr int kModeBits = 7;

const CodeTable<kRunBits> &runCodes(int colour) {
  static const CodeTable<kRunBits> white = CodeTable<kRunBits>().with(kWhiteCodes).with(kSharedMakeUpCodes);
  static const CodeTable<kRunBits> black = CodeTable<kRunBits>().with(kBlackCodes).with(kSharedMakeUpCodes);
  return colour ? black : white;
}

const CodeTable<kModeBits> &modeCodes() {
  static const CodeTable<kModeBits> modes = CodeTable<kModeBits>().with(kModeCodes);
  return modes;
}

// Bits of the data, first bit the highest of its byte; past the end, 0 bits,
// which start no code but the fill, so reading there ends in an error.
class BitReader {
 public:
  explicit BitReader(const std::string &data)
      : data_(reinterpret_cast<const unsigned char *>(data.data())), bits_(std::uint64_t{data.size()} * 8) {}

  unsigned peek(int count) const {
    unsigned value = 0;
    for (int i = 0; i < count; ++i) {
      const std::uint64_t at = position_ + i;
      value = value << 1 | (at < bits_ ? (data_[at >> 3] >> (7 - (at & 7))) & 1u : 0u);
    }
    return value;
  }
  void skip(int count) { position_ += count; }
  void alignToByte() { position_ = (position_ + 7) & ~std::uint64_t{7}; }
  std::uint64_t position() const { return position_; }
  void seek(std::uint64_t position) { position_ = position; }
  bool atEnd() const { return position_ >= bits_; }
  bool pastEnd() const { return position_ > bits_; }

 private:
  const unsigned char *data_;
  std::uint64_t bits_;
  std::uint64_t position_ = 0;
};

class FaxDecoder {
 public:
  FaxDecoder(const std::string &encoded, const FaxParameters &p, std::size_t mostBytes)
      : in_(encoded), p_(p), columns_(static_cast<int>(p.columns)), rowBytes_((p.columns + 7) / 8), mostBytes_(mostBytes) {}

  std::optional<std::string> decode() {
    long damaged = 0;
    bool lastDamaged = false;
    for (long row = 0; p_.rows <= 0 || row < p_.rows; ++row) {
      previous_.swap(changes_);
      bool twoDimensional = p_.k < 0;
      const Start start = startRow(twoDimensional);
      if (start == Start::End) break;
      const std::uint64_t rowStart = in_.position();
      const bool ok = start == Start::Row && (twoDimensional ? decode2D() : decode1D()) && !in_.pastEnd();
      if (!ok) {
        // Where every row starts with its end-of-line code, a damaged row
        // can be passed over to the next one, as many as the parameters
        // allow: it is white, or the row above again if that one was sound.
        // Past that the data ends with the rows before the damage, and
        // damage in the first row leaves nothing to be taken for the data.
        if (!p_.endOfLine || p_.k < 0 || damaged >= p_.damagedRowsBeforeError ||
            !resynchronize(rowStart)) {
          if (row == 0) return std::nullopt;
          break;
        }
        ++damaged;
        if (lastDamaged) previous_.clear();
        changes_ = previous_;
      }
      lastDamaged = !ok;
      if (!emitRow()) return std::nullopt;
    }
    return std::move(out_);
  }

 private:
  enum class Start { Row, End, Damaged };

  // Past the fill and an end-of-line code, the tag of a G3 row, or the end of
  // the data: an end of block (a second end-of-line code) or no bits left.
  Start startRow(bool &twoDimensional) {
    while (in_.peek(kEndOfLineBits) == 0 && !in_.atEnd()) in_.skip(1);
    if (in_.atEnd()) return Start::End;
    bool sawEndOfLine = false;
    if (in_.peek(kEndOfLineBits) == kEndOfLine) {
      in_.skip(kEndOfLineBits);
      sawEndOfLine = true;
    } else if (p_.endOfLine) {
      return Start::Damaged;
    }
    // After an end-of-line code the fill has aligned the row already.
    if (p_.encodedByteAlign && !sawEndOfLine) in_.alignToByte();
    if (p_.k > 0) {
      twoDimensional = in_.peek(1) == 0;
      in_.skip(1);
    }
    if (in_.atEnd() || (sawEndOfLine && in_.peek(kEndOfLineBits) == kEndOfLine)) return Start::End;
    return Start::Row;
  }

  // To the end-of-line code that ends the damaged row begun at start.
  bool resynchronize(std::uint64_t start) {
    in_.seek(start);
    while (!in_.atEnd() && in_.peek(kEndOfLineBits) != kEndOfLine) in_.skip(1);
    return !in_.atEnd();
  }

  // A run of one colour: make-up codes, then a terminating one.
  int readRun(int colour) {
    const CodeTable<kRunBits> &codes = runCodes(colour);
    int total = 0;
    for (;;) {
      const auto &entry = codes[in_.peek(kRunBits)];
      if (entry.length == 0) return -1;
      in_.skip(entry.length);
      total += entry.value;
      if (total > columns_) return -1;
      if (entry.value < 64) return total;
    }
  }

  // The row is kept as the positions where its colour changes, white before
  // the first; a change back at the same place is no change.
  bool change(int at) {
    if (at >= columns_) return true;
    if (!changes_.empty()) {
      if (at < changes_.back()) return false;
      if (at == changes_.back()) {
        changes_.pop_back();
        return true;
      }
    }
    changes_.push_back(at);
    return true;
  }

  bool decode1D() {
    changes_.clear();
    int colour = 0;
    for (int a0 = 0; a0 < columns_; colour ^= 1) {
      const int run = readRun(colour);
      if (run < 0 || run > columns_ - a0) return false;
      a0 += run;
      if (!change(a0)) return false;
    }
    return true;
  }

  bool decode2D() {
    reference_.assign(previous_.begin(), previous_.end());
    // Past the row's changes, sentinels of either colour at its end.
    reference_.insert(reference_.end(), 3, columns_);
    changes_.clear();
    int a0 = -1;  // before the row's first pixel, which is taken for white
    int colour = 0;
    std::size_t j = 0;
    while (a0 < columns_) {
      const int start = a0 < 0 ? 0 : a0;
      // b1: the first change on the reference row right of a0 to the colour
      // opposite a0's; b2 the next change after it.
      if (j > 0) --j;
      while (reference_[j] <= a0 || static_cast<int>(j & 1) != colour) ++j;
      const int b1 = reference_[j], b2 = reference_[j + 1];
      const auto &mode = modeCodes()[in_.peek(kModeBits)];
      if (mode.length == 0) return false;  // an extension, an end-of-line code, or damage
      in_.skip(mode.length);
      if (mode.value == kPass) {
        a0 = b2;
      } else if (mode.value == kHorizontal) {
        const int first = readRun(colour);
        if (first < 0) return false;
        const int second = readRun(colour ^ 1);
        if (second < 0 || long{start} + first + second > columns_) return false;
        if (!change(start + first) || !change(start + first + second)) return false;
        a0 = start + first + second;
      } else {
        const int a1 = b1 + (mode.value - kVertical);
        if (a1 < start || a1 > columns_) return false;
        if (!change(a1)) return false;
        a0 = a1;
        colour ^= 1;
      }
      if (in_.pastEnd()) return false;
    }
    return true;
  }

  // The row's samples: 1 bits white, or black with /BlackIs1; the bits past
  // the last column as poppler gives them, 0 before /BlackIs1 turns them.
  bool emitRow() {
    if (static_cast<std::size_t>(rowBytes_) > mostBytes_ - out_.size()) return false;
    const std::size_t base = out_.size();
    const unsigned char flip = p_.blackIs1 ? 0xFF : 0x00;
    out_.append(static_cast<std::size_t>(rowBytes_), static_cast<char>(0xFF ^ flip));
    if (columns_ % 8) out_.back() = static_cast<char>((0xFF << (8 - columns_ % 8) & 0xFF) ^ flip);
    for (std::size_t i = 0; i < changes_.size(); i += 2) {
      const int to = i + 1 < changes_.size() ? changes_[i + 1] : columns_;
      for (int x = changes_[i]; x < to;) {
        const std::size_t at = base + static_cast<std::size_t>(x >> 3);
        if ((x & 7) == 0 && to - x >= 8) {
          out_[at] = static_cast<char>(flip);
          x += 8;
          continue;
        }
        const unsigned char bit = static_cast<unsigned char>(0x80 >> (x & 7));
        out_[at] = static_cast<char>(p_.blackIs1 ? (out_[at] | bit) : (out_[at] & ~bit));
        ++x;
      }
    }
    return true;
  }

  BitReader in_;
  FaxParameters p_;
  int columns_;
  long rowBytes_;
  std::vector<int> changes_;   // the row being decoded
  std::vector<int> previous_;  // the row above
  std::vector<int> reference_;  // the row above with sentinels
  std::string out_;
  const std::size_t mostBytes_;
};

}  // namespace

std::optional<std::string> decodeCcittFax(const std::string &encoded, const FaxParameters &p, std::size_t mostBytes,
                                          long mostColumns) {
  if (p.columns < 1 || p.columns > mostColumns || p.rows < 0) return std::nullopt;
  // Rows that could never fit are refused before a byte is decoded.
  if (p.rows > 0 && double(p.rows) * double((p.columns + 7) / 8) > double(mostBytes)) return std::nullopt;
  return FaxDecoder(encoded, p, mostBytes).decode();
}

}  // namespace fax
