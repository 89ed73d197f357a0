#include "Siblings.h"

extern "C" __attribute__((visibility("default"))) void REALPluginMain(SiblingsResolver resolver) {
  XQVSiblingsMain(resolver);
}
