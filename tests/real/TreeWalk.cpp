/*
 * Walks a document depth first and fills a map from path to what host code could read there.
 * document handles the three roots itself; below them object records one entry, asks its typed
 * getters and hands a container to the method for its type, which leads back to object one level
 * deeper. enter decides whether a container is opened, from the handles met so far and the depth
 * limit. Map and set last for the whole walk, so a container first met under the catalog is not
 * opened again under "Info". expectConsistent checks the finished map.
 */
#include "TreeWalk.h"

#include <gtest/gtest.h>

namespace real {
namespace {

using host::Arg;
using host::Value;
using host::Var;

// Codes as the wrappers' Type answers them, which are also the bit positions in getters. Boolean
// (2) and name (5) have no constant here and appear as plain numbers below.
constexpr int kNull = 1, kInteger = 3, kReal = 4, kString = 6, kArray = 7, kDictionary = 8, kStream = 9;

// The typed getter of each type code, and the type of its byref variable.
struct Getter {
  int type;
  const char *method;
  const char *variable;
};

constexpr Getter kGetters[] = {
    {2, "BooleanValue", "boolean"},       {3, "IntegerValue", "integer"},
    {4, "SingleValue", "double"},         {5, "NameValue", "string"},
    {6, "StringValue", "CGPDFStringXQV"}, {7, "ArrayValue", "CGPDFArrayXQV"},
    {8, "DictionaryValue", "CGPDFDictionaryXQV"}, {9, "StreamValue", "CGPDFStreamXQV"},
};

// Null for 0 (no object) and 1 (null), which have no typed getter. The pointer is into a constant
// table, so it stays valid.
const Getter *getterOf(int type) {
  for (const Getter &g : kGetters)
    if (g.type == type) return &g;
  return nullptr;
}

// The same entry asked for again through its container's getter of that type,
// by key or by index: whether it answers true.
bool containerGetterAnswers(const Value &container, const Arg &where, int type) {
  const Getter *g = getterOf(type);
  if (!g) return false;
  Var v(g->variable);
  return container.call(g->method, {where, v}).toBool();
}

void readString(const Value &string, SeenObject &seen) {
  EXPECT_FALSE(string.isNil()) << "StringValue answered true with nil";
  // The expectation above does not end the function, so a nil has to leave here. length then stays
  // -1, which expectConsistent reports against the empty bytes.
  if (string.isNil()) return;
  const Value text = string.call("Text");
  seen.hasText = !text.isNil();
  if (seen.hasText) {
    seen.text = text.bytes();
    seen.textEncoding = text.encoding();
  }
  const Value bytes = string.call("Bytes");
  seen.hasBytes = !bytes.isNil();
  if (seen.hasBytes) seen.bytes = host::Host::blockBytes(bytes);
  seen.length = string.call("Length").toInt();
}

}  // namespace

// The roots come from the document's own methods, which stand for the typed
// getter of their type.
void TreeWalk::document(const Value &doc) {
  if (const Value catalog = doc.call("Catalog"); !catalog.isNil()) {
    // A root does not pass through object, so its type and getter bit are filled in by hand;
    // without them expectConsistent would reject the record.
    SeenObject &seen = seen_["Catalog"];
    seen.type = kDictionary;
    seen.getters = getterBit(kDictionary);
    dictionary(catalog, "Catalog", 0, seen);
  }
  if (const Value info = doc.call("GetInfo"); !info.isNil()) {
    SeenObject &seen = seen_["Info"];
    seen.type = kDictionary;
    seen.getters = getterBit(kDictionary);
    dictionary(info, "Info", 0, seen);
  }
  if (const Value id = doc.call("GetID"); !id.isNil()) {
    SeenObject &seen = seen_["ID"];
    seen.type = kArray;
    seen.getters = getterBit(kArray);
    array(id, "ID", 0, seen);
  }
}

const SeenObject *TreeWalk::at(const std::string &path) const {
  auto found = seen_.find(path);
  return found == seen_.end() ? nullptr : &found->second;
}

// Every getter is asked, not only the one of the object's type, so that the
// record shows which of them answer.
void TreeWalk::object(const Value &object, const std::string &path, int depth) {
  SeenObject &seen = seen_[path];  // map nodes stay put while the walk adds others
  if (object.isNil()) return;
  seen.type = object.call("Type").toInt();
  {
    Var v("boolean");
    if (object.call("BooleanValue", {v}).toBool()) {
      seen.getters |= getterBit(2);
      seen.boolean = v.byte() != 0;
    }
  }
  {
    Var v("integer");
    if (object.call("IntegerValue", {v}).toBool()) {
      seen.getters |= getterBit(kInteger);
      seen.integer = v.value().toInt();
    }
  }
  {
    Var v("double");
    if (object.call("SingleValue", {v}).toBool()) {
      seen.getters |= getterBit(kReal);
      seen.number = v.value().toDouble();
    }
  }
  {
    Var v("string");
    if (object.call("NameValue", {v}).toBool()) {
      seen.getters |= getterBit(5);
      const Value name = v.value();
      seen.hasName = !name.isNil();
      if (seen.hasName) {
        seen.name = name.bytes();
        seen.nameEncoding = name.encoding();
      }
    }
  }
  {
    Var v("CGPDFStringXQV");
    if (object.call("StringValue", {v}).toBool()) {
      seen.getters |= getterBit(kString);
      readString(v.value(), seen);
    }
  }
  {
    Var v("CGPDFArrayXQV");
    if (object.call("ArrayValue", {v}).toBool()) {
      seen.getters |= getterBit(kArray);
      // Same path and depth: the object and its array are one node of the tree. The depth grows
      // only when an entry is passed to object.
      array(v.value(), path, depth, seen);
    }
  }
  {
    Var v("CGPDFDictionaryXQV");
    if (object.call("DictionaryValue", {v}).toBool()) {
      seen.getters |= getterBit(kDictionary);
      dictionary(v.value(), path, depth, seen);
    }
  }
  {
    Var v("CGPDFStreamXQV");
    if (object.call("StreamValue", {v}).toBool()) {
      seen.getters |= getterBit(kStream);
      stream(v.value(), path, depth, seen);
    }
  }
}

// True only when the caller should go on to the contents. When it is false the record keeps count
// -1, with metBefore telling a repeat from a container beyond the depth limit.
bool TreeWalk::enter(int type, const Value &container, const std::string &path, int depth, SeenObject &seen) {
  EXPECT_FALSE(container.isNil()) << path << ": a getter answered true with nil";
  if (container.isNil()) return false;
  seen.handle = container.get("Handle").toInt();
  EXPECT_NE(seen.handle, 0) << path;
  // Marked before its entries are walked, so a descendant that points back finds it here and the
  // recursion ends. The type is part of the key, so that equal handles of two classes are not
  // taken for one object.
  if (!visited_.insert({type, seen.handle}).second) {
    seen.metBefore = true;
    return false;
  }
  // With a maxDepth of 1 the roots and the containers directly in them are opened; one at depth 2
  // only gets its handle recorded.
  return depth <= maxDepth_;
}

void TreeWalk::dictionary(const Value &dict, const std::string &path, int depth, SeenObject &seen) {
  if (enter(kDictionary, dict, path, depth, seen)) seen.count = entries(dict, path, depth);
}

int32_t TreeWalk::entries(const Value &dict, const std::string &path, int depth) {
  const Value list = dict.call("List");
  EXPECT_FALSE(list.isNil()) << path << ": List gave nil";
  if (list.isNil()) return -1;
  const int32_t count = list.get("Count").toInt();
  EXPECT_EQ(count, dict.call("Count").toInt()) << path;
  for (int32_t i = 0; i < count; ++i) {
    const Value key = list.call("Key", {i});
    EXPECT_FALSE(key.isNil()) << path << " key " << i;
    EXPECT_EQ(key.encoding(), host::kEncodingASCII) << path << " key " << i;
    const std::string entryPath = path + "/" + key.bytes();
    object(list.call("Value", {i}), entryPath, depth + 1);

    // The key as the list gave it finds the same entry through the typed getters.
    const SeenObject &entry = seen_[entryPath];
    Var again("CGPDFObjectXQV");
    EXPECT_TRUE(dict.call("ObjectValue", {key, again}).toBool()) << entryPath;
    if (!again.value().isNil()) {
      EXPECT_EQ(again.value().call("Type").toInt(), entry.type) << entryPath;
    }
    if (entry.type > kNull) {
      // Compared with the object's own answer, not with true: an integer beyond 32 bits has type 3
      // and gets false by both routes.
      EXPECT_EQ(containerGetterAnswers(dict, key, entry.type), (entry.getters & getterBit(entry.type)) != 0)
          << entryPath;
    }
  }
  return count;
}

void TreeWalk::array(const Value &array, const std::string &path, int depth, SeenObject &seen) {
  if (!enter(kArray, array, path, depth, seen)) return;
  seen.count = array.call("Count").toInt();
  for (int32_t i = 0; i < seen.count; ++i) {
    const std::string entryPath = path + "[" + std::to_string(i) + "]";
    Var value("CGPDFObjectXQV");
    EXPECT_TRUE(array.call("ObjectValue", {i, value}).toBool()) << entryPath;
    object(value.value(), entryPath, depth + 1);

    const SeenObject &entry = seen_[entryPath];
    EXPECT_EQ(array.call("NullValue", {i}).toBool(), entry.type == kNull) << entryPath;
    if (entry.type > kNull) {
      EXPECT_EQ(containerGetterAnswers(array, i, entry.type), (entry.getters & getterBit(entry.type)) != 0)
          << entryPath;
    }
  }
}

void TreeWalk::stream(const Value &stream, const std::string &path, int depth, SeenObject &seen) {
  if (!enter(kStream, stream, path, depth, seen)) return;
  // Starts at -1, so that a Data call which leaves the variable alone shows up as a format outside
  // 0 to 2.
  Var format("integer", Value::integer(-1));
  const Value data = stream.call("Data", {format});
  seen.hasData = !data.isNil();
  if (seen.hasData) {
    seen.data = data.bytes();
    seen.dataEncoding = data.encoding();
  }
  seen.format = format.value().toInt();
  const Value dict = stream.call("Dictionary");
  EXPECT_FALSE(dict.isNil()) << path << ": a stream without a dictionary";
  // The dictionary goes straight to entries, under the stream's path and depth. It gets no record
  // or handle of its own, and its count is stored in the stream's.
  if (!dict.isNil()) seen.count = entries(dict, path, depth);
}

void expectConsistent(const TreeWalk &walk, const std::string &label) {
  for (const auto &[path, seen] : walk.seen()) {
    SCOPED_TRACE(label + ": " + path);
    EXPECT_GE(seen.type, 1);
    EXPECT_LE(seen.type, 9);
    // Only the getter of the object's own type answers, and the number getter
    // for integers too; an integer beyond 32 bits has no integer answer.
    unsigned allowed = seen.type > kNull ? getterBit(seen.type) : 0;
    unsigned required = allowed;
    // Type 3 allows bits 8 and 16 but requires only 16: getters of 24 or 16 pass, 8 alone fails.
    if (seen.type == kInteger) {
      allowed |= getterBit(kReal);
      required = getterBit(kReal);
    }
    EXPECT_EQ(seen.getters & ~allowed, 0u) << "getters answering: " << seen.getters;
    EXPECT_EQ(seen.getters & required, required) << "getters answering: " << seen.getters;
    if (seen.getters & getterBit(kInteger)) {
      EXPECT_EQ(seen.number, asSingle(seen.integer));
    }
    if (seen.hasName) {
      EXPECT_EQ(seen.nameEncoding, host::kEncodingUnknown);
    }
    if (seen.type == kString) {
      EXPECT_EQ(seen.length, static_cast<int32_t>(seen.bytes.size()));
      EXPECT_EQ(seen.hasBytes, seen.length > 0);
      if (seen.hasText) {
        EXPECT_EQ(seen.textEncoding, host::kEncodingUTF8);
      }
    }
    // A stream that was not opened never had Data called and still has format -1, so the range is
    // checked only when the walk went in.
    if (seen.type == kStream && !seen.metBefore && seen.count >= 0) {
      EXPECT_TRUE(seen.format >= 0 && seen.format <= 2) << "format " << seen.format;
      if (seen.hasData) {
        EXPECT_EQ(seen.dataEncoding, host::kEncodingUnknown);
      }
    }
  }
}

}  // namespace real
