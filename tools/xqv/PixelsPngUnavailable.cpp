// The static PowerPC build has no PNG writer: JPEG and JPEG 2000 images are
// still written as they are stored.
#include "PixelsPng.h"

#include "ExitCode.h"

namespace xqv_tool {

std::string pixelsPng(const Pixels &) {
  throw Failure(ExitCode::Failed, "this xqv was built without a PNG writer");
}

}  // namespace xqv_tool
