// The indented text form of the object tree, for reading by people: names with
// their slash, strings quoted (and in hex when they are not all printable
// text), containers with their size, streams with their format (and their
// size and data with --data), objects shown elsewhere as "ref" and the path.
#include <string>

#include "TextForms.h"
#include "TreeOutput.h"

namespace xqv_tool {

namespace {

// Bytes of 0x80 and above pass, so UTF-8 text beyond ASCII counts as printable, while a newline, a
// tab or 0x7F does not. An empty string passes. The cast matters where char is signed: 0xC3 would
// be negative there and count as a control character.
bool printable(const std::string &utf8) {
  for (const char c : utf8)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

// The caller gives both forms of the word: 1 gives "(1 item)", 0 and 2 give "(0 items)" and "(2
// items)".
std::string counted(size_t n, const char *one, const char *many) {
  return "(" + std::to_string(n) + " " + (n == 1 ? one : many) + ")";
}

std::string summary(const NodeValue &node) {
  std::string s = typeName(node.type);
  switch (node.type) {
    case NodeType::Null: break;
    case NodeType::Boolean: s += node.boolean ? " true" : " false"; break;
    case NodeType::Integer:
    case NodeType::Real: s += " " + formatNumber(node.number); break;
    case NodeType::Name: s += " " + escapeForLine("/" + displayUtf8(node.name), false); break;
    case NodeType::String:
      if (node.hasText) s += " " + escapeForLine(node.text, true);
      // A string can show both forms: text holding a tab is written quoted and then in hex, so
      // that its exact bytes can be read. A string without text shows its hex alone.
      if (!node.hasText || !printable(node.text)) s += " <" + hexBytes(node.bytes) + ">";
      break;
    case NodeType::Array:
      s += node.truncated ? " (not shown: below --depth)" : " " + counted(static_cast<size_t>(node.count), "item", "items");
      break;
    case NodeType::Dictionary:
      s += node.truncated ? " (not shown: below --depth)" : " " + counted(static_cast<size_t>(node.count), "entry", "entries");
      break;
    case NodeType::Stream:
      // Truncation is tested first, so a stream below the depth limit shows neither format nor
      // size.
      if (node.truncated) {
        s += " (not shown: below --depth)";
      } else if (node.hasData) {
        const size_t n = node.bytes.size();
        s += " (" + std::to_string(n) + (n == 1 ? " byte, " : " bytes, ") + formatName(node.format) + ")";
      } else {
        s += std::string(" (") + formatName(node.format) + ")";
      }
      break;
    case NodeType::Ref: s = std::string("ref to ") + typeName(node.refersTo) + " " + node.path; break;
  }
  return s;
}

class TextSink : public TreeSink {
 public:
  explicit TextSink(OutputBuffer &out) : out_(out) {}

  void node(const NodeLabel &label, const NodeValue &value, int level) override {
    out_.indent(level);
    switch (label.kind) {
      case NodeLabel::Kind::Root: out_ << escapeForLine(label.text, false); break;
      case NodeLabel::Kind::Key: out_ << escapeForLine(displayUtf8(label.text), false); break;
      case NodeLabel::Kind::Index: out_ << std::to_string(label.index); break;
    }
    out_ << ": " << summary(value) << '\n';
  }

  void close(const NodeValue &container, int level) override {
    // An empty stream gets no data line, even when its summary said "0 bytes".
    if (container.type != NodeType::Stream || container.bytes.empty()) return;
    out_.indent(level + 1);
    out_ << "(data): " << base64Bytes(container.bytes) << '\n';
  }

 private:
  OutputBuffer &out_;
};

}  // namespace

// Raw leaves the switch for the last return, which also serves a value outside the enum. Without a
// default case, a compiler can warn when a new format is not handled here.
const char *formatName(StreamFormat format) {
  switch (format) {
    case StreamFormat::Raw: break;
    case StreamFormat::Jpeg: return "jpeg";
    case StreamFormat::Jpeg2000: return "jpeg2000";
  }
  return "raw";
}

void writeTreeText(const PdfCalls &calls, std::ostream &out, const std::vector<TreeRoot> &roots, const TreeLimits &limits,
                   const std::vector<TreeRoot> *placedFrom) {
  // The sink keeps a reference to the buffer, so the buffer is declared first and outlives it. The
  // flush comes last, once the walk has written everything.
  OutputBuffer buffer(out);
  TextSink sink(buffer);
  walkTree(calls, roots, limits, sink, placedFrom);
  buffer.flush();
}

}  // namespace xqv_tool
