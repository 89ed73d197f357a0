/*
 * Turns rows of pixels into PNG bytes through a writer that is either linked into the program or
 * loaded from a module beside the host. The writer reports failure as an outcome, which becomes an
 * Error here.
 */
#include "PngEncoding.h"

#include "Host.h"
#include "PngWriter.h"
#include "SiblingModule.h"

// Defined where the writer is linked into the program rather than loaded.
extern "C" __attribute__((weak)) const host::PngWriter *xqvHostPngWriter(void);

namespace host {

namespace {

const PngWriter *loadWriter() {
  // A weak symbol that nothing defines has a null address, so this tests whether the writer was
  // linked in.
  if (&xqvHostPngWriter) return xqvHostPngWriter();
  auto entry = reinterpret_cast<decltype(&xqvHostPngWriter)>(xqv::siblingModuleEntry(
      reinterpret_cast<const void *>(&loadWriter), "libxqv_host_png.so", XQV_HOST_PNG_ENTRY));
  return entry ? entry() : nullptr;
}

}  // namespace

std::string encodePNG(const uint32_t *pixels, int width, int height, std::size_t rowPixels, bool alpha) {
  if (width <= 0 || height <= 0) throw Error("cannot encode a PNG image of " + std::to_string(width) + "x" +
                                             std::to_string(height) + " pixels");
  // Looked up once, at the first image of a valid size; a null result is kept too, so a failed
  // load is not tried again.
  static const PngWriter *const writer = loadWriter();
  if (!writer) throw Error("cannot encode a PNG image: libxqv_host_png.so beside libxqv_host.so cannot be loaded");
  std::string bytes;
  switch (writer->encode(pixels, width, height, rowPixels, alpha, bytes)) {
    case PngOutcome::Written: return bytes;
    case PngOutcome::OutOfMemory: throw Error("out of memory encoding the PNG image");
    case PngOutcome::Failed: break;
  }
  throw Error("cannot encode the PNG image");
}

}  // namespace host
