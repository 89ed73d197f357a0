// The interpreter's libFuzzer target: every input is a program, parsed and run
// against the plugins with a fixture PDF as its argument, under a step budget
// and a time limit so that loops end. Besides what the sanitizers catch, a
// program after which the host or the platform still holds something alive is
// a finding, and so is a report not in the interpreter's own form.
#include <cstdint>
#include <string>

#include "FuzzHost.h"
#include "Host.h"
#include "ProgramRun.h"

namespace {

// A program may reach files through FolderItem; the fuzzer runs none that could
// write, move or delete one, whatever path a mutation made up.
bool mayTouchFiles(const std::string &program) {
  const std::string text = fuzzing::asciiLowered(program);
  for (const char *word : {"delete", "create", "write", "save", "move", "copy", "rename", "openas"})
    if (text.find(word) != std::string::npos) return true;
  // Assigning a FolderItem's Name renames the file.
  for (size_t at = text.find(".name"); at != std::string::npos; at = text.find(".name", at + 1)) {
    size_t i = at + 5;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '_' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i < text.size() && text[i] == '=') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string program(reinterpret_cast<const char *>(data), size);
  if (mayTouchFiles(program)) return -1;  // not kept in the corpus
  host::Host &host = fuzzing::fuzzHost();
  (void)fuzzing::runProgram(host, program, {XQV_FUZZ_FIXTURE});
  fuzzing::expectNothingLeft(host);
  return 0;
}
