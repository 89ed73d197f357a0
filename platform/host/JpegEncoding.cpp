#include "JpegEncoding.h"

#include <dlfcn.h>

#include <cstring>
#include <memory>

#include "Host.h"
#include "TurboJpeg.h"

namespace host {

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

const TurboJpeg &turboJpeg() {
  static const TurboJpeg *const functions = load();
  if (!functions) throw Error(std::string("cannot load the JPEG encoder (") + kLibrary + ")");
  return *functions;
}

}  // namespace

std::string encodeJPEG(const uint32_t *pixels, int width, int height, std::size_t rowPixels, int quality) {
  if (width <= 0 || height <= 0)
    throw Error("cannot encode a JPEG image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
  const TurboJpeg &tj = turboJpeg();
  std::unique_ptr<void, int (*)(tjhandle)> encoder(tj.initCompress(), tj.destroy);
  if (!encoder) throw Error("cannot start the JPEG encoder");
  // ARGB words: B G R A in memory on a little-endian machine, A R G B on a big-endian one.
  const uint32_t probe = 1;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  const int layout = first == 1 ? TJPF_BGRX : TJPF_XRGB;
  unsigned char *out = nullptr;
  unsigned long size = 0;
  const int failed = tj.compress2(encoder.get(), reinterpret_cast<const unsigned char *>(pixels), width,
                                  static_cast<int>(rowPixels * 4), height, layout, &out, &size, TJSAMP_420, quality, 0);
  std::unique_ptr<unsigned char, void (*)(unsigned char *)> owned(out, tj.free);
  if (failed) throw Error(std::string("cannot encode the JPEG image: ") + tj.errorText(encoder.get()));
  return std::string(reinterpret_cast<const char *>(out), size);
}

}  // namespace host
