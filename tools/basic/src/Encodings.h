// The text encodings programs name through the Encodings module, by the codes
// the host marks strings with, and conversion between them: Unicode and the
// Latin encodings by this code, Mac Roman by glibc's iconv where it has its
// tables (not in the static PowerPC build).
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
// (or '?'); bytes of no encoding of the module are taken as they are. Throws
// RuntimeError for `to` of no encoding of the module, and for Mac Roman text
// where iconv has no table for it.
std::string convert(const std::string &bytes, uint32_t from, uint32_t to);

}  // namespace encodings
}  // namespace basic
