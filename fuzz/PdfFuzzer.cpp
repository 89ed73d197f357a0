// The libFuzzer target: every input is opened as a PDF and used as host code
// would (see DocumentExercise.h). Besides what the sanitizers catch, an input
// after which the host or the platform still holds something alive, or the
// host saw a bad reference, is a finding: it aborts with what was left.
#include <cstdint>
#include <string>

#include "DocumentExercise.h"
#include "FuzzHost.h"
#include "Host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  host::Host &host = fuzzing::fuzzHost();
  try {
    exercise::exerciseDocument(host, std::string(reinterpret_cast<const char *>(data), size));
  } catch (const host::Error &e) {
    // The walk calls only what the plugin declares; the host refusing a call is a fault.
    fuzzing::fail(std::string("host refused a call: ") + e.what());
  }
  fuzzing::expectNothingLeft(host);
  return 0;
}
