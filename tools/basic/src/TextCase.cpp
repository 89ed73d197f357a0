// Uppercase, Lowercase and Titlecase: utf8proc's simple case mappings on UTF-8
// text; text in another encoding goes through UTF-8 and back.
#include <cctype>

#include "Encodings.h"
#include "Host.h"
#include "RuntimeError.h"
#include "Text.h"

#include <utf8proc.h>

namespace basic {
namespace text {
namespace {

bool asciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string mapASCII(const std::string &bytes, Case to) {
  if (to == Case::Upper) return upperASCII(bytes);
  if (to == Case::Lower) return lowerASCII(bytes);
  std::string out = lowerASCII(bytes);
  bool afterLetter = false;
  for (char &c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (asciiLetter(u) && !afterLetter) c = static_cast<char>(std::toupper(u));
    afterLetter = asciiLetter(u) || (afterLetter && c == '\'');
  }
  return out;
}

std::string mapUTF8(const std::string &bytes, Case to) {
  std::string out;
  out.reserve(bytes.size());
  bool afterLetter = false;
  const auto *p = reinterpret_cast<const utf8proc_uint8_t *>(bytes.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(bytes.size());
  while (left > 0) {
    utf8proc_int32_t cp;
    const utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    if (n <= 0) {
      // A byte that is no UTF-8 stays as it is.
      out += static_cast<char>(*p);
      ++p;
      --left;
      afterLetter = false;
      continue;
    }
    const utf8proc_category_t cat = utf8proc_category(cp);
    const bool letter = cat >= UTF8PROC_CATEGORY_LU && cat <= UTF8PROC_CATEGORY_LO;
    utf8proc_int32_t mapped = cp;
    if (cp == 0xDF && to != Case::Lower && !(to == Case::Title && afterLetter)) {
      // The sharp s has no capital of its own in the mapping text uses: SS, or Ss in a title.
      out += to == Case::Upper ? "SS" : "Ss";
      afterLetter = true;
      p += n;
      left -= n;
      continue;
    }
    if (to == Case::Upper) mapped = utf8proc_toupper(cp);
    else if (to == Case::Lower || afterLetter) mapped = utf8proc_tolower(cp);
    else if (letter) mapped = utf8proc_totitle(cp);
    utf8proc_uint8_t buffer[4];
    out.append(reinterpret_cast<const char *>(buffer), static_cast<size_t>(utf8proc_encode_char(mapped, buffer)));
    // A mark or an apostrophe inside a word keeps it going: "don't" is one word.
    afterLetter = letter || cat == UTF8PROC_CATEGORY_MN || (afterLetter && (cp == '\'' || cp == 0x2019));
    p += n;
    left -= n;
  }
  return out;
}

}  // namespace

std::string mapCase(const std::string &bytes, uint32_t encoding, Case to) {
  if (encoding == host::kEncodingUTF8) return mapUTF8(bytes, to);
  if (isASCII(bytes) && encoding != host::kEncodingUTF16) return mapASCII(bytes, to);
  if (encodings::nameOf(encoding).empty()) return mapASCII(bytes, to);
  try {
    return encodings::convert(mapUTF8(encodings::convert(bytes, encoding, host::kEncodingUTF8), to),
                              host::kEncodingUTF8, encoding);
  } catch (const RuntimeError &) {
    return mapASCII(bytes, to);  // no converter for the encoding on this system
  }
}

}  // namespace text
}  // namespace basic
