// Text between UTF-16 (how strings live) and the byte encodings the platform
// names: UTF-8, ASCII, ISO Latin-1, Windows Latin-1 and Mac Roman.
#ifndef XQV_FAKE_TEXT_CODEC_H
#define XQV_FAKE_TEXT_CODEC_H

#include <optional>
#include <string>
#include <string_view>

#include "CoreFoundation.h"

namespace fake::codec {

// Null for bytes that are not valid in the encoding, or for an encoding that is
// none of the five (UTF-16 included: it comes in as characters, never as bytes).
std::optional<std::u16string> decode(std::string_view bytes, CFStringEncoding encoding);
// Null when a character has no form in the encoding, or for another encoding.
std::optional<std::string> encode(std::u16string_view text, CFStringEncoding encoding);

inline std::optional<std::u16string> fromUtf8(std::string_view bytes) {
  return decode(bytes, kCFStringEncodingUTF8);
}
inline std::optional<std::string> toUtf8(std::u16string_view text) { return encode(text, kCFStringEncodingUTF8); }

}  // namespace fake::codec

#endif
