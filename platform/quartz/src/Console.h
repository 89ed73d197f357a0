// What the stand-in tells the console, as Quartz logs the documents it cannot
// read and the pages it does not draw: one line an event, written to the file
// descriptor that the environment setting XQV_QUARTZ_LOG_FD names (read the
// first time anything is logged), and nowhere when it names none. The lines:
//
//   document not opened: REASON
//   page N not drawn: REASON
#ifndef XQV_QUARTZ_CONSOLE_H
#define XQV_QUARTZ_CONSOLE_H

#include <string>

namespace quartz {

// Never fails: a console that cannot take the line loses it. A line end
// inside the text is written as a space.
void logToConsole(const std::string &line);

}  // namespace quartz

#endif
