// Where a tree walk starts when the user chose a place: a path in the same
// syntax as references ("/Catalog/Pages/Kids/0", "~0" for '~' and "~1" for
// '/' in a key), or a page's dictionary.
#pragma once

#include <string>

#include "Host.h"
#include "ObjectTree.h"

namespace xqv_tool {

// The object at `path` of the document (borrowed) as a root named by the
// path. Throws Failure(NoSuchObject) when the path names nothing; `file`
// names the document in its message.
TreeRoot rootAtPath(const host::Value &document, const std::string &path, const std::string &file);

// Page `page`'s dictionary (from 1), named by its path in the page tree
// ("/Catalog/Pages/Kids/2"). Throws Failure(PageOutOfRange).
TreeRoot rootAtPage(const host::Value &document, int page, const std::string &file);

}  // namespace xqv_tool
