// Encoders of the filters xqv decodes in inline images, for the tests'
// fixtures: zlib, LZW (either /EarlyChange), the TIFF and PNG predictors,
// ASCIIHex, ASCII85 and RunLength.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace xqv_test::inline_encoding {

// zlib data of `data`, and of `zeros` 0 bytes after it, fed a chunk at a time.
inline std::string flate(const std::string &data, std::uint64_t zeros = 0) {
  z_stream z{};
  deflateInit(&z, Z_BEST_SPEED);
  std::string out;
  char buffer[1 << 16];
  auto feed = [&](const char *bytes, size_t size, bool finish) {
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes));
    z.avail_in = static_cast<uInt>(size);
    int status;
    do {
      z.next_out = reinterpret_cast<Bytef *>(buffer);
      z.avail_out = sizeof buffer;
      status = deflate(&z, finish ? Z_FINISH : Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_in > 0 || (finish && status != Z_STREAM_END));
  };
  feed(data.data(), data.size(), zeros == 0);
  const std::string chunk(1 << 20, '\0');
  while (zeros > 0) {
    const size_t n = zeros < chunk.size() ? static_cast<size_t>(zeros) : chunk.size();
    zeros -= n;
    feed(chunk.data(), n, zeros == 0);
  }
  deflateEnd(&z);
  return out;
}

// LZW codes, greedy, from a clear code to the end code; no clear code when
// the table fills (it goes on at 12 bits), as a decoder must take it.
inline std::string lzw(const std::string &data, int earlyChange = 1, std::uint64_t zeros = 0) {
  // The table as a trie: the code of a string and a byte, 0 for none.
  std::vector<std::uint16_t> next(static_cast<size_t>(4096) * 256, 0);
  std::string out;
  std::uint32_t held = 0;
  int count = 0, width = 9;
  unsigned size = 258;
  auto put = [&](unsigned code) {
    held = held << width | code;
    count += width;
    while (count >= 8) {
      out.push_back(static_cast<char>(held >> (count - 8)));
      count -= 8;
    }
    held &= (1u << count) - 1;
  };
  put(256);
  long current = -1;
  const std::uint64_t total = data.size() + zeros;
  for (std::uint64_t i = 0; i < total; ++i) {
    const unsigned char c = i < data.size() ? static_cast<unsigned char>(data[i]) : 0;
    if (current < 0) {
      current = c;
      continue;
    }
    const std::uint16_t found = next[static_cast<size_t>(current) * 256 + c];
    if (found) {
      current = found;
      continue;
    }
    put(static_cast<unsigned>(current));
    if (size < 4096) next[static_cast<size_t>(current) * 256 + c] = static_cast<std::uint16_t>(size++);
    if (size + earlyChange > (1u << width) && width < 12) ++width;
    current = c;
  }
  if (current >= 0) put(static_cast<unsigned>(current));
  // The decoder adds an entry for the last code too, so the end code's width follows it.
  if (size < 4096) ++size;
  if (size + earlyChange > (1u << width) && width < 12) ++width;
  put(257);
  if (count) out.push_back(static_cast<char>(held << (8 - count)));
  return out;
}

// The PNG predictors, row by row, each row's type taken from `types` in turn.
inline std::string pngPredicted(const std::string &data, size_t rowBytes, size_t pixelBytes,
                                const std::vector<int> &types) {
  std::string out, above(rowBytes, '\0');
  for (size_t at = 0, row = 0; at < data.size(); at += rowBytes, ++row) {
    const std::string line = data.substr(at, rowBytes);
    const int type = types[row % types.size()];
    out.push_back(static_cast<char>(type));
    for (size_t i = 0; i < line.size(); ++i) {
      const int a = i >= pixelBytes ? static_cast<unsigned char>(line[i - pixelBytes]) : 0;
      const int b = static_cast<unsigned char>(above[i]);
      const int c = i >= pixelBytes ? static_cast<unsigned char>(above[i - pixelBytes]) : 0;
      int predicted = 0;
      if (type == 1) predicted = a;
      if (type == 2) predicted = b;
      if (type == 3) predicted = (a + b) / 2;
      if (type == 4) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out.push_back(static_cast<char>(static_cast<unsigned char>(line[i]) - predicted));
    }
    above = line;
  }
  return out;
}

// The TIFF predictor of 8-bit samples: each byte less the one a pixel before it.
inline std::string tiffPredicted(const std::string &data, size_t rowBytes, size_t colours) {
  std::string out = data;
  for (size_t i = 0; i < data.size(); ++i)
    if (i % rowBytes >= colours) out[i] = static_cast<char>(data[i] - data[i - colours]);
  return out;
}

inline std::string asciiHex(const std::string &data) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : data) {
    out.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    out.push_back(kDigits[static_cast<unsigned char>(c) & 15]);
  }
  return out + ">";
}

inline std::string ascii85(const std::string &data) {
  std::string out;
  for (size_t at = 0; at < data.size(); at += 4) {
    const size_t n = data.size() - at < 4 ? data.size() - at : 4;
    std::uint32_t group = 0;
    for (size_t i = 0; i < 4; ++i) group = group << 8 | (i < n ? static_cast<unsigned char>(data[at + i]) : 0);
    if (group == 0 && n == 4) {
      out.push_back('z');
      continue;
    }
    char digits[5];
    for (int i = 4; i >= 0; --i, group /= 85) digits[i] = static_cast<char>('!' + group % 85);
    out.append(digits, n + 1);
  }
  return out + "~>";
}

// RunLength: literal runs of up to 128 bytes, and runs of a byte repeated.
inline std::string runLength(const std::string &data) {
  std::string out;
  for (size_t at = 0; at < data.size();) {
    size_t same = 1;
    while (at + same < data.size() && same < 128 && data[at + same] == data[at]) ++same;
    if (same >= 2) {
      out.push_back(static_cast<char>(257 - same));
      out.push_back(data[at]);
      at += same;
      continue;
    }
    const size_t n = data.size() - at < 128 ? data.size() - at : 128;
    out.push_back(static_cast<char>(n - 1));
    out.append(data, at, n);
    at += n;
  }
  return out + "\x80";
}

}  // namespace xqv_test::inline_encoding
