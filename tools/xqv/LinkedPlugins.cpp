// The plugins of a statically linked xqv (the PowerPC build): linked into the
// program, so there is no folder to load them from.
#include "ExitCode.h"
#include "Plugins.h"
#include "Siblings.h"
#include "plugin/Registration.h"

namespace xqv_tool {

std::string defaultPluginsFolder() { return std::string(); }

void loadPlugins(host::Host &host, const std::string &folder) {
  if (!folder.empty())
    throw Failure(ExitCode::BadArguments, "this xqv has its plugins linked in; it loads none from " + folder);
  host.load(reinterpret_cast<host::PluginMain>(&XQVPluginMain));
  host.load(reinterpret_cast<host::PluginMain>(&XQVSiblingsMain));
}

}  // namespace xqv_tool
