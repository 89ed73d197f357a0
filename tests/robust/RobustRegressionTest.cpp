// Every input the fuzzer found a fault with, kept in regressions/ once the
// fault was fixed: each goes through everything host code can do with a
// document (the fuzzer's own exercise), from its bytes and from its file,
// without a crash and with nothing left alive.
#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/HostTest.h"
#include "DocumentExercise.h"

namespace {

std::vector<std::string> regressionFiles() {
  std::vector<std::string> names;
  if (DIR *dir = opendir(XQV_REGRESSION_DIR)) {
    while (const dirent *e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string fileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RobustRegression : public PluginTest {};

TEST_F(RobustRegression, EveryFoundInputThroughThePlugin) {
  const std::vector<std::string> files = regressionFiles();
  if (files.empty()) GTEST_SKIP() << "no regression files in " XQV_REGRESSION_DIR;
  for (const std::string &name : files) {
    SCOPED_TRACE(name);
    const std::string path = std::string(XQV_REGRESSION_DIR "/") + name;
    const std::string bytes = fileBytes(path);
    ASSERT_FALSE(bytes.empty());
    exercise::exerciseDocument(host, bytes);
    {
      const host::Value doc = host.call("CGOpenPDFDocumentXQV", {host.folderItem(path)});
      if (!doc.isNil()) (void)doc.get("PageCount").toInt();
    }
    EXPECT_EQ(host.liveObjects(), 0);
    EXPECT_EQ(platformLiveObjects(), 0);
  }
}

}  // namespace
