/*
 * Hands both plugins' entry points to the host, the PDF plugin first.
 */
#include "HostTest.h"
#include "Siblings.h"
#include "plugin/Registration.h"

void loadPlugins(host::Host &host) {
  host.load(reinterpret_cast<host::PluginMain>(&XQVPluginMain));
  host.load(reinterpret_cast<host::PluginMain>(&XQVSiblingsMain));
}
