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

}  // namespace unicode

#endif
