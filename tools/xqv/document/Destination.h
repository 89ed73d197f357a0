// Where a link or bookmark leads: a destination as written (an array
// [page /XYZ ...], or a name or string that the catalog's /Dests dictionary
// or /Names /Dests tree gives such an array for, or a dictionary whose /D
// is one) resolved to a page number.
#pragma once

#include <map>
#include <string>

#include "Document.h"

namespace xqv_tool {

struct Destination {
  int page = 0;       // from 1; 0 when it names no page of the document
  bool named = false;  // given by name
  std::string name;    // then the name's bytes
};

class Destinations {
 public:
  explicit Destinations(const Document &document) : document_(document) {}

  // `destination` is a CGPDFObjectXQV (nil gives none). An array's first
  // item is a page's dictionary, or a page's number counted from 0.
  Destination resolve(const host::Value &destination) const;

 private:
  int pageOfArray(const host::Value &array) const;
  // The named destination's object from /Dests, else the name tree; nil for none.
  host::Value named(const std::string &name) const;

  const Document &document_;
  mutable bool treeRead_ = false;
  mutable std::map<std::string, host::Value> tree_;  // /Names /Dests, the first of equal keys
};

}  // namespace xqv_tool
