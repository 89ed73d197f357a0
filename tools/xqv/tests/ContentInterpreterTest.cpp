// The content interpreter as a text listener hears it: every text operator
// with its operands (strings' bytes and TJ's items kept) and the text state
// and matrices after the operator, the text state saved by q and restored
// by Q; strings' escapes decoded; and a listener that asks for no text
// hears none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentInterpreter.h"

namespace xqv_tool {
namespace {

struct Heard {
  std::string op;
  std::vector<Operand> operands;
  GraphicsState state;
  TextObject object;
};

class Recorder : public ContentListener {
 public:
  explicit Recorder(bool text) : text_(text) {}
  void drawXObject(const std::string &name, const Matrix &) override { drawn.push_back(name); }
  void drawInlineImage(const InlineImage &, const Matrix &) override {}
  int colourSpaceComponents(const std::string &) override { return 0; }
  void warn(const std::string &) override {}
  bool wantsText() const override { return text_; }
  void text(std::string_view op, const std::vector<Operand> &operands, const GraphicsState &state,
            TextObject &object) override {
    heard.push_back(Heard{std::string(op), operands, state, object});
  }
  std::vector<Heard> heard;
  std::vector<std::string> drawn;

 private:
  bool text_;
};

const std::string kContent =
    "BT /F1 12 Tf 14 TL 1 0 0 1 72 700 Tm (Hello) Tj T* [(A) -120 (B)] TJ\n"
    "2 Tc 3 Tw 90 Tz 1 Ts 2 Tr 10 -20 TD (x) ' 4 5 (y) \" ET\n"
    "q BT /F2 8 Tf ET Q BT /Im Do (z) Tj ET";

TEST(ContentInterpreter, TextOperatorsReachTheListenerWithTheTextState) {
  Recorder r(true);
  interpretContent(kContent, Matrix{}, r);
  const struct {
    const char *op;
    size_t operands;
    std::string font;
    double size, leading, e, f;  // Tf's size, TL, and the text matrix's translation
  } expected[] = {
      {"BT", 0, "", 0, 0, 0, 0},         {"Tf", 2, "F1", 12, 0, 0, 0},       {"TL", 1, "F1", 12, 14, 0, 0},
      {"Tm", 6, "F1", 12, 14, 72, 700},  {"Tj", 1, "F1", 12, 14, 72, 700},   {"T*", 0, "F1", 12, 14, 72, 686},
      {"TJ", 1, "F1", 12, 14, 72, 686},  {"Tc", 1, "F1", 12, 14, 72, 686},   {"Tw", 1, "F1", 12, 14, 72, 686},
      {"Tz", 1, "F1", 12, 14, 72, 686},  {"Ts", 1, "F1", 12, 14, 72, 686},   {"Tr", 1, "F1", 12, 14, 72, 686},
      {"TD", 2, "F1", 12, 20, 82, 666},  {"'", 1, "F1", 12, 20, 82, 646},    {"\"", 3, "F1", 12, 20, 82, 626},
      {"ET", 0, "F1", 12, 20, 82, 626},  {"BT", 0, "F1", 12, 20, 0, 0},      {"Tf", 2, "F2", 8, 20, 0, 0},
      {"ET", 0, "F2", 8, 20, 0, 0},      {"BT", 0, "F1", 12, 20, 0, 0},      {"Tj", 1, "F1", 12, 20, 0, 0},
      {"ET", 0, "F1", 12, 20, 0, 0},
  };
  ASSERT_EQ(r.heard.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(std::to_string(i) + " " + expected[i].op);
    const Heard &h = r.heard[i];
    EXPECT_EQ(h.op, expected[i].op);
    EXPECT_EQ(h.operands.size(), expected[i].operands);
    EXPECT_EQ(h.state.text.font, expected[i].font);
    EXPECT_EQ(h.state.text.fontSize, expected[i].size);
    EXPECT_EQ(h.state.text.leading, expected[i].leading);
    EXPECT_EQ(h.object.matrix.e, expected[i].e);
    EXPECT_EQ(h.object.matrix.f, expected[i].f);
  }
  // The strings' bytes and TJ's items, as written.
  EXPECT_EQ(r.heard[4].operands[0].text, "Hello");
  const Operand &shown = r.heard[6].operands[0];
  ASSERT_EQ(shown.items.size(), 3u);
  EXPECT_EQ(shown.items[0].text, "A");
  EXPECT_EQ(shown.items[1].number, -120);
  EXPECT_EQ(shown.items[2].text, "B");
  // " sets the word and character spacing before it shows its string.
  EXPECT_EQ(r.heard[14].state.text.wordSpacing, 4);
  EXPECT_EQ(r.heard[14].state.text.charSpacing, 5);
  EXPECT_EQ(r.heard[13].state.text.horizontalScaling, 90);
  EXPECT_EQ(r.heard[13].state.text.rise, 1);
  EXPECT_EQ(r.heard[13].state.text.render, 2);
  EXPECT_EQ(r.drawn, std::vector<std::string>{"Im"});
}

TEST(ContentInterpreter, LiteralStringsEscapesAreDecoded) {
  const struct {
    const char *content, *bytes;
  } cases[] = {
      {"(a\\nb) Tj", "a\nb"},
      {"(\\r\\t\\b\\f) Tj", "\r\t\b\f"},
      {"(\\(x\\) \\\\) Tj", "(x) \\"},
      {"(\\101\\0617\\7) Tj", "A17\a"},                 // up to three octal digits
      {"(\\4011) Tj", "\x01" "1"},                         // \401 is 257: what passes a byte is dropped
      {"(one\\\ntwo\\\r\nthree) Tj", "onetwothree"},  // a line end continues the string
      {"(\\q) Tj", "q"},                                  // an unknown escape is its character
      {"(nested (parens) kept) Tj", "nested (parens) kept"},
  };
  for (const auto &c : cases) {
    Recorder r(true);
    interpretContent(c.content, Matrix{}, r);
    ASSERT_EQ(r.heard.size(), 1u) << c.content;
    EXPECT_EQ(r.heard[0].operands.back().text, c.bytes) << c.content;
  }
}

TEST(ContentInterpreter, NoTextForAListenerThatAsksForNone) {
  Recorder r(false);
  interpretContent(kContent, Matrix{}, r);
  EXPECT_TRUE(r.heard.empty());
  EXPECT_EQ(r.drawn, std::vector<std::string>{"Im"});
}

}  // namespace
}  // namespace xqv_tool
