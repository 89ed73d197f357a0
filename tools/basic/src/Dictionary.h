// The language's Dictionary: values of any type under keys that are Strings,
// numbers, Booleans or objects, in constant time on average.
//
// As REALbasic's: String keys compare with letters folded ("Key" and "KEY" are
// one key; the key first stored is kept), numbers by value (1 and 1.0 are one
// key), objects and Dictionaries by identity. Keys and Values list the entries
// in the order they were first stored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Value.h"

namespace basic {

class DictionaryData {
 public:
  DictionaryData();
  ~DictionaryData();
  DictionaryData(const DictionaryData &) = delete;
  DictionaryData &operator=(const DictionaryData &) = delete;

  // Empties every Dictionary of this thread. Dictionaries are counted
  // references, as in REALbasic, so one that holds itself (or a ring of them)
  // never reaches zero; the end of a program ends them all, and what they hold.
  static void releaseAll();

  // Null when the key is not there. Borrowed until the next change.
  const Value *find(const Value &key) const;
  void set(const Value &key, const Value &value);
  bool remove(const Value &key);  // false when it was not there
  void clear();
  size_t count() const { return index_.size(); }
  std::vector<Value> keys() const;
  const Value &keyAt(size_t i);  // i < count(); borrowed until the next change
  std::vector<Value> values() const;

 private:
  // A key as it compares: its kind and its folded text, number or identity.
  struct Hashed {
    int kind = 0;
    std::string text;
    double number = 0;
    const void *identity = nullptr;
    bool operator==(const Hashed &o) const {
      return kind == o.kind && text == o.text && number == o.number && identity == o.identity;
    }
  };
  struct Hash {
    size_t operator()(const Hashed &h) const;
  };
  struct Entry {
    Value key, value;
    bool live = true;
  };
  static Hashed hashed(const Value &key);  // throws RuntimeError for a key of no kind above
  void compact();

  std::vector<Entry> entries_;  // in the order first stored; removed ones not live
  std::unordered_map<Hashed, size_t, Hash> index_;
};

// dict.Name(args) and dict.Name(args) = value, as the program calls them.
Value dictionaryMethod(DictionaryData &d, const std::string &name, const std::vector<Value> &args);
void dictionaryAssign(DictionaryData &d, const std::string &name, const std::vector<Value> &args, const Value &value);

}  // namespace basic
