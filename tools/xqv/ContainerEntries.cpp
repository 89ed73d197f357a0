/*
 * Gives arrays, dictionaries and streams one way of reading by position: the constructor picks the
 * source and fixes the count, and the readers branch on isArray_. Dictionaries and streams go
 * through a list, which the destructor closes; an array is borrowed and left open.
 */
#include "ContainerEntries.h"

#include <utility>

namespace xqv_tool {

ContainerEntries::ContainerEntries(const PdfCalls &calls, const host::Value &container, NodeType type)
    : calls_(&calls) {
  if (container.isNil()) return;
  switch (type) {
    case NodeType::Array:
      isArray_ = true;
      source_ = container;
      count_ = calls.array.count.call(container).toInt();
      break;
    case NodeType::Stream:
      dictionary_ = calls.stream.dictionary.call(container);
      if (!dictionary_.isNil()) source_ = calls.dictionary.list.call(dictionary_);
      break;
    case NodeType::Dictionary: source_ = calls.dictionary.list.call(container); break;
    default: break;
  }
  // With no dictionary or list count_ stays 0, so a loop up to count() does not run.
  if (!isArray_ && !source_.isNil()) count_ = calls.list.count.call(source_).toInt();
  if (count_ < 0) count_ = 0;
}

ContainerEntries::ContainerEntries(ContainerEntries &&other) noexcept
    : calls_(other.calls_),
      isArray_(other.isArray_),
      source_(std::move(other.source_)),
      dictionary_(std::move(other.dictionary_)),
      count_(other.count_) {
  // The source must be nil here, or this object's destructor would close the list the new one now
  // holds.
  other.source_ = host::Value();
  other.count_ = 0;
}

ContainerEntries::~ContainerEntries() {
  if (isArray_ || source_.isNil()) return;
  // An exception leaving a destructor would end the program.
  try {
    calls_->list.close.call(source_);
  } catch (...) {
    // The list goes with its last reference anyway; closing only gives it back sooner.
  }
}

host::Value ContainerEntries::entry(int32_t i, NodeLabel &label) const {
  this->label(i, label);
  return value(i);
}

host::Value ContainerEntries::value(int32_t i) const {
  if (isArray_) {
    // The entry comes back through `item`, not as the call's result.
    host::Var item("CGPDFObjectXQV");
    calls_->array.objectValue.call(source_, {static_cast<int>(i), item});
    return item.value();
  }
  return calls_->list.value.call(source_, {static_cast<int>(i)});
}

void ContainerEntries::label(int32_t i, NodeLabel &label) const {
  if (isArray_) {
    label.kind = NodeLabel::Kind::Index;
    label.index = i;
    // A reused label may still hold a key.
    label.text.clear();
    return;
  }
  label.kind = NodeLabel::Kind::Key;
  label.text = calls_->list.key.call(source_, {static_cast<int>(i)}).bytes();
}

}  // namespace xqv_tool
