/*
 * Looks up the plugin's methods and constants by name in the constructor, so that later calls go
 * through kept references. The object type and stream format codes are read from the plugin's own
 * constants into two small tables, which the lookups by code then search in order. The plugin
 * classes must therefore be registered with the current host before a PdfCalls is made.
 */
#include "PdfCalls.h"

namespace xqv_tool {

PdfCalls::PdfCalls() {
  host::Host &h = host::Host::current();
  // Gives a finder bound to one class, so the lists below name only methods. Both lambdas hold the
  // host by reference and are used only inside this constructor.
  const auto in = [&h](const char *cls) { return [&h, cls](const char *name) { return h.method(cls, name); }; };

  const auto o = in("CGPDFObjectXQV");
  // These lists fill the structs by position, and every member has the same type: a name out of
  // step with the declaration in PdfCalls.h would still compile and call the wrong method. A
  // member added there needs its name at the same place here.
  object = {o("Type"),       o("BooleanValue"), o("IntegerValue"),    o("SingleValue"), o("NameValue"),
            o("StringValue"), o("ArrayValue"),  o("DictionaryValue"), o("StreamValue"), o("Handle")};
  const auto a = in("CGPDFArrayXQV");
  array = {a("Count"),        a("ObjectValue"), a("NameValue"),  a("Handle"),          a("BooleanValue"), a("IntegerValue"),
           a("SingleValue"),  a("StringValue"), a("ArrayValue"), a("DictionaryValue"), a("StreamValue")};
  const auto d = in("CGPDFDictionaryXQV");
  dictionary = {d("List"),        d("NameValue"),    d("ArrayValue"),      d("Handle"),
                d("ObjectValue"), d("IntegerValue"), d("DictionaryValue"), d("StreamValue")};
  const auto s = in("CGPDFStreamXQV");
  stream = {s("Dictionary"), s("Data"), s("Handle")};
  const auto l = in("CGPDFDictionaryListXQV");
  list = {l("Count"), l("Key"), l("Value"), l("Close")};
  const auto t = in("CGPDFStringXQV");
  string = {t("Length"), t("Bytes"), t("Text")};
  const auto doc = in("CGPDFDocumentXQV");
  const auto rect = in("CGRectXQV");
  page.rotationAngle = doc("RotationAngle");
  // The box names double as the getters' names, so boxes[i] always belongs to kPageBoxNames[i].
  for (int i = 0; i < 5; ++i) page.boxes[i] = doc(kPageBoxNames[i]);
  page.x = rect("X");
  page.y = rect("Y");
  page.width = rect("Width");
  page.height = rect("Height");

  const struct {
    const char *constant;
    NodeType type;
  } kNamed[] = {
      {"kCGPDFObjectTypeBoolean", NodeType::Boolean},       {"kCGPDFObjectTypeInteger", NodeType::Integer},
      {"kCGPDFObjectTypeReal", NodeType::Real},             {"kCGPDFObjectTypeName", NodeType::Name},
      {"kCGPDFObjectTypeString", NodeType::String},         {"kCGPDFObjectTypeArray", NodeType::Array},
      {"kCGPDFObjectTypeDictionary", NodeType::Dictionary}, {"kCGPDFObjectTypeStream", NodeType::Stream},
  };
  // Null and Ref have no constant here; typeOfCode gives Null for whatever is not in the table.
  for (const auto &n : kNamed) codes_.emplace_back(h.constant("CGPDFObjectXQV", n.constant), n.type);
  const struct {
    const char *constant;
    StreamFormat format;
  } kFormats[] = {
      {"CGPDFDataFormatJPEGEncoded", StreamFormat::Jpeg},
      {"CGPDFDataFormatJPEG2000", StreamFormat::Jpeg2000},
  };
  for (const auto &f : kFormats) formats_.emplace_back(h.constant("CGPDFStreamXQV", f.constant), f.format);
}

StreamFormat PdfCalls::formatOfCode(int32_t code) const {
  for (const auto &f : formats_)
    if (f.first == code) return f.second;
  return StreamFormat::Raw;
}

NodeType PdfCalls::typeOfCode(int32_t code) const {
  for (const auto &c : codes_)
    if (c.first == code) return c.second;
  return NodeType::Null;
}

int32_t PdfCalls::handle(NodeType type, const host::Value &container) const {
  switch (type) {
    case NodeType::Array: return array.handle.call(container).toInt();
    case NodeType::Stream: return stream.handle.call(container).toInt();
    // Every other type is taken for a dictionary, so callers must pass a container type that
    // matches the object.
    default: return dictionary.handle.call(container).toInt();
  }
}

}  // namespace xqv_tool
