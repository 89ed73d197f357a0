// Where xqv finds its plugins, and loading them into the host: the PDF plugin
// and the sibling plugin that registers CGRectXQV and CGDataProviderXQV, from
// a Plugins folder beside the program, as the host's IDE keeps them.
#pragma once

#include <string>

#include "Host.h"

namespace xqv_tool {

// The folder beside the running program (found through /proc/self/exe).
std::string defaultPluginsFolder();

// Loads XQVPDF.so and XQVSiblings.so from folder (default when empty) and checks
// that the classes xqv uses are registered; throws Failure otherwise.
void loadPlugins(host::Host &host, const std::string &folder);

}  // namespace xqv_tool
