// The libFuzzer target: every input is opened as a PDF and used as host code
// would (see DocumentExercise.h). Besides what the sanitizers catch, an input
// after which the host or the platform still holds something alive, or the
// host saw a bad reference, is a finding: it aborts with what was left.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CoreFoundation.h"
#include "CoreGraphics.h"
#include "DocumentExercise.h"
#include "Host.h"
#include "Siblings.h"
#include "plugin/Registration.h"

namespace {

// One host for the whole run, its plugins loaded once as the real host does;
// every input must leave it as it found it.
host::Host &fuzzHost() {
  static host::Host *host = [] {
    auto *h = new host::Host;
    h->load(reinterpret_cast<host::PluginMain>(&XQVPluginMain));
    h->load(reinterpret_cast<host::PluginMain>(&XQVSiblingsMain));
    return h;
  }();
  return *host;
}

[[noreturn]] void fail(const std::string &what) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  host::Host &host = fuzzHost();
  try {
    exercise::exerciseDocument(host, std::string(reinterpret_cast<const char *>(data), size));
  } catch (const host::Error &e) {
    // The walk calls only what the plugin declares; the host refusing a call is a fault.
    fail(std::string("host refused a call: ") + e.what());
  }
  expectNothingLeft(host);
  return 0;
}
