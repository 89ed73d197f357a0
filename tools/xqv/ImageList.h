// The images a document's pages draw, in the order they draw them, as
// pdfimages lists them: every use of an image XObject (from the page's
// content and the forms it draws, entered with their /Matrix and their
// resources) and every inline image, each followed by its soft mask or mask
// image when it has one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ContentOperand.h"
#include "Host.h"
#include "document/Document.h"

namespace xqv_tool {

enum class ImageRole { Image, Smask, Mask, Stencil };

struct ImageUse {
  int page = 0;
  ImageRole role = ImageRole::Image;
  int width = 0, height = 0;
  std::string colour;  // gray, rgb, cmyk, lab, icc, index, sep, devn, or "-"
  int components = 1, bits = 1;
  std::string encoding;  // image, jpeg, jpx, jbig2, ccitt
  bool interpolate = false;
  bool isInline = false;
  std::string name;  // the XObject's resource name (the image's, for its mask); "" inline
  std::string path;  // where the image's own stream is, as xqv tree names it; "" inline
  // The image's own stream among the document's: 1 for the first one used,
  // and so on (0 inline). The same object is one number on every page.
  int object = 0;
  double xppi = 0, yppi = 0;
  long long size = 0;        // the stream's /Length: its bytes as stored (0 inline)
  long long imageBytes = 0;  // width x height x components x bits / 8 (masks: width x height / 8)

  // What writing the image out needs. The dictionary and the inline data
  // are the listing's, valid for the call that gives the use: an image
  // drawn a million times is not a million copies of them.
  host::Value stream;                // the image's own CGPDFStreamXQV (nil inline)
  const Operand *dictionary = nullptr;  // its dictionary (inline: as written, abbreviations and all)
  // Resolved: a resource's name replaced by what it names, an Indexed
  // table's data read (only the entries its indices reach).
  Operand colourSpace;
  const std::string *inlineData = nullptr;
};

struct ImageListing {
  std::function<void(const ImageUse &)> onUse;
  // A line for the user ("FILE: page 3: ...", without "xqv: ") when a page
  // passes one of the bounds that keep the listing of a hostile file short
  // (ContentLimits.h): the list goes on, without what lies past it.
  std::function<void(const std::string &)> onWarning;
};

// Calls onUse for each image of each page of `pages` (numbers from 1), in
// order. The document's file names it in warnings and errors. Throws
// Failure for a page whose content decodes past the bound on decoded bytes.
void listImages(const Document &document, const std::vector<int> &pages, const ImageListing &listing);

// An ImageListing's onWarning as the commands give it: "xqv: " and the line, on standard error.
void warnOnStandardError(const std::string &line);

}  // namespace xqv_tool
