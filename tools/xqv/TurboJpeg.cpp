#include "TurboJpeg.h"

#include <dlfcn.h>

#include <string>

#include "ExitCode.h"

namespace xqv_tool {

namespace {

// The library's name as the loader knows it (Debian's libturbojpeg0): found
// where the system keeps its libraries, never from the working folder.
constexpr const char *kLibrary = "libturbojpeg.so.0";

template <typename Function>
bool find(void *library, const char *name, Function &function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Null when the library or one of its functions is missing.
const TurboJpeg *load() {
  void *library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  static TurboJpeg functions;
  if (find(library, "tjInitCompress", functions.initCompress) && find(library, "tjCompress2", functions.compress2) &&
      find(library, "tjDestroy", functions.destroy) && find(library, "tjFree", functions.free) &&
      find(library, "tjGetErrorStr2", functions.errorText))
    return &functions;
  return nullptr;
}

}  // namespace

const TurboJpeg &turboJpeg() {
  static const TurboJpeg *const functions = load();
  if (!functions) throw Failure(ExitCode::Failed, std::string("cannot load the JPEG encoder (") + kLibrary + ")");
  return *functions;
}

}  // namespace xqv_tool
