// How the host binds a plugin library's symbols when it loads it.
#pragma once

#include <string>

namespace host {

// RTLD_LAZY for a library linked to bind its own symbols at load (-z now):
// a missing function fails the load all the same, and the libraries under it
// (qpdf and its own) bind their calls as they make them. RTLD_NOW for any
// other, and whenever the file cannot be read as this process's kind of ELF
// object, so that a missing function always fails at load, never at a call.
int bindingModeFor(const std::string &path);

}  // namespace host
