// A walk over a document's whole object tree, as host code makes it: only the
// registered classes' List, Key, Value, Type, Count and typed getters, through
// the host's dispatcher. Each object met is recorded under the path it was met
// by; a dictionary, array or stream met a second time is recorded but not
// walked again, so cycles end.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "Host.h"

namespace real {

// v rounded to single precision and widened back, as a getter of 32-bit reals
// answers it. The store through volatile makes the rounding happen on i686,
// whose x87 registers would otherwise keep the excess precision.
inline double asSingle(double v) {
  volatile float rounded = static_cast<float>(v);
  return rounded;
}

// Bit of a typed getter in SeenObject::getters: the getter of type code n.
constexpr unsigned getterBit(int typeCode) { return 1u << typeCode; }

// What host code read of one object. Fields of the getters that answered
// false keep their defaults.
struct SeenObject {
  int type = 0;          // what Type answered; 0 for no object
  unsigned getters = 0;  // the typed getters of CGPDFObjectXQV that answered true
  bool boolean = false;
  int32_t integer = 0;
  double number = 0;
  bool hasName = false;  // NameValue gave a string; the empty name gives nil
  std::string name;
  uint32_t nameEncoding = 0;
  bool hasText = false;  // a string's Text
  std::string text;
  uint32_t textEncoding = 0;
  bool hasBytes = false;  // a string's Bytes
  std::string bytes;
  int32_t length = -1;  // a string's Length
  bool hasData = false;  // a stream's Data
  std::string data;
  uint32_t dataEncoding = 0;
  int32_t format = -1;  // what Data left in its format variable
  int32_t handle = 0;   // of a dictionary, array or stream
  int32_t count = -1;   // entries of a dictionary, an array or a stream's dictionary; -1: not walked
  bool metBefore = false;
};

class TreeWalk {
 public:
  // The walk recurses once per level: it never opens more than this many, so
  // a file's depth cannot exhaust the native stack. The fixtures it walks
  // whole are a few levels deep.
  static constexpr int kDeepest = 256;

  // Containers deeper than maxDepth (at most kDeepest) are recorded but not
  // opened; the roots are at depth 0.
  explicit TreeWalk(int maxDepth = kDeepest) : maxDepth_(maxDepth < kDeepest ? maxDepth : kDeepest) {}

  // Walks from the catalog, the information dictionary and the ID array, at
  // the paths "Catalog", "Info" and "ID"; a root the document does not give is
  // not recorded. A dictionary entry is at "<path>/<key bytes>", an array entry
  // at "<path>[<index>]", an entry of a stream's dictionary at "<stream path>/<key>".
  void document(const host::Value &doc);

  const std::map<std::string, SeenObject> &seen() const { return seen_; }
  // Borrowed from the walk; null when nothing was met at that path.
  const SeenObject *at(const std::string &path) const;

 private:
  void object(const host::Value &object, const std::string &path, int depth);
  void dictionary(const host::Value &dict, const std::string &path, int depth, SeenObject &seen);
  void array(const host::Value &array, const std::string &path, int depth, SeenObject &seen);
  void stream(const host::Value &stream, const std::string &path, int depth, SeenObject &seen);
  int32_t entries(const host::Value &dict, const std::string &path, int depth);
  bool enter(int type, const host::Value &container, const std::string &path, int depth, SeenObject &seen);

  int maxDepth_;
  std::map<std::string, SeenObject> seen_;
  std::set<std::pair<int, int32_t>> visited_;  // (type code, Handle)
};

// What every object of every walk must agree with, whatever the file: the
// getters that answer match the type, strings, names and data carry their
// encodings, formats are known ones. Failures name the label and the path.
void expectConsistent(const TreeWalk &walk, const std::string &label);

}  // namespace real
