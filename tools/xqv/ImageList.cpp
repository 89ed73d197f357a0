#include "ImageList.h"

#include <cmath>
#include <iostream>
#include <map>
#include <utility>

#include "ContentLimits.h"
#include "PageDrawing.h"
#include "TextForms.h"
#include "document/ColourSpace.h"
#include "document/StreamFilter.h"

namespace xqv_tool {

namespace {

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

// What the listing keeps from page to page.
struct DocumentImages {
  std::map<int32_t, int> objects;  // image stream handle -> its number in the listing
  KeptImages images;
  DrawingMemory drawing;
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

// The images of one page, as the drawing of it hears them.
class PageImages : public DrawingListener {
 public:
  PageImages(const Document &reader, int page, DocumentImages &document, const ImageListing &listing)
      : reader_(reader), page_(page), document_(document), listing_(listing) {}

  void image(const DrawnImage &drawn, PageDrawing &drawing) override {
    drawing_ = &drawing;
    image(drawn.stream, drawn.dictionary, drawn.handle, drawn.name, drawn.path, drawn.ctm);
  }

  void inlineImage(const InlineImage &image, const Matrix &ctm, PageDrawing &drawing) override {
    drawing_ = &drawing;
    ImageUse use;
    use.isInline = true;
    use.dictionary = &image.dictionary;
    use.inlineData = &image.data;
    const Operand &space = image.dictionary.entry("ColorSpace", "CS");
    use.colourSpace = space.kind == Operand::Kind::Name ? namedColourSpace(space) : space;
    if (!describe(use, ctm, 0, "an inline image")) return;
    use.size = 0;
    emit(use);
  }

  bool full() const override { return emitted_ >= limits::kMostImageUses; }

 private:
  void warn(const std::string &what) { drawing_->warn(what); }
  Operand namedColourSpace(const Operand &name) { return drawing_->colourSpace(name); }

  void emit(const ImageUse &use) {
    if (emitted_ >= limits::kMostImageUses) {
      warn("draws more than " + std::to_string(limits::kMostImageUses) + " images; the rest are not listed");
      return;
    }
    ++emitted_;
    listing_.onUse(use);
  }

  ImageFacts readFacts(const host::Value &dictionary, const host::Value &stream) {
    ImageFacts facts;
    facts.dictionary = reader_.imageDictionary(stream);
    const Operand &space = facts.dictionary.entry("ColorSpace");
    if (space.kind != Operand::Kind::Name && space.kind != Operand::Kind::Null)
      facts.colourSpace = document_.drawing.colourSpaces.of(reader_, reader_.entry(dictionary, "ColorSpace"));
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
        m.colourSpace = document_.drawing.colourSpaces.of(reader_, reader_.entry(maskDictionary, "ColorSpace"));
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
    use.colourSpace = space.kind == Operand::Kind::Name ? namedColourSpace(space) : facts->colourSpace;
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
  const int page_;
  DocumentImages &document_;
  const ImageListing &listing_;
  PageDrawing *drawing_ = nullptr;  // the drawing telling of the image now
  size_t emitted_ = 0;
};

}  // namespace

void warnOnStandardError(const std::string &line) { std::cerr << "xqv: " << line << '\n'; }

void listImages(const Document &document, const std::vector<int> &pages, const ImageListing &listing) {
  DocumentImages state;
  for (const int n : pages) {
    const DocumentPage page = document.page(n);
    if (page.dictionary.isNil()) continue;
    PageImages images(document, n, state, listing);
    PageDrawing(document, state.drawing, n, images, listing.onWarning).draw(page);
  }
}

}  // namespace xqv_tool
