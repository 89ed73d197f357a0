// Where draw, stream and images write: a file, or standard output for "-".
//
// A file is made whole or not at all: the bytes go to a new file of xqv's own
// beside the target, which replaces the target by rename only once it is
// written and closed. A failure removes that new file and nothing else; a
// path xqv did not make is never truncated or removed. Only a regular file is
// replaced: a folder, a device, a FIFO, a socket or a symbolic link at the
// target is refused, unless it is where standard output already goes
// (/dev/stdout, /dev/fd/1, the terminal), which is then written as "-" is.
#pragma once

#include <string>

namespace xqv_tool {

// Throws Failure(Failed) naming the folder when the folder the file would go
// into does not exist, is no folder or takes no new files: checked before any
// work is done, where the file's own name is not known yet.
void checkOutputFolder(const std::string &path);

// checkOutputFolder, and the target itself: absent, a regular file that may
// be replaced, or standard output. Throws Failure(Failed) with the reason.
void checkOutput(const std::string &path);

// Writes the bytes to the file (made or replaced as above) or to standard
// output. Throws Failure(Failed) with the reason.
void writeOutput(const std::string &path, const std::string &bytes);

// writeOutput for a file that must not exist yet: the new file takes the
// name only where nothing has it (a link, which fails on any file, folder or
// symbolic link there, however late it came), else Failure(Failed) saying
// the file exists. Never standard output.
void writeNewOutput(const std::string &path, const std::string &bytes);

// Throws Failure(Failed) when standard output has taken no more writes (a full
// device, a reader gone): a command writing rows checks after each, so that
// it stops at once instead of working on for a reader that is not there.
void checkStandardOutput();

// The line for standard output that did not take everything ("cannot write
// the output: Broken pipe"), or "" when it did; flushes it first.
std::string standardOutputFailure();

}  // namespace xqv_tool
