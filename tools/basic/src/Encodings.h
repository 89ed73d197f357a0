// The text encodings programs name through the Encodings module, by the codes
// the host marks strings with, and conversion between them.
#pragma once

#include <cstdint>
#include <string>

namespace basic {
namespace encodings {

// The code of Encodings.NAME (case-insensitive); false for a name it lacks.
bool codeNamed(const std::string &name, uint32_t &code);
// "UTF-8", "MacRoman", ...; "" for a code of none of them.
std::string nameOf(uint32_t code);

// The bytes of text in encoding `from` re-encoded in `to`. A character `to`
// cannot hold becomes '?', and bytes that are not text in `from` each U+FFFD
// (or '?'). Throws RuntimeError when `to` is no encoding of Encodings.
std::string convert(const std::string &bytes, uint32_t from, uint32_t to);

}  // namespace encodings
}  // namespace basic
