#include "InlineFilters.h"

#include <vector>

#include "ContentLimits.h"
#include "document/StreamFilter.h"

namespace xqv_tool {

namespace {

bool isWhite(char c) { return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Each decoder stops once its output passes the bound: false then.
bool past(const std::string &out) { return out.size() > limits::kMostDecodedBytes; }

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

bool ascii85(const std::string &in, std::string &out) {
  unsigned long long group = 0;
  int count = 0;
  auto flush = [&](int digits) {
    for (int i = digits; i < 5; ++i) group = group * 85 + 84;
    for (int i = 0; i < digits - 1; ++i) out.push_back(static_cast<char>((group >> (24 - 8 * i)) & 0xff));
  };
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '~') break;
    if (isWhite(c)) continue;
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
  if (count > 1) flush(count);
  return !past(out);
}

bool runLength(const std::string &in, std::string &out) {
  for (size_t i = 0; i < in.size();) {
    if (past(out)) return false;
    const unsigned length = static_cast<unsigned char>(in[i++]);
    if (length == 128) break;
    if (length < 128) {
      out.append(in, i, length + 1);
      i += length + 1;
    } else if (i < in.size()) {
      out.append(257 - length, in[i++]);
    }
  }
  return !past(out);
}

}  // namespace

std::string decodeInlineData(const Operand &dictionary, const std::string &data, InlineData &out) {
  const Operand &filter = dictionary.entry("Filter", "F");
  std::vector<std::string> names;
  if (filter.kind == Operand::Kind::Name) names.push_back(filter.text);
  if (filter.kind == Operand::Kind::Array)
    for (const Operand &f : filter.items) names.push_back(f.kind == Operand::Kind::Name ? f.text : "?");
  out.bytes = data;
  out.jpeg = false;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string &n = names[i];
    bool (*decoder)(const std::string &, std::string &) = nullptr;
    if (n == "AHx" || n == "ASCIIHexDecode") {
      decoder = asciiHex;
    } else if (n == "A85" || n == "ASCII85Decode") {
      decoder = ascii85;
    } else if (n == "RL" || n == "RunLengthDecode") {
      decoder = runLength;
    } else if (filterFamily(n) == FilterFamily::Dct && i + 1 == names.size()) {
      out.jpeg = true;
      continue;
    } else {
      return "inline data under " + n + ", which xqv does not decode";
    }
    std::string decoded;
    if (!decoder(out.bytes, decoded))
      return "its inline data decodes to more than " + std::string(limits::kMostDecodedText) + " (" + n + ")";
    out.bytes = std::move(decoded);
  }
  return "";
}

}  // namespace xqv_tool
