/*
 * Maps a stream's last filter to a family, and the family to a data format or to pdfimages' name
 * for the encoding. The filter comes either from a parsed operand or from a stream's dictionary
 * through the plugin's calls; both ways end in the same name lookup.
 */
#include "StreamFilter.h"

#include "PdfCalls.h"

namespace xqv_tool {

FilterFamily filterFamily(const std::string &name) {
  if (name == "DCTDecode" || name == "DCT") return FilterFamily::Dct;
  if (name == "JPXDecode") return FilterFamily::Jpx;
  if (name == "JBIG2Decode") return FilterFamily::Jbig2;
  if (name == "CCITTFaxDecode" || name == "CCF") return FilterFamily::Ccitt;
  return FilterFamily::Other;
}

FilterFamily lastFilter(const Operand &filter) {
  // An empty array stays the operand looked at and, being no name, gives Other.
  const Operand &last = filter.kind == Operand::Kind::Array && !filter.items.empty() ? filter.items.back() : filter;
  return last.kind == Operand::Kind::Name ? filterFamily(last.text) : FilterFamily::Other;
}

FilterFamily lastFilter(const PdfCalls &calls, const host::Value &dictionary) {
  if (dictionary.isNil()) return FilterFamily::Other;
  std::string last;
  host::Var name("String");
  // A single name is tried first, then an array. If neither gives a name, `last` stays empty and
  // falls to Other.
  if (calls.dictionary.nameValue.call(dictionary, {"Filter", name}).toBool()) {
    last = name.value().bytes();
  } else {
    host::Var array("CGPDFArrayXQV");
    if (calls.dictionary.arrayValue.call(dictionary, {"Filter", array}).toBool() && !array.value().isNil()) {
      const int count = calls.array.count.call(array.value()).toInt();
      host::Var item("String");
      // Items count from 0: of [/ASCII85Decode /DCTDecode] item 1 is read, giving Dct.
      if (count > 0 && calls.array.nameValue.call(array.value(), {count - 1, item}).toBool()) last = item.value().bytes();
    }
  }
  return filterFamily(last);
}

StreamFormat formatAfter(FilterFamily last) {
  switch (last) {
    case FilterFamily::Dct: return StreamFormat::Jpeg;
    case FilterFamily::Jpx: return StreamFormat::Jpeg2000;
    // JBIG2 and CCITT land here too, as their data comes out as decoded samples.
    default: return StreamFormat::Raw;
  }
}

const char *encodingName(FilterFamily last) {
  switch (last) {
    case FilterFamily::Dct: return "jpeg";
    case FilterFamily::Jpx: return "jpx";
    case FilterFamily::Jbig2: return "jbig2";
    case FilterFamily::Ccitt: return "ccitt";
    default: return "image";
  }
}

}  // namespace xqv_tool
