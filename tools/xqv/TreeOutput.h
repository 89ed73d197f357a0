// The two written forms of a document's object tree, written as the walk goes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ObjectTree.h"

namespace xqv_tool {

// One line a node, indented two spaces a level: "key: type value".
// `calls` and `placedFrom` as walkTree takes them.
void writeTreeText(const PdfCalls &calls, std::ostream &out, const std::vector<TreeRoot> &roots, const TreeLimits &limits,
                   const std::vector<TreeRoot> *placedFrom = nullptr);

// JSON, its schema described in TreeJson.cpp. With `asDocument` one object
// with a member per root ({"Catalog": NODE, ...}); without it the first
// root's NODE alone.
void writeTreeJson(const PdfCalls &calls, std::ostream &out, const std::vector<TreeRoot> &roots, const TreeLimits &limits, bool asDocument,
                   const std::vector<TreeRoot> *placedFrom = nullptr);

const char *formatName(StreamFormat format);  // "raw", "jpeg", "jpeg2000"

// Indentation stops growing here, so that a tree thousands of levels deep
// gives output that grows with its size, not with the square of its depth.
constexpr int kDeepestIndent = 64;

// Text gathered in large pieces before it goes to the stream.
class OutputBuffer {
 public:
  explicit OutputBuffer(std::ostream &out) : out_(out) { text_.reserve(kChunk + 4096); }
  OutputBuffer(const OutputBuffer &) = delete;
  OutputBuffer &operator=(const OutputBuffer &) = delete;

  OutputBuffer &operator<<(const std::string &s) {
    text_ += s;
    return spill();
  }
  OutputBuffer &operator<<(const char *s) {
    text_ += s;
    return spill();
  }
  OutputBuffer &operator<<(char c) {
    text_ += c;
    return spill();
  }
  void indent(int level) {
    text_.append(static_cast<size_t>(level < kDeepestIndent ? level : kDeepestIndent) * 2, ' ');
  }
  void flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
    out_.flush();
  }

 private:
  // Large enough that a write costs nothing beside the text, small enough
  // not to count in the peak memory of a walk.
  static constexpr size_t kChunk = 1 << 14;
  OutputBuffer &spill() {
    if (text_.size() >= kChunk) {
      out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
      text_.clear();
    }
    return *this;
  }
  std::ostream &out_;
  std::string text_;
};

}  // namespace xqv_tool
