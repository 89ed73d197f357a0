// Where a tree walk starts when the user chose a place: a path in the same
// syntax as references ("/Catalog/Pages/Kids/0", "~0" for '~' and "~1" for
// '/' in a key), or a page's dictionary.
#pragma once

#include <string>

#include "Host.h"
#include "ObjectTree.h"
#include "document/Document.h"

namespace xqv_tool {

// The object at `path` of the document as a root named by the path. Throws
// Failure(NoSuchObject) when the path names nothing; the document's file
// names it in the message.
TreeRoot rootAtPath(const Document &document, const std::string &path);

// The object at `relative` ("XObject/Im1", escaped as a path is) below
// `base`, named by base's path and `relative`; errors as rootAtPath's.
TreeRoot rootBelow(const Document &document, const TreeRoot &base, const std::string &relative);

// Page `page`'s dictionary (from 1), named by its path in the page tree
// ("/Catalog/Pages/Kids/2"). Throws Failure(PageOutOfRange).
TreeRoot rootAtPage(const Document &document, int page);

}  // namespace xqv_tool
