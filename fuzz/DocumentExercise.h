// Everything host code can do with one PDF, done through the host and the
// plugins to bytes that may be anything: open them as a document, walk its
// object tree, read every page's boxes and rotation, and draw the first page.
// Used by the fuzzer on its inputs and by the tests on the inputs it found.
#pragma once

#include <string>

#include "Host.h"

namespace exercise {

// Bounds that keep one input's work small whatever the document holds.
struct Limits {
  int depth = 1000;     // containers deeper than this are not opened
  int objects = 4000;   // objects read in the whole walk
  int entries = 256;    // entries read of one dictionary or array
  int pages = 64;       // pages whose boxes are read
  int pictureSize = 64; // the first page is drawn into a square picture of this side
};

// Opens the bytes through a CGDataProviderXQV made from a host string
// (marked 0xFFFF) and CGOpenPDFDocumentXQV, and uses every class on what the
// document gives. Answers whether the bytes opened as a document. Every host
// object it makes is gone when it returns.
bool exerciseDocument(host::Host &host, const std::string &bytes, const Limits &limits = Limits());

}  // namespace exercise
