#include "ContainerEntries.h"

#include <utility>

namespace xqv_tool {

ContainerEntries::ContainerEntries(const host::Value &container, NodeType type) {
  if (container.isNil()) return;
  switch (type) {
    case NodeType::Array:
      isArray_ = true;
      source_ = container;
      count_ = container.call("Count").toInt();
      break;
    case NodeType::Stream:
      dictionary_ = container.call("Dictionary");
      if (!dictionary_.isNil()) source_ = dictionary_.call("List");
      break;
    case NodeType::Dictionary: source_ = container.call("List"); break;
    default: break;
  }
  if (!isArray_ && !source_.isNil()) count_ = source_.get("Count").toInt();
  if (count_ < 0) count_ = 0;
}

ContainerEntries::ContainerEntries(ContainerEntries &&other) noexcept
    : isArray_(other.isArray_),
      source_(std::move(other.source_)),
      dictionary_(std::move(other.dictionary_)),
      count_(other.count_) {
  other.source_ = host::Value();
  other.count_ = 0;
}

ContainerEntries::~ContainerEntries() {
  if (isArray_ || source_.isNil()) return;
  try {
    source_.call("Close");
  } catch (...) {
    // The list goes with its last reference anyway; closing only gives it back sooner.
  }
}

host::Value ContainerEntries::entry(int32_t i, NodeLabel &label) const {
  if (isArray_) {
    label.kind = NodeLabel::Kind::Index;
    label.index = i;
    label.text.clear();
    host::Var item("CGPDFObjectXQV");
    source_.call("ObjectValue", {static_cast<int>(i), item});
    return item.value();
  }
  label.kind = NodeLabel::Kind::Key;
  label.text = source_.call("Key", {static_cast<int>(i)}).bytes();
  return source_.call("Value", {static_cast<int>(i)});
}

}  // namespace xqv_tool
