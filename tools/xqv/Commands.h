// The commands. Each reads an open document through the host and writes
// to standard output; a failure is thrown as Failure.
#pragma once

#include "CommandLine.h"
#include "Host.h"

namespace xqv_tool {

void runInfo(host::Host &host, const InfoOptions &options);
void runTree(host::Host &host, const TreeOptions &options);
void runDraw(host::Host &host, const DrawOptions &options);
void runStream(host::Host &host, const StreamOptions &options);
void runClasses(host::Host &host, const ClassesOptions &options);
void runImages(host::Host &host, const ImagesOptions &options);
void runFonts(host::Host &host, const FontsOptions &options);
void runAttachments(host::Host &host, const AttachmentsOptions &options);
void runOutline(host::Host &host, const OutlineOptions &options);
void runText(host::Host &host, const TextOptions &options);

}  // namespace xqv_tool
