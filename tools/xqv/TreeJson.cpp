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
//   {"type": "stream",     "value": {"dictionary": {"Key": NODE, ...}, "format": "raw"}}
//   {"type": "stream",     "value": {"dictionary": {"Key": NODE, ...}, "format": "raw",
//                                    "length": 5, "data": "SGVsbG8="}}          (--data)
//   {"type": "ref",        "path": "/Catalog/Pages"}
//   {"type": "dictionary", "truncated": true}         (also "array", "stream")
//
// - Numbers are written in the fewest digits that give the same value back
//   (Quartz numbers are single precision): 0.1, not 0.100000001. Every 32-bit
//   integer is exact; one wider than that is given only by the number getter,
//   as the nearest single-precision value, and written as that integer.
// - A string's "text" is its text by the PDF text-string rules (UTF-16BE or
//   UTF-8 with a byte order mark, else PDFDocEncoding) in UTF-8, or null when the
//   plugin gives none (it gives none for a text that begins with U+0000);
//   "hex" is its bytes, two lower-case digits each.
// - Names and dictionary keys are their bytes as UTF-8; a byte that is not part
//   of valid UTF-8 stands for the Latin-1 character of its number (/caf#E9 is
//   "café").
// - Keys keep the order of the dictionary's list, which the platform sorts.
// - A stream's "format" is "raw" (every filter decoded), "jpeg" or "jpeg2000"
//   (the data still DCT or JPX encoded), by its last /Filter; nothing is
//   decoded without --data. With --data, "length" is the number of bytes the
//   data decodes to (0 when it cannot be decoded) and "data" those bytes in
//   base64; the format is then the one the decoding reported.
// - A dictionary, array or stream is written in full once, at its shortest
//   path from the roots (breadth first from Catalog, Info and ID; ties in the
//   dictionary list's order), and everywhere else as a "ref" to that path. A
//   path is the root's path and then one component per key or array index
//   ("/Catalog/Pages/Kids/0"); in a key, "~" is written "~0" and "/" "~1".
//   Stream dictionaries' entries continue the stream's path
//   ("/Catalog/Pages/Kids/0/Contents/Length").
// - --depth N shows N levels of entries below the roots; a dictionary, array or
//   stream below them is {"type": ..., "truncated": true}.
// - Indentation grows two spaces a level up to kDeepestIndent levels.
#include <string>
#include <unordered_map>

#include "TextForms.h"
#include "TreeOutput.h"

namespace xqv_tool {

namespace {

// What a node with a value begins with, up to the value.
const char *valueOpening(NodeType type) {
  switch (type) {
    case NodeType::Null: return "{\"type\": \"null\", \"value\": ";
    case NodeType::Boolean: return "{\"type\": \"boolean\", \"value\": ";
    case NodeType::Integer: return "{\"type\": \"integer\", \"value\": ";
    case NodeType::Real: return "{\"type\": \"real\", \"value\": ";
    case NodeType::Name: return "{\"type\": \"name\", \"value\": ";
    case NodeType::String: return "{\"type\": \"string\", \"value\": ";
    case NodeType::Array: return "{\"type\": \"array\", \"value\": ";
    case NodeType::Dictionary: return "{\"type\": \"dictionary\", \"value\": ";
    case NodeType::Stream: return "{\"type\": \"stream\", \"value\": ";
    case NodeType::Ref: break;
  }
  return "{\"type\": \"ref\", ";
}

std::string number(double v) {
  const std::string text = formatNumber(v);
  return text == "nan" || text == "inf" || text == "-inf" ? "null" : text;
}

class JsonSink : public TreeSink {
 public:
  JsonSink(OutputBuffer &out, bool asDocument) : out_(out), asDocument_(asDocument) {}

  void begin() {
    if (asDocument_) out_ << "{";
  }
  void end() {
    if (asDocument_) out_ << (rootsWritten_ ? "\n}" : "}");
    out_ << "\n";
  }

  void node(const NodeLabel &label, const NodeValue &value, int level) override {
    int line = 0;  // the indentation of the line the node starts on
    if (level == 0) {
      if (asDocument_) {
        out_ << (rootsWritten_++ ? ",\n" : "\n");
        line = 1;
        out_.indent(line);
        out_ << jsonQuoted(displayUtf8(label.text)) << ": ";
      }
    } else {
      Open &parent = open_.back();
      out_ << (parent.written++ ? ",\n" : "\n");
      line = parent.entryLine;
      out_.indent(line);
      if (label.kind == NodeLabel::Kind::Key) out_ << written(keys_, label.text, ": ");
    }
    if (value.type == NodeType::Ref) {
      scratch_.assign("{\"type\": \"ref\", \"path\": ");
      appendJsonText(scratch_, value.path);  // a --path as given may be any bytes
      scratch_ += '}';
      out_ << scratch_;
      return;
    }
    if (value.truncated) {
      out_ << "{\"type\": \"" << typeName(value.type) << "\", \"truncated\": true}";
      return;
    }
    out_ << valueOpening(value.type);
    switch (value.type) {
      case NodeType::Null: out_ << "null}"; break;
      case NodeType::Boolean: out_ << (value.boolean ? "true}" : "false}"); break;
      case NodeType::Integer:
      case NodeType::Real: out_ << number(value.number) << "}"; break;
      case NodeType::Name: out_ << written(names_, value.name, "}"); break;
      case NodeType::String:
        scratch_.assign("{\"text\": ");
        if (value.hasText)
          appendJsonText(scratch_, value.text);
        else
          scratch_ += "null";
        scratch_ += ", \"hex\": \"";
        scratch_ += hexBytes(value.bytes);  // nothing in it to escape
        scratch_ += "\"}}";
        out_ << scratch_;
        break;
      case NodeType::Array:
        out_ << "[";
        open_.push_back(Open{line, line + 1, 0});
        break;
      case NodeType::Dictionary:
        out_ << "{";
        open_.push_back(Open{line, line + 1, 0});
        break;
      case NodeType::Stream:
        out_ << "{\n";
        out_.indent(line + 1);
        out_ << "\"dictionary\": {";
        open_.push_back(Open{line, line + 2, 0});
        break;
      case NodeType::Ref: break;
    }
  }

  void close(const NodeValue &container, int) override {
    const Open done = open_.back();
    open_.pop_back();
    const bool stream = container.type == NodeType::Stream;
    if (done.written) {
      out_ << "\n";
      out_.indent(stream ? done.line + 1 : done.line);
    }
    switch (container.type) {
      case NodeType::Array: out_ << "]}"; break;
      case NodeType::Dictionary: out_ << "}}"; break;
      case NodeType::Stream:
        out_ << "},\n";
        out_.indent(done.line + 1);
        out_ << "\"format\": \"" << formatName(container.format) << "\"";
        if (container.hasData) {
          out_ << ",\n";
          out_.indent(done.line + 1);
          out_ << "\"length\": " << std::to_string(container.bytes.size()) << ",\n";
          out_.indent(done.line + 1);
          out_ << "\"data\": \"" << base64Bytes(container.bytes) << "\"";
        }
        out_ << "\n";
        out_.indent(done.line);
        out_ << "}}";
        break;
      default: break;
    }
  }

 private:
  // A key's or name's bytes as written, with what follows it. A document has
  // few distinct keys and names, each met many times: each is quoted once.
  using Written = std::unordered_map<std::string, std::string>;
  static const std::string &written(Written &seen, const std::string &bytes, const char *after) {
    auto found = seen.find(bytes);
    if (found == seen.end()) {
      std::string text;
      appendJsonText(text, bytes);
      found = seen.emplace(bytes, text + after).first;
    }
    return found->second;
  }

  struct Open {
    int line;       // the indentation of the container's first line
    int entryLine;  // and of its entries' lines
    int32_t written;
  };
  OutputBuffer &out_;
  const bool asDocument_;
  int rootsWritten_ = 0;
  std::vector<Open> open_;
  Written keys_;   // each followed by ": "
  Written names_;  // each closing its node with "}"
  std::string scratch_;  // a node's text while it is made, its capacity kept
};

}  // namespace

void writeTreeJson(const PdfCalls &calls, std::ostream &out, const std::vector<TreeRoot> &roots, const TreeLimits &limits, bool asDocument,
                   const std::vector<TreeRoot> *placedFrom) {
  OutputBuffer buffer(out);
  JsonSink sink(buffer, asDocument);
  sink.begin();
  walkTree(calls, asDocument ? roots : std::vector<TreeRoot>(roots.begin(), roots.begin() + (roots.empty() ? 0 : 1)), limits,
           sink, placedFrom);
  sink.end();
  buffer.flush();
}

}  // namespace xqv_tool
