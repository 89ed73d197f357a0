// The JSON form of the object tree (xqv tree --json), one document:
//
//   { "Catalog": NODE, "Info": NODE, "ID": NODE }
//
// A root the document lacks is the null node. Every NODE is an object with a
// "type" and, except for refs and truncated containers, a "value":
//
//   {"type": "null",       "value": null}
//   {"type": "boolean",    "value": true}
//   {"type": "integer",    "value": 42}
//   {"type": "real",       "value": 0.1}
//   {"type": "name",       "value": "Hello"}         decoded, without the slash
//   {"type": "string",     "value": {"text": "Aé", "hex": "feff004100e9"}}
//   {"type": "array",      "value": [NODE, ...]}
//   {"type": "dictionary", "value": {"Key": NODE, ...}}
//   {"type": "stream",     "value": {"dictionary": {"Key": NODE, ...},
//                                    "length": 12, "format": "raw", "data": "SGVsbG8="}}
//   {"type": "ref",        "path": "/Catalog/Pages"}
//   {"type": "dictionary", "truncated": true}         (also "array", "stream")
//
// - Numbers are written in the fewest digits that give the same value back
//   (Quartz numbers are single precision): 0.1, not 0.100000001. Integers too
//   wide for 32 bits come through the number getter, as single precision.
// - A string's "text" is its text by the PDF text-string rules (UTF-16BE or
//   UTF-8 with a byte order mark, else PDFDocEncoding) in UTF-8, or null when the
//   plugin gives none (it gives none for a text that begins with U+0000);
//   "hex" is its bytes, two lower-case digits each.
// - Names and dictionary keys are their bytes as UTF-8; a byte that is not part
//   of valid UTF-8 stands for the Latin-1 character of its number (/caf#E9 is
//   "café").
// - Keys keep the order of the dictionary's list, which the platform sorts.
// - A stream's "length" is the number of bytes its data decodes to (0 when it
//   cannot be decoded); "format" is "raw" (every filter decoded), "jpeg" or
//   "jpeg2000" (the data still DCT or JPX encoded); "data", the bytes in
//   base64, is there only with --data.
// - A dictionary, array or stream met again is not walked again: a "ref" names
//   the path where it was first shown. A path is the root's name and then one
//   component per key or array index ("/Catalog/Pages/Kids/0"); in a key, "~"
//   is written "~0" and "/" "~1". Stream dictionaries' entries continue the
//   stream's path ("/Catalog/Pages/Kids/0/Contents/Length").
// - --depth N shows N levels of entries below the roots; a dictionary, array or
//   stream below them is {"type": ..., "truncated": true}.
#include <string>

#include "TextForms.h"
#include "TreeOutput.h"

namespace xqv_tool {

namespace {

using Type = TreeNode::Type;

std::string quoted(const std::string &utf8) { return jsonQuoted(utf8); }

std::string number(double v) {
  const std::string text = formatNumber(v);
  return text == "nan" || text == "inf" || text == "-inf" ? "null" : text;
}

class JsonWriter {
 public:
  JsonWriter(std::ostream &out, bool withData) : out_(out), withData_(withData) {}

  void document(const DocumentTree &tree) {
    out_ << "{\n";
    member("Catalog", tree.catalog, 1, true);
    member("Info", tree.info, 1, true);
    member("ID", tree.id, 1, false);
    out_ << "}\n";
  }

 private:
  void indent(int level) { out_ << std::string(static_cast<size_t>(level) * 2, ' '); }

  void member(const std::string &key, const TreeNode &node, int level, bool more) {
    indent(level);
    out_ << quoted(displayUtf8(key)) << ": ";
    value(node, level);
    out_ << (more ? ",\n" : "\n");
  }

  void entries(const std::vector<std::pair<std::string, TreeNode>> &list, int level) {
    if (list.empty()) {
      out_ << "{}";
      return;
    }
    out_ << "{\n";
    for (size_t i = 0; i < list.size(); ++i) member(list[i].first, list[i].second, level + 1, i + 1 < list.size());
    indent(level);
    out_ << "}";
  }

  // Writes the node's object; level is that of the line it starts on.
  void value(const TreeNode &node, int level) {
    out_ << "{\"type\": \"" << typeName(node.type) << "\", ";
    if (node.type == Type::Ref) {
      out_ << "\"path\": " << quoted(node.path) << "}";
      return;
    }
    if (node.truncated) {
      out_ << "\"truncated\": true}";
      return;
    }
    out_ << "\"value\": ";
    switch (node.type) {
      case Type::Null: out_ << "null"; break;
      case Type::Boolean: out_ << (node.boolean ? "true" : "false"); break;
      case Type::Integer:
      case Type::Real: out_ << number(node.number); break;
      case Type::Name: out_ << quoted(displayUtf8(node.name)); break;
      case Type::String:
        out_ << "{\"text\": " << (node.hasText ? quoted(displayUtf8(node.text)) : "null")
             << ", \"hex\": " << quoted(hexBytes(node.bytes)) << "}";
        break;
      case Type::Array:
        if (node.items.empty()) {
          out_ << "[]";
          break;
        }
        out_ << "[\n";
        for (size_t i = 0; i < node.items.size(); ++i) {
          indent(level + 1);
          value(node.items[i], level + 1);
          out_ << (i + 1 < node.items.size() ? ",\n" : "\n");
        }
        indent(level);
        out_ << "]";
        break;
      case Type::Dictionary: entries(node.entries, level); break;
      case Type::Stream:
        out_ << "{\n";
        indent(level + 1);
        out_ << "\"dictionary\": ";
        entries(node.entries, level + 1);
        out_ << ",\n";
        indent(level + 1);
        out_ << "\"length\": " << node.length << ",\n";
        indent(level + 1);
        out_ << "\"format\": \"" << formatName(node.format) << "\"";
        if (withData_) {
          out_ << ",\n";
          indent(level + 1);
          out_ << "\"data\": \"" << base64Bytes(node.bytes) << "\"";
        }
        out_ << "\n";
        indent(level);
        out_ << "}";
        break;
      case Type::Ref: break;
    }
    out_ << "}";
  }

  std::ostream &out_;
  const bool withData_;
};

}  // namespace

void writeTreeJson(std::ostream &out, const DocumentTree &tree) { JsonWriter(out, tree.streamData).document(tree); }

}  // namespace xqv_tool
