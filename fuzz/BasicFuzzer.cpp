// The interpreter's libFuzzer target: every input is a program, parsed and run
// against the plugins with a fixture PDF as its argument, under a step budget
// and a time limit so that loops end. Besides what the sanitizers catch, a
// program after which the host or the platform still holds something alive is
// a finding, and so is a report not in the interpreter's own form.
#include <cstdint>
#include <sstream>
#include <string>

#include "Basic.h"
#include "FuzzHost.h"
#include "Host.h"

namespace {

std::string lowered(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A program may reach files through FolderItem; the fuzzer runs none that could
// write, move or delete one, whatever path a mutation made up.
bool mayTouchFiles(const std::string &program) {
  const std::string text = lowered(program);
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

// A program that stops says why, on lines that name the program, in its own
// terms: no library's message reaches the user bare.
void expectReport(const std::string &program, int code, const std::string &err) {
  if (err.empty()) return;
  if (code != basic::kExitParseError && code != basic::kExitRuntimeError)
    fuzzing::fail("exit " + std::to_string(code) + " with a report: " + err);
  if (err.rfind("p.rbs:", 0) != 0 || err.back() != '\n') fuzzing::fail("a report not in the interpreter's form: " + err);
  for (const char *library : {"basic_string", "vector::", "max_size()", "std::", "bad_alloc"})
    if (err.find(library) != std::string::npos && program.find(library) == std::string::npos)
      fuzzing::fail("a library's message as the report: " + err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string program(reinterpret_cast<const char *>(data), size);
  if (mayTouchFiles(program)) return -1;  // not kept in the corpus
  host::Host &host = fuzzing::fuzzHost();
  basic::Limits limits;
  limits.steps = 20000;
  limits.milliseconds = 2000;
  std::ostringstream out, err;
  const int code = basic::runText(host, "p.rbs", program, {XQV_FUZZ_FIXTURE}, out, err, limits);
  expectReport(program, code, err.str());
  fuzzing::expectNothingLeft(host);
  return 0;
}
