// Opening the document every command reads, with the errors users see.
#pragma once

#include <optional>
#include <string>

#include "Host.h"

namespace xqv_tool {

// A CGPDFDocumentXQV for the file (new: the caller's Value holds the one
// reference), unlocked with the password when one is given. Throws Failure:
// NoSuchFile; NotAPdf, also for a folder, an empty file and what is no
// regular file (a FIFO, a device), which is never waited on; Failed when the
// file cannot be opened; or Password when the document stays locked (no
// password, or a wrong one). The path in the message is shown on one line.
//
// xqv keeps a second reference to every document it opens, to the end of the
// run: see closeOpenedDocuments.
host::Value openDocument(host::Host &host, const std::string &path, const std::optional<std::string> &password);

// Throws Failure (Failed, naming the file) when a file openDocument opened
// no longer has the size or modification time it had before the plugin
// read it: what was read of it is not the document. Called once a
// command has read all it reads.
void checkReadFilesUnchanged();

// Checks, then closes, the files openDocument opened and gives back the
// documents it kept: once a command is done with one file of several.
// closeReadFiles does the same without the check, for a file that failed.
void finishReadFiles();
void closeReadFiles();

// Gives back the references openDocument kept. Before the host's accounting
// is read and before the host goes, unless the process ends at once (an
// exit that runs no teardown leaves the documents, which only read their
// files, to the system).
void closeOpenedDocuments();

}  // namespace xqv_tool
