// The plugin library's one exported symbol.
#include "Registration.h"

extern "C" __attribute__((visibility("default"))) void REALPluginMain(xqv::Resolver resolver) {
  XQVPluginMain(resolver);
}
