// The JSON reader the tree tests rely on must refuse what is not JSON, or a
// broken document from xqv would pass them.
#include <gtest/gtest.h>

#include "Json.h"

namespace xqv_test {
namespace {

TEST(XqvJsonReader, RefusesWhatIsNotJson) {
  const char *const bad[] = {
      "",         "{",           "{\"a\" 1}",  "{\"a\":1,}", "[1,]",      "[01]",     "1.",       ".5",
      "+1",       "\"a",         "\"\\x\"",    "\"\t\"",     "'a'",       "nul",      "[1] [2]",  "{a:1}",
      "\"\\ud800\"", "\"\xff\"", "\"\xc3\"",   "\"\xc0\xaf\"", "NaN",     "inf",      "[1 2]",    "{\"a\":}",
  };
  for (const char *text : bad) EXPECT_THROW(Json::parse(text), JsonError) << text;
}

TEST(XqvJsonReader, ReadsValuesEscapesAndOrder) {
  const Json v = Json::parse(
      " {\"b\": [true, false, null, -1.5e2, 0], \"a\": \"\\u00e9\\ud83d\\ude00\\n\\\"\", \"\": {}} ");
  ASSERT_EQ(v.members().size(), 3u);
  EXPECT_EQ(v.members()[0].first, "b");  // written order, not sorted
  EXPECT_TRUE(v["b"][0].boolean());
  EXPECT_FALSE(v["b"][1].boolean());
  EXPECT_TRUE(v["b"][2].isNull());
  EXPECT_EQ(v["b"][3].number(), -150);
  EXPECT_EQ(v["a"].string(), "\xc3\xa9\xf0\x9f\x98\x80\n\"");
  EXPECT_TRUE(v[""].members().empty());
  EXPECT_THROW(v["missing"], JsonError);
  EXPECT_THROW(v["b"][5], JsonError);
  EXPECT_THROW(v["a"].number(), JsonError);
}

// xqv's tree of a deep document nests JSON tens of thousands of levels deep:
// it must parse and go without exhausting the native stack.
TEST(XqvJsonReader, ReadsDeepNesting) {
  constexpr int kLevels = 200000;
  std::string text;
  for (int i = 0; i < kLevels; ++i) text += i % 2 ? "[" : "{\"k\": ";
  text += "7";
  for (int i = kLevels - 1; i >= 0; --i) text += i % 2 ? "]" : "}";
  {
    const Json v = Json::parse(text);
    const Json *node = &v;
    for (int i = 0; i < kLevels; ++i) node = i % 2 ? &(*node)[0] : &(*node)["k"];
    EXPECT_EQ(node->number(), 7);
  }
  // Unclosed, and closed by the wrong bracket: refused, not read past.
  EXPECT_THROW(Json::parse(text.substr(0, text.size() - 1)), JsonError);
  text[text.size() - 1] = ']';
  EXPECT_THROW(Json::parse(text), JsonError);
}

}  // namespace
}  // namespace xqv_test
