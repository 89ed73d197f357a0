// The one reader of page content: the operators with their operands, the
// graphics state q saves and Q restores (the transformation and the text
// state), and what draws — Do of a named XObject, inline images (BI ... ID
// ... EI) — each with the transformation in force, and, for a listener that
// asks for them, the text operators with the text state. What a name stands
// for is the listener's to find out in the resources in force (PageDrawing
// does, and enters forms); the interpreter reads bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ContentOperand.h"
#include "document/Matrix.h"

namespace xqv_tool {

// The text state: part of the graphics state, set by Tc Tw Tz TL Tf Tr Ts.
struct TextState {
  double charSpacing = 0, wordSpacing = 0, horizontalScaling = 100, leading = 0, rise = 0;
  std::string font;  // the resource name Tf gives (its /Font entry)
  double fontSize = 0;
  int render = 0;
};

struct GraphicsState {
  Matrix ctm;
  TextState text;
};

// Between BT and ET: the text matrix and the text line matrix.
struct TextObject {
  Matrix matrix, lineMatrix;
};

// An inline image: its dictionary as written (abbreviated keys and names
// included) and the bytes between ID and EI.
struct InlineImage {
  Operand dictionary;  // Kind::Dictionary
  std::string data;
};

// What a command hears of the content it reads.
class ContentListener {
 public:
  virtual ~ContentListener() = default;
  // `Do` of the XObject named `name` in the current resources.
  virtual void drawXObject(const std::string &name, const Matrix &ctm) = 0;
  virtual void drawInlineImage(const InlineImage &image, const Matrix &ctm) = 0;
  // How many components a colour space the resources name has (for the
  // length of an unfiltered inline image's data); 0 when it is not known.
  virtual int colourSpaceComponents(const std::string &name) = 0;
  // Something of the content passed a bound and was read otherwise than it is written.
  virtual void warn(const std::string &what) = 0;

  // Whether text() is to hear the text operators: only then are strings'
  // bytes and arrays' items kept in operands (otherwise passed over).
  virtual bool wantsText() const { return false; }
  // A text operator (BT ET Tc Tw Tz TL Tf Tr Ts Td TD Tm T* Tj TJ ' ") with
  // its operands, after the interpreter did what it does to the state: the
  // text state set, the text matrices moved for BT Td TD Tm T* and the line
  // moves of ' and " (whose " sets Tw and Tc too). Showing text moves the
  // text matrix by the glyphs' widths, which only the font knows: the
  // listener moves `object.matrix` for Tj TJ ' ".
  virtual void text(std::string_view op, const std::vector<Operand> &operands, const GraphicsState &state,
                    TextObject &object) {
    (void)op, (void)operands, (void)state, (void)object;
  }
};

// Reads `content`, starting with the transformation `start`.
void interpretContent(const std::string &content, const Matrix &start, ContentListener &listener);

// The components of a colour space as an image's /ColorSpace or an inline
// image's /CS gives it (abbreviations included); names not of a colour
// family go to `named` (the resources' /ColorSpace entries). 0 when unknown.
int colourSpaceComponents(const Operand &space, ContentListener *named);

}  // namespace xqv_tool
