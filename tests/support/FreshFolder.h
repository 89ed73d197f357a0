// A new empty folder of its own under the test's temporary folder (other
// runs of the suite on the machine may be making theirs at the same time),
// removed with what it holds when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

class FreshFolder {
 public:
  explicit FreshFolder(const std::string &leaf) : path_(::testing::TempDir() + "xqv-" + leaf + "-XXXXXX") {
    if (!::mkdtemp(&path_[0])) ADD_FAILURE() << "cannot make " << path_;
  }
  ~FreshFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FreshFolder(const FreshFolder &) = delete;
  FreshFolder &operator=(const FreshFolder &) = delete;
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};
