// The host-language interpreter: runs a program written in a subset of
// REALbasic against the classes and global methods the loaded plugins
// registered, through the host's dispatcher only.
//
// Every host object and string the program holds is given back before these
// functions return, whatever way the program ends, so the host's accounting
// reads what it read before the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Host.h"

namespace basic {

constexpr int kExitOK = 0;
constexpr int kExitRuntimeError = 1;
constexpr int kExitParseError = 2;  // also: the program file cannot be read

// Bounds on one run; past one, the program stops with a runtime error.
struct Limits {
  // The native stack the program runs on (a thread of its own): its calls and
  // expressions may nest until all but a reserve for the host's calls is used
  // ("stack overflow").
  size_t stackBytes = size_t(64) << 20;
  // Statements and blocks run, 0 for no bound.
  uint64_t steps = 0;
  // Time the program may run, 0 for no bound.
  unsigned milliseconds = 0;
};

// Runs the program in the file at path. The program's Args() are path, then
// args. Print writes to out; errors go to err as
//   FILE:LINE:COL: error: expected X, found Y      (the program does not parse)
//   FILE:LINE: runtime error: WHAT                 (the program stopped)
// Answers the exit code: kExit..., or the code the program gave to Quit.
int run(host::Host &host, const std::string &path, const std::vector<std::string> &args, std::ostream &out,
        std::ostream &err);

// The same for program text in memory; name stands for the file in Args(0)
// and in messages.
int runText(host::Host &host, const std::string &name, const std::string &text,
            const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
            const Limits &limits = Limits());

// Parses the program without running it: kExitOK, or kExitParseError after
// writing the error to err.
int check(const std::string &path, std::ostream &err);

}  // namespace basic
