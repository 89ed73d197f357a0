// The Carbon and QuickDraw stand-ins' calls the host makes itself: a Picture's
// port, a FolderItem's FSRef and FSSpec.
//
// Where the host is a shared library of its own (libxqv_host.so), it does not
// link the two: it finds them beside itself on the first such call, so that a
// program that makes no Picture and asks for no FSRef (xqv --version and
// --help) maps neither them nor Quartz's qpdf below them. The plugins link the
// same libraries, which the loader maps once, so host and plugin share one
// port table and one File Manager. Linked into a program instead (its tests,
// the PowerPC build), the calls are direct.
#pragma once

#include "Carbon.h"
#include "QuickDraw.h"

namespace host::standins {

// As NewGWorldFromPtr of a k32ARGBPixelFormat buffer; paramErr when the
// QuickDraw stand-in cannot be loaded.
QDErr newGWorldFromPtr(GWorldPtr *port, const Rect *bounds, void *buffer, int32_t rowBytes);
void disposeGWorld(GWorldPtr port);
void setPort(GrafPtr port);
// fnfErr when the Carbon stand-in cannot be loaded.
OSStatus fsPathMakeRef(const char *path, FSRef *ref);
OSErr fsSpecFromPath(const char *path, FSSpec *spec);

}  // namespace host::standins
