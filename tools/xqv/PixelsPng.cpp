/*
 * Hands the pixels to the host's PNG writer, turning its error into a Failure with the same
 * message.
 */
#include "PixelsPng.h"

#include "ExitCode.h"
#include "Host.h"
#include "PngEncoding.h"

namespace xqv_tool {

std::string pixelsPng(const Pixels &pixels) {
  try {
    return host::encodePNG(pixels.argb.data(), pixels.width, pixels.height, static_cast<size_t>(pixels.width), false);
  } catch (const host::Error &e) {
    throw Failure(ExitCode::Failed, e.what());
  }
}

}  // namespace xqv_tool
