// The platform's console: the Quartz stand-in logs there why it did not
// open a document or draw a page (its XQV_QUARTZ_LOG_FD setting), and xqv
// reads the lines back to say why in its own one line.
#pragma once

#include <string>

namespace xqv_tool {

// Gives the platform a console of xqv's, before any plugin or stand-in is
// loaded. Without it (or when it cannot be made) the reasons are not known.
void openPlatformConsole();

// The reason of the last "document not opened" line logged since the last
// call, or "".
std::string documentRefusal();
// The reason of the last "page N not drawn" line for that page logged
// since the last call, or "".
std::string pageRefusal(int page);

}  // namespace xqv_tool
