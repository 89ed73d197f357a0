// A fixture with a fresh directory of its own for each test, removed after it,
// and the Core Foundation live count checked at the end.
#ifndef XQV_CARBON_SCRATCH_DIRECTORY_H
#define XQV_CARBON_SCRATCH_DIRECTORY_H

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Carbon.h"

class ScratchDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/xqv-carbon-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The canonical form: what the File Manager answers, whatever /tmp is.
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(pattern, resolved), nullptr);
    root_ = resolved;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    EXPECT_EQ(XQVCFLiveObjectCount(), 0);
  }

  // The path of name inside the scratch directory.
  std::string at(const std::string &name) const { return root_ + "/" + name; }
  std::string makeFile(const std::string &name) const {
    std::ofstream(at(name)) << "x";
    return at(name);
  }
  std::string makeDirectory(const std::string &name) const {
    std::filesystem::create_directories(at(name));
    return at(name);
  }

  std::string root_;
};

inline const uint8_t *bytes(const std::string &text) { return reinterpret_cast<const uint8_t *>(text.c_str()); }

#endif
