// Finding one object of a document by the path the tree shows it at: a root
// (/Catalog, /Info or /ID), then one component per dictionary key or array
// index, "~" in a key written "~0" and "/" written "~1"
// ("/Catalog/Pages/Kids/0/Resources/XObject/Im1"). A stream's dictionary
// entries continue the stream's path. Everything is reached through the
// plugin's registered dictionary, array and stream classes.
#pragma once

#include <string>

#include "Host.h"

namespace xqv_tool {

// The object type codes of CGPDFObjectXQV.Type.
enum ObjectTypeCode { kNullObject = 1, kBooleanObject, kIntegerObject, kRealObject, kNameObject, kStringObject,
                      kArrayObject, kDictionaryObject, kStreamObject };

struct FoundObject {
  int type = kNullObject;
  // CGPDFDictionaryXQV, CGPDFArrayXQV or CGPDFStreamXQV for those types; the
  // CGPDFObjectXQV for every other.
  host::Value value;
  std::string path;  // as written, for messages
};

// The object at path in an open document (borrowed). Throws
// Failure(NoSuchObject) naming the first component that names nothing, and
// Failure(BadArguments) for a path that is no path.
FoundObject objectAtPath(const host::Value &document, const std::string &path);

// A resource of page n (from 1; checked by the caller): NAME is looked up in
// the page's XObject, Pattern and Shading resources; "Category/Name/..." is a
// path below the resources. Inherited resources count. Throws as objectAtPath.
FoundObject pageResource(const host::Value &document, int page, const std::string &name);

const char *objectTypeName(int type);  // "dictionary", "stream", ...
std::string withArticle(const char *typeName);  // "a stream", "an integer"

}  // namespace xqv_tool
