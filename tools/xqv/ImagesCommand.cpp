// xqv images: the images the pages draw, listed as pdfimages -list lists
// them (or as JSON), or written out as files.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "Commands.h"
#include "ExitCode.h"
#include "ImageFiles.h"
#include "ImageList.h"
#include "OpenDocument.h"
#include "OutputFile.h"
#include "PageRanges.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

const char *roleName(ImageRole role) {
  switch (role) {
    case ImageRole::Image: return "image";
    case ImageRole::Smask: return "smask";
    case ImageRole::Mask: return "mask";
    case ImageRole::Stencil: return "stencil";
  }
  return "image";
}

std::string printed(const char *format, double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

// A number from 0 to 9999 in four characters ("1.23", "12.3", " 123").
std::string fourCharacters(double d) {
  if (d < 10.0) return printed("%4.2f", d).substr(0, 4);
  if (d < 100.0) {
    const std::string s = printed("%4.1f", d);
    // Rounding up to 100 gives "100.0": then three digits.
    return std::isdigit(static_cast<unsigned char>(s[3])) ? s.substr(0, 4) : " " + s.substr(0, 3);
  }
  return printed("%4.0f", d);
}

// The stored size as pdfimages shows it: bytes up to 9999, then K, M or G.
std::string sizeText(long long bytes) {
  if (bytes <= 9999) return printed("%4.0f", static_cast<double>(bytes)) + "B";
  double d = bytes / 1024.0;
  if (d <= 9999.0) return fourCharacters(d) + "K";
  d /= 1024.0;
  if (d <= 9999.0) return fourCharacters(d) + "M";
  return fourCharacters(d / 1024.0) + "G";
}

// The stored size against the size of the samples, in percent; negative when
// the samples have no size (a mask of under 8 pixels).
double ratioOf(const ImageUse &use) {
  return use.imageBytes > 0 ? 100.0 * static_cast<double>(use.size) / static_cast<double>(use.imageBytes) : -1.0;
}

std::string ppiText(double ppi) { return printed(ppi < 1.0 ? "%5.3f " : "%5.0f ", ppi); }

void writeHeader(std::ostream &out) {
  out << "page   num  type   width height color comp bpc  enc interp  object ID x-ppi y-ppi size ratio\n"
         "--------------------------------------------------------------------------------------------\n";
}

void writeRow(std::ostream &out, const ImageUse &use, int number) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%4d %5d %-7s %5d %5d  %-5s  %2d  %2d  %-5s  %-3s  ", use.page, number,
                roleName(use.role), use.width, use.height, use.colour.c_str(), use.components, use.bits,
                use.encoding.c_str(), use.interpolate ? "yes" : "no");
  out << buffer;
  // Quartz gives no object numbers: the image is named by its resource name.
  if (use.isInline)
    out << "[inline]   ";
  else {
    const std::string name = escapeForLine(displayUtf8(use.name), false);
    out << ' ' << std::string(name.size() < 9 ? 9 - name.size() : 0, ' ') << name << ' ';
  }
  out << ppiText(use.xppi) << ppiText(use.yppi) << sizeText(use.size);
  const double ratio = ratioOf(use);
  if (ratio > 9.9)
    out << printed(" %3.0f%%", ratio) << '\n';
  else if (ratio >= 0.0)
    out << printed(" %3.1f%%", ratio) << '\n';
  else
    out << "   - \n";
}

// A ppi as the table shows it: whole numbers, three decimals below 1.
std::string ppiJson(double ppi) {
  if (!std::isfinite(ppi)) return "null";
  return formatNumber(ppi < 1.0 ? std::round(ppi * 1000) / 1000 : std::round(ppi));
}

void writeJsonRow(std::ostream &out, const ImageUse &use, int number) {
  const double ratio = ratioOf(use);
  out << "    {\"page\": " << use.page << ", \"num\": " << number << ", \"type\": \"" << roleName(use.role)
      << "\", \"width\": " << use.width << ", \"height\": " << use.height << ", \"color\": " << jsonQuoted(use.colour)
      << ", \"comp\": " << use.components << ", \"bpc\": " << use.bits << ", \"enc\": " << jsonQuoted(use.encoding)
      << ", \"interp\": " << (use.interpolate ? "true" : "false") << ", \"inline\": " << (use.isInline ? "true" : "false")
      << ", \"name\": " << (use.isInline ? "null" : jsonQuoted(displayUtf8(use.name)))
      << ", \"path\": " << (use.isInline ? "null" : jsonQuoted(displayUtf8(use.path)))
      << ", \"object\": " << (use.isInline ? "null" : std::to_string(use.object)) << ", \"xppi\": " << ppiJson(use.xppi)
      << ", \"yppi\": " << ppiJson(use.yppi) << ", \"size\": " << use.size
      << ", \"ratio\": " << (ratio < 0 ? "null" : formatNumber(std::round(ratio * 10) / 10)) << "}";
}

void listAsText(const Document &doc, const std::vector<int> &pages) {
  writeHeader(std::cout);
  int number = 0;
  listImages(doc, pages,
             {[&](const ImageUse &use) {
                writeRow(std::cout, use, number++);
                checkStandardOutput();
              },
              warnOnStandardError});
}

void listAsJson(const Document &doc, const std::vector<int> &pages) {
  std::cout << "{\n  \"file\": " << jsonQuoted(displayUtf8(doc.file())) << ",\n  \"images\": [";
  int number = 0;
  const auto onUse = [&](const ImageUse &use) {
    std::cout << (number ? ",\n" : "\n");
    writeJsonRow(std::cout, use, number++);
    checkStandardOutput();
  };
  listImages(doc, pages, {onUse, warnOnStandardError});
  std::cout << (number ? "\n  ]" : "]") << "\n}\n";
}

Failure outOfMemory(const std::string &file) {
  return Failure(ExitCode::Failed, file, "out of memory reading its pages' images");
}

}  // namespace

void runImages(host::Host &host, const ImagesOptions &options) {
  if (!options.list) checkOutputFolder(options.output);
  const Document doc(openDocument(host, options.file, options.password), options.file);
  const std::vector<int> pages = selectedPages(options.pages, doc.pageCount(), options.file);
  // Memory runs out only on a file past the bounds the reading keeps
  // (ContentLimits.h) on a machine with less to give: said as such, not as
  // the library's word for it.
  try {
    if (!options.list)
      writeImageFiles(doc, pages, options.output);
    else if (options.json)
      listAsJson(doc, pages);
    else
      listAsText(doc, pages);
  } catch (const std::bad_alloc &) {
    throw outOfMemory(options.file);
  } catch (const std::length_error &) {
    throw outOfMemory(options.file);
  }
}

}  // namespace xqv_tool
