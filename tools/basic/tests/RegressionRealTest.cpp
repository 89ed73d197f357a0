// Every program the interpreter's fuzz target found a fault with, and the
// reproducers of faults found by hand, kept in regressions/ once fixed: each
// runs as the fuzz target runs it (a fixture PDF as its argument, a step
// budget), ends with a report in the interpreter's own form and gives back
// everything it held.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ProgramRun.h"
#include "tests/support/HostTest.h"

namespace {

std::vector<std::string> regressionPrograms() {
  std::vector<std::string> names;
  if (DIR *dir = opendir(XQV_BASIC_REGRESSIONS)) {
    while (const dirent *e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".rbs") == 0) names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class BasicRegression : public PluginTest {};

TEST_F(BasicRegression, EveryFoundProgramEndsWithItsReport) {
  const std::vector<std::string> names = regressionPrograms();
  ASSERT_FALSE(names.empty()) << "no programs in " XQV_BASIC_REGRESSIONS;
  basic::Limits limits;
  limits.steps = 20000;
  for (const std::string &name : names) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(XQV_BASIC_REGRESSIONS "/") + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Outcome o = runProgram(host, text, {std::string(XQV_FIXTURE_DIR) + "/basic.pdf"}, limits);
    if (!o.err.empty()) {
      EXPECT_EQ(o.err.rfind("t.rbs:", 0), 0u) << o.err;
      EXPECT_TRUE(o.code == basic::kExitRuntimeError || o.code == basic::kExitParseError) << o.code;
      for (const char *library : {"basic_string", "vector::", "max_size()", "std::"})
        EXPECT_EQ(o.err.find(library), std::string::npos) << o.err;
    }
    EXPECT_EQ(host.liveObjects(), 0);
    EXPECT_EQ(platformLiveObjects(), 0);
  }
}

}  // namespace
