// What the fuzz targets share: one host for the whole run, its plugins loaded
// once as the real host does, and the check that every input leaves it, and
// the platform under it, as it found them.
#pragma once

#include <string>

#include "Host.h"

namespace fuzzing {

host::Host &fuzzHost();

// Reports a finding on standard error and aborts, so libFuzzer keeps the input.
[[noreturn]] void fail(const std::string &what);

// Fails when a host object or string, a platform object or a host error is left.
void expectNothingLeft(host::Host &host);

// The C++ library's words (std::, bad_alloc, basic_string, ...) that a
// message the user reads must not hold, unless `allowed` (the input) holds
// them too: one found in `message`, or "".
std::string libraryWordIn(const std::string &message, const std::string &allowed);

}  // namespace fuzzing
