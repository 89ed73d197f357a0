// Opening the document every command reads, with the errors users see.
#pragma once

#include <optional>
#include <string>

#include "Host.h"

namespace xqv_tool {

// A CGPDFDocumentXQV for the file (new: the caller's Value holds the one
// reference), unlocked with the password when one is given. Throws Failure:
// NoSuchFile, NotAPdf, or Password when the document stays locked (no
// password, or a wrong one).
host::Value openDocument(host::Host &host, const std::string &path, const std::optional<std::string> &password);

}  // namespace xqv_tool
