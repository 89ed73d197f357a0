/*
 * Stores key and value entries in a vector in insertion order and finds them through a hash index
 * from a normalized key to a position in that vector. Removal blanks an entry but leaves its slot,
 * so the other positions in the index stay valid; compact() later closes the gaps and renumbers.
 * The index holds just the live entries, which is why its size is the count. dictionaryMethod and
 * dictionaryAssign turn calls by name into these operations, and a per-thread set of live
 * Dictionaries lets releaseAll break reference cycles.
 */
#include "Dictionary.h"

#include <functional>
#include <unordered_set>

#include "Format.h"
#include "RuntimeError.h"
#include "Text.h"

namespace basic {
namespace {

// Keeps families of keys apart in Hashed: True and 1 both carry the number 1 but differ in kind,
// so they are two keys.
enum KeyKind { kString = 1, kNumber, kBoolean, kObject, kDictionary };

std::string shown(const Value &key) {
  switch (key.kind) {
    case ValueKind::String: return "\"" + key.text + "\"";
    case ValueKind::Integer: return std::to_string(key.integer);
    case ValueKind::Double: return formatDouble(key.number);
    case ValueKind::Boolean: return key.boolean ? "True" : "False";
    default: return key.describe();
  }
}

void want(const std::string &name, const std::vector<Value> &args, size_t n) {
  if (args.size() != n)
    throw RuntimeError("Dictionary." + name + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments") +
                       ", not " + std::to_string(args.size()));
}

Value variantArray(std::vector<Value> items) {
  auto a = std::make_shared<ArrayData>();
  a->element = DataType::of(BaseType::Variant);
  a->items = std::move(items);
  return Value::ofArray(a);
}

}  // namespace

// Mixes all four fields that operator== compares, so equal keys hash equally; fields a kind does
// not use keep their defaults and make no difference between keys of that kind.
size_t DictionaryData::Hash::operator()(const Hashed &h) const {
  size_t v = std::hash<int>()(h.kind);
  v ^= std::hash<std::string>()(h.text) + 0x9e3779b9 + (v << 6) + (v >> 2);
  v ^= std::hash<double>()(h.number) + 0x9e3779b9 + (v << 6) + (v >> 2);
  v ^= std::hash<const void *>()(h.identity) + 0x9e3779b9 + (v << 6) + (v >> 2);
  return v;
}

DictionaryData::Hashed DictionaryData::hashed(const Value &key) {
  Hashed h;
  switch (key.kind) {
    case ValueKind::String:
      h.kind = kString;
      h.text = text::isASCII(key.text) ? text::lowerASCII(key.text)
                                       : text::mapCase(key.text, key.encoding, text::Case::Lower);
      return h;
    case ValueKind::Integer:
    case ValueKind::Double:
      h.kind = kNumber;
      h.number = key.toDouble() == 0 ? 0.0 : key.toDouble();  // -0 and 0 are one key
      // NaN never equals itself, so an entry stored under it could not be found again.
      if (h.number != h.number) throw RuntimeError("a Dictionary takes no NaN key");
      return h;
    case ValueKind::Boolean:
      h.kind = kBoolean;
      h.number = key.boolean ? 1 : 0;
      return h;
    case ValueKind::Object:
      // The break leads to the throw below, so a nil object is refused just as Nil and arrays are.
      if (key.object.isNil()) break;
      h.kind = kObject;
      h.identity = key.object.ref();
      return h;
    case ValueKind::Dictionary:
      h.kind = kDictionary;
      h.identity = key.dictionary.get();
      return h;
    case ValueKind::Exception:
      h.kind = kDictionary;  // an object of the interpreter's own, compared by identity
      h.identity = key.exception.get();
      return h;
    case ValueKind::Nil:
    case ValueKind::Array: break;
  }
  throw RuntimeError("a Dictionary's key is a String, a number, a Boolean or an object, not " + key.describe());
}

const Value *DictionaryData::find(const Value &key) const {
  auto it = index_.find(hashed(key));
  return it == index_.end() ? nullptr : &entries_[it->second].value;
}

void DictionaryData::set(const Value &key, const Value &value) {
  Hashed h = hashed(key);
  auto it = index_.find(h);
  if (it != index_.end()) {
    // The stored key is left alone: after "Key" = 1 and "KEY" = 2 there is one entry, spelled
    // "Key", holding 2.
    entries_[it->second].value = value;
    return;
  }
  // The size before push_back is the position the new entry is about to take.
  index_.emplace(std::move(h), entries_.size());
  entries_.push_back(Entry{key, value, true});
}

bool DictionaryData::remove(const Value &key) {
  auto it = index_.find(hashed(key));
  if (it == index_.end()) return false;
  Entry &e = entries_[it->second];
  e.live = false;
  // Blanked now, so that the slot lets go of the removed key and value at once rather than at the
  // next compact().
  e.key = Value();
  e.value = Value();
  index_.erase(it);
  // Compacts when the live entries fall below half the slots, but not for small tables: with 20
  // slots the 11th removal leaves 9 live, below 10, and triggers it. Positions change here, so e
  // must not be used afterwards.
  if (entries_.size() > 16 && index_.size() < entries_.size() / 2) compact();
  return true;
}

// Drops the removed entries, keeping the order of the rest.
void DictionaryData::compact() {
  std::vector<Entry> kept;
  kept.reserve(index_.size());
  for (Entry &e : entries_)
    if (e.live) kept.push_back(std::move(e));
  entries_ = std::move(kept);
  // Every kept key is already in the index, so this only overwrites its position.
  for (size_t i = 0; i < entries_.size(); ++i) index_[hashed(entries_[i].key)] = i;
}

namespace {

// The Dictionaries alive on this thread (a program runs on a thread of its own).
std::unordered_set<DictionaryData *> &liveDictionaries() {
  thread_local std::unordered_set<DictionaryData *> live;
  return live;
}

}  // namespace

DictionaryData::DictionaryData() { liveDictionaries().insert(this); }
DictionaryData::~DictionaryData() { liveDictionaries().erase(this); }

void DictionaryData::releaseAll() {
  auto &live = liveDictionaries();
  // Starts over from begin() each round, because clearing entries can destroy other Dictionaries,
  // whose destructors erase them from this set.
  while (!live.empty()) {
    DictionaryData *d = *live.begin();
    // Taken out first, so the loop advances even when d outlives this round.
    live.erase(d);
    // Out of d before they go: their going may free d itself, and others.
    std::vector<Entry> entries = std::move(d->entries_);
    d->entries_.clear();
    d->index_.clear();
    entries.clear();
  }
}

void DictionaryData::clear() {
  entries_.clear();
  index_.clear();
}

const Value &DictionaryData::keyAt(size_t i) {
  // The sizes differ only while removed entries remain; without those, position i is the i-th key.
  if (entries_.size() != index_.size()) compact();
  return entries_[i].key;
}

std::vector<Value> DictionaryData::keys() const {
  std::vector<Value> out;
  out.reserve(index_.size());
  for (const Entry &e : entries_)
    if (e.live) out.push_back(e.key);
  return out;
}

std::vector<Value> DictionaryData::values() const {
  std::vector<Value> out;
  out.reserve(index_.size());
  for (const Entry &e : entries_)
    if (e.live) out.push_back(e.value);
  return out;
}

Value dictionaryMethod(DictionaryData &d, const std::string &name, const std::vector<Value> &args) {
  if (text::equalFolded(name, "Value")) {
    want(name, args, 1);
    const Value *v = d.find(args[0]);
    if (!v) throw RuntimeError("KeyNotFoundException: the Dictionary has no key " + shown(args[0]));
    return *v;
  }
  if (text::equalFolded(name, "Lookup")) {
    want(name, args, 2);
    const Value *v = d.find(args[0]);
    // The default is handed back without being stored.
    return v ? *v : args[1];
  }
  if (text::equalFolded(name, "HasKey")) {
    want(name, args, 1);
    return Value::ofBoolean(d.find(args[0]) != nullptr);
  }
  if (text::equalFolded(name, "Remove")) {
    want(name, args, 1);
    if (!d.remove(args[0])) throw RuntimeError("KeyNotFoundException: the Dictionary has no key " + shown(args[0]));
    return Value();
  }
  if (text::equalFolded(name, "Count")) {
    want(name, args, 0);
    return Value::ofInteger(static_cast<int32_t>(d.count()));
  }
  if (text::equalFolded(name, "Keys")) {
    want(name, args, 0);
    return variantArray(d.keys());
  }
  if (text::equalFolded(name, "Values")) {
    want(name, args, 0);
    return variantArray(d.values());
  }
  // Key(i): the i-th key (from 0) in the order of Keys.
  if (text::equalFolded(name, "Key")) {
    want(name, args, 1);
    if (!args[0].isNumber()) throw RuntimeError("Dictionary.Key takes an Integer, not " + args[0].describe());
    const int32_t i = args[0].kind == ValueKind::Integer ? args[0].integer : truncateToInteger(args[0].number);
    if (i < 0 || static_cast<size_t>(i) >= d.count())
      throw RuntimeError("OutOfBoundsException: Dictionary.Key(" + std::to_string(i) + ") of " +
                         std::to_string(d.count()) + " keys");
    return d.keyAt(static_cast<size_t>(i));
  }
  if (text::equalFolded(name, "Clear")) {
    want(name, args, 0);
    d.clear();
    return Value();
  }
  throw RuntimeError("a Dictionary has no method '" + name + "'");
}

// Only Value can be assigned to; args holds the key alone, and the new value comes separately.
void dictionaryAssign(DictionaryData &d, const std::string &name, const std::vector<Value> &args, const Value &value) {
  if (!text::equalFolded(name, "Value")) throw RuntimeError("Dictionary." + name + " cannot be assigned");
  want(name, args, 1);
  d.set(args[0], value);
}

}  // namespace basic
