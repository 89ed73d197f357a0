// How the host binds a plugin library's symbols when it loads it.
#pragma once

#include <dlfcn.h>

#include <string>

namespace host {

// RTLD_LAZY for a library linked to bind its own symbols at load (-z now):
// a missing function fails the load all the same, and the libraries under it
// (qpdf and its own) bind their calls as they make them. RTLD_NOW for any
// other, and whenever the file cannot be read as this process's kind of ELF
// object, so that a missing function always fails at load, never at a call.
//
// With either, RTLD_DEEPBIND (kOwnLibrariesFirst): what a plugin and the
// libraries it brings need is looked for first among those libraries, then
// among the program's, as each library on the plugin's own platform binds to
// the libraries it was linked with. Without it every one of qpdf's and
// gnutls's thousands of symbols would be looked for in the program and each
// of its libraries first (14% of an xqv info on a one-page file).
int bindingModeFor(const std::string &path);

// RTLD_DEEPBIND, or 0 under AddressSanitizer: it refuses the flag, since
// its own malloc and the rest must come first for every library.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kOwnLibrariesFirst = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int kOwnLibrariesFirst = 0;
#else
inline constexpr int kOwnLibrariesFirst = RTLD_DEEPBIND;
#endif
#else
inline constexpr int kOwnLibrariesFirst = RTLD_DEEPBIND;
#endif

}  // namespace host
