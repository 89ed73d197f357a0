// What pages draw, read by the content interpreter through everything a page
// draws with: the page's content over its resources (inherited as
// Document::inheritedDictionary finds them), each Form XObject it draws
// entered with its /Matrix and its own resources (the ones in force serve a
// form without any), and its annotations' appearances. Forms inside forms
// are followed 32 deep and never into one drawing already (a form that
// draws itself); a form drawn again over the same resources is not read
// again, what it drew being kept; the bounds of ContentLimits.h hold for
// each page. A command is a DrawingListener and hears every image drawn,
// with where its stream is and the transformation it is drawn with.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ContentInterpreter.h"
#include "document/ColourSpaces.h"
#include "document/Document.h"

namespace xqv_tool {

// An image XObject drawn by `Do`: borrowed for the call.
struct DrawnImage {
  const host::Value &stream, &dictionary;
  int32_t handle;            // the stream's
  const std::string &name;   // its resource name
  const std::string &path;   // where its stream is, as xqv tree names it
  const Matrix &ctm;
};

class PageDrawing;

class DrawingListener {
 public:
  virtual ~DrawingListener() = default;
  virtual void image(const DrawnImage &image, PageDrawing &drawing) = 0;
  virtual void inlineImage(const InlineImage &image, const Matrix &ctm, PageDrawing &drawing) = 0;
  // True once the listener takes no more: what forms drew before is then
  // not gone through again.
  virtual bool full() const = 0;

  // For a listener that asks for text: every text operator, as
  // ContentListener::text gives it, with `state.ctm` the transformation on
  // the page (a form's matrix and the content drawing it applied). What a
  // form drew is kept for images alone, so for such a listener every form
  // is read at every use.
  virtual bool wantsText() const { return false; }
  virtual void text(std::string_view op, const std::vector<Operand> &operands, const GraphicsState &state,
                    TextObject &object, PageDrawing &drawing) {
    (void)op, (void)operands, (void)state, (void)object, (void)drawing;
  }
};

// What drawing keeps from page to page of one document: the content of the
// forms drawn more than once, what they drew, and the colour spaces read.
class DrawingMemory {
 public:
  DrawingMemory();
  ~DrawingMemory();
  ColourSpaces colourSpaces;

 private:
  friend class PageDrawing;
  struct Kept;
  std::unique_ptr<Kept> kept_;
};

class PageDrawing {
 public:
  // `warn` hears a line for the user ("FILE: page 3: ...") once for each
  // thing of the page that passes a bound.
  PageDrawing(const Document &document, DrawingMemory &memory, int page, DrawingListener &listener,
              std::function<void(const std::string &)> warn);
  ~PageDrawing();

  // Draws the page: its content, then its annotations' appearances. Throws
  // Failure when the content decodes past the bound on decoded bytes.
  void draw(const DocumentPage &page);

  // For the listener, while it hears of an image: a colour space by name as
  // the resources in force give it (a family's name stays a name).
  Operand colourSpace(const Operand &name);
  // For the listener, while it hears of something drawn: the resource
  // `name` of `category` (Font, ExtGState, ...) in the resources in force,
  // when it is a dictionary (nil otherwise).
  host::Value resourceDictionary(const std::string &category, const std::string &name);
  // Something of the page passed a bound: said once a page.
  void warn(const std::string &what);
  const Document &document() const;

 private:
  class Reader;
  std::unique_ptr<Reader> reader_;
};

}  // namespace xqv_tool
