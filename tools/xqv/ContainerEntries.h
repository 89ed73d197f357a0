// The entries of one dictionary, array or stream (a stream's are its
// dictionary's), read one at a time by position.
#pragma once

#include <cstdint>

#include "Host.h"
#include "ObjectTree.h"
#include "PdfCalls.h"

namespace xqv_tool {

class ContainerEntries {
 public:
  // `calls` and `container` are borrowed; a type that is no container has no entries.
  ContainerEntries(const PdfCalls &calls, const host::Value &container, NodeType type);
  ~ContainerEntries();
  ContainerEntries(ContainerEntries &&other) noexcept;
  ContainerEntries &operator=(ContainerEntries &&) = delete;
  ContainerEntries(const ContainerEntries &) = delete;
  ContainerEntries &operator=(const ContainerEntries &) = delete;

  int32_t count() const { return count_; }
  // Entry i's CGPDFObjectXQV (new; nil for a missing one); sets its label.
  host::Value entry(int32_t i, NodeLabel &label) const;
  // The two halves of entry(), for a caller that needs the label of only some entries.
  host::Value value(int32_t i) const;
  void label(int32_t i, NodeLabel &label) const;
  bool isArray() const { return isArray_; }
  // The array itself (borrowed), for an array only.
  const host::Value &array() const { return source_; }
  // The stream's dictionary, for a stream (borrowed; nil otherwise).
  const host::Value &streamDictionary() const { return dictionary_; }

 private:
  const PdfCalls *calls_;
  bool isArray_ = false;
  host::Value source_;      // the array, or the dictionary's list
  host::Value dictionary_;  // a stream's dictionary
  int32_t count_ = 0;
};

}  // namespace xqv_tool
