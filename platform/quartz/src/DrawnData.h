// How much stream data the drawing engine decodes to draw a page. Poppler
// decodes the streams a page draws with itself, with no bound of its own: a
// few hundred bytes of Flate inside Flate stand for gigabytes, and a form
// that draws another twice, forty levels deep, is run a million million
// times, each run decoding the form again. A page past the bounds below is
// not given to poppler at all.
#ifndef XQV_QUARTZ_DRAWN_DATA_H
#define XQV_QUARTZ_DRAWN_DATA_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <qpdf/QPDFObjectHandle.hh>

namespace quartz {

// What drawing one page may decode: a few times the bound on one stream, so
// that a page of several large images draws, while one that would decode
// gigabytes is refused in seconds.
constexpr std::uint64_t kMaxDrawnBytes = std::uint64_t{1} << 30;

class DrawnData {
 public:
  // Whether the page draws within the bounds: every stream it may draw with
  // decodes within kMaxDecodedBytes and all of them together within
  // kMaxDrawnBytes; and what running its contents and its annotations'
  // appearances decodes, each form at each of its runs and each image at
  // each of its uses, within kMaxDrawnBytes too. The streams it may draw
  // with are those reachable from the page (contents, resources, inherited
  // ones too, annotations, and all they reach in turn) and the form fields'
  // default resources, less what drawing never reads (other pages, actions,
  // embedded files, thumbnails, metadata). Each stream is decoded once for
  // the document, and kept no longer than it takes to count it and its
  // uses of XObjects.
  bool pageFits(QPDFObjectHandle page, QPDFObjectHandle catalog);

 private:
  struct Counted {
    std::uint64_t size = 0;
    bool scanned = false;               // uses below counted
    std::map<std::string, std::uint64_t> uses;  // XObject name (no slash) -> Do operators naming it
  };
  // The stream's size, and with scan its uses too.
  const Counted &counted(QPDFObjectHandle stream, bool scan);

  // What running content (a content stream, form or appearance) with
  // resources decodes; see pageFits. resourcesOwner names the resources
  // among others (they may be direct).
  struct Run;
  std::uint64_t runCost(Run &run, QPDFObjectHandle content, QPDFObjectHandle resources, QPDFObjGen resourcesOwner,
                        int depth);
  std::uint64_t useCost(Run &run, QPDFObjectHandle xobject, QPDFObjectHandle resources, QPDFObjGen resourcesOwner,
                        int depth);

  std::map<QPDFObjGen, Counted> counted_;
};

}  // namespace quartz

#endif
