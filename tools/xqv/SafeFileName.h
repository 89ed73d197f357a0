// Names for files a document names itself (an attachment's name), made safe
// to write inside a folder whatever the document says: never a path out of
// it, never a name the shell or the file system takes for something else.
#pragma once

#include <set>
#include <string>

namespace xqv_tool {

// The name's last component ('/' and '\' both end a folder's name), its NUL
// and control characters as '_', at most 255 bytes (cut at a character's
// boundary, the extension kept); "", "." and ".." give `fallback`.
std::string safeFileName(const std::string &utf8, const std::string &fallback);

// `name`, or where `taken` has it "stem-2.ext", "stem-3.ext", ... (the
// first not taken).
std::string distinctFileName(const std::string &name, const std::set<std::string> &taken);

}  // namespace xqv_tool
