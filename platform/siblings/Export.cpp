/*
 * Exports REALPluginMain and hands the resolver it is given to XQVSiblingsMain.
 */
#include "Siblings.h"

extern "C" __attribute__((visibility("default"))) void REALPluginMain(pluginabi::Resolver resolver) {
  XQVSiblingsMain(resolver);
}
