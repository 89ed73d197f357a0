// Wrappers of every class that has a Handle, taken from one open document, and
// the Handle itself as host code reads and writes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Host.h"

namespace robust {

// The classes whose Handle host code may write, in the order tests try them.
extern const char *const kHandleClasses[7];

struct Carriers {
  host::Value document;    // basic.pdf
  host::Value page;        // its page 1
  host::Value dictionary;  // the catalog
  host::Value array;       // /XQVTest /Array
  host::Value object;      // /XQVTest /Int
  host::Value stream;      // /XQVTest /Raw
  host::Value string;      // /XQVTest /Text

  // The wrapper of that class (one of kHandleClasses); borrowed from this.
  const host::Value &of(const std::string &className) const;
};

// Opens basic.pdf through the host and takes one wrapper of every class from
// it; every field is set, or the test has failed. The wrappers are the
// caller's, and with them the document.
Carriers takeCarriers(host::Host &host);

int32_t handleOf(const host::Value &wrapper);
void setHandle(const host::Value &wrapper, int32_t value);

// Writes a value into a wrapper's Handle and, when it goes, writes back the
// reference the wrapper owns or borrows, so the wrapper ends as it began.
class HandleOverwrite {
 public:
  HandleOverwrite(const host::Value &wrapper, int32_t value);
  ~HandleOverwrite();
  HandleOverwrite(const HandleOverwrite &) = delete;
  HandleOverwrite &operator=(const HandleOverwrite &) = delete;

 private:
  const host::Value &wrapper_;
  int32_t original_;
};

}  // namespace robust
