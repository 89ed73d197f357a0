// cmake --install of the build gives a tree that works on its own: the
// installed xqv finds its plugins and libraries from where it is, loads the
// drawing and PNG modules from beside the installed libraries, not the
// build's, and its manual page is where man looks. cpack's Debian package
// holds the same tree and depends on the package of every system library
// that a file of ours links or opens.
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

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

// What the loader reports with LD_DEBUG=files of each library it maps:
// the library as named, and the file that needed or opened it.
struct Mapped {
  std::string library, by;
};

std::vector<Mapped> mappedLibraries(const RunResult &r) {
  std::vector<Mapped> mapped;
  for (const std::string &line : r.errLines()) {
    const size_t file = line.find("file="), bracket = line.find(" [", file);
    if (file == std::string::npos || bracket == std::string::npos) continue;
    for (const char *how : {"needed by ", "dynamically loaded by "}) {
      const size_t at = line.find(how, bracket);
      if (at == std::string::npos) continue;
      const size_t from = at + std::strlen(how), end = line.find(" [", from);
      mapped.push_back({line.substr(file + 5, bracket - file - 5), line.substr(from, end - from)});
    }
  }
  return mapped;
}

TEST_F(XqvInstall, DebianPackageHoldsTheTreeAndDependsOnWhatItLoads) {
  const RunResult made = runProgram({XQV_CPACK_COMMAND, "--config", std::string(XQV_BINARY_DIR) + "/CPackConfig.cmake",
                                     "-G", "DEB", "-B", scratch.path()},
                                    scratch);
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  std::string package;
  for (const auto &entry : std::filesystem::directory_iterator(scratch.path()))
    if (entry.path().extension() == ".deb") package = entry.path().string();
  ASSERT_FALSE(package.empty()) << made.out;

  const RunResult architecture = runProgram({"dpkg-deb", "-f", package, "Architecture"}, scratch);
  EXPECT_EQ(architecture.out, "i386\n");
  const RunResult depends = runProgram({"dpkg-deb", "-f", package, "Depends"}, scratch);
  ASSERT_EQ(depends.exitCode, 0) << depends.err;
  std::set<std::string> dependencies;
  std::istringstream list(depends.out);
  for (std::string item; std::getline(list, item, ',');) {
    const size_t b = item.find_first_not_of(" \n"), e = item.find_first_of(" (\n", b);
    dependencies.insert(item.substr(b, e == std::string::npos ? std::string::npos : e - b));
  }

  const std::string root = scratch.file("root");
  const RunResult extracted = runProgram({"dpkg-deb", "-x", package, root}, scratch);
  ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
  for (const char *file : {"/usr/bin/xqv", "/usr/lib/xqv-pdf/xqv", "/usr/lib/xqv-pdf/Plugins/XQVPDF.so",
                           "/usr/lib/xqv-pdf/Plugins/XQVSiblings.so", "/usr/lib/xqv-pdf/libxqv_quartz_drawing.so",
                           "/usr/share/man/man1/xqv.1.gz"})
    EXPECT_TRUE(std::filesystem::exists(root + file)) << file;

  // Drawing to PNG and to JPEG maps every library xqv can load.
  const std::string xqv = root + "/usr/bin/xqv", ours = root + "/usr/lib/xqv-pdf/";
  std::vector<Mapped> mapped;
  for (const char *image : {"page.png", "page.jpg"}) {
    const RunResult draw = runProgram(
        {"env", "LD_DEBUG=files", xqv, "draw", XQV_BUNDLED_SAMPLE_PDF, "--dpi", "36", "-o", scratch.file(image)},
        scratch);
    ASSERT_EQ(draw.exitCode, 0) << draw.err;
    for (const Mapped &m : mappedLibraries(draw)) mapped.push_back(m);
  }
  std::set<std::string> systemLibraries;
  for (const Mapped &m : mapped) {
    // Under AddressSanitizer the loader names the sanitizer, whose dlopen
    // stands in for ours, as what opened a library.
    const bool bySanitizer = m.by.find("/libasan.so") != std::string::npos;
    const bool byOurs = m.by.compare(0, ours.size(), ours) == 0 || m.by == xqv || bySanitizer;
    // A library named by its soname is ours when the package holds it
    // beside our own, where every run path looks first (qpdf's among them).
    const std::string name = m.library.substr(m.library.rfind('/') + 1);
    const bool isOurs = m.library.compare(0, ours.size(), ours) == 0 || std::filesystem::exists(ours + name);
    if (byOurs && !isOurs) systemLibraries.insert(name);
  }
  EXPECT_TRUE(systemLibraries.count("libturbojpeg.so.0")) << "the JPEG library was not opened";
  EXPECT_TRUE(systemLibraries.count("libcairo.so.2")) << "the drawing module's libraries were not mapped";
  for (const std::string &library : systemLibraries) {
    const RunResult owner = runProgram({"dpkg", "-S", "*/i386-linux-gnu/" + library}, scratch);
    // "libturbojpeg0:i386: /usr/lib/i386-linux-gnu/libturbojpeg.so.0", a line a file.
    const size_t colon = owner.out.find(":i386:");
    ASSERT_NE(colon, std::string::npos) << library << ": " << owner.out << owner.err;
    const std::string name = owner.out.substr(0, colon);
    EXPECT_TRUE(dependencies.count(name)) << library << " comes from " << name << ", which the package does not depend on: "
                                          << depends.out;
  }
}

}  // namespace
}  // namespace xqv_test
