// The files a document carries: those of the catalog's /Names
// /EmbeddedFiles tree (in the order of their keys), then those of the
// FileAttachment annotations, page by page in /Annots order.
#pragma once

#include <string>
#include <vector>

#include "Document.h"

namespace xqv_tool {

struct EmbeddedFile {
  // The file dictionary's /UF, else /F (else /DOS, /Mac, /Unix), as UTF-8;
  // a file named by a string alone is that string.
  std::string name;
  bool hasName = false;
  std::string description;  // /Desc
  bool hasDescription = false;
  // /Params /CreationDate and /ModDate as written ("D:20240102..."), and the
  // stream's /Subtype (a MIME type, "application/pdf").
  std::string created, modified, mimeType;
  long long size = -1;  // /Params /Size; -1 when absent
  host::Value stream;   // /EF /F (else /EF /UF); nil when the file has no data here
  std::string key;      // the name tree's key (its bytes), for a file of the tree
  int page = 0;         // the annotation's page; 0 for the name tree's
  std::string path;     // the annotation's file dictionary, as xqv tree names it ("" for the tree's)
};

std::vector<EmbeddedFile> embeddedFiles(const Document &document);

}  // namespace xqv_tool
