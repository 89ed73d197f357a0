// What the host reads of a plugin library's file before it hands the file to
// the loader: whether the loader can map it, and how to bind its symbols.
#pragma once

#include <string>

namespace host {

struct LibraryFile {
  // Why the loader cannot map the file as it is, in words for an error
  // message; empty when nothing read says so. The loader maps a library's
  // segments as its program headers place them, and a segment that runs past
  // the end of a cut-short file is a mapping whose first touch ends the
  // process with SIGBUS: such a file is refused before it is loaded.
  std::string unmappable;
  // RTLD_LAZY for a library linked to bind its own symbols at load (-z now):
  // a missing function fails the load all the same, and the libraries under
  // it (qpdf and its own) bind their calls as they make them. RTLD_NOW for
  // any other, and whenever the file cannot be read as this process's kind
  // of ELF object, so that a missing function always fails at load, never
  // at a call.
  //
  // Never RTLD_DEEPBIND, though it would find qpdf's and gnutls's symbols
  // sooner: the program's definitions must come first for every library, or
  // a malloc the program brings (a preloaded allocator, a debugging one)
  // gets pointers from the C library's to free, and the process aborts.
  int bindingMode;
};

// Reads the file's ELF header, program headers and dynamic section. A file
// that is not this process's kind of ELF object is left to the loader, which
// refuses it in its own words.
LibraryFile readLibraryFile(const std::string &path);

inline int bindingModeFor(const std::string &path) { return readLibraryFile(path).bindingMode; }

}  // namespace host
