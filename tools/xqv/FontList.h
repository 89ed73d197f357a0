// The fonts a document's pages use, each once, in the order pdffonts lists
// them: page by page, the fonts of the page's resources (its own or
// inherited), then those of the resources of the forms and patterns they
// name (depth first), then those of each annotation's normal appearance
// (hidden ones too; those without a /Rect of four numbers are no
// annotations to a viewer). A Type 3 font's own resources are not read, as
// pdffonts does not read them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/FontDescription.h"

namespace xqv_tool {

struct FontUse {
  FontDescription font;
  std::string resource;  // its name in the /Font dictionary where it is first met
  std::string path;      // that entry, as xqv tree names it
  int page = 0;          // the page it is first met on
  int object = 0;        // from 1, in the order listed
};

// Forms and patterns inside forms and patterns read for their resources.
constexpr int kDeepestFontResources = 32;

void listFonts(const Document &document, const std::vector<int> &pages,
               const std::function<void(const FontUse &)> &onFont);

}  // namespace xqv_tool
