// Strict UTF-8 <-> UTF-16. Overlong forms, encoded surrogates, code points past
// U+10FFFF and truncated sequences are not UTF-8; a lone surrogate has no UTF-8.
#ifndef XQV_UNICODE_UTF8_H
#define XQV_UNICODE_UTF8_H

#include <optional>
#include <string>
#include <string_view>

namespace unicode {

std::optional<std::u16string> utf8ToUtf16(std::string_view bytes);
std::optional<std::string> utf16ToUtf8(std::u16string_view units);
// Appends the UTF-8 form of one code point, which must be a scalar value
// (at most U+10FFFF, not a surrogate).
void appendUtf8(std::string &out, char32_t codePoint);

}  // namespace unicode

#endif
