// How much stream data the drawing engine decodes to draw a page. Poppler
// decodes the streams a page draws with itself, with no bound of its own: a
// few hundred bytes of Flate inside Flate stand for gigabytes, and drawing
// them takes minutes. A page whose streams decode past the bound the rest of
// the stand-in keeps is not given to poppler at all.
#ifndef XQV_QUARTZ_DRAWN_DATA_H
#define XQV_QUARTZ_DRAWN_DATA_H

#include <cstddef>
#include <cstdint>
#include <map>

#include <qpdf/QPDFObjectHandle.hh>

namespace quartz {

// What all the streams one page draws with may decode to together: a few
// times the bound on one stream, so that a page of several large images
// draws, while one that would decode gigabytes is refused in seconds.
constexpr std::uint64_t kMaxDrawnBytes = std::uint64_t{1} << 30;

class DrawnData {
 public:
  // Whether every stream the page may draw with decodes within
  // kMaxDecodedBytes, and all of them together within kMaxDrawnBytes. Those
  // are the streams reachable from the page (its contents, resources,
  // inherited ones too, annotations and their appearances, and all they
  // reach in turn) and the form fields' default resources, less what
  // drawing never reads (other pages, actions, embedded files, thumbnails,
  // metadata). Each stream is decoded once for the document, and kept no
  // longer than it takes to count it.
  bool pageFits(QPDFObjectHandle page, QPDFObjectHandle catalog);

 private:
  std::uint64_t sizeOf(QPDFObjectHandle stream);

  std::map<QPDFObjGen, std::uint64_t> sizes_;
};

}  // namespace quartz

#endif
