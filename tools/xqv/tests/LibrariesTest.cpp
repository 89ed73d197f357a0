// What a run of xqv maps: cairo, poppler and the drawing modules only when
// it draws, the PNG writer only for a PNG image and the JPEG encoder only
// for a JPEG one, qpdf (the build's own) and the stand-ins only when it
// reads a document, by the dynamic loader's own account (LD_DEBUG=libs).
#include <string>

#include "FixtureValues.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

// The loader's lines of the libraries it initialised, from a run of xqv.
std::string initialised(const std::vector<std::string> &args, const ScratchFolder &folder) {
  std::vector<std::string> argv = {"env", "LD_DEBUG=libs", xqvProgram()};
  argv.insert(argv.end(), args.begin(), args.end());
  const RunResult r = runProgram(argv, folder);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string lines;
  for (const std::string &line : r.errLines())
    if (line.find("calling init:") != std::string::npos) lines += line + "\n";
  return lines;
}

const char *const kDrawingLibraries[] = {"libcairo",           "libpoppler",      "libxqv_quartz_drawing",
                                         "libxqv_host_canvas", "libxqv_host_png", "libpng16",
                                         "libturbojpeg"};

TEST(XqvLibraries, WhatDrawsNothingMapsNoDrawingLibrary) {
  ScratchFolder folder;
  const std::string file = fixture(std::string(fixtures::kBasic));
  for (const std::vector<std::string> &args : {std::vector<std::string>{"info", file},
                                               std::vector<std::string>{"tree", file, "--json"}}) {
    const std::string lines = initialised(args, folder);
    // The build's own qpdf, with its own cryptography: no gnutls under it.
    EXPECT_NE(lines.find(std::string(XQV_BINARY_DIR) + "/lib/libqpdf.so"), std::string::npos) << args[0] << ":\n"
                                                                                               << lines;
    EXPECT_EQ(lines.find("libgnutls"), std::string::npos) << args[0] << ":\n" << lines;
    for (const char *library : kDrawingLibraries)
      EXPECT_EQ(lines.find(library), std::string::npos) << args[0] << " maps " << library << ":\n" << lines;
  }
}

// The version and the usage need no plugin, so nothing of the platform below it.
TEST(XqvLibraries, VersionAndHelpMapNoPlatform) {
  ScratchFolder folder;
  for (const std::vector<std::string> &args :
       {std::vector<std::string>{"--version"}, std::vector<std::string>{"info", "--help"}}) {
    const std::string lines = initialised(args, folder);
    EXPECT_NE(lines.find("libxqv_host"), std::string::npos) << args[0] << ":\n" << lines;
    for (const char *library : {"libqpdf", "libxqv_quartz", "libxqv_quickdraw", "libxqv_carbon", "libcairo"})
      EXPECT_EQ(lines.find(library), std::string::npos) << args[0] << " maps " << library << ":\n" << lines;
  }
}

TEST(XqvLibraries, DrawingMapsTheEngine) {
  ScratchFolder folder;
  const std::string lines =
      initialised({"draw", fixture(std::string(fixtures::kColors)), "--pages", "1", "-o", folder.file("p.png")}, folder);
  for (const char *library : {"libcairo", "libpoppler", "libxqv_quartz_drawing", "libxqv_host_png"})
    EXPECT_NE(lines.find(library), std::string::npos) << library << ":\n" << lines;
}

// The JPEG encoder only for a JPEG image.
TEST(XqvLibraries, OnlyJpegMapsTheJpegEncoder) {
  ScratchFolder folder;
  const std::string file = fixture(std::string(fixtures::kColors));
  const std::string png = initialised({"draw", file, "--pages", "1", "-o", folder.file("p.png")}, folder);
  EXPECT_EQ(png.find("libturbojpeg"), std::string::npos) << png;
  const std::string jpeg = initialised({"draw", file, "--pages", "1", "-o", folder.file("p.jpg")}, folder);
  EXPECT_NE(jpeg.find("libturbojpeg"), std::string::npos) << jpeg;
}

}  // namespace
}  // namespace xqv_test
