// What an embedded font program is, by its own first bytes: whatever the
// dictionaries that hold it say, a reader takes the program for what it is.
#pragma once

#include <string>

namespace xqv_tool {

enum class FontProgramKind {
  Unknown,
  Type1,            // PFA or PFB
  Cff,              // a bare CFF of a simple font
  CffCid,           // a bare CFF whose top DICT begins with ROS: a CID font's
  TrueType,         // sfnt with TrueType outlines, or a collection of them
  OpenTypeCff,      // OTTO with a simple font's CFF table
  OpenTypeCffCid,   // OTTO with a CID font's CFF table
};

struct FontProgram {
  FontProgramKind kind = FontProgramKind::Unknown;
  // A CFF (bare or in OpenType) whose top DICT locates its CharStrings: one
  // a reader can take its built-in encoding from.
  bool readableCff = false;
};

FontProgram fontProgramOf(const std::string &data);

}  // namespace xqv_tool
