// cmake --install of the build gives a tree that works on its own: the
// installed xqv finds its plugins and libraries from where it is, loads the
// drawing and PNG modules from beside the installed libraries, not the
// build's, and its manual page is where man looks.
#include <cstring>
#include <filesystem>

#include "XqvRun.h"

namespace xqv_test {
namespace {

class XqvInstall : public XqvTest {};

TEST_F(XqvInstall, InstalledTreeRunsFromItsPrefix) {
  const std::string prefix = scratch.file("prefix");
  const RunResult installed = runProgram({XQV_CMAKE_COMMAND, "--install", XQV_BINARY_DIR, "--prefix", prefix}, scratch);
  ASSERT_EQ(installed.exitCode, 0) << installed.err;

  // The tree is moved after installing: nothing in it may name the prefix.
  const std::string moved = scratch.file("moved");
  std::filesystem::rename(prefix, moved);
  const std::string xqv = moved + "/bin/xqv";
  EXPECT_TRUE(std::filesystem::is_symlink(xqv));
  EXPECT_TRUE(std::filesystem::is_regular_file(moved + "/lib/xqv-pdf/Plugins/XQVPDF.so"));
  EXPECT_TRUE(std::filesystem::is_regular_file(moved + "/share/man/man1/xqv.1.gz"));
  EXPECT_TRUE(std::filesystem::is_regular_file(moved + "/share/doc/xqv-pdf/docs/classes.md"));

  const RunResult info = runProgram({xqv, "--accounting", "info", XQV_BUNDLED_SAMPLE_PDF}, scratch);
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("Pages: 4\n"), std::string::npos) << info.out;
  EXPECT_NE(info.err.find("live objects 0, live strings 0"), std::string::npos) << info.err;

  // The loader's record of each library it started shows where it came from.
  const std::string png = scratch.file("page1.png");
  const RunResult draw = runProgram(
      {"env", "LD_DEBUG=libs", xqv, "draw", XQV_BUNDLED_SAMPLE_PDF, "--page", "1", "--dpi", "36", "-o", png}, scratch);
  ASSERT_EQ(draw.exitCode, 0) << draw.err;
  EXPECT_EQ(fileBytes(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
  std::vector<std::string> started;
  for (const std::string &line : draw.errLines()) {
    const size_t at = line.find("calling init: ");
    if (at != std::string::npos) started.push_back(line.substr(at + 14));
  }
  for (const char *module : {"XQVPDF.so", "XQVSiblings.so", "libxqv_host.so", "libxqv_quartz.so",
                             "libxqv_quartz_drawing.so", "libxqv_host_png.so"}) {
    bool fromTree = false;
    for (const std::string &path : started)
      if (path.compare(0, moved.size() + 13, moved + "/lib/xqv-pdf/") == 0 &&
          path.size() > std::strlen(module) && path.compare(path.size() - std::strlen(module) - 1, std::string::npos,
                                                           std::string("/") + module) == 0)
        fromTree = true;
    EXPECT_TRUE(fromTree) << module << " not started from the installed tree:\n" << draw.err;
  }
  // Every library of ours it started is the installed tree's (the scratch
  // folder, and so the tree, lies inside the build folder).
  for (const std::string &path : started)
    if (path.find("xqv") != std::string::npos || path.find("XQV") != std::string::npos) {
      EXPECT_EQ(path.compare(0, moved.size() + 1, moved + "/"), 0) << "the installed xqv started " << path;
    }
}

}  // namespace
}  // namespace xqv_test
