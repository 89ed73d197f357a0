// What a colour space is, read once from its value as an image's /ColorSpace
// or an inline image's /CS gives it (abbreviations included): its family, how
// many components a sample has, and the name pdfimages lists it by. The one
// place xqv classifies colour spaces; the value is read out of the document
// by ColourSpaces (resources resolved, bounds kept).
#pragma once

#include <string>

#include "ContentOperand.h"

namespace xqv_tool {

enum class ColourFamily { Gray, Rgb, Cmyk, Lab, Icc, Indexed, Separation, DeviceN, Pattern, Unknown };

struct ColourSpace {
  ColourFamily family = ColourFamily::Unknown;
  // What a sample holds: 1 for Indexed and Separation, an ICCBased space's
  // /N, a DeviceN space's names; 0 when the value does not tell.
  int components = 0;
  // The family's name as written ("" when the value has none: no name, or
  // an array not starting with one).
  std::string written;
  // ICCBased: whether the space gives its stream (and so its /N).
  bool sized = false;
};

// The family and components of `space` (not resolved: a resource's name is
// of no family).
ColourSpace colourSpaceOf(const Operand &space);

// What pdfimages calls the space's family: gray, rgb, cmyk, lab, icc, index,
// sep, devn; "-" for any other.
const char *colourName(const ColourSpace &space);
std::string colourName(const Operand &space);

// The device families and Pattern, which a page's resources cannot name
// anew: a name of theirs is never looked up in /ColorSpace.
bool isReservedColourName(const std::string &name);

// An Indexed space, as an array: [/Indexed base highest table].
bool isIndexed(const Operand &space);

}  // namespace xqv_tool
