#pragma once

#include "plugin/HostBinding.h"
#include "plugin/Quartz.h"

namespace xqv {

// A new CGPDFDictionaryListXQV of every entry of dict (one reference, passing
// to the caller), or nil: for a 0 handle, when a key or value was refused, or
// when the host makes no instance. Not re-entrant: it collects into two
// process-wide lists.
REALobject ListDictionary(CGPDFDictionaryRef dict, REALobject document);

}  // namespace xqv
