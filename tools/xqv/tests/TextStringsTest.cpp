// Text strings as info and tree show them: the marks of UTF-16 in either
// byte order and of UTF-8, each alone (the empty text) or before text.
#include <fstream>
#include <string>

#include "Json.h"
#include "PlainPdf.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

class XqvTextStrings : public XqvTest {};

TEST_F(XqvTextStrings, MarksInEitherOrderAndAlone) {
  const struct {
    const char *key;
    const char *hex;   // the string's bytes
    const char *text;  // as info prints it, in UTF-8
  } cases[] = {
      {"Title", "FEFF", ""},
      {"Subject", "FFFE", ""},
      {"Keywords", "EFBBBF", ""},
      {"Author", "FFFE4100E9003DD800DE", "A\xC3\xA9\xF0\x9F\x98\x80"},
      {"Creator", "FEFF004100E9", "A\xC3\xA9"},
      {"Producer", "EFBBBF47C3BC", "G\xC3\xBC"},
      {"Marked", "FF", "\xC3\xBF"},
  };
  std::string info = "<<";
  for (const auto &c : cases) info += std::string(" /") + c.key + " <" + c.hex + ">";
  std::string pdf = fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [] /Count 0 >>",
      info + " >>",
  });
  pdf.replace(pdf.find("/Root 1 0 R"), 11, "/Root 1 0 R /Info 3 0 R");
  const std::string file = scratch.file("texts.pdf");
  std::ofstream(file, std::ios::binary) << pdf;

  const RunResult text = run({"info", file});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  const RunResult json = run({"tree", file, "--json", "--path", "/Info"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const Json tree = Json::parse(json.out);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.key);
    const std::string line = std::string("\n  ") + c.key + ": " + c.text + "\n";
    EXPECT_NE(text.out.find(line), std::string::npos) << text.out;
    const Json &value = tree["value"][c.key]["value"];
    ASSERT_FALSE(value["text"].isNull());
    EXPECT_EQ(value["text"].string(), c.text);
  }
}

}  // namespace
}  // namespace xqv_test
