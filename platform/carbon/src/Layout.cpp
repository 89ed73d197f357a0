// The File Manager records are shared with code built elsewhere, byte for byte.
#include <cstddef>

#include "Carbon.h"

static_assert(sizeof(FSRef) == 80, "FSRef is 80 opaque bytes");
static_assert(sizeof(FSSpec) == 70, "FSSpec is packed to 2 bytes: 2 + 4 + 64");
static_assert(offsetof(FSSpec, parID) == 2 && offsetof(FSSpec, name) == 6, "FSSpec fields sit at 0, 2 and 6");
static_assert(sizeof(HFSUniStr255) == 512, "HFSUniStr255 is a length and 255 UTF-16 units");
