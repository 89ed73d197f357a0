// The plugin's members xqv calls once per object or per page, each found once
// and kept: a call through one does what a call by name does, errors
// included, without looking the name up again. Made once per walk or
// command, for the host current then; everything per object goes through one.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Host.h"
#include "ObjectTree.h"

namespace xqv_tool {

// A page's boxes, in the order PdfCalls::Page::boxes keeps their getters.
constexpr const char *kPageBoxNames[5] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};

struct PdfCalls {
  PdfCalls();

  struct Object {  // CGPDFObjectXQV
    host::MethodRef type, booleanValue, integerValue, singleValue, nameValue, stringValue;
    host::MethodRef arrayValue, dictionaryValue, streamValue, handle;
  } object;
  struct Array {  // CGPDFArrayXQV
    host::MethodRef count, objectValue, nameValue, handle;
    host::MethodRef booleanValue, integerValue, singleValue, stringValue, arrayValue, dictionaryValue, streamValue;
  } array;
  struct Dictionary {  // CGPDFDictionaryXQV
    host::MethodRef list, nameValue, arrayValue, handle;
    host::MethodRef objectValue, integerValue, dictionaryValue, streamValue;
  } dictionary;
  struct Stream {  // CGPDFStreamXQV
    host::MethodRef dictionary, data, handle;
  } stream;
  struct List {  // CGPDFDictionaryListXQV
    host::MethodRef count, key, value, close;
  } list;
  struct String {  // CGPDFStringXQV
    host::MethodRef length, bytes, text;
  } string;
  struct Page {  // CGPDFDocumentXQV's page getters, and the rectangles they give
    host::MethodRef rotationAngle;
    host::MethodRef boxes[5];  // by kPageBoxNames
    host::MethodRef x, y, width, height;
  } page;

  // What a code of CGPDFObjectXQV.Type stands for, by the constants the
  // plugin registered with the class; Null for a code none of them has.
  NodeType typeOfCode(int32_t code) const;
  // The same of the format code CGPDFStreamXQV.Data gives; Raw for one none of them has.
  StreamFormat formatOfCode(int32_t code) const;
  // A dictionary's, array's or stream's Handle (`container` borrowed).
  int32_t handle(NodeType type, const host::Value &container) const;

 private:
  std::vector<std::pair<int32_t, NodeType>> codes_;
  std::vector<std::pair<int32_t, StreamFormat>> formats_;
};

}  // namespace xqv_tool
