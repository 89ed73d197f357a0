// xqv fonts: the fonts the pages use, as pdffonts lists them (or as JSON).
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "FontList.h"
#include "OpenDocument.h"
#include "OutputFile.h"
#include "PageRanges.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

const char *yesNo(bool b) { return b ? "yes" : "no"; }

// The name as pdffonts prints it, its bytes as they are, but on one line.
std::string nameText(const FontDescription &font) {
  return font.hasName ? escapeForLine(font.name, false) : "[none]";
}

// The name is padded by hand, outside the fixed buffer, so a long one is printed whole and pushes
// the later columns to the right. Widths are counted in bytes, so a name with multibyte characters
// may look short of its column.
void writeRow(std::ostream &out, const FontUse &use) {
  const FontDescription &f = use.font;
  std::string line = nameText(f);
  if (line.size() < 36) line.append(36 - line.size(), ' ');
  char columns[96];
  // With every value within its width this takes 47 characters; longer type or encoding names
  // widen the row until snprintf cuts it at 95.
  std::snprintf(columns, sizeof columns, " %-17s %-16s %-3s %-3s %-3s", f.type.c_str(), f.encoding.c_str(),
                yesNo(f.embedded), yesNo(f.subset), yesNo(f.toUnicode));
  // Quartz gives no object numbers: the font is named by its resource name.
  const std::string resource = escapeForLine(displayUtf8(use.resource), false);
  // Right-aligned to nine bytes: "F1" gets seven spaces before it. The size is compared first
  // because the unsigned subtraction would wrap for a longer name.
  out << line << columns << ' ' << std::string(resource.size() < 9 ? 9 - resource.size() : 0, ' ') << resource
      << '\n';
}

// Writes the object alone, with no comma or line end after it; the caller places those between
// rows.
void writeJsonRow(std::ostream &out, const FontUse &use) {
  const FontDescription &f = use.font;
  out << "    {\"name\": " << (f.hasName ? jsonQuoted(displayUtf8(f.name)) : "null") << ", \"type\": " << jsonQuoted(f.type)
      << ", \"encoding\": " << jsonQuoted(displayUtf8(f.encoding)) << ", \"embedded\": " << (f.embedded ? "true" : "false")
      << ", \"subset\": " << (f.subset ? "true" : "false") << ", \"unicode\": " << (f.toUnicode ? "true" : "false")
      << ", \"resource\": " << jsonQuoted(displayUtf8(use.resource)) << ", \"path\": " << jsonQuoted(displayUtf8(use.path))
      << ", \"page\": " << use.page << ", \"object\": " << use.object << "}";
}

}  // namespace

// The document is opened and the pages are selected before anything is printed, so an exception
// from either leaves no half-written table or JSON on standard output.
void runFonts(host::Host &host, const FontsOptions &options) {
  const Document doc(openDocument(host, options.file, options.password), options.file);
  const std::vector<int> pages = selectedPages(options.pages, doc.pageCount(), options.file);
  if (options.json) {
    std::cout << "{\n  \"file\": " << jsonQuoted(displayUtf8(doc.file())) << ",\n  \"fonts\": [";
    int listed = 0;
    listFonts(doc, pages, [&](const FontUse &use) {
      // The separator goes before each row, because the callback cannot tell which font is the
      // last.
      std::cout << (listed++ ? ",\n" : "\n");
      writeJsonRow(std::cout, use);
      checkStandardOutput();
    });
    // With no fonts the bracket closes on the same line, giving "fonts": [].
    std::cout << (listed ? "\n  ]" : "]") << "\n}\n";
    return;
  }
  std::cout << "name                                 type              encoding         emb sub uni object ID\n"
               "------------------------------------ ----------------- ---------------- --- --- --- ---------\n";
  listFonts(doc, pages, [&](const FontUse &use) {
    writeRow(std::cout, use);
    checkStandardOutput();
  });
}

}  // namespace xqv_tool
