// Text in the encodings this platform knows, to and from UTF-16 units: UTF-8,
// UTF-16, ASCII and Mac Roman by hand, every other one through iconv.
#ifndef XQV_CF_ENCODING_H
#define XQV_CF_ENCODING_H

#include <cstdint>
#include <optional>
#include <string>

#include "CoreFoundation.h"

namespace cf {

// nullopt: the bytes are not valid text in the encoding, or the encoding is
// unknown. External bytes may begin with a byte order mark (UTF-8, UTF-16);
// it is dropped and, for UTF-16, chooses the byte order (big-endian without one).
std::optional<std::u16string> decode(const uint8_t *bytes, size_t length, CFStringEncoding encoding,
                                     bool external);

// nullopt: a unit with no form in the encoding, or an encoding with no 8-bit form.
std::optional<std::string> encode(const std::u16string &units, CFStringEncoding encoding);

}  // namespace cf

#endif
