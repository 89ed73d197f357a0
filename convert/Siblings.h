// The rectangle and data-provider classes that sibling plugins register. This
// plugin has no record for them, so it knows them by class name and by their
// data at instance byte 24.
#pragma once

#include "plugin/HostBinding.h"
#include "plugin/Quartz.h"

namespace xqv {

// A new CGRectXQV holding the rectangle widened to doubles (one reference,
// passing to the caller), or nil when the host makes none.
REALobject NewRectObject(CGRect rect);
// Narrows the rectangle object's doubles to floats (nearest, ties to even); a
// nil object reads as the zero rectangle. Always true.
bool RectFromRectObject(REALobject rectObject, CGRect *rect);
// The provider the object holds, borrowed from it; null for nil.
CGDataProviderRef ProviderFromObject(REALobject providerObject);

}  // namespace xqv
