// How a benchmark program refuses arguments it cannot use.
#pragma once

namespace bench {

// Prints "usage: text" on stderr and ends the program with status 2.
[[noreturn]] void usage(const char *text);

}  // namespace bench
