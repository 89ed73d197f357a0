// The document's outline (its bookmarks): the items under /Catalog/Outlines,
// each item's /First child and /Next sibling, depth first as a viewer lists
// them.
#pragma once

#include <functional>
#include <string>

#include "Destination.h"
#include "Document.h"

namespace xqv_tool {

struct OutlineItem {
  std::string title;  // UTF-8
  bool hasTitle = false;
  int level = 1;  // the top items' is 1
  bool hasKids = false;
  bool open = true;  // its /Count is not negative (closed: its kids hidden)
  Destination destination;  // from /Dest, or a /GoTo action's /D
  bool hasDestination = false;
};

// Levels of the outline shown; the kids of an item at this level are not.
constexpr int kDeepestOutline = 256;

struct OutlineReading {
  std::function<void(const OutlineItem &)> onItem;
  // A line for the user ("FILE: the outline ..."): an item reached again
  // (each item is shown once; said once), or kids past kDeepestOutline.
  std::function<void(const std::string &)> onWarning;
};

// Calls onItem for each item in order; an outline that is absent or has no
// /First gives none.
void readOutline(const Document &document, const OutlineReading &reading);

}  // namespace xqv_tool
