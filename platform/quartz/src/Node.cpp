#include "Node.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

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

}  // namespace

Node::Node(Document &document, QPDFObjectHandle object)
    : object_(std::move(object)), type_(static_cast<std::uint8_t>(typeOf(object_))) {
  switch (type()) {
    case kCGPDFObjectTypeName: content_.emplace<const std::string *>(&document.name(object_.getName().substr(1))); break;
    case kCGPDFObjectTypeString:
      content_.emplace<std::unique_ptr<std::string>>(std::make_unique<std::string>(object_.getStringValue()));
      break;
    case kCGPDFObjectTypeDictionary: content_.emplace<Dictionary>(); break;
    case kCGPDFObjectTypeArray: content_.emplace<Array>(); break;
    case kCGPDFObjectTypeStream: content_.emplace<Stream>(); break;
    default: break;
  }
}

namespace {

bool isPlainValue(CGPDFObjectType type) {
  return type == kCGPDFObjectTypeBoolean || type == kCGPDFObjectTypeInteger || type == kCGPDFObjectTypeReal ||
         type == kCGPDFObjectTypeName;
}

}  // namespace

// A boolean, number or name as type asks for it (the layouts of
// CGPDFObjectGetValue), of an object of type own; false, with value
// untouched, when own is not that type or an integer does not fit 32 bits.
// A name's text is the document's copy.
bool Node::plainValue(Document &document, QPDFObjectHandle &object, CGPDFObjectType own, CGPDFObjectType type,
                      void *value) {
  bool integerAsReal = type == kCGPDFObjectTypeReal && own == kCGPDFObjectTypeInteger;
  if (type != own && !integerAsReal) return false;
  switch (type) {
    case kCGPDFObjectTypeBoolean:
      *static_cast<CGPDFBoolean *>(value) = object.getBoolValue() ? 1 : 0;
      return true;
    case kCGPDFObjectTypeInteger: {
      long long integer = object.getIntValue();
      if (integer < std::numeric_limits<CGPDFInteger>::min() || integer > std::numeric_limits<CGPDFInteger>::max())
        return false;
      *static_cast<CGPDFInteger *>(value) = static_cast<CGPDFInteger>(integer);
      return true;
    }
    case kCGPDFObjectTypeReal:
      *static_cast<CGPDFReal *>(value) = static_cast<CGPDFReal>(object.getNumericValue());
      return true;
    case kCGPDFObjectTypeName:
      *static_cast<const char **>(value) = document.name(object.getName().substr(1)).c_str();
      return true;
    default: return false;
  }
}

bool Node::value(CGPDFObjectType type, void *value) {
  if (!value) return false;
  switch (type) {
    case kCGPDFObjectTypeBoolean:
    case kCGPDFObjectTypeInteger:
    case kCGPDFObjectTypeReal: return plainValue(document(), object_, this->type(), type, value);
    default: break;
  }
  if (type != this->type()) return false;
  switch (type) {
    case kCGPDFObjectTypeNull:
      return true;
    case kCGPDFObjectTypeName:  // the node's own copy, as plainValue would give
      *static_cast<const char **>(value) = text().c_str();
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
    default: break;
  }
  return false;
}

Node::Entry &Node::Dictionary::at(std::size_t index) {
  if (!listed() || index >= count) throw std::out_of_range("Node::Dictionary::at");
  return entries[index];
}

Node::Dictionary *Node::listedDictionary() {
  auto *dictionary = std::get_if<Dictionary>(&content_);
  if (!dictionary || dictionary->listed()) return dictionary;
  Document &document = this->document();
  // In byte order, one order for every caller. A null value, itself or
  // through a reference to a missing or null object, makes no entry, as
  // qpdf's getKeys and hasKey leave it out; nor does a key with a NUL byte
  // inside (#00), which C text cannot name. Each value is resolved once and
  // its node made in the same pass.
  const std::map<std::string, QPDFObjectHandle> items = object_.getDictAsMap();
  std::unique_ptr<Entry[]> entries(items.empty() ? nullptr : new Entry[items.size()]);
  std::size_t count = 0;
  // What was found one by one keeps its node: the same key, the same
  // reference. Both are in byte order.
  using Early = std::map<std::string, Node *>;
  Early::const_iterator early, earlyEnd;
  if (dictionary->early) early = dictionary->early->begin(), earlyEnd = dictionary->early->end();
  for (const auto &[pdfKey, value] : items) {
    if (pdfKey.empty() || pdfKey.find('\0') != std::string::npos) continue;
    QPDFObjectHandle item = value;
    if (item.isNull()) continue;
    Entry &entry = entries[count];
    entry.pdfKey = &document.key(pdfKey);
    if (dictionary->early) {
      while (early != earlyEnd && early->first < entry.key()) ++early;
      if (early != earlyEnd && early->first == entry.key()) entry.node = early->second;
    }
    if (!entry.node) entry.node = child(item);
    ++count;
  }
  dictionary->entries = std::move(entries);
  dictionary->count = count;
  dictionary->early.reset();
  return dictionary;
}

std::size_t Node::keyCount() {
  Dictionary *dictionary = listedDictionary();
  return dictionary ? dictionary->count : 0;
}

const char *Node::keyAt(std::size_t index) { return listedDictionary()->at(index).pdfKey->c_str() + 1; }

Node *Node::entryAt(std::size_t index) { return listedDictionary()->at(index).node; }

Node *Node::entry(const std::string &key) {
  auto *dictionary = std::get_if<Dictionary>(&content_);
  if (!dictionary || key.find('\0') != std::string::npos) return nullptr;
  if (dictionary->listed()) {
    const Entry *begin = dictionary->entries.get(), *end = begin + dictionary->count;
    const Entry *found = std::lower_bound(begin, end, key, [](const Entry &entry, const std::string &key) {
      return entry.key() < key;
    });
    if (found == end || found->key() != key) return nullptr;
    return entryAt(static_cast<std::size_t>(found - begin));
  }
  // Until the keys are listed, only this key is asked for: the listing
  // reads every value, and one lookup should not pay for that.
  if (dictionary->early) {
    auto cached = dictionary->early->find(key);
    if (cached != dictionary->early->end()) return cached->second;
  }
  std::string pdfKey = "/" + key;
  if (!object_.hasKey(pdfKey)) return nullptr;
  Node *node = child(object_.getKey(pdfKey));
  if (!dictionary->early) dictionary->early = std::make_unique<std::map<std::string, Node *>>();
  dictionary->early->emplace(key, node);
  return node;
}

std::size_t Node::count() {
  Array *array = countedArray();
  return array ? array->count : 0;
}

Node::Array *Node::countedArray() {
  auto *array = std::get_if<Array>(&content_);
  if (!array || array->count != kUnread) return array;
  const int items = object_.getArrayNItems();
  const std::size_t count = items > 0 ? static_cast<std::size_t>(items) : 0;
  array->items.reset(count == 0 ? nullptr : new Node *[count]());
  array->count = count;
  return array;
}

bool Node::itemValue(std::size_t index, CGPDFObjectType type, void *value) {
  Array *array = countedArray();
  if (!array || !value) return false;
  if (index >= array->count) return false;
  if (!array->items[index] && isPlainValue(type)) {
    // Read from the item itself: an array of numbers or names read by value
    // makes no node for each of its items.
    QPDFObjectHandle item = object_.getArrayItem(static_cast<int>(index));
    return plainValue(document(), item, typeOf(item), type, value);
  }
  Node *node = item(index);
  return node && node->value(type, value);
}

Node *Node::item(std::size_t index) {
  Array *array = countedArray();
  if (!array || index >= array->count) return nullptr;
  Node *&item = array->items[index];
  if (!item) item = child(object_.getArrayItem(static_cast<int>(index)));
  return item;
}

Node *Node::streamDictionary() {
  auto *stream = std::get_if<Stream>(&content_);
  if (!stream) return nullptr;
  if (!stream->dictionary) stream->dictionary = document().nodeOf(object_.getDict());
  return stream->dictionary;
}

const std::string &Node::text() const {
  static const std::string kNone;
  if (auto *name = std::get_if<const std::string *>(&content_)) return **name;
  if (auto *string = std::get_if<std::unique_ptr<std::string>>(&content_)) return **string;
  return kNone;
}

Node *Node::child(const QPDFObjectHandle &value) { return document().nodeOf(value); }

}  // namespace quartz

static_assert(sizeof(void *) != 4 || sizeof(quartz::Node) == 28, "a node takes 28 bytes on a 32-bit platform");
