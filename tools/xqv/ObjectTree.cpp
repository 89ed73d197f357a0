#include "ObjectTree.h"

#include <map>

#include "TextForms.h"

namespace xqv_tool {

namespace {

using Type = TreeNode::Type;

// The object type codes of CGPDFObjectXQV.Type.
enum ObjectTypeCode { kNull = 1, kBoolean, kInteger, kReal, kName, kString, kArray, kDictionary, kStream };

class TreeReader {
 public:
  explicit TreeReader(const TreeLimits &limits) : limits_(limits) {}

  // A root: level 0; its entries are level 1.
  TreeNode root(const host::Value &container, Type type, const std::string &path) {
    if (container.isNil()) return TreeNode{};
    return containerNode(container, type, path, 0);
  }

 private:
  // Any value a getter or list gave: a CGPDFObjectXQV.
  TreeNode objectNode(const host::Value &object, const std::string &path, int level) {
    TreeNode node;
    if (object.isNil()) return node;
    switch (object.call("Type").toInt()) {
      case kBoolean: {
        host::Var v("Boolean");
        node.type = Type::Boolean;
        object.call("BooleanValue", {v});
        node.boolean = v.value().toBool();
        break;
      }
      case kInteger: {
        node.type = Type::Integer;
        host::Var v("Integer");
        if (object.call("IntegerValue", {v}).toBool()) {
          node.number = v.value().toInt();
        } else {
          // Wider than 32 bits: the number getter still gives it, as a float.
          host::Var wide("Double");
          object.call("SingleValue", {wide});
          node.number = wide.value().toDouble();
        }
        break;
      }
      case kReal: {
        host::Var v("Double");
        node.type = Type::Real;
        object.call("SingleValue", {v});
        node.number = v.value().toDouble();
        break;
      }
      case kName: {
        host::Var v("String");
        node.type = Type::Name;
        object.call("NameValue", {v});
        node.name = v.value().bytes();
        break;
      }
      case kString: {
        host::Var v("CGPDFStringXQV");
        if (object.call("StringValue", {v}).toBool()) node = stringNode(v.value());
        node.type = Type::String;
        break;
      }
      case kArray: return typed(object, "ArrayValue", "CGPDFArrayXQV", Type::Array, path, level);
      case kDictionary: return typed(object, "DictionaryValue", "CGPDFDictionaryXQV", Type::Dictionary, path, level);
      case kStream: return typed(object, "StreamValue", "CGPDFStreamXQV", Type::Stream, path, level);
      default: break;  // null, and anything without a type
    }
    return node;
  }

  TreeNode typed(const host::Value &object, const char *getter, const char *cls, Type type, const std::string &path,
                 int level) {
    host::Var v(cls);
    // A value of the type that its getter does not give is shown as null.
    if (!object.call(getter, {v}).toBool() || v.value().isNil()) return TreeNode{};
    return containerNode(v.value(), type, path, level);
  }

  static TreeNode stringNode(const host::Value &string) {
    TreeNode node;
    node.type = Type::String;
    if (string.isNil()) return node;
    if (string.call("Length").toInt() > 0) {
      const host::Value block = string.call("Bytes");
      if (!block.isNil()) node.bytes = host::Host::blockBytes(block);
    }
    const host::Value text = string.call("Text");
    node.hasText = !text.isNil() || node.bytes.empty();
    node.text = text.bytes();
    return node;
  }

  TreeNode containerNode(const host::Value &container, Type type, const std::string &path, int level) {
    TreeNode node;
    node.type = type;
    const auto key = std::make_pair(type, container.get("Handle").toInt());
    const auto seen = shown_.find(key);
    if (seen != shown_.end()) {
      node.type = Type::Ref;
      node.refersTo = type;
      node.path = seen->second;
      return node;
    }
    // A container at level L shows the entries of level L + 1.
    if (limits_.depth >= 0 && level >= limits_.depth) {
      node.truncated = true;
      return node;
    }
    shown_.emplace(key, path);
    switch (type) {
      case Type::Dictionary: readEntries(container, node, path, level); break;
      case Type::Array: readItems(container, node, path, level); break;
      case Type::Stream: readStream(container, node, path, level); break;
      default: break;
    }
    return node;
  }

  void readEntries(const host::Value &dictionary, TreeNode &node, const std::string &path, int level) {
    const host::Value list = dictionary.call("List");
    if (list.isNil()) return;
    const int count = list.get("Count").toInt();
    for (int i = 0; i < count; ++i) {
      const std::string key = list.call("Key", {i}).bytes();
      const std::string at = path + "/" + pathComponent(displayUtf8(key));
      node.entries.emplace_back(key, objectNode(list.call("Value", {i}), at, level + 1));
    }
    list.call("Close");
  }

  void readItems(const host::Value &array, TreeNode &node, const std::string &path, int level) {
    const int count = array.call("Count").toInt();
    for (int i = 0; i < count; ++i) {
      host::Var item("CGPDFObjectXQV");
      array.call("ObjectValue", {i, item});
      node.items.push_back(objectNode(item.value(), path + "/" + std::to_string(i), level + 1));
    }
  }

  void readStream(const host::Value &stream, TreeNode &node, const std::string &path, int level) {
    {
      const host::Value dictionary = stream.call("Dictionary");
      if (!dictionary.isNil()) readEntries(dictionary, node, path, level);
    }
    host::Var format("Integer");
    const host::Value data = stream.call("Data", {format});
    const std::string bytes = data.bytes();
    node.length = static_cast<int32_t>(bytes.size());
    node.format = format.value().toInt();
    if (limits_.streamData) node.bytes = bytes;
  }

  const TreeLimits limits_;
  std::map<std::pair<Type, int32_t>, std::string> shown_;
};

}  // namespace

DocumentTree readDocumentTree(const host::Value &document, const TreeLimits &limits) {
  TreeReader reader(limits);
  DocumentTree tree;
  tree.streamData = limits.streamData;
  tree.catalog = reader.root(document.call("Catalog"), Type::Dictionary, "/Catalog");
  tree.info = reader.root(document.call("GetInfo"), Type::Dictionary, "/Info");
  tree.id = reader.root(document.call("GetID"), Type::Array, "/ID");
  return tree;
}

TreeNode readDictionaryTree(const host::Value &dictionary, const std::string &path, const TreeLimits &limits) {
  return TreeReader(limits).root(dictionary, Type::Dictionary, path);
}

const char *typeName(TreeNode::Type type) {
  switch (type) {
    case Type::Null: return "null";
    case Type::Boolean: return "boolean";
    case Type::Integer: return "integer";
    case Type::Real: return "real";
    case Type::Name: return "name";
    case Type::String: return "string";
    case Type::Array: return "array";
    case Type::Dictionary: return "dictionary";
    case Type::Stream: return "stream";
    case Type::Ref: return "ref";
  }
  return "null";
}

std::string pathComponent(const std::string &key) {
  std::string out;
  for (const char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace xqv_tool
