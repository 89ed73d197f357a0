// samples/sample.pdf is committed; it must be exactly what make_sample writes
// now, so a change to the generator that is not followed by `update-sample`
// shows here.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string fileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first differing byte, for a message that says where to look.
size_t firstDifference(const std::string &a, const std::string &b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

TEST(BundledSample, EqualsTheGeneratedFile) {
  const std::string bundled = fileBytes(XQV_BUNDLED_SAMPLE_PDF);
  const std::string generated = fileBytes(XQV_SAMPLE_PDF);
  ASSERT_FALSE(generated.empty());
  EXPECT_TRUE(bundled == generated) << "samples/sample.pdf (" << bundled.size() << " bytes) differs from "
                                    << XQV_SAMPLE_PDF << " (" << generated.size() << " bytes) from byte "
                                    << firstDifference(bundled, generated)
                                    << "; build the update-sample target to bundle the new one";
}

TEST(BundledSample, IsSmallAndAPdf) {
  const std::string bundled = fileBytes(XQV_BUNDLED_SAMPLE_PDF);
  EXPECT_LT(bundled.size(), 100u * 1024);
  EXPECT_EQ(bundled.compare(0, 8, "%PDF-1.4"), 0);
}

// qpdf's own checker reads every object and stream of it without a warning.
TEST(BundledSample, PassesQpdfCheck) {
  if (std::system("command -v qpdf >/dev/null 2>&1") != 0) GTEST_SKIP() << "no qpdf tool";
  const std::string command = std::string("qpdf --check '") + XQV_BUNDLED_SAMPLE_PDF + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
