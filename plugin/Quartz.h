// The platform interfaces the plugin calls: Quartz's PDF reading and drawing,
// Core Foundation strings, data and URLs, the Carbon File Manager, and the
// QuickDraw port bridge.
#pragma once

#include "Carbon.h"
#include "CoreFoundation.h"
#include "CoreGraphics.h"
#include "QuickDraw.h"
