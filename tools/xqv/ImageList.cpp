#include "ImageList.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>
#include <utility>

#include "ContainerEntries.h"
#include "document/ColourSpace.h"
#include "document/ColourSpaces.h"
#include "document/StreamFilter.h"
#include "ContentLimits.h"
#include "ContentInterpreter.h"
#include "ExitCode.h"
#include "ObjectTree.h"
#include "PdfCalls.h"
#include "TextForms.h"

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

// What listing an image stream reads of the document, but for a colour
// space the image names (which the resources in force give).
struct ImageFacts {
  Operand dictionary;
  Operand colourSpace;  // when /ColorSpace is no name
  struct Mask {         // its soft mask or mask image, if any
    host::Value stream;
    int32_t handle = 0;
    std::string key;  // SMask or Mask
    Operand dictionary, colourSpace;
  } mask;
};

// The facts of the images drawn more than once, by their stream's handle.
class KeptImages {
 public:
  const ImageFacts *find(int32_t handle) const {
    const auto found = kept_.find(handle);
    return found != kept_.end() ? &found->second : nullptr;
  }
  const ImageFacts &keep(int32_t handle, ImageFacts facts) { return kept_[handle] = std::move(facts); }

 private:
  std::map<int32_t, ImageFacts> kept_;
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

// What the listing keeps from page to page.
struct DocumentImages {
  std::map<int32_t, int> objects;  // image stream handle -> its number in the listing
  FormContents forms;
  KeptImages images;
  ColourSpaces colourSpaces;
  KeptForms keptForms;
};

// A number of pixels as the message about it gives it (a PDF number, perhaps not whole).
std::string sideText(const Operand &side) { return side.isNumber() ? formatNumber(side.number) : "no"; }

// a x b, or 0 when the product passes 64 bits (as pdfimages, no ratio then).
long long checkedProduct(std::initializer_list<long long> factors) {
  long long product = 1;
  for (const long long f : factors)
    if (__builtin_mul_overflow(product, f, &product)) return 0;
  return product;
}

class PageImages : public ContentListener {
 public:
  PageImages(const Document &reader, const std::string &file, int page, DocumentImages &document,
             const ImageListing &listing)
      : reader_(reader),
        where_(shown(file) + ": page " + std::to_string(page) + ": "),
        page_(page),
        document_(document),
        listing_(listing) {
    frames_.emplace_back();
  }

  void pushResources(host::Value resources, std::string path) {
    resources_.emplace_back(reader_, std::move(resources), std::move(path));
  }

  // The page's content: what it holds counts towards the bytes held at once.
  void drawPage(const std::string &content) {
    held_ = read_ = content.size();
    interpretContent(content, Matrix{}, *this);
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

  void warn(const std::string &what) override {
    if (warned_.insert(what).second) listing_.onWarning(where_ + what);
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
      inlineImage(*f.inlineImage, ctm);
      return false;
    }
    const std::string path = resources_[static_cast<size_t>(static_cast<int>(base) + f.level)].path + f.suffix;
    if (f.kind == Finding::Kind::Form) return drawForm(f.form, path, ctm);
    image(f.stream, f.dictionary, f.handle, f.name, path, ctm);
    return false;
  }

  void inlineImage(const InlineImage &image, const Matrix &ctm) {
    ImageUse use;
    use.isInline = true;
    use.dictionary = &image.dictionary;
    use.inlineData = &image.data;
    const Operand &space = image.dictionary.entry("ColorSpace", "CS");
    use.colourSpace = space.kind == Operand::Kind::Name ? namedColourSpace(space, false) : space;
    if (!describe(use, ctm, 0, "an inline image")) return;
    use.size = 0;
    emit(use);
  }

  void emit(const ImageUse &use) {
    if (emitted_ >= limits::kMostImageUses) {
      warn("draws more than " + std::to_string(limits::kMostImageUses) + " images; the rest are not listed");
      return;
    }
    ++emitted_;
    listing_.onUse(use);
  }

  // A colour space by name: a family's name stays, a resource's is what it
  // names. `scanning`: looked up for the content's own reading.
  Operand namedColourSpace(const Operand &name, bool scanning) {
    if (isReservedColourName(name.text)) return name;
    size_t level = resources_.size();
    while (level > 0) {
      const host::Value found = reader_.entry(resources_[--level].colourSpaces(reader_), name.text);
      if (found.isNil()) continue;
      if (scanning) consulted(level, true);
      return document_.colourSpaces.of(reader_, found);
    }
    if (scanning) consulted(0, false);
    return name;
  }

  ImageFacts readFacts(const host::Value &dictionary, const host::Value &stream) {
    ImageFacts facts;
    facts.dictionary = reader_.imageDictionary(stream);
    const Operand &space = facts.dictionary.entry("ColorSpace");
    if (space.kind != Operand::Kind::Name && space.kind != Operand::Kind::Null)
      facts.colourSpace = document_.colourSpaces.of(reader_, reader_.entry(dictionary, "ColorSpace"));
    const Operand &stencil = facts.dictionary.entry("ImageMask");
    if (stencil.kind == Operand::Kind::Boolean && stencil.boolean) return facts;  // a stencil has no mask

    // A soft mask goes before a mask image, as the drawing takes only one.
    for (const char *key : {"SMask", "Mask"}) {
      const host::Value mask = reader_.streamEntry(dictionary, key);
      if (mask.isNil()) continue;
      ImageFacts::Mask &m = facts.mask;
      m.stream = mask;
      m.handle = reader_.calls.stream.handle.call(mask).toInt();
      m.key = key;
      m.dictionary = reader_.imageDictionary(mask);
      const host::Value maskDictionary = reader_.calls.stream.dictionary.call(mask);
      if (m.dictionary.entry("ColorSpace").kind != Operand::Kind::Null)
        m.colourSpace = document_.colourSpaces.of(reader_, reader_.entry(maskDictionary, "ColorSpace"));
      break;
    }
    return facts;
  }

  void image(const host::Value &stream, const host::Value &dictionary, int32_t handle, const std::string &name,
             const std::string &path, const Matrix &ctm) {
    ImageFacts read;
    const ImageFacts *facts = document_.images.find(handle);
    if (!facts) {
      read = readFacts(dictionary, stream);
      // Drawn before: again, likely.
      facts = document_.objects.count(handle) ? &document_.images.keep(handle, std::move(read)) : &read;
    }
    ImageUse use;
    use.stream = stream;
    use.name = name;
    use.path = path;
    use.dictionary = &facts->dictionary;
    const Operand &space = use.dictionary->entry("ColorSpace");
    use.colourSpace = space.kind == Operand::Kind::Name ? namedColourSpace(space, false) : facts->colourSpace;
    const std::string what = "image " + escapeForLine(displayUtf8(name), false);
    if (!describe(use, ctm, handle, what)) return;
    emit(use);
    const ImageFacts::Mask &mask = facts->mask;
    if (use.role == ImageRole::Stencil || mask.stream.isNil()) return;
    ImageUse m;
    m.stream = mask.stream;
    m.name = name;
    m.path = path + "/" + mask.key;
    m.dictionary = &mask.dictionary;
    m.colourSpace = mask.colourSpace;
    if (!describe(m, ctm, mask.handle, what + (mask.key[0] == 'S' ? "'s soft mask" : "'s mask"))) return;
    m.role = mask.key[0] == 'S' ? ImageRole::Smask : ImageRole::Mask;
    if (m.role == ImageRole::Mask) {
      m.colour = "-";
      m.components = m.bits = 1;
      m.imageBytes = checkedProduct({m.width, m.height}) / 8;
    }
    emit(m);
  }

 public:
  // The annotations' appearances, as a viewer draws them over the page.
  void annotations(const DocumentPage &page) {
    reader_.forEachAppearance(page, [this](const Appearance &a) {
      const Form form{a.stream, reader_.calls.stream.handle.call(a.stream).toInt(),
                      reader_.dictionaryEntry(a.dictionary, "Resources"), a.matrix};
      drawForm(form, a.path, Matrix{});
    });
  }

 private:
  // Draws a form's content, from what it was found to draw when drawn
  // before over the same resources, or else by reading it; true when it is
  // known to draw nothing. A form that is drawing already (one that draws
  // itself) is not drawn again.
  bool drawForm(const Form &form, const std::string &path, const Matrix &ctm) {
    if (forms_.size() >= kDeepestForms || drawing_.count(form.handle)) return false;
    if (formsDrawn_ >= limits::kMostFormsDrawn) {
      warn("draws forms more than " + std::to_string(limits::kMostFormsDrawn) + " times; the rest are not drawn");
      return false;
    }
    const size_t base = resources_.size();
    const FormFindings *kept = document_.keptForms.find(form.handle, resources_, base);
    if (!kept && formsRead_ >= limits::kMostFormsRead) {
      warn("reads more than " + std::to_string(limits::kMostFormsRead) + " forms; the rest are not drawn");
      return false;
    }
    ++formsDrawn_;
    if (kept) {
      consultedBy(*kept, base);
      if (kept->blank) return true;
    }
    drawing_.insert(form.handle);
    forms_.push_back(form.handle);
    if (!form.resources.isNil()) pushResources(form.resources, path + "/Resources");
    const Matrix start = form.matrix.then(ctm);
    bool blank = false;
    if (kept) {
      for (const Finding &f : kept->findings) {
        if (formsDrawn_ >= limits::kMostFormsDrawn && emitted_ >= limits::kMostImageUses) break;
        draw(f, f.ctm.then(start), base);
      }
    } else {
      ++formsRead_;
      blank = readForm(form, path, start, base);
    }
    if (!form.resources.isNil()) resources_.pop_back();
    forms_.pop_back();
    drawing_.erase(form.handle);
    return blank;
  }

  bool readForm(const Form &form, const std::string &path, const Matrix &start, size_t base) {
    if (read_ >= limits::kMostBytesRead) {
      warn("reads more than " + std::string(limits::kMostBytesReadText) + " of content; the rest is not read");
      return false;
    }
    std::string bytes;
    const std::string &content = document_.forms.of(reader_, form.stream, form.handle, bytes);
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
    document_.keptForms.keep(form.handle, std::move(findings));
    return frame.blank;
  }

  // The columns that come from the dictionary and the transformation; false
  // (and a warning naming it as `what`) for an image too large to list.
  // `handle` is the image's own stream's (0 inline).
  bool describe(ImageUse &use, const Matrix &ctm, int32_t handle, const std::string &what) {
    const Operand &d = *use.dictionary;
    const Operand &width = d.entry("Width", "W"), &height = d.entry("Height", "H");
    for (const Operand *side : {&width, &height})
      if (side->isNumber() && !(std::fabs(side->number) <= static_cast<double>(limits::kLargestImageSide))) {
        warn(what + " of " + sideText(width) + " x " + sideText(height) + " pixels, past " +
             std::to_string(limits::kLargestImageSide) + " a side: not listed");
        return false;
      }
    use.width = width.integer(0);
    use.height = height.integer(0);
    const Operand &mask = d.entry("ImageMask", "IM");
    const bool stencil = mask.kind == Operand::Kind::Boolean && mask.boolean;
    use.role = stencil ? ImageRole::Stencil : ImageRole::Image;
    const Operand &interpolate = d.entry("Interpolate", "I");
    use.interpolate = interpolate.kind == Operand::Kind::Boolean && interpolate.boolean;
    use.encoding = encodingName(lastFilter(d.entry("Filter", "F")));
    use.size = d.entry("Length").integer(0);
    if (stencil) {
      use.colour = "-";
      use.components = use.bits = 1;
      use.imageBytes = checkedProduct({use.width, use.height}) / 8;
    } else {
      const ColourSpace space = colourSpaceOf(use.colourSpace);
      use.colour = colourName(space);
      use.components = space.components;
      if (use.components <= 0) use.components = 1;
      use.bits = d.entry("BitsPerComponent", "BPC").integer(use.colour == "-" ? 1 : 8);
      use.imageBytes = checkedProduct({use.width, use.height, use.components, use.bits}) / 8;
    }
    // Pixels per inch along each of the image's sides, as placed on the page.
    use.xppi = std::fabs(use.width * 72.0 / std::hypot(ctm.a, ctm.b));
    use.yppi = std::fabs(use.height * 72.0 / std::hypot(ctm.c, ctm.d));
    use.page = page_;
    if (!use.stream.isNil())
      use.object = document_.objects.emplace(handle, static_cast<int>(document_.objects.size()) + 1).first->second;
    return true;
  }

  const Document &reader_;
  const std::string where_;  // "FILE: page N: ", before a warning or an error
  const int page_;
  DocumentImages &document_;
  const ImageListing &listing_;
  std::vector<Resources> resources_;
  std::vector<Frame> frames_;
  std::vector<int32_t> forms_;
  std::set<int32_t> drawing_;
  std::set<std::string> warned_;
  size_t held_ = 0;  // content bytes held by the scans in progress
  size_t read_ = 0;  // content bytes read for the page
  size_t formsDrawn_ = 0, formsRead_ = 0, emitted_ = 0;
};

}  // namespace

void warnOnStandardError(const std::string &line) { std::cerr << "xqv: " << line << '\n'; }

void listImages(const Document &document, const std::vector<int> &pages, const ImageListing &listing) {
  DocumentImages state;
  for (const int n : pages) {
    const DocumentPage page = document.page(n);
    if (page.dictionary.isNil()) continue;
    PageImages images(document, document.file(), n, state, listing);
    const PageEntry resources = document.inheritedDictionary(page, "Resources");
    if (!resources.dictionary.isNil()) images.pushResources(resources.dictionary, resources.path);
    images.drawPage(document.pageContent(page));
    images.annotations(page);
  }
}

}  // namespace xqv_tool
