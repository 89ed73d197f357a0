/*
 * Builds the shared host on first use and turns a broken expectation into a line on standard error
 * and an abort. The leftover check reads the host's accounting, then the platform's two counters,
 * then the host's errors, and stops at the first that is off. It expects zero, so a target must
 * drop its own references before calling it.
 */
#include "FuzzHost.h"

#include <cstdio>
#include <cstdlib>

#include "CoreFoundation.h"
#include "CoreGraphics.h"
#include "Siblings.h"
#include "plugin/Registration.h"

namespace fuzzing {

host::Host &fuzzHost() {
  // Never deleted, so no host destructor runs at exit.
  static host::Host *host = [] {
    auto *h = new host::Host;
    h->load(reinterpret_cast<host::PluginMain>(&XQVPluginMain));
    h->load(reinterpret_cast<host::PluginMain>(&XQVSiblingsMain));
    return h;
  }();
  return *host;
}

void fail(const std::string &what) {
  std::fprintf(stderr, "xqv fuzz: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

void expectNothingLeft(host::Host &host) {
  const host::Accounting a = host.accounting();
  if (a.liveObjects != 0 || a.liveStrings != 0) {
    std::string classes;
    for (const auto &entry : a.liveByClass) classes += " " + entry.first + "=" + std::to_string(entry.second);
    fail("host objects alive: " + std::to_string(a.liveObjects) + classes + "; strings alive: " +
         std::to_string(a.liveStrings));
  }
  if (XQVQuartzLiveObjectCount() != 0 || XQVCFLiveObjectCount() != 0)
    fail("platform objects alive: Quartz " + std::to_string(XQVQuartzLiveObjectCount()) + ", CF " +
         std::to_string(XQVCFLiveObjectCount()));
  if (!host.errors().empty()) fail("host error: " + host.errors().front());
}

std::string libraryWordIn(const std::string &message, const std::string &allowed) {
  // The first hit wins: "std::bad_alloc" gives "std::", or "bad_alloc" when only "std::" is in the
  // input.
  for (const char *word : {"basic_string", "vector::", "max_size()", "std::", "bad_alloc", "_M_"})
    if (message.find(word) != std::string::npos && allowed.find(word) == std::string::npos) return word;
  return "";
}

}  // namespace fuzzing
