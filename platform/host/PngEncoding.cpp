#include "PngEncoding.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>

#include "Host.h"
#include "PngWriter.h"
#include "SiblingModule.h"

// Defined where the writer is linked into the program rather than loaded.
extern "C" __attribute__((weak)) const host::PngWriter *xqvHostPngWriter(void);

namespace host {

namespace {

// The writer, or null with why it cannot be loaded: the loader's own reason,
// since a module missing and a process out of memory both end here.
const PngWriter *loadWriter(std::string &why) {
  if (&xqvHostPngWriter) return xqvHostPngWriter();
  dlerror();  // a reason left from before is not this one
  errno = 0;
  auto entry = reinterpret_cast<decltype(&xqvHostPngWriter)>(xqv::siblingModuleEntry(
      reinterpret_cast<const void *>(&loadWriter), "libxqv_host_png.so", XQV_HOST_PNG_ENTRY));
  if (entry) return entry();
  const bool outOfMemory = errno == ENOMEM;  // what the loader's text leaves unsaid
  const char *reason = dlerror();
  why = std::string(outOfMemory ? "out of memory loading libxqv_host_png.so: " : "") +
        (reason ? reason : "libxqv_host_png.so is not found beside libxqv_host.so");
  return nullptr;
}

// Loaded once it loads; a failure is tried again next time, as it may be
// for memory that is free by then.
const PngWriter *writer(std::string &why) {
  static std::atomic<const PngWriter *> loaded{nullptr};
  const PngWriter *w = loaded.load();
  if (!w) loaded.store(w = loadWriter(why));
  return w;
}

}  // namespace

std::string encodePNG(const uint32_t *pixels, int width, int height, std::size_t rowPixels, bool alpha) {
  if (width <= 0 || height <= 0) throw Error("cannot encode a PNG image of " + std::to_string(width) + "x" +
                                             std::to_string(height) + " pixels");
  std::string why;
  const PngWriter *const w = writer(why);
  if (!w) throw Error("cannot encode a PNG image: " + why);
  std::string bytes;
  switch (w->encode(pixels, width, height, rowPixels, alpha, bytes)) {
    case PngOutcome::Written: return bytes;
    case PngOutcome::OutOfMemory: throw Error("out of memory encoding the PNG image");
    case PngOutcome::Failed: break;
  }
  throw Error("cannot encode the PNG image");
}

}  // namespace host
