// The host-language interpreter: runs a program written in a subset of
// REALbasic against the classes and global methods the loaded plugins
// registered, through the host's dispatcher only.
//
// Every host object and string the program holds is given back before these
// functions return, whatever way the program ends, so the host's accounting
// reads what it read before the call.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Host.h"

namespace basic {

constexpr int kExitOK = 0;
constexpr int kExitRuntimeError = 1;
constexpr int kExitParseError = 2;  // also: the program file cannot be read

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
            const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// Parses the program without running it: kExitOK, or kExitParseError after
// writing the error to err.
int check(const std::string &path, std::ostream &err);

}  // namespace basic
