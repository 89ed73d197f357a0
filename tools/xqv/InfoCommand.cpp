// xqv info: what a reader wants to know first about a document, as pdfinfo
// tells it: a summary, then the pages asked for, as text or as one JSON
// document.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "Commands.h"
#include "ContainerEntries.h"
#include "ObjectTree.h"
#include "OpenDocument.h"
#include "PageRanges.h"
#include "PdfCalls.h"
#include "document/Document.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

using Type = NodeType;

const char *yesNo(bool v) { return v ? "yes" : "no"; }
const char *trueFalse(bool v) { return v ? "true" : "false"; }

// A rectangle as origin and size. present keeps a box that came back nil apart from one whose
// numbers are all 0, and the writers test it before they read the numbers.
struct Box {
  bool present = false;
  double x = 0, y = 0, width = 0, height = 0;
};

// A nil rectangle returns early, with present false, so the four accessors are called only on a
// real one.
Box boxOf(const PdfCalls::Page &calls, const host::Value &rect) {
  Box b;
  if (rect.isNil()) return b;
  b = {true, calls.x.call(rect).toDouble(), calls.y.call(rect).toDouble(), calls.width.call(rect).toDouble(),
       calls.height.call(rect).toDouble()};
  return b;
}

// What is printed of one page. boxes has the order of calls.page.boxes and of kPageBoxNames, and
// the three must stay in step: crop() and pageFacts both count on index 1 being the crop box.
// Boxes that were not asked for look the same as absent ones.
struct PageFacts {
  int page = 0;
  int rotation = 0;
  Box boxes[5];
  const Box &crop() const { return boxes[1]; }
};

// Page n's rotation and boxes: all five, or (allBoxes false) the crop box
// alone, which is all the summary prints.
PageFacts pageFacts(const PdfCalls &calls, const host::Value &doc, int n, bool allBoxes = true) {
  const PdfCalls::Page &page = calls.page;
  PageFacts p;
  p.page = n;
  p.rotation = page.rotationAngle.call(doc, {n}).toInt();
  for (int i = 0; i < 5; ++i)
    if (allBoxes || i == 1) p.boxes[i] = boxOf(page, page.boxes[i].call(doc, {n}));
  return p;
}

// The paper a page's size is, as pdfinfo names it: letter, legal, or A0 to A6
// in either orientation; "" for any other size.
std::string paperName(double w, double h) {
  // Tries the size both upright and on its side. Each side must be off by less than slack: a tenth
  // of a point for the inch sizes, a whole point for the A sizes, whose sides are not whole
  // numbers of points.
  auto is = [&](double pw, double ph, double slack) {
    return (std::fabs(w - pw) < slack && std::fabs(h - ph) < slack) ||
           (std::fabs(w - ph) < slack && std::fabs(h - pw) < slack);
  };
  if (is(612, 792, 0.1)) return "letter";
  if (is(612, 1008, 0.1)) return "legal";
  // A0 is one square metre with sides in the ratio 1:sqrt(2); each next size halves it.
  double longSide = std::sqrt(std::sqrt(2.0)) * 7200 / 2.54, shortSide = longSide / std::sqrt(2.0);
  // 7200 / 2.54 is the points in a metre, so A0 starts at about 2383.9 by 3371.0. Four steps on,
  // A4 is about 595.3 by 841.9, and a page of 595 by 842 is within a point of both sides.
  for (int i = 0; i <= 6; ++i) {
    if (is(shortSide, longSide, 1)) return "A" + std::to_string(i);
    // The old short side has to be taken as the new long side before it is itself divided; the
    // other way round the ratio of the sides would be lost.
    longSide = shortSide;
    shortSide /= std::sqrt(2.0);
  }
  return "";
}

// The size is the crop box's as it stands: the page's rotation is not applied, so a page turned by
// 90 still shows its unturned width first.
std::string sizeText(const Box &crop) {
  if (!crop.present) return "(none)";
  const std::string name = paperName(crop.width, crop.height);
  return formatNumber(crop.width) + " x " + formatNumber(crop.height) + " pts" + (name.empty() ? "" : " (" + name + ")");
}

std::string boxText(const Box &b) {
  if (!b.present) return "(none)";
  return formatNumber(b.x) + " " + formatNumber(b.y) + " " + formatNumber(b.width) + " " + formatNumber(b.height);
}

// An information dictionary value on one line: text strings as text, dates as
// written (they are strings), names without the slash, numbers.
std::string infoValue(const NodeValue &node) {
  switch (node.type) {
    case Type::Null: return "null";
    case Type::Boolean: return node.boolean ? "true" : "false";
    case Type::Integer:
    case Type::Real: return formatNumber(node.number);
    case Type::Name: return displayUtf8(node.name);
    // A string without a text form is shown as its bytes in hex between angle brackets, so nothing
    // of it is lost.
    case Type::String: return node.hasText ? node.text : "<" + hexBytes(node.bytes) + ">";
    case Type::Array: return "(an array)";
    case Type::Dictionary: return "(a dictionary)";
    case Type::Stream: return "(a stream)";
    // A reference is not followed: the line gives the type of what it refers to and its path.
    case Type::Ref: return std::string("(the ") + typeName(node.refersTo) + " " + node.path + ")";
  }
  return "";
}

// Null, booleans and numbers stay bare JSON values. The rest become quoted strings of what
// infoValue gives, so an array comes out as the string "(an array)" and not as a JSON array.
std::string infoJson(const NodeValue &node) {
  switch (node.type) {
    case Type::Null: return "null";
    case Type::Boolean: return trueFalse(node.boolean);
    case Type::Integer:
    case Type::Real: return formatNumber(node.number);
    default: return jsonQuoted(displayUtf8(infoValue(node)));
  }
}

// The document-wide facts, gathered once and then written by either writer. hasInfo is kept apart
// from info being empty: text prints "Info: none" for no dictionary but a bare "Info:" for an
// empty one, and JSON prints null or {}.
struct Summary {
  std::string version;
  bool encrypted = false, unlocked = false, printing = false, copying = false;
  int pages = 0;
  bool hasInfo = false;
  std::vector<std::pair<std::string, NodeValue>> info;  // the information dictionary's entries, in order
};

Summary summaryOf(const Document &document) {
  const host::Value &doc = document.value();
  const PdfCalls &calls = document.calls;
  Summary s;
  s.version = std::to_string(doc.get("MajorVersion").toInt()) + "." + std::to_string(doc.get("MinorVersion").toInt());
  s.encrypted = doc.get("IsEncrypted").toBool();
  s.unlocked = doc.get("IsUnlocked").toBool();
  s.printing = doc.get("AllowsPrinting").toBool();
  s.copying = doc.get("AllowsCopying").toBool();
  s.pages = document.pageCount();
  TreeRoot root;
  document.root("Info", root);
  const host::Value &info = root.container;
  s.hasInfo = !info.isNil();
  if (s.hasInfo) {
    const ContainerEntries entries(calls, info, NodeType::Dictionary);
    // One label serves the whole loop. The call to entry() inside readObject's arguments fills it,
    // so its text may be read only after that statement.
    NodeLabel label;
    for (int32_t i = 0; i < entries.count(); ++i) {
      host::Value container;
      NodeValue value = readObject(calls, entries.entry(i, label), container);
      s.info.emplace_back(label.text, std::move(value));
    }
  }
  return s;
}

// "Label: ", unpadded: scripts read these lines as "Label: value".
std::string label(const std::string &text) { return text + ": "; }

// The summary lines come first, then a block for each page in pages, which is empty when neither
// boxes nor pages were asked for. Names and values from the information dictionary go through
// escapeForLine, as each has to stay on its line.
void writeText(const PdfCalls &calls, std::ostream &out, const InfoOptions &options, const Summary &s, const host::Value &doc,
               const std::vector<int> &pages) {
  out << label("File") << options.file << '\n';
  out << label("PDF version") << s.version << '\n';
  out << label("Encrypted") << yesNo(s.encrypted) << '\n';
  out << label("Unlocked") << yesNo(s.unlocked) << '\n';
  out << label("Printing allowed") << yesNo(s.printing) << '\n';
  out << label("Copying allowed") << yesNo(s.copying) << '\n';
  out << label("Pages") << s.pages << '\n';
  // The summary's size and rotation are page 1's, whatever pages were asked for. A document
  // without pages has no page 1 to ask about, so both lines are left out.
  if (s.pages > 0) {
    const PageFacts first = pageFacts(calls, doc, 1, false);
    out << label("Page size") << sizeText(first.crop()) << '\n';
    out << label("Page rot") << first.rotation << '\n';
  }
  if (!s.hasInfo) {
    out << "Info: none\n";
  } else {
    out << "Info:\n";
    for (const auto &entry : s.info)
      out << "  " << escapeForLine(displayUtf8(entry.first), false) << ": "
          << escapeForLine(displayUtf8(infoValue(entry.second)), false) << '\n';
  }
  for (const int n : pages) {
    const PageFacts p = pageFacts(calls, doc, n);
    out << "Page " << n << ": rotation " << p.rotation << '\n';
    out << "  Size: " << sizeText(p.crop()) << '\n';
    if (options.boxes)
      for (int i = 0; i < 5; ++i) out << "  " << kPageBoxNames[i] << ": " << boxText(p.boxes[i]) << '\n';
  }
}

// A missing crop box makes the whole size null, while a size that is no known paper keeps its
// numbers and has only its name null.
std::string sizeJson(const Box &crop) {
  if (!crop.present) return "null";
  const std::string name = paperName(crop.width, crop.height);
  return "{\"width\": " + formatNumber(crop.width) + ", \"height\": " + formatNumber(crop.height) +
         ", \"name\": " + (name.empty() ? "null" : jsonQuoted(name)) + "}";
}

// The four numbers are x, y, width and height, not two opposite corners.
std::string boxJson(const Box &b) {
  if (!b.present) return "null";
  return "[" + formatNumber(b.x) + ", " + formatNumber(b.y) + ", " + formatNumber(b.width) + ", " +
         formatNumber(b.height) + "]";
}

// Writes the same facts as writeText, but with all five boxes for each page whether or not
// options.boxes is set; of the options only the file name is used.
void writeJson(const PdfCalls &calls, std::ostream &out, const InfoOptions &options, const Summary &s, const host::Value &doc,
               const std::vector<int> &pages) {
  out << "{\n";
  out << "  \"file\": " << jsonQuoted(displayUtf8(options.file)) << ",\n";
  out << "  \"version\": " << jsonQuoted(s.version) << ",\n";
  out << "  \"encrypted\": " << trueFalse(s.encrypted) << ",\n";
  out << "  \"unlocked\": " << trueFalse(s.unlocked) << ",\n";
  out << "  \"printingAllowed\": " << trueFalse(s.printing) << ",\n";
  out << "  \"copyingAllowed\": " << trueFalse(s.copying) << ",\n";
  out << "  \"pageCount\": " << s.pages << ",\n";
  out << "  \"pageSize\": " << (s.pages > 0 ? sizeJson(pageFacts(calls, doc, 1, false).crop()) : "null") << ",\n";
  out << "  \"info\": ";
  if (!s.hasInfo) {
    out << "null";
  } else {
    out << "{";
    // The separator goes before each entry and gains its comma after the first, so no comma trails
    // the last one. The pages below are written the same way.
    const char *separator = "\n";
    for (const auto &entry : s.info) {
      out << separator << "    " << jsonQuoted(displayUtf8(entry.first)) << ": " << infoJson(entry.second);
      separator = ",\n";
    }
    // With no entries nothing has ended the line, so the brace closes at once as {}; otherwise it
    // goes on a line of its own.
    out << (s.info.empty() ? "}" : "\n  }");
  }
  out << ",\n  \"pages\": [";
  const char *separator = "\n";
  for (const int n : pages) {
    const PageFacts p = pageFacts(calls, doc, n);
    out << separator << "    {\"page\": " << n << ", \"rotation\": " << p.rotation << ", \"size\": " << sizeJson(p.crop());
    for (int i = 0; i < 5; ++i) out << ", \"" << kPageBoxNames[i] << "\": " << boxJson(p.boxes[i]);
    out << "}";
    separator = ",\n";
  }
  out << (pages.empty() ? "]" : "\n  ]") << "\n}\n";
}

}  // namespace

void runInfo(host::Host &host, const InfoOptions &options) {
  const Document document(openDocument(host, options.file, options.password), options.file);
  // Both references point into document, which therefore has to live until the writing is done.
  const host::Value &doc = document.value();
  const PdfCalls &calls = document.calls;
  const Summary summary = summaryOf(document);
  // Text lists pages only when asked to; JSON always has them (all without --pages).
  std::vector<int> pages;
  if (options.json || options.boxes || !options.pages.empty())
    pages = selectedPages(options.pages, summary.pages, options.file);
  if (options.json)
    writeJson(calls, std::cout, options, summary, doc, pages);
  else
    writeText(calls, std::cout, options, summary, doc, pages);
}

}  // namespace xqv_tool
