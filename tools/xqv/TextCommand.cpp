// xqv text: the text of the pages, as pdftotext gives it — in reading
// order, or (--layout) kept in its physical layout — or each word with its
// box and font as JSON.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "Commands.h"
#include "ExitCode.h"
#include "ImageList.h"
#include "OpenDocument.h"
#include "OutputFile.h"
#include "PageRanges.h"
#include "TextForms.h"
#include "text/LayoutText.h"
#include "text/PageText.h"

namespace xqv_tool {

namespace {

std::string readingText(TextPage &page) {
  std::string out;
  for (const TextBlock &block : page.blocks()) {
    out += blockText(block);
    out += '\n';
  }
  return out;
}

// Two decimals: a box to the hundredth of a point. Rounded in integers from
// millionths, so that the digits are the same on every target whatever
// precision its floating point computes in (i686's x87 keeps more bits
// than PowerPC's doubles, and a hundredth's rounding would tell).
std::string coordinate(double v) {
  if (!std::isfinite(v)) return "0";
  v = std::max(-1e12, std::min(1e12, v));
  const long long millionths = std::llround(v * 1e6);
  const long long hundredths = (millionths >= 0 ? millionths + 5000 : millionths - 5000) / 10000;
  const long long whole = std::llabs(hundredths) / 100, part = std::llabs(hundredths) % 100;
  std::string out = (hundredths < 0 ? "-" : "") + std::to_string(whole);
  if (part) out += "." + std::string(part < 10 ? "0" : "") + std::to_string(part % 10 ? part : part / 10);
  return out;
}

void appendWords(std::string &out, TextPage &page, int number, bool &first) {
  for (const TextBlock &block : page.blocks())
    for (const TextLine &line : block.lines)
      for (const TextWord *w : line.words) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += "{\"page\": " + std::to_string(number) + ", \"text\": " + jsonQuoted(w->text) + ", \"box\": [" +
               coordinate(w->x0) + ", " + coordinate(w->y0) + ", " + coordinate(w->x1) + ", " + coordinate(w->y1) +
               "], \"font\": " + jsonQuoted(displayUtf8(page.fontName(w->font))) + ", \"size\": " + coordinate(w->size) +
               "}";
      }
}

Failure outOfMemory(const std::string &file) {
  return Failure(ExitCode::Failed, file, "out of memory reading its pages' text");
}

void writeText(const Document &doc, const TextOptions &options, const std::vector<int> &pages) {
  const bool toFile = !options.output.empty() && options.output != "-";
  std::string kept;  // all of it, for a file written whole
  TextFonts fonts;
  DrawingMemory memory;
  long long unmapped = 0;
  bool first = true;
  if (options.json) kept = "{\n  \"file\": " + jsonQuoted(displayUtf8(doc.file())) + ",\n  \"words\": [";
  for (const int n : pages) {
    const DocumentPage page = doc.page(n);
    const PageFrame frame = pageFrame(doc, n);
    TextPage text(frame.shownWidth(), frame.shownHeight());
    if (!page.dictionary.isNil()) {
      PageText listener(doc, fonts, frame, text);
      PageDrawing(doc, memory, n, listener, warnOnStandardError).draw(page);
      unmapped += listener.unmapped();
    }
    if (options.json) {
      appendWords(kept, text, n, first);
    } else {
      kept += options.layout ? layoutText(text) : readingText(text);
      kept += '\f';
    }
    // Standard output takes each page as it is read: a long document is never held whole.
    if (!toFile) {
      std::cout << kept;
      kept.clear();
      checkStandardOutput();
    }
  }
  if (options.json) kept += first ? "]\n}\n" : "\n  ]\n}\n";
  if (unmapped)
    warnOnStandardError(shown(doc.file()) + ": " + std::to_string(unmapped) +
                        (unmapped == 1 ? " code maps" : " codes map") + " to no character (given as U+FFFD)");
  if (toFile) {
    writeOutput(options.output, kept);
  } else {
    std::cout << kept;
    checkStandardOutput();
  }
}

}  // namespace

void runText(host::Host &host, const TextOptions &options) {
  const bool toFile = !options.output.empty() && options.output != "-";
  if (toFile) checkOutput(options.output);
  const Document doc(openDocument(host, options.file, options.password), options.file);
  const std::vector<int> pages = selectedPages(options.pages, doc.pageCount(), options.file);
  try {
    writeText(doc, options, pages);
  } catch (const std::bad_alloc &) {
    throw outOfMemory(options.file);
  } catch (const std::length_error &) {
    throw outOfMemory(options.file);
  }
}

}  // namespace xqv_tool
