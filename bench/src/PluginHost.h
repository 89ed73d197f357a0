// The host every benchmark program drives: the PDF plugin and the sibling
// plugin loaded from the main build's Plugins folder through their
// REALPluginMain, as xqv loads them.
#pragma once

#include <string>

#include "Host.h"

namespace bench {

// Throws host::Error when a plugin is missing or registers too little.
void loadPlugins(host::Host &host);

// Ends the program with status 3 when the host still holds objects or strings,
// or saw errors: a run that leaks measures something else.
void requireClean(const host::Host &host, const char *program);

}  // namespace bench
