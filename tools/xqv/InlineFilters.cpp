/*
 * Undoes the filters on an inline image's data, one after another in the order the dictionary
 * names them, each step's output being the next one's input. Flate and LZW data then goes through
 * its predictor, if it has one. JPEG data as the last filter is passed on still encoded, with a
 * flag to say so. Damaged input mostly ends the data early and keeps what was decoded, while
 * output past the size bound, odd parameters and filters not handled here come back as a sentence
 * for the user. Only running out of memory is thrown.
 */
#include "InlineFilters.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "CcittFax.h"
#include "ContentLimits.h"
#include "document/StreamFilter.h"

namespace xqv_tool {

namespace {

bool isWhite(char c) { return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Each decoder stops once its output passes the bound: false then.
bool past(const std::string &out) { return out.size() > limits::kMostDecodedBytes; }

// Two digits make a byte, and characters that are not digits are skipped wherever they stand. A
// last digit without a partner counts as the high half: "4A7>" gives 4A 70. The bound is checked
// only at the end because the output is about half the input.
bool asciiHex(const std::string &in, std::string &out) {
  int high = -1;
  for (const char c : in) {
    if (c == '>') break;
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<char>(high << 4 | v));
      high = -1;
    }
  }
  if (high >= 0) out.push_back(static_cast<char>(high << 4));
  return !past(out);
}

// Five characters are a number in base 85 that gives four bytes, high byte first. The group is
// wider than 32 bits, so five of the largest digit do not overflow it.
bool ascii85(const std::string &in, std::string &out) {
  unsigned long long group = 0;
  int count = 0;
  auto flush = [&](int digits) {
    // A short group is filled up with the largest digit, 84, and gives one byte fewer than it has
    // characters. "9j" is 24 and 73, which fill up to 1298260249, whose top byte is 77, an "M".
    for (int i = digits; i < 5; ++i) group = group * 85 + 84;
    for (int i = 0; i < digits - 1; ++i) out.push_back(static_cast<char>((group >> (24 - 8 * i)) & 0xff));
  };
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '~') break;
    if (isWhite(c)) continue;
    // A z stands for four zero bytes, but only between groups; inside one it is skipped as out of
    // range. It is the one character that makes the data grow, hence the bound check here.
    if (c == 'z' && count == 0) {
      if (past(out)) return false;
      out.append(4, '\0');
      continue;
    }
    if (c < '!' || c > 'u') continue;
    group = group * 85 + static_cast<unsigned>(c - '!');
    if (++count == 5) {
      flush(5);
      group = 0;
      count = 0;
    }
  }
  // A single character left over cannot make a byte and is dropped.
  if (count > 1) flush(count);
  return !past(out);
}

// A length byte under 128 copies the next length + 1 bytes, one over 128 repeats the next byte 257
// - length times (255 twice, 129 128 times), and 128 ends the data.
bool runLength(const std::string &in, std::string &out) {
  for (size_t i = 0; i < in.size();) {
    if (past(out)) return false;
    const unsigned length = static_cast<unsigned char>(in[i++]);
    if (length == 128) break;
    if (length < 128) {
      // append stops at the end of the input, so a copy cut short gives the bytes there are. i may
      // then pass the end, which the loop's test allows for.
      out.append(in, i, length + 1);
      i += length + 1;
    } else if (i < in.size()) {
      out.append(257 - length, in[i++]);
    }
  }
  return !past(out);
}

// zlib's stream, ended however the decoding ends.
struct Inflater {
  // z has to stay declared before started, whose initialiser uses it.
  z_stream z{};
  bool started = inflateInit(&z) == Z_OK;
  ~Inflater() {
    if (started) inflateEnd(&z);
  }
};

// How flate ended: with data to use, past the size bound, or with nothing to show.
enum class Inflated { Done, Past, Undecodable };

// Damage or data cut short ends the data with what came before it; damage
// before a byte comes out (no zlib data at all) is Undecodable.
Inflated flate(const std::string &in, std::string &out) {
  Inflater inflater;
  if (!inflater.started) throw std::bad_alloc();
  z_stream &z = inflater.z;
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  char chunk[1 << 16];
  for (;;) {
    z.next_out = reinterpret_cast<Bytef *>(chunk);
    z.avail_out = sizeof chunk;
    const int status = inflate(&z, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - z.avail_out);
    // Checked after each chunk, so the output goes at most one chunk over the bound before it
    // stops.
    if (past(out)) return Inflated::Past;
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    if (status == Z_DATA_ERROR && out.empty()) return Inflated::Undecodable;
    // Input used up is not enough to stop: a full chunk may mean more output is waiting inside
    // zlib, so it goes round again. Input used up with room left in the chunk means there is no
    // more.
    if (status != Z_OK || (z.avail_in == 0 && z.avail_out != 0)) return Inflated::Done;
  }
}

// LZW as PDF has it: 9- to 12-bit codes, 256 clears the table, 257 ends the
// data; with /EarlyChange 1 the code grows one entry early. An entry's
// string is always a run of the output already written (the code before's
// output and the first byte after it), so an entry is where that run starts
// and how long it is.
bool lzw(const std::string &in, std::string &out, int earlyChange) {
  struct Run {
    size_t start, length;
  };
  // Entry i is code 258 + i; codes under 256 are their own byte and need no entry.
  std::vector<Run> table;  // from code 258
  table.reserve(4096 - 258);
  uint32_t buffer = 0;
  int buffered = 0, width = 9;
  size_t at = 0;
  bool after = false;  // whether a code came since the last clear
  Run last{0, 0};      // that code's output
  for (;;) {
    // Codes are packed high bit first. At most 11 bits are waiting when a byte is added, so the
    // buffer never needs more than 19, and old bits may fall off the top.
    while (buffered < width && at < in.size()) {
      buffer = buffer << 8 | static_cast<unsigned char>(in[at++]);
      buffered += 8;
    }
    if (buffered < width) return true;
    const unsigned code = (buffer >> (buffered - width)) & ((1u << width) - 1);
    buffered -= width;
    if (code == 256) {
      table.clear();
      width = 9;
      after = false;
      continue;
    }
    if (code == 257) return true;
    const size_t start = out.size(), next = 258 + table.size();
    if (code < 256) {
      out.push_back(static_cast<char>(code));
    } else if (code < next) {
      const Run r = table[code - 258];
      // Growing out may move it, so runs are kept as offsets and the addresses taken after the
      // resize. A run ends no later than start, so the two sides of the copy do not overlap.
      out.resize(start + r.length);
      std::memcpy(&out[start], &out[r.start], r.length);
    } else if (code == next && after) {
      // The entry this code makes: the code before's string and its first byte.
      out.resize(start + last.length + 1);
      std::memcpy(&out[start], &out[last.start], last.length);
      // For "AAA" the codes are 65 and 258: the second arrives before entry 258 exists, and is the
      // last output "A" with its own first byte added, "AA".
      out[start + last.length] = out[last.start];
    } else {
      return true;  // damage: the data is what came before it
    }
    if (past(out)) return false;
    // Added only once this code's output is written, as the entry's last byte is the first byte of
    // that output. The first code after a clear has none before it and adds nothing; a full table
    // adds no more.
    if (after && next < 4096) table.push_back({last.start, last.length + 1});
    after = true;
    last = {start, out.size() - start};
    // With earlyChange 1 the codes go from 9 to 10 bits once entry 510 is in, with 0 once entry
    // 511 is. A wrong step here would misread every later code up to the next clear.
    if (258 + table.size() + static_cast<size_t>(earlyChange) >= (size_t{1} << width) && width < 12) ++width;
  }
}

// What a filter's parameters dictionary (or null) says, as an int.
int parameter(const Operand &parameters, const char *key, int otherwise) {
  const Operand &v = parameters.entry(key);
  return v.isNumber() ? v.integer(otherwise) : otherwise;
}

// A row of a predictor is no image past this (as the stand-in bounds it).
constexpr int64_t kMostPredictorRowBytes = int64_t{16} << 20;

// Undoes /Predictor 2 (TIFF) or 10 and up (PNG) of Flate or LZW data. ""
// when done, or why not.
std::string unpredict(const Operand &parameters, std::string &data) {
  const int predictor = parameter(parameters, "Predictor", 1);
  if (predictor == 1) return "";
  if (predictor != 2 && predictor < 10) return "a /Predictor of " + std::to_string(predictor);
  const int colours = parameter(parameters, "Colors", 1), bits = parameter(parameters, "BitsPerComponent", 8);
  const int columns = parameter(parameters, "Columns", 1);
  // Checked before anything is multiplied: with at most 32 colours of 16 bits, the bits of a row
  // fit easily in 64 bits, and no later division is by zero.
  if (colours < 1 || colours > 32 || (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) || columns < 1)
    return "predictor parameters of " + std::to_string(colours) + " colours, " + std::to_string(bits) + " bits and " +
           std::to_string(columns) + " columns";
  const int64_t rowBits = int64_t{colours} * bits * columns;
  const int64_t rowBytes64 = (rowBits + 7) / 8;
  if (rowBytes64 > kMostPredictorRowBytes) return "predictor rows of " + std::to_string(rowBytes64) + " bytes";
  const size_t rowBytes = static_cast<size_t>(rowBytes64);
  // PNG predictors look back whole bytes, so a pixel is rounded up: 3 colours of 4 bits are 2
  // bytes, and a single 1-bit sample still counts as one.
  const size_t pixelBytes = static_cast<size_t>((colours * bits + 7) / 8);

  std::string out;
  if (predictor == 2) {
    out = std::move(data);
    const unsigned top = (1u << bits) - 1;
    // TIFF rows have no predictor byte, so the data is changed in place and keeps its length. The
    // last row may be short.
    for (size_t row = 0; row < out.size(); row += rowBytes) {
      unsigned char *p = reinterpret_cast<unsigned char *>(&out[row]);
      const size_t length = std::min(rowBytes, out.size() - row);
      if (bits == 8) {
        // Left to right, so the sample a pixel back is already undone. Sums wrap at a byte: 200
        // and 100 give 44.
        for (size_t i = static_cast<size_t>(colours); i < length; ++i) p[i] = static_cast<unsigned char>(p[i] + p[i - colours]);
      } else if (bits == 16) {
        for (size_t i = 2 * static_cast<size_t>(colours); i + 1 < length; i += 2) {
          // Both bytes are added as one number, high byte first, so that a carry from the low byte
          // reaches the high one.
          const unsigned v = (p[i] << 8 | p[i + 1]) + (p[i - 2 * colours] << 8 | p[i + 1 - 2 * colours]);
          p[i] = static_cast<unsigned char>(v >> 8);
          p[i + 1] = static_cast<unsigned char>(v);
        }
      } else {
        // Samples of under a byte, each added to the one a pixel before.
        const int64_t samples = std::min<int64_t>(int64_t{colours} * columns, static_cast<int64_t>(length) * 8 / bits);
        // Sample 0 is in the highest bits of its byte. With 2 bits a sample, sample 5 starts at
        // bit 10: byte 1, shifted down by 4.
        auto get = [&](int64_t i) { return (p[i * bits / 8] >> (8 - bits - i * bits % 8)) & top; };
        for (int64_t i = colours; i < samples; ++i) {
          const unsigned v = (get(i) + get(i - colours)) & top;
          const int shift = static_cast<int>(8 - bits - i * bits % 8);
          unsigned char &byte = p[i * bits / 8];
          byte = static_cast<unsigned char>((byte & ~(top << shift)) | v << shift);
        }
      }
    }
    data = std::move(out);
    return "";
  }

  // PNG: each row has its own predictor in the byte before it.
  std::vector<unsigned char> above(rowBytes, 0);
  out.reserve(data.size() / (rowBytes + 1) * rowBytes + rowBytes);
  for (size_t at = 0; at < data.size(); at += rowBytes + 1) {
    const int type = static_cast<unsigned char>(data[at]);
    // A predictor byte with nothing after it gives a length of 0, and so an empty row.
    const size_t length = std::min(rowBytes, data.size() - at - 1);
    const unsigned char *in = reinterpret_cast<const unsigned char *>(data.data()) + at + 1;
    std::vector<unsigned char> row(in, in + length);
    for (size_t i = 0; i < length; ++i) {
      const unsigned a = i >= pixelBytes ? row[i - pixelBytes] : 0, b = above[i],
                     c = i >= pixelBytes ? above[i - pixelBytes] : 0;
      unsigned add = 0;
      // The type comes from the row itself, whichever /Predictor from 10 up was given. A type
      // outside 1 to 4 leaves the row as it is.
      switch (type) {
        case 1: add = a; break;
        case 2: add = b; break;
        case 3: add = (a + b) / 2; break;
        case 4: {
          // Paeth: whichever of left, above and above left is nearest to a + b - c, ties going in
          // that order. For 10, 20 and 12 the target is 18, so the 20 above is taken.
          const int p = static_cast<int>(a + b - c), pa = std::abs(p - static_cast<int>(a)),
                    pb = std::abs(p - static_cast<int>(b)), pc = std::abs(p - static_cast<int>(c));
          add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: break;
      }
      row[i] = static_cast<unsigned char>(row[i] + add);
    }
    out.append(reinterpret_cast<const char *>(row.data()), length);
    // The next row predicts from the undone bytes, not the stored ones. Only the last row can be
    // short, so the old tail it leaves in above is not read again.
    std::copy(row.begin(), row.end(), above.begin());
  }
  data = std::move(out);
  return "";
}

// CCITTFaxDecode's parameters from the inline image's dictionary of them. A
// number past an int is taken as its bound, so that a huge value stays huge
// and is refused.
fax::FaxParameters faxParameters(const Operand &p) {
  return fax::faxParametersOf(
      [&](const char *key, long &into) {
        const Operand &v = p.entry(key);
        if (v.isNumber())
          into = v.number >= 2147483647.0 ? 2147483647L : v.number <= -2147483648.0 ? -2147483647L - 1 : v.integer(0);
      },
      [&](const char *key, bool &into) {
        const Operand &v = p.entry(key);
        if (v.kind == Operand::Kind::Boolean) into = v.boolean;
      });
}

const Operand kNoParameters;

}  // namespace

// Returns "" when done, or why not. names and parameters run side by side, one entry a filter, and
// the parameters are pointers into dictionary or to kNoParameters.
std::string decodeInlineData(const Operand &dictionary, const std::string &data, InlineData &out) {
  const Operand &filter = dictionary.entry("Filter", "F");
  const Operand &parms = dictionary.entry("DecodeParms", "DP");
  std::vector<std::string> names;
  std::vector<const Operand *> parameters;
  if (filter.kind == Operand::Kind::Name) {
    names.push_back(filter.text);
    parameters.push_back(parms.kind == Operand::Kind::Dictionary ? &parms
                         : parms.kind == Operand::Kind::Array && !parms.items.empty() ? &parms.items[0]
                                                                                       : &kNoParameters);
  }
  // Parameters are matched to filters by position. A single dictionary beside an array is used
  // only if the array has one filter, as otherwise it would not be clear whose it is.
  if (filter.kind == Operand::Kind::Array)
    for (size_t i = 0; i < filter.items.size(); ++i) {
      const Operand &f = filter.items[i];
      // An entry that is not a name becomes "?", which none of the decoders' names below match.
      names.push_back(f.kind == Operand::Kind::Name ? f.text : "?");
      parameters.push_back(parms.kind == Operand::Kind::Array && i < parms.items.size() ? &parms.items[i]
                           : parms.kind == Operand::Kind::Dictionary && filter.items.size() == 1 ? &parms
                                                                                                 : &kNoParameters);
    }
  out.bytes = data;
  out.jpeg = false;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string &n = names[i];
    const Operand &p = *parameters[i];
    const bool last = i + 1 == names.size();
    std::string decoded;
    bool fits = true;
    if (n == "AHx" || n == "ASCIIHexDecode") {
      fits = asciiHex(out.bytes, decoded);
    } else if (n == "A85" || n == "ASCII85Decode") {
      fits = ascii85(out.bytes, decoded);
    } else if (n == "RL" || n == "RunLengthDecode") {
      fits = runLength(out.bytes, decoded);
    } else if (n == "Fl" || n == "FlateDecode" || n == "LZW" || n == "LZWDecode") {
      // Of the four names let in here only the Flate ones start with F.
      if (n[0] == 'F') {
        const Inflated inflated = flate(out.bytes, decoded);
        if (inflated == Inflated::Undecodable) return "its inline data cannot be decoded (" + n + ")";
        fits = inflated == Inflated::Done;
      } else {
        fits = lzw(out.bytes, decoded, parameter(p, "EarlyChange", 1) ? 1 : 0);
      }
      if (fits) {
        const std::string why = unpredict(p, decoded);
        if (!why.empty()) return "its inline data has " + why + " (" + n + ")";
      }
    } else if (filterFamily(n) == FilterFamily::Dct && last) {
      // The bytes stay as the filters before left them; continue skips the assignment below, which
      // would replace them with the empty decoded.
      out.jpeg = true;
      continue;
    } else if (filterFamily(n) == FilterFamily::Ccitt && last) {
      // The last argument is the predictor's row bound in bits, 16 MiB times 8 or 134217728, which
      // fits even a 32-bit long.
      std::optional<std::string> samples = fax::decodeCcittFax(
          out.bytes, faxParameters(p), limits::kMostDecodedBytes, static_cast<long>(kMostPredictorRowBytes) * 8);
      if (!samples) return "its inline CCITT data cannot be decoded";
      decoded = std::move(*samples);
    } else if (filterFamily(n) != FilterFamily::Other) {
      return "inline data under " + n + (last ? ", which xqv does not decode" : " before another filter");
    } else {
      return "inline data under " + n + ", which xqv does not decode";
    }
    // fits is false only when a decoder passed the size bound, so this one message is right for
    // all of them.
    if (!fits)
      return "its inline data decodes to more than " + std::string(limits::kMostDecodedText) + " (" + n + ")";
    out.bytes = std::move(decoded);
  }
  return "";
}

}  // namespace xqv_tool
