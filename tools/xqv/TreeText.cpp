// The indented text form of the object tree, for reading by people: names with
// their slash, strings quoted (and in hex when they are not all printable
// text), containers with their size, shared objects as "ref" and the path.
#include <string>

#include "TextForms.h"
#include "TreeOutput.h"

namespace xqv_tool {

namespace {

using Type = TreeNode::Type;

bool printable(const std::string &utf8) {
  for (const char c : utf8)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

std::string counted(size_t n, const char *one, const char *many) {
  return "(" + std::to_string(n) + " " + (n == 1 ? one : many) + ")";
}

std::string summary(const TreeNode &node) {
  std::string s = typeName(node.type);
  switch (node.type) {
    case Type::Null: break;
    case Type::Boolean: s += node.boolean ? " true" : " false"; break;
    case Type::Integer:
    case Type::Real: s += " " + formatNumber(node.number); break;
    case Type::Name: s += " " + escapeForLine("/" + displayUtf8(node.name), false); break;
    case Type::String:
      if (node.hasText) s += " " + escapeForLine(node.text, true);
      if (!node.hasText || !printable(node.text)) s += " <" + hexBytes(node.bytes) + ">";
      break;
    case Type::Array:
      s += node.truncated ? " (not shown: below --depth)" : " " + counted(node.items.size(), "item", "items");
      break;
    case Type::Dictionary:
      s += node.truncated ? " (not shown: below --depth)" : " " + counted(node.entries.size(), "entry", "entries");
      break;
    case Type::Stream:
      if (node.truncated) {
        s += " (not shown: below --depth)";
      } else {
        s += " (" + std::to_string(node.length) + (node.length == 1 ? " byte, " : " bytes, ") + formatName(node.format) +
             ")";
      }
      break;
    case Type::Ref: s = std::string("ref to ") + typeName(node.refersTo) + " " + node.path; break;
  }
  return s;
}

void writeNode(std::ostream &out, const std::string &label, const TreeNode &node, int level) {
  const std::string indent(static_cast<size_t>(level) * 2, ' ');
  out << indent << label << ": " << summary(node) << '\n';
  for (const auto &entry : node.entries)
    writeNode(out, escapeForLine(displayUtf8(entry.first), false), entry.second, level + 1);
  for (size_t i = 0; i < node.items.size(); ++i) writeNode(out, std::to_string(i), node.items[i], level + 1);
  if (node.type == Type::Stream && !node.truncated && !node.bytes.empty())
    out << indent << "  (data): " << base64Bytes(node.bytes) << '\n';
}

}  // namespace

const char *formatName(int32_t format) {
  switch (format) {
    case 1: return "jpeg";
    case 2: return "jpeg2000";
    default: return "raw";
  }
}

void writeTreeText(std::ostream &out, const DocumentTree &tree) {
  writeNode(out, "Catalog", tree.catalog, 0);
  writeNode(out, "Info", tree.info, 0);
  writeNode(out, "ID", tree.id, 0);
}

}  // namespace xqv_tool
