// The sibling plugin: the classes CGRectXQV (a rectangle of four doubles) and
// CGDataProviderXQV (a Quartz data provider), whose data the PDF plugin reads
// at instance byte 24.
#pragma once

#include "abi/Registration.h"

// The entry point a linked host calls; the library exports it as REALPluginMain.
extern "C" void XQVSiblingsMain(pluginabi::Resolver resolver);
