// A folder of the fuzzer's own for what one input writes: made fresh for each
// input inside a private folder (mode 0700, made by mkdtemp once a run), and
// emptied after it, so no input sees another's files and nothing but the
// fuzzer can put anything in it.
#pragma once

#include <string>

namespace fuzzing {

class ScratchFolder {
 public:
  // `label` names the private folder in the system's temporary folder
  // (xqv-fuzz-LABEL-XXXXXX). A failure to make it is a finding.
  explicit ScratchFolder(const char *label);
  ~ScratchFolder();  // removes the private folder with what is left in it
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;

  // The input's folder, made empty: an absolute path of letters, digits, '/',
  // '-' and '_' only, so it can be quoted in any text the fuzzer makes.
  const std::string &fresh();

  // Removes everything in the input's folder, and the folder (the input may
  // have removed it, or put a file in its place). Links are removed, never
  // followed; anything but a regular file or a folder in it is a finding, as
  // nothing an input can do should make one.
  void clear();

 private:
  std::string parent_, folder_;
};

}  // namespace fuzzing
