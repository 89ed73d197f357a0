#include "PageDrawing.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ContentLimits.h"
#include "ExitCode.h"
#include "TextForms.h"
#include "document/ColourSpace.h"

namespace xqv_tool {

namespace {

// Forms inside forms: deeper than this is no real document's drawing.
constexpr size_t kDeepestForms = 32;

// The decoded content of the forms drawn more than once (an appearance many
// annotations share, a form every page draws), by the stream's handle: each
// is decoded once, up to a bound on the bytes kept, past which a form is
// decoded at every use again.
class FormContents {
 public:
  // The form's content: the one kept, or read into `read` (a form inside
  // the form being read must not take the other's place).
  const std::string &of(const Document &reader, const host::Value &stream, int32_t handle, std::string &read) {
    const auto kept = kept_.find(handle);
    if (kept != kept_.end()) return kept->second;
    read = reader.data(stream);
    if (seen_.insert(handle).second || bytes_ + read.size() > kMostBytes) return read;
    bytes_ += read.size();
    return kept_.emplace(handle, std::move(read)).first->second;
  }

 private:
  static constexpr size_t kMostBytes = 32u << 20;
  std::map<int32_t, std::string> kept_;
  std::unordered_set<int32_t> seen_;
  size_t bytes_ = 0;
};

// An inline image as a form's findings keep it, its Indexed table (if it
// gives one in its dictionary) cut as a resource's is.
std::shared_ptr<const InlineImage> keptInline(const InlineImage &image) {
  auto kept = std::make_shared<InlineImage>(image);
  std::vector<Operand> &items = kept->dictionary.items;
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    Operand &space = items[i + 1];
    if ((items[i].text == "ColorSpace" || items[i].text == "CS") && isIndexed(space) && space.items.size() > 3 &&
        space.items[3].text.size() > indexedTableBytes(space))
      space.items[3].text.resize(indexedTableBytes(space));
  }
  return kept;
}

// One resource dictionary in force, with the subdictionaries the content
// looks names up in, each read when first needed.
struct Resources {
  Resources(const Document &reader, host::Value d, std::string p)
      : dictionary(std::move(d)), path(std::move(p)), handle(reader.calls.handle(NodeType::Dictionary, dictionary)) {}
  const host::Value &xObjects(const Document &reader) { return sub(reader, "XObject", xObjects_, xObjectsRead_); }
  const host::Value &colourSpaces(const Document &reader) {
    return sub(reader, "ColorSpace", colourSpaces_, colourSpacesRead_);
  }

  host::Value dictionary;
  std::string path;
  int32_t handle;

 private:
  const host::Value &sub(const Document &reader, const char *key, host::Value &kept, bool &read) {
    if (!read) kept = reader.dictionaryEntry(dictionary, key);
    read = true;
    return kept;
  }
  host::Value xObjects_, colourSpaces_;
  bool xObjectsRead_ = false, colourSpacesRead_ = false;
};

// A form as a use of it needs it, read from its dictionary once.
struct Form {
  host::Value stream;
  int32_t handle = 0;
  host::Value resources;  // nil when it has none (the resources in force then serve)
  Matrix matrix;          // its /Matrix, or what an annotation maps its box with
};

// What a form's content draws, as its scan found it, in its own space (its
// matrix not applied): kept so that the form drawn again over the same
// resources is not read again. A form it draws is kept as that use, not as
// what that form draws, so what is kept is as large as the content that
// drew it, however deep forms draw forms.
struct Finding {
  enum class Kind { Image, Inline, Form } kind = Kind::Image;
  Matrix ctm;
  // Image and Form: the resources the name was found in, as a level from
  // the form's own (0; negative: resources in force below the form's), and
  // the path after theirs.
  int level = 0;
  std::string suffix;
  host::Value stream, dictionary;  // Image
  int32_t handle = 0;              // Image
  std::string name;                // Image
  Form form;                       // Form
  std::shared_ptr<const InlineImage> inlineImage;
};

struct FormFindings {
  // The resources below the form's own its names were looked up in, the
  // lowest first: where they are the same, what it draws is the same.
  std::vector<int32_t> outer;
  bool whole = false;  // a name was looked up in all of them: no more may lie below
  std::vector<Finding> findings;
  // It draws no image, nor does any form it draws: it need not be drawn
  // again. (What the forms it draws depend on is part of `outer`.)
  bool blank = false;
};

// The findings of the forms drawn, by the form's stream handle.
class KeptForms {
 public:
  const FormFindings *find(int32_t handle, const std::vector<Resources> &stack, size_t base) const {
    const auto kept = kept_.find(handle);
    if (kept == kept_.end()) return nullptr;
    for (const FormFindings &f : kept->second) {
      if (f.outer.size() > base || (f.whole && f.outer.size() != base)) continue;
      bool same = true;
      for (size_t i = 0; i < f.outer.size() && same; ++i) same = stack[base - f.outer.size() + i].handle == f.outer[i];
      if (same) return &f;
    }
    return nullptr;
  }

  void keep(int32_t handle, FormFindings findings) {
    size_t bytes = 0;
    for (const Finding &f : findings.findings)
      if (f.inlineImage) bytes += f.inlineImage->data.size();
    if (bytes > limits::kMostKeptInlineBytes - inlineBytes_) return;  // read again at its next use
    inlineBytes_ += bytes;
    kept_[handle].push_back(std::move(findings));
  }

 private:
  std::map<int32_t, std::vector<FormFindings>> kept_;
  size_t inlineBytes_ = 0;
};

}  // namespace

struct DrawingMemory::Kept {
  FormContents forms;
  KeptForms keptForms;
};

DrawingMemory::DrawingMemory() : kept_(std::make_unique<Kept>()) {}
DrawingMemory::~DrawingMemory() = default;

class PageDrawing::Reader : public ContentListener {
 public:
  Reader(PageDrawing &drawing, const Document &document, DrawingMemory &memory, int page, DrawingListener &listener,
         std::function<void(const std::string &)> warn)
      : drawing_(drawing),
        reader_(document),
        where_(shown(document.file()) + ": page " + std::to_string(page) + ": "),
        memory_(memory),
        kept_(*memory.kept_),
        listener_(listener),
        onWarning_(std::move(warn)),
        text_(listener.wantsText()) {
    frames_.emplace_back();
  }

  const Document &document() const { return reader_; }

  void pushResources(host::Value resources, std::string path) {
    resources_.emplace_back(reader_, std::move(resources), std::move(path));
  }

  // The page's content: what it holds counts towards the bytes held at once.
  void drawPage(const std::string &content) {
    held_ = read_ = content.size();
    interpretContent(content, Matrix{}, *this);
  }

  // The annotations' appearances, as a viewer draws them over the page.
  void annotations(const DocumentPage &page) {
    reader_.forEachAppearance(page, [this](const Appearance &a) {
      const Form form{a.stream, reader_.calls.stream.handle.call(a.stream).toInt(),
                      reader_.dictionaryEntry(a.dictionary, "Resources"), a.matrix};
      drawForm(form, a.path, Matrix{});
    });
  }

  void drawXObject(const std::string &name, const Matrix &ctm) override {
    host::Value stream;
    size_t level = resources_.size();
    while (level > 0 && stream.isNil()) stream = reader_.streamEntry(resources_[--level].xObjects(reader_), name);
    consulted(level, !stream.isNil());
    if (stream.isNil()) return;
    const host::Value dictionary = reader_.calls.stream.dictionary.call(stream);
    const XObjectKind kind = reader_.xObjectKind(dictionary);
    if (kind == XObjectKind::Other) return;
    const bool isImage = kind == XObjectKind::Image;
    Finding f;
    f.kind = isImage ? Finding::Kind::Image : Finding::Kind::Form;
    f.ctm = ctm;
    f.level = static_cast<int>(level) - static_cast<int>(frames_.back().base);
    f.suffix = "/XObject/" + pathComponent(name);
    if (isImage) {
      f.stream = stream;
      f.dictionary = dictionary;
      f.handle = reader_.calls.stream.handle.call(stream).toInt();
      f.name = name;
    } else {
      f.form = Form{stream, reader_.calls.stream.handle.call(stream).toInt(), reader_.dictionaryEntry(dictionary, "Resources"),
                    reader_.formMatrix(dictionary)};
    }
    drawFound(f);
  }

  void drawInlineImage(const InlineImage &image, const Matrix &ctm) override {
    Finding f;
    f.kind = Finding::Kind::Inline;
    f.ctm = ctm;
    f.inlineImage = keptInline(image);
    drawFound(f);
  }

  int colourSpaceComponents(const std::string &name) override {
    Operand n;
    n.kind = Operand::Kind::Name;
    n.text = name;
    const Operand space = namedColourSpace(n, true);
    return space.kind == Operand::Kind::Name && space.text == name ? 0 : colourSpaceOf(space).components;
  }

  bool wantsText() const override { return text_; }

  void text(std::string_view op, const std::vector<Operand> &operands, const GraphicsState &state,
            TextObject &object) override {
    GraphicsState placed = state;
    placed.ctm = state.ctm.then(frames_.back().start);
    listener_.text(op, operands, placed, object, drawing_);
  }

  host::Value resourceDictionary(const std::string &category, const std::string &name) const {
    for (size_t level = resources_.size(); level > 0; --level) {
      const host::Value found = reader_.dictionaryEntry(reader_.dictionaryEntry(resources_[level - 1].dictionary, category), name);
      if (!found.isNil()) return found;
    }
    return host::Value();
  }

  void warn(const std::string &what) override {
    if (warned_.insert(what).second) onWarning_(where_ + what);
  }

 private:
  // The scan in progress: the page's, or a form's.
  struct Frame {
    Matrix start;      // where the content's own space lies on the page
    size_t base = 0;   // the level of the form's own resources (or where they would be)
    size_t lowest = 0;  // the lowest level a name was looked up at
    bool whole = false;
    bool blank = true;               // no image found yet, nor a form that may draw one
    FormFindings *record = nullptr;  // where a form's findings go (none for the page)
  };

  // A name looked up from the top of the resources down to `level`: what a
  // form's findings depend on.
  void consulted(size_t level, bool found) {
    Frame &frame = frames_.back();
    if (!frame.record) return;
    frame.lowest = std::min(frame.lowest, level);
    frame.whole |= !found;
  }

  // What a form drawn by the scan in progress found depends on the same
  // way: so does what the scan found.
  void consultedBy(const FormFindings &drawn, size_t base) {
    Frame &frame = frames_.back();
    if (!frame.record) return;
    frame.lowest = std::min(frame.lowest, base - drawn.outer.size());
    frame.whole |= drawn.whole;
  }

  // What the scan in progress just found: kept when it is a form's, and drawn.
  void drawFound(const Finding &f) {
    const Frame &frame = frames_.back();
    if (frame.record) frame.record->findings.push_back(f);
    // The page's content is in the page's space already.
    const bool blank = draw(f, frames_.size() > 1 ? f.ctm.then(frame.start) : f.ctm, frame.base);
    frames_.back().blank &= blank;
  }

  // One finding, found by a scan or kept from one, drawn with `ctm` (its own
  // placed on the page), the form drawing it having its own resources at
  // `base`. True when it is a form known to draw nothing.
  bool draw(const Finding &f, const Matrix &ctm, size_t base) {
    if (f.kind == Finding::Kind::Inline) {
      listener_.inlineImage(*f.inlineImage, ctm, drawing_);
      return false;
    }
    const std::string path = resources_[static_cast<size_t>(static_cast<int>(base) + f.level)].path + f.suffix;
    if (f.kind == Finding::Kind::Form) return drawForm(f.form, path, ctm);
    listener_.image(DrawnImage{f.stream, f.dictionary, f.handle, f.name, path, ctm}, drawing_);
    return false;
  }

 public:
  // A colour space by name: a family's name stays, a resource's is what it
  // names. `scanning`: looked up for the content's own reading.
  Operand namedColourSpace(const Operand &name, bool scanning) {
    if (isReservedColourName(name.text)) return name;
    size_t level = resources_.size();
    while (level > 0) {
      const host::Value found = reader_.entry(resources_[--level].colourSpaces(reader_), name.text);
      if (found.isNil()) continue;
      if (scanning) consulted(level, true);
      return memory_.colourSpaces.of(reader_, found);
    }
    if (scanning) consulted(0, false);
    return name;
  }

 private:
  // Draws a form's content, from what it was found to draw when drawn
  // before over the same resources, or else by reading it; true when it is
  // known to draw nothing. A form that is drawing already (one that draws
  // itself) is not drawn again.
  bool drawForm(const Form &form, const std::string &path, const Matrix &ctm) {
    if (forms_.size() >= kDeepestForms || drawingForms_.count(form.handle)) return false;
    if (formsDrawn_ >= limits::kMostFormsDrawn) {
      warn("draws forms more than " + std::to_string(limits::kMostFormsDrawn) + " times; the rest are not drawn");
      return false;
    }
    const size_t base = resources_.size();
    const FormFindings *kept = text_ ? nullptr : kept_.keptForms.find(form.handle, resources_, base);
    if (!kept && formsRead_ >= limits::kMostFormsRead) {
      warn("reads more than " + std::to_string(limits::kMostFormsRead) + " forms; the rest are not drawn");
      return false;
    }
    ++formsDrawn_;
    if (kept) {
      consultedBy(*kept, base);
      if (kept->blank) return true;
    }
    drawingForms_.insert(form.handle);
    forms_.push_back(form.handle);
    if (!form.resources.isNil()) pushResources(form.resources, path + "/Resources");
    const Matrix start = form.matrix.then(ctm);
    bool blank = false;
    if (kept) {
      for (const Finding &f : kept->findings) {
        if (formsDrawn_ >= limits::kMostFormsDrawn && listener_.full()) break;
        draw(f, f.ctm.then(start), base);
      }
    } else {
      ++formsRead_;
      blank = readForm(form, path, start, base);
    }
    if (!form.resources.isNil()) resources_.pop_back();
    forms_.pop_back();
    drawingForms_.erase(form.handle);
    return blank;
  }

  bool readForm(const Form &form, const std::string &path, const Matrix &start, size_t base) {
    if (read_ >= limits::kMostBytesRead) {
      warn("reads more than " + std::string(limits::kMostBytesReadText) + " of content; the rest is not read");
      return false;
    }
    std::string bytes;
    const std::string &content = kept_.forms.of(reader_, form.stream, form.handle, bytes);
    read_ += content.size();
    if (content.size() > limits::kMostDecodedBytes - std::min(held_, limits::kMostDecodedBytes))
      throw Failure(ExitCode::Failed, where_ + "form " + escapeForLine(displayUtf8(path), false) +
                                          ": its content and the content drawing it decode to more than " +
                                          limits::kMostDecodedText);
    held_ += content.size();
    FormFindings findings;
    Frame frame;
    frame.start = start;
    frame.base = base;
    frame.lowest = base;
    frame.record = &findings;
    frames_.push_back(frame);
    interpretContent(content, Matrix{}, *this);
    frame = frames_.back();
    frames_.pop_back();
    held_ -= content.size();
    for (size_t level = frame.lowest; level < base; ++level) findings.outer.push_back(resources_[level].handle);
    findings.whole = frame.whole;
    findings.blank = frame.blank;
    consultedBy(findings, base);
    if (!text_) kept_.keptForms.keep(form.handle, std::move(findings));
    return frame.blank;
  }

  PageDrawing &drawing_;
  const Document &reader_;
  const std::string where_;  // "FILE: page N: ", before a warning or an error
  DrawingMemory &memory_;
  DrawingMemory::Kept &kept_;
  DrawingListener &listener_;
  const std::function<void(const std::string &)> onWarning_;
  // The listener hears text: forms are read at every use, as what one drew
  // is kept for images alone.
  const bool text_;
  std::vector<Resources> resources_;
  std::vector<Frame> frames_;
  std::vector<int32_t> forms_;
  std::set<int32_t> drawingForms_;  // the forms drawing now
  std::set<std::string> warned_;
  size_t held_ = 0;  // content bytes held by the scans in progress
  size_t read_ = 0;  // content bytes read for the page
  size_t formsDrawn_ = 0, formsRead_ = 0;
};

PageDrawing::PageDrawing(const Document &document, DrawingMemory &memory, int page, DrawingListener &listener,
                         std::function<void(const std::string &)> warn)
    : reader_(std::make_unique<Reader>(*this, document, memory, page, listener, std::move(warn))) {}

PageDrawing::~PageDrawing() = default;

void PageDrawing::draw(const DocumentPage &page) {
  const Document &document = reader_->document();
  const PageEntry resources = document.inheritedDictionary(page, "Resources");
  if (!resources.dictionary.isNil()) reader_->pushResources(resources.dictionary, resources.path);
  reader_->drawPage(document.pageContent(page));
  reader_->annotations(page);
}

Operand PageDrawing::colourSpace(const Operand &name) { return reader_->namedColourSpace(name, false); }

void PageDrawing::warn(const std::string &what) { reader_->warn(what); }

host::Value PageDrawing::resourceDictionary(const std::string &category, const std::string &name) {
  return reader_->resourceDictionary(category, name);
}

const Document &PageDrawing::document() const { return reader_->document(); }

}  // namespace xqv_tool
