// xqv outline: the document's bookmarks, indented by level, or as JSON.
#include <iostream>
#include <string>

#include "Commands.h"
#include "ImageList.h"
#include "OpenDocument.h"
#include "OutputFile.h"
#include "TextForms.h"
#include "document/Outline.h"

namespace xqv_tool {

namespace {

void writeLine(std::ostream &out, const OutlineItem &item) {
  // Levels count from 1: level 1 gets no indent, level 3 four spaces. A level below 1 would wrap
  // to a huge size_t.
  out << std::string(static_cast<size_t>(item.level - 1) * 2, ' ')
      << (item.hasTitle ? escapeForLine(item.title, false) : "(untitled)");
  // A page of 0 or less means none was resolved; an item with no destination at all gets no
  // suffix.
  if (item.destination.page > 0)
    out << " (page " << item.destination.page << ')';
  else if (item.hasDestination)
    out << " (no page)";
  if (item.hasKids && !item.open) out << " [closed]";
  out << '\n';
}

// Here "page" is null both without a destination and for one that has no page, which the text form
// tells apart.
void writeJsonItem(std::ostream &out, const OutlineItem &item) {
  const Destination &d = item.destination;
  out << "    {\"title\": " << (item.hasTitle ? jsonQuoted(item.title) : "null") << ", \"level\": " << item.level
      << ", \"kids\": " << (item.hasKids ? "true" : "false") << ", \"open\": " << (item.open ? "true" : "false")
      << ", \"page\": " << (d.page > 0 ? std::to_string(d.page) : "null")
      << ", \"named\": " << (d.named ? jsonQuoted(displayUtf8(d.name)) : "null") << "}";
}

}  // namespace

// Items are written from inside the callback, not collected, so a Failure thrown midway leaves the
// JSON without its closing brackets.
void runOutline(host::Host &host, const OutlineOptions &options) {
  const Document doc(openDocument(host, options.file, options.password), options.file);
  int shownItems = 0;
  if (options.json) {
    std::cout << "{\n  \"file\": " << jsonQuoted(displayUtf8(doc.file())) << ",\n  \"outline\": [";
    readOutline(doc, {[&](const OutlineItem &item) {
                        // The comma goes before every item but the first, as the callback cannot
                        // tell which is last.
                        std::cout << (shownItems++ ? ",\n" : "\n");
                        writeJsonItem(std::cout, item);
                        checkStandardOutput();
                      },
                      warnOnStandardError});
    // With no items this closes the array on the same line, as "[]".
    std::cout << (shownItems ? "\n  ]" : "]") << "\n}\n";
    return;
  }
  readOutline(doc, {[&](const OutlineItem &item) {
                      writeLine(std::cout, item);
                      checkStandardOutput();
                    },
                    warnOnStandardError});
}

}  // namespace xqv_tool
