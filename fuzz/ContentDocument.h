// The content target's inputs made into PDFs: a valid one-page document
// around the bytes, so that mutations reach the content interpreter instead of
// ending in the PDF parser. The input is
//
//   PAGE CONTENT [%%stream\n MORE PAGE CONTENT]... [%%form\n FORM CONTENT]
//   [%%resources\n ENTRIES] [%%objects\n OBJECTS]
//
// The page's content is its streams, one for each part (at most 64); the form
// /Fm0 draws FORM CONTENT, or the page's first part when there is none; the
// ENTRIES are written, as they are, at the end of the page's resource
// dictionary (a later key overrides one of the fixed set, as PDF readers take
// it); the OBJECTS are written, as they are, after the fixed ones, and those
// numbered 100 to 499 ("N 0 obj" at the start of a line) are in the
// cross-reference table, for the ENTRIES to name (forms drawing each other,
// colour spaces built on one another).
//
// The fixed resources give the content something of every kind to draw:
//   /XObject: /Im0 a 2 x 2 DeviceRGB image with a soft mask, /Im1 an Indexed
//     1-bit image with a stencil /Mask, /Im2 an ASCIIHex stencil, /Im3 a DCT
//     image, /Fm0 the form above and /Fm1 a form drawing /Fm0 twice (both with
//     the page's resources, so forms may draw themselves and each other);
//   /ColorSpace: /CS0 Indexed over DeviceRGB, /CS1 ICCBased, /CS2 Separation,
//     /CS3 DeviceN, /CS4 Indexed over /CS0 by name, /CS5 an Indexed space
//     whose base is itself, /CS6 CalRGB, /CS7 Lab, /CS8 Pattern;
//   /Pattern: /P0 a tiling pattern drawing /Im0;
// and the page has an annotation whose appearance is /Fm0.
#pragma once

#include <string>

namespace fuzzing {

std::string contentDocument(const std::string &input);

}  // namespace fuzzing
