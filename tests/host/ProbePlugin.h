// A small plugin whose methods have every declaration shape the host must
// dispatch, so the host's contract can be tested without the PDF plugin.
#pragma once

#include <string>
#include <vector>

#include "Host.h"

namespace probe {
void Main(host::EntryResolver resolver);
std::vector<std::string> &events();  // destructor calls, in order
}  // namespace probe
