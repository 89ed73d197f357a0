/*
 * Classifies a colour space from an Operand that has already been read. The space's name, alone or
 * as an array's first item, is looked up in one table that gives the family and a component count.
 * ICCBased and DeviceN have a count of 0 there and take theirs from the array's second item.
 * Nothing is kept between calls.
 */
#include "ColourSpace.h"

namespace xqv_tool {

namespace {

struct Named {
  const char *name;
  ColourFamily family;
  int components;
};

// The families by every name they are written by, abbreviations included.
constexpr Named kFamilies[] = {
    {"DeviceGray", ColourFamily::Gray, 1}, {"G", ColourFamily::Gray, 1},         {"CalGray", ColourFamily::Gray, 1},
    {"DeviceRGB", ColourFamily::Rgb, 3},   {"RGB", ColourFamily::Rgb, 3},        {"CalRGB", ColourFamily::Rgb, 3},
    {"DeviceCMYK", ColourFamily::Cmyk, 4}, {"CMYK", ColourFamily::Cmyk, 4},      {"Lab", ColourFamily::Lab, 3},
    {"ICCBased", ColourFamily::Icc, 0},    {"Indexed", ColourFamily::Indexed, 1}, {"I", ColourFamily::Indexed, 1},
    {"Separation", ColourFamily::Separation, 1}, {"DeviceN", ColourFamily::DeviceN, 0},
    {"Pattern", ColourFamily::Pattern, 0},
};

}  // namespace

ColourSpace colourSpaceOf(const Operand &space) {
  ColourSpace c;
  const Operand *family = &space;
  if (space.kind == Operand::Kind::Array) {
    if (space.items.empty()) return c;
    family = &space.items[0];
  }
  // Anything but a name here leaves the defaults: Unknown, no components and an empty `written`.
  if (family->kind != Operand::Kind::Name) return c;
  // Set before the lookup, so a name the table does not hold is still reported as written, with
  // the family Unknown.
  c.written = family->text;
  for (const Named &n : kFamilies) {
    if (c.written != n.name) continue;
    c.family = n.family;
    c.components = n.components;
    break;
  }
  // [/ICCBased stream] with /N 3 gives 3 components. `sized` tells only that a second item is
  // there: without a usable /N it is true and the count is 0.
  if (c.family == ColourFamily::Icc && space.items.size() > 1) {
    c.sized = true;
    c.components = space.items[1].entry("N").integer(0);
  }
  // The count is the length of the names array: [/DeviceN [/Cyan /Spot] ...] gives 2.
  if (c.family == ColourFamily::DeviceN && space.items.size() > 1 && space.items[1].kind == Operand::Kind::Array)
    c.components = static_cast<int>(space.items[1].items.size());
  return c;
}

const char *colourName(const ColourSpace &space) {
  switch (space.family) {
    case ColourFamily::Gray: return "gray";
    case ColourFamily::Rgb: return "rgb";
    case ColourFamily::Cmyk: return "cmyk";
    case ColourFamily::Lab: return "lab";
    case ColourFamily::Icc: return "icc";
    case ColourFamily::Indexed: return "index";
    case ColourFamily::Separation: return "sep";
    case ColourFamily::DeviceN: return "devn";
    default: return "-";
  }
}

std::string colourName(const Operand &space) { return colourName(colourSpaceOf(space)); }

bool isReservedColourName(const std::string &name) {
  for (const char *f : {"DeviceGray", "DeviceRGB", "DeviceCMYK", "G", "RGB", "CMYK", "Pattern"})
    if (name == f) return true;
  return false;
}

// A bare /Indexed name does not count, as it has neither base nor table.
bool isIndexed(const Operand &space) {
  return space.kind == Operand::Kind::Array && !space.items.empty() &&
         (space.items[0].isName("Indexed") || space.items[0].isName("I"));
}

}  // namespace xqv_tool
