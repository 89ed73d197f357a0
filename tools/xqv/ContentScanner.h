// Reading a page's or form's content for what it draws: the operators that
// place things (q, Q, cm) and those that draw images (Do, and inline images
// BI ... ID ... EI), each seen with the transformation in force then.
// Everything else is read as tokens and passed over. The scanner only reads
// bytes; what a name stands for is the handler's to find out.
#pragma once

#include <string>

#include "ContentOperand.h"

namespace xqv_tool {

// [a b c d e f], as PDF writes a transformation: x' = a x + c y + e, y' = b x + d y + f.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  // This transformation followed by `outer` (cm prepends its matrix so).
  Matrix then(const Matrix &outer) const;
};

// An inline image: its dictionary as written (abbreviated keys and names
// included) and the bytes between ID and EI.
struct InlineImage {
  Operand dictionary;  // Kind::Dictionary
  std::string data;
};

class ContentHandler {
 public:
  virtual ~ContentHandler() = default;
  // `Do` of the XObject named `name` in the current resources.
  virtual void drawXObject(const std::string &name, const Matrix &ctm) = 0;
  virtual void drawInlineImage(const InlineImage &image, const Matrix &ctm) = 0;
  // How many components a colour space the resources name has (for the
  // length of an unfiltered inline image's data); 0 when it is not known.
  virtual int colourSpaceComponents(const std::string &name) = 0;
  // Something of the content passed a bound and was read otherwise than it is written.
  virtual void warn(const std::string &what) = 0;
};

// Scans `content`, starting with the transformation `start`.
void scanContent(const std::string &content, const Matrix &start, ContentHandler &handler);

// The components of a colour space as an image's /ColorSpace or an inline
// image's /CS gives it (abbreviations included); names not of a colour
// family go to `named` (the resources' /ColorSpace entries). 0 when unknown.
int colourSpaceComponents(const Operand &space, ContentHandler *named);

}  // namespace xqv_tool
