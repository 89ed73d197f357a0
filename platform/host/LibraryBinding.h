// How the host binds a plugin library's symbols when it loads it.
#pragma once

#include <string>

namespace host {

// RTLD_LAZY for a library linked to bind its own symbols at load (-z now):
// a missing function fails the load all the same, and the libraries under it
// (qpdf and its own) bind their calls as they make them. RTLD_NOW for any
// other, and whenever the file cannot be read as this process's kind of ELF
// object, so that a missing function always fails at load, never at a call.
//
// Never RTLD_DEEPBIND, though it would find qpdf's and gnutls's symbols
// sooner: the program's definitions must come first for every library, or a
// malloc the program brings (a preloaded allocator, a debugging one) gets
// pointers from the C library's to free, and the process aborts.
int bindingModeFor(const std::string &path);

}  // namespace host
