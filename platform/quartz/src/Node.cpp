#include "Node.h"

#include <cstdint>
#include <limits>

#include "Document.h"

namespace quartz {

namespace {

CGPDFObjectType typeOf(QPDFObjectHandle &object) {
  switch (object.getTypeCode()) {
    case ot_boolean: return kCGPDFObjectTypeBoolean;
    case ot_integer: return kCGPDFObjectTypeInteger;
    case ot_real: return kCGPDFObjectTypeReal;
    case ot_name: return kCGPDFObjectTypeName;
    case ot_string: return kCGPDFObjectTypeString;
    case ot_array: return kCGPDFObjectTypeArray;
    case ot_dictionary: return kCGPDFObjectTypeDictionary;
    case ot_stream: return kCGPDFObjectTypeStream;
    // A reference to a missing object, and what only content streams hold
    // (operators, inline images), read as null.
    default: return kCGPDFObjectTypeNull;
  }
}

std::optional<Kind> valueKindOf(CGPDFObjectType type) {
  switch (type) {
    case kCGPDFObjectTypeDictionary: return Kind::Dictionary;
    case kCGPDFObjectTypeArray: return Kind::Array;
    case kCGPDFObjectTypeStream: return Kind::Stream;
    case kCGPDFObjectTypeString: return Kind::String;
    default: return std::nullopt;
  }
}

}  // namespace

Node::Node(Document &document, QPDFObjectHandle object)
    : document_(document), object_(object), type_(typeOf(object_)) {
  if (type_ == kCGPDFObjectTypeName) text_ = object_.getName().substr(1);
  if (type_ == kCGPDFObjectTypeString) text_ = object_.getStringValue();
  Registry &registry = Registry::instance();
  registry.add(&objectFacet_, Kind::Object, this);
  if (auto kind = valueKindOf(type_)) {
    try {
      registry.add(&valueFacet_, *kind, this);
    } catch (...) {
      registry.remove(&objectFacet_);
      throw;
    }
  }
}

Node::~Node() {
  Registry &registry = Registry::instance();
  registry.remove(&objectFacet_);
  registry.remove(&valueFacet_);
}

bool Node::value(CGPDFObjectType type, void *value) {
  if (!value) return false;
  bool integerAsReal = type == kCGPDFObjectTypeReal && type_ == kCGPDFObjectTypeInteger;
  if (type != type_ && !integerAsReal) return false;
  switch (type) {
    case kCGPDFObjectTypeNull:
      return true;
    case kCGPDFObjectTypeBoolean:
      *static_cast<CGPDFBoolean *>(value) = object_.getBoolValue() ? 1 : 0;
      return true;
    case kCGPDFObjectTypeInteger: {
      long long integer = object_.getIntValue();
      if (integer < std::numeric_limits<CGPDFInteger>::min() || integer > std::numeric_limits<CGPDFInteger>::max())
        return false;
      *static_cast<CGPDFInteger *>(value) = static_cast<CGPDFInteger>(integer);
      return true;
    }
    case kCGPDFObjectTypeReal:
      *static_cast<CGPDFReal *>(value) = static_cast<CGPDFReal>(object_.getNumericValue());
      return true;
    case kCGPDFObjectTypeName:
      *static_cast<const char **>(value) = text_.c_str();
      return true;
    case kCGPDFObjectTypeString:
      *static_cast<CGPDFStringRef *>(value) = stringHandle();
      return true;
    case kCGPDFObjectTypeArray:
      *static_cast<CGPDFArrayRef *>(value) = arrayHandle();
      return true;
    case kCGPDFObjectTypeDictionary:
      *static_cast<CGPDFDictionaryRef *>(value) = dictionaryHandle();
      return true;
    case kCGPDFObjectTypeStream:
      *static_cast<CGPDFStreamRef *>(value) = streamHandle();
      return true;
  }
  return false;
}

const std::vector<std::string> &Node::keys() {
  if (!keys_) {
    std::vector<std::string> keys;
    // getKeys leaves out null values and sorts by bytes: one order for
    // every caller, and the same set entry() finds. A key with a NUL byte
    // inside (#00) cannot be asked for in C text, so it is left out alike.
    for (const std::string &key : object_.getKeys())
      if (key.find('\0') == std::string::npos) keys.push_back(key.substr(1));
    keys_ = std::move(keys);
  }
  return *keys_;
}

Node *Node::entry(const std::string &key) {
  auto cached = entries_.find(key);
  if (cached != entries_.end()) return cached->second;
  std::string pdfKey = "/" + key;
  if (key.find('\0') != std::string::npos || !object_.hasKey(pdfKey)) return nullptr;
  Node *node = child(object_.getKey(pdfKey));
  entries_.emplace(key, node);
  return node;
}

std::size_t Node::count() {
  int count = object_.getArrayNItems();
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

Node *Node::item(std::size_t index) {
  std::size_t n = count();
  if (index >= n) return nullptr;
  if (items_.size() != n) items_.resize(n, nullptr);
  if (!items_[index]) items_[index] = child(object_.getArrayItem(static_cast<int>(index)));
  return items_[index];
}

Node *Node::streamDictionary() {
  if (!streamDictionary_) streamDictionary_ = document_.nodeOf(object_.getDict());
  return streamDictionary_;
}

Node *Node::child(QPDFObjectHandle value) { return document_.nodeOf(value); }

}  // namespace quartz
