// The commands. Each reads an open document through the host and writes
// to standard output; a failure is thrown as Failure.
#pragma once

#include "CommandLine.h"
#include "Host.h"

namespace xqv_tool {

void runInfo(host::Host &host, const Options &options);
void runTree(host::Host &host, const Options &options);
void runDraw(host::Host &host, const Options &options);
void runStream(host::Host &host, const Options &options);
void runClasses(host::Host &host, const Options &options);
void runImages(host::Host &host, const Options &options);

}  // namespace xqv_tool
