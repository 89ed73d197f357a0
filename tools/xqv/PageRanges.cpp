/*
 * Page selections are handled in two steps. The text is first parsed into ranges without knowing
 * the document, then the ranges are checked against its page count and spelled out as page
 * numbers. A last page of 0 carries "to the end" from the first step to the second.
 */
#include "PageRanges.h"

#include <climits>

#include "ExitCode.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

bool parsePage(const std::string &text, int &out) {
  long long v = 0;
  // Signs are refused here: "-" already separates the ends of a range.
  if (text.empty() || text[0] < '0' || text[0] > '9' || !parseInteger(text, 1, INT_MAX, v)) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

bool parsePageRanges(const std::string &text, std::vector<PageRange> &out) {
  std::vector<PageRange> ranges;
  if (text == "all") {
    ranges.push_back(PageRange{});
  } else {
    size_t start = 0;
    while (true) {
      const size_t comma = text.find(',', start);
      // An empty part, as in "3,,5" or after the comma of "1,", reaches parsePage as "" and
      // refuses the whole text.
      const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      PageRange r;
      const size_t dash = part.find('-');
      if (dash == std::string::npos) {
        if (!parsePage(part, r.first)) return false;
        r.last = r.first;
      } else {
        if (!parsePage(part.substr(0, dash), r.first)) return false;
        const std::string end = part.substr(dash + 1);
        // "5-" leaves r.last at 0, "4-2" is refused here, and "-3" has already failed on its empty
        // first page.
        if (!end.empty() && (!parsePage(end, r.last) || r.last < r.first)) return false;
      }
      ranges.push_back(r);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  // Assigned only on success, so a refused text leaves the caller's ranges untouched.
  out = ranges;
  return true;
}

std::vector<int> selectedPages(const std::vector<PageRange> &ranges, int pageCount, const std::string &file) {
  const std::vector<PageRange> every{PageRange{}};
  std::vector<int> pages;
  for (const PageRange &r : ranges.empty() ? every : ranges) {
    // Every page of a document that has none is no page, not page 1.
    if (r.first == 1 && !r.last && pageCount == 0) continue;
    const int last = r.last ? r.last : pageCount;
    // With 3 pages, "5-" has last 3, so only the test of r.first catches it.
    if (r.first > pageCount || last > pageCount) {
      const int bad = r.first > pageCount ? r.first : last;
      throw Failure(ExitCode::PageOutOfRange, file, "page " + std::to_string(bad) + " out of range 1.." +
                                                  std::to_string(pageCount));
    }
    // Overlaps are kept: "1-3,2" gives 1, 2, 3, 2.
    for (int n = r.first; n <= last; ++n) pages.push_back(n);
  }
  return pages;
}

}  // namespace xqv_tool
