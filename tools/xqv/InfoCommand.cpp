// xqv info: what a reader wants to know first about a document.
#include <iostream>
#include <string>

#include "Commands.h"
#include "ContainerEntries.h"
#include "ObjectTree.h"
#include "OpenDocument.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

using Type = NodeType;

const char *yesNo(bool v) { return v ? "yes" : "no"; }

std::string rectText(const host::Value &rect) {
  if (rect.isNil()) return "(none)";
  return formatNumber(rect.get("X").toDouble()) + " " + formatNumber(rect.get("Y").toDouble()) + " " +
         formatNumber(rect.get("Width").toDouble()) + " " + formatNumber(rect.get("Height").toDouble());
}

// An information dictionary value on one line: text strings as text, dates as
// written (they are strings), names without the slash, numbers.
std::string infoValue(const NodeValue &node) {
  switch (node.type) {
    case Type::Null: return "null";
    case Type::Boolean: return node.boolean ? "true" : "false";
    case Type::Integer:
    case Type::Real: return formatNumber(node.number);
    case Type::Name: return escapeForLine(displayUtf8(node.name), false);
    case Type::String:
      return node.hasText ? escapeForLine(node.text, false) : "<" + hexBytes(node.bytes) + ">";
    case Type::Array: return "(an array)";
    case Type::Dictionary: return "(a dictionary)";
    case Type::Stream: return "(a stream)";
    case Type::Ref: return std::string("(the ") + typeName(node.refersTo) + " " + node.path + ")";
  }
  return "";
}

}  // namespace

void runInfo(host::Host &host, const Options &options) {
  const host::Value doc = openDocument(host, options.file, options.password);
  std::ostream &out = std::cout;
  out << "File: " << options.file << '\n';
  out << "PDF version: " << doc.get("MajorVersion").toInt() << '.' << doc.get("MinorVersion").toInt() << '\n';
  out << "Encrypted: " << yesNo(doc.get("IsEncrypted").toBool()) << '\n';
  out << "Unlocked: " << yesNo(doc.get("IsUnlocked").toBool()) << '\n';
  out << "Printing allowed: " << yesNo(doc.get("AllowsPrinting").toBool()) << '\n';
  out << "Copying allowed: " << yesNo(doc.get("AllowsCopying").toBool()) << '\n';
  const int pages = doc.get("PageCount").toInt();
  out << "Pages: " << pages << '\n';

  static const char *const kBoxes[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};
  for (int n = 1; n <= pages; ++n) {
    out << "Page " << n << ": rotation " << doc.call("RotationAngle", {n}).toInt() << '\n';
    for (const char *box : kBoxes) out << "  " << box << ": " << rectText(doc.call(box, {n})) << '\n';
  }

  const host::Value info = doc.call("GetInfo");
  if (info.isNil()) {
    out << "Info: none\n";
    return;
  }
  out << "Info:\n";
  const ContainerEntries entries(info, NodeType::Dictionary);
  NodeLabel label;
  for (int32_t i = 0; i < entries.count(); ++i) {
    host::Value container;
    const NodeValue value = readObject(entries.entry(i, label), container);
    out << "  " << escapeForLine(displayUtf8(label.text), false) << ": " << infoValue(value) << '\n';
  }
}

}  // namespace xqv_tool
