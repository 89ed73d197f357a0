/*
 * Resolves a textual path to an object by stepping from container to container, one component at a
 * time. Both public lookups first get a starting dictionary or array, from a document root or from
 * a page's resources, and then share the same step and walk. The plugin hands out entries as
 * generic objects, so each one reached is passed through typed, which swaps a container for its
 * own wrapper; the next step relies on that wrapper matching the type code. The path grows along
 * the way, so a failure names the component where the search stopped.
 */
#include "ObjectPath.h"

#include <climits>
#include <vector>

#include "ExitCode.h"
#include "ObjectTree.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

// Empty components are kept: "Pages/" gives "Pages" and "", and an empty string gives one empty
// component. The result therefore has at least one item, which objectAtPath needs for parts[0].
std::vector<std::string> componentsOf(const std::string &relative) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t slash = relative.find('/', start);
    if (slash == std::string::npos) slash = relative.size();
    parts.push_back(relative.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

Failure nothingAt(const std::string &path, const std::string &why) {
  return Failure(ExitCode::NoSuchObject, path + ": no such object (" + why + ")");
}

// A CGPDFObjectXQV as what it holds: the typed container, or itself.
FoundObject typed(const host::Value &object, const std::string &path) {
  FoundObject found;
  found.path = path;
  found.value = object;
  if (object.isNil()) return found;
  found.type = object.call("Type").toInt();
  const char *getter = nullptr, *cls = nullptr;
  switch (found.type) {
    case kArrayObject: getter = "ArrayValue", cls = "CGPDFArrayXQV"; break;
    case kDictionaryObject: getter = "DictionaryValue", cls = "CGPDFDictionaryXQV"; break;
    case kStreamObject: getter = "StreamValue", cls = "CGPDFStreamXQV"; break;
    default: return found;
  }
  host::Var v(cls);
  // A container whose getter gives nothing is reported as null, so that a container type code does
  // not come with a nil value that step would then call.
  if (!object.call(getter, {v}).toBool() || v.value().isNil()) {
    found.type = kNullObject;
    found.value = host::Value();
    return found;
  }
  found.value = v.value();
  return found;
}

// For a value whose type the caller already knows, with no type code to ask for. A nil value
// leaves the result null, which callers test through value.isNil().
FoundObject container(const host::Value &value, int type, const std::string &path) {
  FoundObject found;
  found.path = path;
  if (value.isNil()) return found;
  found.type = type;
  found.value = value;
  return found;
}

// The entry of a dictionary whose key, written as a path component, is
// component; nil when there is none.
host::Value entryOf(const host::Value &dictionary, const std::string &component) {
  host::Value entry;
  const host::Value list = dictionary.call("List");
  if (list.isNil()) return entry;
  const int count = list.get("Count").toInt();
  // Keys are compared in their escaped, displayed form, so the component is never unescaped: a key
  // A/B is found by "A~1B". The scan is linear and ends at the first match with a value.
  for (int i = 0; i < count && entry.isNil(); ++i)
    if (pathComponent(displayUtf8(list.call("Key", {i}).bytes())) == component) entry = list.call("Value", {i});
  list.call("Close");
  return entry;
}

FoundObject step(const FoundObject &from, const std::string &component) {
  const std::string path = from.path + "/" + component;
  switch (from.type) {
    case kDictionaryObject:
    case kStreamObject: {
      // A stream has no entries of its own here; its dictionary is searched, without a path
      // component for it.
      const host::Value dictionary = from.type == kStreamObject ? from.value.call("Dictionary") : from.value;
      const host::Value entry = dictionary.isNil() ? host::Value() : entryOf(dictionary, component);
      if (entry.isNil()) throw nothingAt(path, std::string("the ") + objectTypeName(from.type) + " has no key " + component);
      return typed(entry, path);
    }
    case kArrayObject: {
      // The component must start with a digit, which refuses "", "-1" and "+1" before parsing.
      // With three items, 0 to 2 pass and 3 is refused by the count check, so the later cast to
      // int loses nothing.
      const int count = from.value.call("Count").toInt();
      long long index = -1;
      if (component.empty() || component[0] < '0' || component[0] > '9' || !parseInteger(component, 0, INT_MAX, index))
        throw nothingAt(path, "an array's items are numbered from 0");
      if (index >= count)
        throw nothingAt(path, "the array has " + std::to_string(count) + (count == 1 ? " item" : " items"));
      host::Var item("CGPDFObjectXQV");
      from.value.call("ObjectValue", {static_cast<int>(index), item});
      return typed(item.value(), path);
    }
    default:
      throw nothingAt(path, from.path + " is " + withArticle(objectTypeName(from.type)) + ", which holds nothing");
  }
}

// With no components left the starting object itself is the answer, as for "/Catalog".
FoundObject walk(FoundObject at, const std::vector<std::string> &components) {
  for (const std::string &c : components) at = step(at, c);
  return at;
}

}  // namespace

FoundObject objectAtPath(const host::Value &document, const std::string &path) {
  if (path.size() < 2 || path[0] != '/') throw Failure(ExitCode::BadArguments, "'" + path + "' is no path such as /Catalog/Pages");
  std::vector<std::string> parts = componentsOf(path.substr(1));
  const std::string root = "/" + parts[0];
  parts.erase(parts.begin());
  FoundObject at;
  if (root == "/Catalog")
    at = container(document.call("Catalog"), kDictionaryObject, root);
  else if (root == "/Info")
    at = container(document.call("GetInfo"), kDictionaryObject, root);
  else if (root == "/ID")
    at = container(document.call("GetID"), kArrayObject, root);
  else
    throw nothingAt(root, "the roots are /Catalog, /Info and /ID");
  // Checked before the walk, so a document without the root gets this message even when more
  // components follow.
  if (at.value.isNil()) throw nothingAt(root, "the document has none");
  return walk(at, parts);
}

FoundObject pageResource(const host::Value &document, int page, const std::string &name) {
  const std::string where = "page " + std::to_string(page);
  FoundObject at;
  {
    const host::Value pageObject = document.call("Page", {page});
    at = container(pageObject.isNil() ? host::Value() : pageObject.call("Dictionary"), kDictionaryObject, where);
  }
  if (at.value.isNil()) throw nothingAt(where, "the page has no dictionary");
  // Resources are inherited from the page tree; a /Parent cycle ends at the bound.
  host::Value resources;
  for (int level = 0; level < 10000 && !at.value.isNil() && resources.isNil(); ++level) {
    const host::Value entry = entryOf(at.value, "Resources");
    // The nearest Resources entry ends the climb even if it is no dictionary; the parents are then
    // not asked and the page counts as having no resources.
    if (!entry.isNil()) {
      const FoundObject r = typed(entry, where + " /Resources");
      if (r.type == kDictionaryObject) resources = r.value;
      break;
    }
    const host::Value parent = entryOf(at.value, "Parent");
    // Climbs one level: a page without Resources is left at level 0, and its parent is searched at
    // level 1. A missing Parent gives a null object, which ends the loop below.
    at = parent.isNil() ? FoundObject{} : typed(parent, where);
    if (at.type != kDictionaryObject) break;
  }
  if (resources.isNil()) throw nothingAt(where + " resource " + name, "the page has no resources");
  const FoundObject top = container(resources, kDictionaryObject, where + " /Resources");
  // A slash makes the name a path from the resources dictionary, so categories outside the three
  // below can be reached too. A slash within a key has to be written "~1".
  if (name.find('/') != std::string::npos) return walk(top, componentsOf(name));
  // The order decides between equal names: an XObject Im1 is returned before a Pattern Im1. A
  // category that is absent or no dictionary is passed over, not treated as an error.
  for (const char *category : {"XObject", "Pattern", "Shading"}) {
    const host::Value entry = entryOf(resources, category);
    if (entry.isNil()) continue;
    const FoundObject group = typed(entry, top.path + "/" + category);
    if (group.type != kDictionaryObject) continue;
    const host::Value found = entryOf(group.value, name);
    if (!found.isNil()) return typed(found, group.path + "/" + name);
  }
  throw nothingAt(where + " resource " + name, "not among the page's XObject, Pattern and Shading resources");
}

// Codes without a case of their own, kNullObject among them, read as "null".
const char *objectTypeName(int type) {
  switch (type) {
    case kBooleanObject: return "boolean";
    case kIntegerObject: return "integer";
    case kRealObject: return "real";
    case kNameObject: return "name";
    case kStringObject: return "string";
    case kArrayObject: return "array";
    case kDictionaryObject: return "dictionary";
    case kStreamObject: return "stream";
    default: return "null";
  }
}

std::string withArticle(const char *typeName) {
  return std::string(typeName[0] == 'i' ? "an " : "a ") + typeName;
}

}  // namespace xqv_tool
