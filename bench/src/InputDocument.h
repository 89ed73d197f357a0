// The benchmark's input documents, made with qpdf from the project's sample:
// its pages' content, boxes and rotation, its image and its information
// dictionary, repeated and multiplied into documents of any number of pages,
// each page with fonts, images and annotations of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace bench {

struct SourcePage {
  std::string content;  // decoded
  std::vector<double> mediaBox, cropBox;  // cropBox empty when the page has none
  int rotate = 0;
};

struct SourceImage {
  int width = 0, height = 0;
  std::string rgb;  // 8 bits a component, rows top first
};

// What the documents are made of. Holds the source open: the information
// dictionary is copied from it.
struct Material {
  std::unique_ptr<QPDF> source;
  std::vector<SourcePage> pages;
  SourceImage image;  // the source's first RGB image, or a gradient made here
};

// Throws std::exception when the file is no PDF or has no pages.
Material readMaterial(const std::string &path);

// pages pages, page n made from the source's page n modulo its page count:
// about 55 objects each (4 fonts with descriptor and widths, 2 images, an
// extended graphics state, 12 annotations with appearance streams, actions,
// pop-ups and border styles).
void writePagesDocument(Material &material, int pages, const std::string &path);

// One page and, in the catalog, /Big: a dictionary of entries integers
// (keys E000000, E000001, ...).
void writeDictionaryDocument(Material &material, int entries, const std::string &path);

// What a written document holds, counted by reading it back.
struct Census {
  int pages = 0;
  long long objects = 0, fonts = 0, images = 0, annotations = 0, bytes = 0;
};
Census census(const std::string &path);

}  // namespace bench
