// A page's text kept in its physical layout, as pdftotext -layout gives it:
// lines by baseline across the whole page, top to bottom, each word at the
// column its place on the page gives in a pitch of the page's median
// character width, at least one space after the word before; a blank line
// where the page leaves a line's height or more clear.
#pragma once

#include <string>

#include "TextPage.h"

namespace xqv_tool {

std::string layoutText(TextPage &page);

}  // namespace xqv_tool
