// xqv images -o: every image the pages draw as a file of its own, once per
// use and numbered as the list numbers them (PREFIX-000.png, ...), as
// pdfimages -png -j -jp2 writes them: JPEG and JPEG 2000 data as stored
// (.jpg, .jp2), everything else as PNG of its pixels (ImageSamples.h).
#pragma once

#include <string>
#include <vector>

#include "document/Document.h"

namespace xqv_tool {

// An image that cannot be written is one line on standard error, and the
// others are written; then it throws Failure(Failed) saying how many were
// not. Throws at once when a file cannot be written.
void writeImageFiles(const Document &document, const std::vector<int> &pages, const std::string &prefix);

}  // namespace xqv_tool
