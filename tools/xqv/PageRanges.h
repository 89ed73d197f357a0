// Page selections as users write them: "3", "1-3,7", "5-" (to the last page)
// or "all".
#pragma once

#include <string>
#include <vector>

namespace xqv_tool {

struct PageRange {
  int first = 1;
  int last = 0;  // 0: to the last page
};

// Parses the text of --pages; false when it is not a selection (empty parts,
// pages below 1, a range that runs backwards, junk).
bool parsePageRanges(const std::string &text, std::vector<PageRange> &out);

// The pages a selection names in a document of pageCount pages, in the order
// written; an empty selection is every page, and every page (or "1-") of a
// document without pages is none. Throws Failure(PageOutOfRange)
// for a page past the end, naming the file.
std::vector<int> selectedPages(const std::vector<PageRange> &ranges, int pageCount, const std::string &file);

}  // namespace xqv_tool
