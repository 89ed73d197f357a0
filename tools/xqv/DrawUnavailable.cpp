// xqv draw in a build without the drawing engine (the static PowerPC build):
// a clear refusal instead of an image.
#include "Commands.h"
#include "ExitCode.h"

namespace xqv_tool {

void runDraw(host::Host &, const DrawOptions &) {
  throw Failure(ExitCode::Failed, "this xqv was built without the drawing engine: it reads documents but draws none");
}

}  // namespace xqv_tool
