// What a stream's filters make of its data, by the last of them: the one
// place xqv reads a format from /Filter (a stream's, or an inline image's
// /F), whether the plugin's data getter, pdfimages' "enc" column or the
// inline decoder asks.
#pragma once

#include <string>

#include "ContentOperand.h"
#include "ObjectTree.h"

namespace xqv_tool {

enum class FilterFamily { Other, Dct, Jpx, Jbig2, Ccitt };

// A filter by its name or abbreviation (DCT, CCF).
FilterFamily filterFamily(const std::string &name);

// The last filter of a /Filter value (a name, or an array of them); Other
// when there is none or it is no name.
FilterFamily lastFilter(const Operand &filter);

// The last filter of a stream's /Filter, read from its dictionary (nil
// gives Other) without decoding anything: what the tree shows as the
// stream's format.
struct PdfCalls;
FilterFamily lastFilter(const PdfCalls &calls, const host::Value &streamDictionary);

// The format the plugin gives the data in after that last filter: the
// JPEG or JPEG 2000 file for DCT and JPX, decoded bytes otherwise.
StreamFormat formatAfter(FilterFamily last);

// pdfimages' name of the encoding: jpeg, jpx, jbig2, ccitt, or image.
const char *encodingName(FilterFamily last);

}  // namespace xqv_tool
