#include "ImageList.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

#include "ContainerEntries.h"
#include "ContentScanner.h"
#include "ObjectTree.h"
#include "PdfCalls.h"

namespace xqv_tool {

namespace {

// Forms inside forms: deeper than this is no real document's drawing.
constexpr size_t kDeepestForms = 32;
// Dictionaries and arrays read into an Operand: a colour space needs no more.
constexpr int kDeepestOperand = 3;
// Page tree levels walked up for inherited resources.
constexpr int kDeepestPageTree = 1000;

class DocumentReader {
 public:
  const PdfCalls calls;

  // The CGPDFObjectXQV of a dictionary's entry (nil when absent).
  host::Value entry(const host::Value &dictionary, const std::string &key) const {
    return typedEntry(dictionary, key, calls.dictionary.objectValue, "CGPDFObjectXQV");
  }

  host::Value dictionaryEntry(const host::Value &dictionary, const std::string &key) const {
    return typedEntry(dictionary, key, calls.dictionary.dictionaryValue, "CGPDFDictionaryXQV");
  }

  host::Value streamEntry(const host::Value &dictionary, const std::string &key) const {
    return typedEntry(dictionary, key, calls.dictionary.streamValue, "CGPDFStreamXQV");
  }

  host::Value arrayEntry(const host::Value &dictionary, const std::string &key) const {
    return typedEntry(dictionary, key, calls.dictionary.arrayValue, "CGPDFArrayXQV");
  }

  // A dictionary entry's integer, as operand(entry(...)).integer(otherwise)
  // reads it, without making an object of the value when it is an integer.
  int integerEntry(const host::Value &dictionary, const std::string &key, int otherwise) const {
    if (dictionary.isNil()) return otherwise;
    host::Var v("Integer");
    if (calls.dictionary.integerValue.call(dictionary, {key, v}).toBool()) return v.value().toInt();
    return operand(entry(dictionary, key)).integer(otherwise);  // a real, a wide integer, or none
  }

  // A dictionary entry that is an array of exactly `count` numbers, read
  // into `out` as operand() reads numbers: false for anything else.
  bool numbersEntry(const host::Value &dictionary, const std::string &key, double *out, int32_t count) const {
    const host::Value array = arrayEntry(dictionary, key);
    if (array.isNil() || calls.array.count.call(array).toInt() != count) return false;
    for (int32_t i = 0; i < count; ++i) {
      host::Var integer("Integer");
      if (calls.array.integerValue.call(array, {static_cast<int>(i), integer}).toBool()) {
        out[i] = integer.value().toInt();
        continue;
      }
      // A real, or an integer wider than 32 bits: the number getter gives both.
      host::Var number("Double");
      if (!calls.array.singleValue.call(array, {static_cast<int>(i), number}).toBool()) return false;
      out[i] = number.value().toDouble();
    }
    return true;
  }

  std::string data(const host::Value &stream) const {
    host::Var format("Integer");
    return calls.stream.data.call(stream, {format}).bytes();
  }

  // An object as an Operand; a stream's data is read only with `streamData`.
  Operand operand(const host::Value &object, bool streamData = false, int depth = 0) const {
    host::Value container;
    return operandOf(readObject(calls, object, container), container, streamData, depth);
  }

  Operand operandOf(const NodeValue &node, const host::Value &container, bool streamData, int depth) const {
    Operand o;
    switch (node.type) {
      case NodeType::Boolean:
        o.kind = Operand::Kind::Boolean;
        o.boolean = node.boolean;
        break;
      case NodeType::Integer:
      case NodeType::Real:
        o.kind = Operand::Kind::Number;
        o.number = node.number;
        break;
      case NodeType::Name:
        o.kind = Operand::Kind::Name;
        o.text = node.name;
        break;
      case NodeType::String:
        o.kind = Operand::Kind::String;
        o.text = node.bytes;
        break;
      case NodeType::Array:
      case NodeType::Dictionary:
      case NodeType::Stream: {
        o.kind = node.type == NodeType::Array        ? Operand::Kind::Array
                 : node.type == NodeType::Dictionary ? Operand::Kind::Dictionary
                                                     : Operand::Kind::Stream;
        if (depth >= kDeepestOperand) break;
        const ContainerEntries entries(calls, container, node.type);
        NodeLabel label;
        for (int32_t i = 0; i < entries.count(); ++i) {
          const host::Value item = entries.entry(i, label);
          if (!entries.isArray()) {
            Operand key;
            key.kind = Operand::Kind::Name;
            key.text = label.text;
            o.items.push_back(std::move(key));
          }
          o.items.push_back(operand(item, false, depth + 1));
        }
        if (node.type == NodeType::Stream && streamData) o.text = data(container);
        break;
      }
      default: break;
    }
    return o;
  }

  // An image stream's dictionary entries that the list and the pixels
  // need, as a Kind::Stream without its data (its colour space is read on its own).
  Operand imageDictionary(const host::Value &stream) const {
    static const char *const kKeys[] = {"Width",  "Height", "BitsPerComponent", "ImageMask", "Interpolate",
                                        "Filter", "Length", "Decode",           "ColorSpace"};
    Operand o;
    o.kind = Operand::Kind::Stream;
    const ContainerEntries entries(calls, stream, NodeType::Stream);
    NodeLabel label;
    for (int32_t i = 0; i < entries.count(); ++i) {
      entries.label(i, label);
      bool wanted = false;
      for (const char *key : kKeys) wanted |= label.text == key;
      if (!wanted) continue;
      Operand key;
      key.kind = Operand::Kind::Name;
      key.text = label.text;
      o.items.push_back(std::move(key));
      o.items.push_back(operand(entries.value(i), false, kDeepestOperand - 1));
    }
    return o;
  }

  // A colour space object, with an Indexed space's table read (from a string or a stream).
  Operand colourSpace(const host::Value &object) const {
    host::Value container;
    const NodeValue node = readObject(calls, object, container);
    if (node.type != NodeType::Array) return operandOf(node, container, false, 0);
    Operand o;
    o.kind = Operand::Kind::Array;
    const ContainerEntries entries(calls, container, NodeType::Array);
    NodeLabel label;
    bool indexed = false;
    for (int32_t i = 0; i < entries.count(); ++i) {
      const host::Value item = entries.entry(i, label);
      if (i == 0) {
        o.items.push_back(operand(item));
        indexed = o.items[0].isName("Indexed") || o.items[0].isName("I");
      } else if (indexed && i == 1) {
        o.items.push_back(colourSpace(item));
      } else {
        o.items.push_back(operand(item, indexed && i == 3));
      }
    }
    return o;
  }

 private:
  static host::Value typedEntry(const host::Value &dictionary, const std::string &key, const host::MethodRef &getter,
                                const char *typeName) {
    if (dictionary.isNil()) return host::Value();
    host::Var v(typeName);
    if (!getter.call(dictionary, {key, v}).toBool()) return host::Value();
    return v.value();
  }
};

// The path of every node of the page tree, by its dictionary's handle: the
// first path a depth-first walk from /Catalog/Pages meets it at.
std::map<int32_t, std::string> pageTreePaths(const DocumentReader &reader, const host::Value &document) {
  std::map<int32_t, std::string> paths;
  const host::Value catalog = document.call("Catalog");
  const host::Value top = reader.dictionaryEntry(catalog, "Pages");
  if (top.isNil()) return paths;
  std::vector<std::pair<host::Value, std::string>> stack{{top, "/Catalog/Pages"}};
  while (!stack.empty()) {
    const auto node = std::move(stack.back());
    stack.pop_back();
    if (!paths.emplace(reader.calls.handle(NodeType::Dictionary, node.first), node.second).second) continue;
    host::Var kids("CGPDFArrayXQV");
    if (!reader.calls.dictionary.arrayValue.call(node.first, {"Kids", kids}).toBool() || kids.value().isNil()) continue;
    const ContainerEntries entries(reader.calls, kids.value(), NodeType::Array);
    // Pushed last to first, so that the first kid is walked first.
    for (int32_t i = entries.count() - 1; i >= 0; --i) {
      host::Var kid("CGPDFDictionaryXQV");
      if (reader.calls.array.dictionaryValue.call(kids.value(), {static_cast<int>(i), kid}).toBool() &&
          !kid.value().isNil())
        stack.emplace_back(kid.value(), node.second + "/Kids/" + std::to_string(i));
    }
  }
  return paths;
}

const char *encodingOf(const Operand &filter) {
  const Operand *last = &filter;
  if (filter.kind == Operand::Kind::Array) {
    if (filter.items.empty()) return "image";
    last = &filter.items.back();
  }
  if (last->isName("DCTDecode") || last->isName("DCT")) return "jpeg";
  if (last->isName("JPXDecode")) return "jpx";
  if (last->isName("JBIG2Decode")) return "jbig2";
  if (last->isName("CCITTFaxDecode") || last->isName("CCF")) return "ccitt";
  return "image";
}

// The decoded content of the forms drawn more than once (an appearance many
// annotations share, a form every page draws), by the stream's handle: each
// is decoded once, up to a bound on the bytes kept, past which a form is
// decoded at every use again.
class FormContents {
 public:
  // The form's content: the one kept, or read into `read` (a form inside
  // the form being read must not take the other's place).
  const std::string &of(const DocumentReader &reader, const host::Value &stream, int32_t handle, std::string &read) {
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

// What the listing keeps from page to page.
struct DocumentImages {
  std::map<int32_t, int> objects;  // image stream handle -> its number in the listing
  FormContents forms;
  KeptImages images;
};

class PageImages : public ContentHandler {
 public:
  PageImages(const DocumentReader &reader, int page, DocumentImages &document,
             const std::function<void(const ImageUse &)> &onUse)
      : reader_(reader),
        page_(page),
        objects_(document.objects),
        contents_(document.forms),
        images_(document.images),
        onUse_(onUse) {}

  void pushResources(host::Value resources, std::string path) {
    resources_.emplace_back(std::move(resources), std::move(path));
  }

  void drawXObject(const std::string &name, const Matrix &ctm) override {
    host::Value stream;
    std::string path;
    for (auto r = resources_.rbegin(); r != resources_.rend() && stream.isNil(); ++r) {
      stream = reader_.streamEntry(r->xObjects(reader_), name);
      if (!stream.isNil()) path = r->path + "/XObject/" + pathComponent(name);
    }
    if (stream.isNil()) return;
    const host::Value dictionary = reader_.calls.stream.dictionary.call(stream);
    host::Var subtype("String");
    if (dictionary.isNil() || !reader_.calls.dictionary.nameValue.call(dictionary, {"Subtype", subtype}).toBool()) return;
    if (subtype.value().bytes() == "Image")
      image(stream, dictionary, name, path, ctm);
    else if (subtype.value().bytes() == "Form")
      form(stream, dictionary, path, ctm);
  }

  void drawInlineImage(const InlineImage &image, const Matrix &ctm) override {
    ImageUse use;
    use.isInline = true;
    use.dictionary = image.dictionary;
    use.inlineData = image.data;
    const Operand &space = image.dictionary.entry("ColorSpace", "CS");
    use.colourSpace = space.kind == Operand::Kind::Name ? namedColourSpace(space) : space;
    describe(use, ctm, 0);
    use.size = 0;
    onUse_(use);
  }

  int colourSpaceComponents(const std::string &name) override {
    Operand n;
    n.kind = Operand::Kind::Name;
    n.text = name;
    const Operand space = namedColourSpace(n);
    return space.kind == Operand::Kind::Name && space.text == name ? 0 : xqv_tool::colourSpaceComponents(space, nullptr);
  }

 private:
  // One resource dictionary in force, with the subdictionaries the content
  // looks names up in, each read when first needed.
  struct Resources {
    Resources(host::Value d, std::string p) : dictionary(std::move(d)), path(std::move(p)) {}
    const host::Value &xObjects(const DocumentReader &reader) { return sub(reader, "XObject", xObjects_, xObjectsRead_); }
    const host::Value &colourSpaces(const DocumentReader &reader) {
      return sub(reader, "ColorSpace", colourSpaces_, colourSpacesRead_);
    }

    host::Value dictionary;
    std::string path;

   private:
    const host::Value &sub(const DocumentReader &reader, const char *key, host::Value &kept, bool &read) {
      if (!read) kept = reader.dictionaryEntry(dictionary, key);
      read = true;
      return kept;
    }
    host::Value xObjects_, colourSpaces_;
    bool xObjectsRead_ = false, colourSpacesRead_ = false;
  };

  // A colour space by name: a family's name stays, a resource's is what it names.
  Operand namedColourSpace(const Operand &name) {
    static const char *const kFamilies[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "G", "RGB", "CMYK", "Pattern"};
    for (const char *f : kFamilies)
      if (name.text == f) return name;
    for (auto r = resources_.rbegin(); r != resources_.rend(); ++r) {
      const host::Value found = reader_.entry(r->colourSpaces(reader_), name.text);
      if (!found.isNil()) return reader_.colourSpace(found);
    }
    return name;
  }

  ImageFacts readFacts(const host::Value &dictionary, const host::Value &stream) const {
    ImageFacts facts;
    facts.dictionary = reader_.imageDictionary(stream);
    const Operand &space = facts.dictionary.entry("ColorSpace");
    if (space.kind != Operand::Kind::Name && space.kind != Operand::Kind::Null)
      facts.colourSpace = reader_.colourSpace(reader_.entry(dictionary, "ColorSpace"));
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
        m.colourSpace = reader_.colourSpace(reader_.entry(maskDictionary, "ColorSpace"));
      break;
    }
    return facts;
  }

  void image(const host::Value &stream, const host::Value &dictionary, const std::string &name,
             const std::string &path, const Matrix &ctm) {
    const int32_t handle = reader_.calls.stream.handle.call(stream).toInt();
    ImageFacts read;
    const ImageFacts *facts = images_.find(handle);
    if (!facts) {
      read = readFacts(dictionary, stream);
      facts = objects_.count(handle) ? &images_.keep(handle, std::move(read)) : &read;  // drawn before: again, likely
    }
    ImageUse use;
    use.stream = stream;
    use.name = name;
    use.path = path;
    use.dictionary = facts->dictionary;
    const Operand &space = use.dictionary.entry("ColorSpace");
    use.colourSpace = space.kind == Operand::Kind::Name ? namedColourSpace(space) : facts->colourSpace;
    describe(use, ctm, handle);
    onUse_(use);
    const ImageFacts::Mask &mask = facts->mask;
    if (use.role == ImageRole::Stencil || mask.stream.isNil()) return;
    ImageUse m;
    m.stream = mask.stream;
    m.name = name;
    m.path = path + "/" + mask.key;
    m.dictionary = mask.dictionary;
    m.colourSpace = mask.colourSpace;
    describe(m, ctm, mask.handle);
    m.role = mask.key[0] == 'S' ? ImageRole::Smask : ImageRole::Mask;
    if (m.role == ImageRole::Mask) {
      m.colour = "-";
      m.components = m.bits = 1;
      m.imageBytes = static_cast<long long>(m.width) * m.height / 8;
    }
    onUse_(m);
  }

 public:
  // The annotations' appearances, as a viewer draws them over the page:
  // each normal appearance (the one /AS names, when there are several) with
  // its box mapped onto the annotation's rectangle. Hidden ones are not drawn.
  void annotations(const host::Value &page, const std::string &pagePath) {
    host::Var annots("CGPDFArrayXQV");
    if (!reader_.calls.dictionary.arrayValue.call(page, {"Annots", annots}).toBool() || annots.value().isNil()) return;
    const ContainerEntries entries(reader_.calls, annots.value(), NodeType::Array);
    for (int32_t i = 0; i < entries.count(); ++i) {
      host::Var annot("CGPDFDictionaryXQV");
      if (!reader_.calls.array.dictionaryValue.call(annots.value(), {static_cast<int>(i), annot}).toBool() ||
          annot.value().isNil())
        continue;
      constexpr int kHidden = 2, kNoView = 32;
      if (reader_.integerEntry(annot.value(), "F", 0) & (kHidden | kNoView)) continue;
      const host::Value appearances = reader_.dictionaryEntry(annot.value(), "AP");
      std::string path = pagePath + "/Annots/" + std::to_string(i) + "/AP/N";
      host::Value appearance = reader_.streamEntry(appearances, "N");
      if (appearance.isNil()) {
        const Operand state = reader_.operand(reader_.entry(annot.value(), "AS"));
        if (state.kind != Operand::Kind::Name) continue;
        appearance = reader_.streamEntry(reader_.dictionaryEntry(appearances, "N"), state.text);
        path += "/" + pathComponent(state.text);
      }
      if (appearance.isNil()) continue;
      const host::Value dictionary = reader_.calls.stream.dictionary.call(appearance);
      double r[4], b[4];
      if (!reader_.numbersEntry(annot.value(), "Rect", r, 4) || !reader_.numbersEntry(dictionary, "BBox", b, 4)) continue;
      const Matrix m = matrixOf(dictionary);
      // The box, transformed by the form's matrix, bounds what the appearance draws.
      double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
      for (int corner = 0; corner < 4; ++corner) {
        const double x = b[corner & 1 ? 2 : 0], y = b[corner & 2 ? 3 : 1];
        const double tx = m.a * x + m.c * y + m.e, ty = m.b * x + m.d * y + m.f;
        if (corner == 0 || tx < xMin) xMin = tx;
        if (corner == 0 || tx > xMax) xMax = tx;
        if (corner == 0 || ty < yMin) yMin = ty;
        if (corner == 0 || ty > yMax) yMax = ty;
      }
      const double rx0 = std::min(r[0], r[2]), rx1 = std::max(r[0], r[2]);
      const double ry0 = std::min(r[1], r[3]), ry1 = std::max(r[1], r[3]);
      const double sx = xMax > xMin ? (rx1 - rx0) / (xMax - xMin) : 1;
      const double sy = yMax > yMin ? (ry1 - ry0) / (yMax - yMin) : 1;
      const Matrix toRect{sx, 0, 0, sy, rx0 - xMin * sx, ry0 - yMin * sy};
      drawForm(appearance, dictionary, path, m.then(toRect), Matrix{});
    }
  }

 private:
  // A form's /Matrix; the identity when it has none or not six numbers.
  Matrix matrixOf(const host::Value &formDictionary) const {
    double v[6];
    if (!reader_.numbersEntry(formDictionary, "Matrix", v, 6)) return Matrix{};
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
  }

  void form(const host::Value &stream, const host::Value &dictionary, const std::string &path, const Matrix &ctm) {
    drawForm(stream, dictionary, path, matrixOf(dictionary), ctm);
  }

  // Draws a form's content with `matrix` in place of its own /Matrix; a form
  // that is drawing already (one that draws itself) is not drawn again.
  void drawForm(const host::Value &stream, const host::Value &dictionary, const std::string &path, const Matrix &matrix,
                const Matrix &ctm) {
    const int32_t handle = reader_.calls.stream.handle.call(stream).toInt();
    if (forms_.size() >= kDeepestForms || !drawing_.insert(handle).second) return;
    const host::Value resources = reader_.dictionaryEntry(dictionary, "Resources");
    if (!resources.isNil()) pushResources(resources, path + "/Resources");
    forms_.push_back(handle);
    std::string read;
    scanContent(contents_.of(reader_, stream, handle, read), matrix.then(ctm), *this);
    forms_.pop_back();
    drawing_.erase(handle);
    if (!resources.isNil()) resources_.pop_back();
  }

  // The columns that come from the dictionary and the transformation.
  // `handle` is the image's own stream's (0 inline).
  void describe(ImageUse &use, const Matrix &ctm, int32_t handle) {
    const Operand &d = use.dictionary;
    use.width = d.entry("Width", "W").integer(0);
    use.height = d.entry("Height", "H").integer(0);
    const Operand &mask = d.entry("ImageMask", "IM");
    const bool stencil = mask.kind == Operand::Kind::Boolean && mask.boolean;
    use.role = stencil ? ImageRole::Stencil : ImageRole::Image;
    const Operand &interpolate = d.entry("Interpolate", "I");
    use.interpolate = interpolate.kind == Operand::Kind::Boolean && interpolate.boolean;
    use.encoding = encodingOf(d.entry("Filter", "F"));
    use.size = d.entry("Length").integer(0);
    if (stencil) {
      use.colour = "-";
      use.components = use.bits = 1;
      use.imageBytes = static_cast<long long>(use.width) * use.height / 8;
    } else {
      use.colour = colourName(use.colourSpace);
      use.components = xqv_tool::colourSpaceComponents(use.colourSpace, nullptr);
      if (use.components <= 0) use.components = 1;
      use.bits = d.entry("BitsPerComponent", "BPC").integer(use.colour == "-" ? 1 : 8);
      use.imageBytes = static_cast<long long>(use.width) * use.height * use.components * use.bits / 8;
    }
    // Pixels per inch along each of the image's sides, as placed on the page.
    use.xppi = std::fabs(use.width * 72.0 / std::hypot(ctm.a, ctm.b));
    use.yppi = std::fabs(use.height * 72.0 / std::hypot(ctm.c, ctm.d));
    use.page = page_;
    if (!use.stream.isNil()) use.object = objects_.emplace(handle, static_cast<int>(objects_.size()) + 1).first->second;
  }

  const DocumentReader &reader_;
  const int page_;
  std::map<int32_t, int> &objects_;
  FormContents &contents_;
  KeptImages &images_;
  const std::function<void(const ImageUse &)> &onUse_;
  std::vector<Resources> resources_;
  std::vector<int32_t> forms_;
  std::set<int32_t> drawing_;
};

}  // namespace

std::string colourName(const Operand &space) {
  const Operand &family = space.kind == Operand::Kind::Array && !space.items.empty() ? space.items[0] : space;
  if (family.kind != Operand::Kind::Name) return "-";
  const std::string &f = family.text;
  if (f == "DeviceGray" || f == "G" || f == "CalGray") return "gray";
  if (f == "DeviceRGB" || f == "RGB" || f == "CalRGB") return "rgb";
  if (f == "DeviceCMYK" || f == "CMYK") return "cmyk";
  if (f == "Lab") return "lab";
  if (f == "ICCBased") return "icc";
  if (f == "Indexed" || f == "I") return "index";
  if (f == "Separation") return "sep";
  if (f == "DeviceN") return "devn";
  return "-";
}

void listImages(const host::Value &document, const std::vector<int> &pages,
                const std::function<void(const ImageUse &)> &onUse) {
  const DocumentReader reader;
  const std::map<int32_t, std::string> paths = pageTreePaths(reader, document);
  auto pathOf = [&](const host::Value &node, int page) {
    const auto found = paths.find(reader.calls.handle(NodeType::Dictionary, node));
    return found != paths.end() ? found->second : "/Page " + std::to_string(page);
  };
  DocumentImages state;
  for (const int n : pages) {
    host::Value page;
    {
      const host::Value pageObject = document.call("Page", {n});
      if (!pageObject.isNil()) page = pageObject.call("Dictionary");
    }
    if (page.isNil()) continue;
    PageImages images(reader, n, state, onUse);
    // The page's resources, or the nearest its page tree ancestors give.
    host::Value node = page;
    for (int level = 0; level < kDeepestPageTree && !node.isNil(); ++level) {
      const host::Value resources = reader.dictionaryEntry(node, "Resources");
      if (!resources.isNil()) {
        images.pushResources(resources, pathOf(node, n) + "/Resources");
        break;
      }
      node = reader.dictionaryEntry(node, "Parent");
    }

    std::string content;
    {
      const host::Value contents = reader.entry(page, "Contents");
      host::Value container;
      const NodeValue value = readObject(reader.calls, contents, container);
      if (value.type == NodeType::Stream) {
        content = reader.data(container);
      } else if (value.type == NodeType::Array) {
        // The streams of an array are one content: an operation may begin in one and end in the next.
        const ContainerEntries parts(reader.calls, container, NodeType::Array);
        NodeLabel label;
        for (int32_t i = 0; i < parts.count(); ++i) {
          host::Value part;
          if (readObject(reader.calls, parts.entry(i, label), part).type != NodeType::Stream) continue;
          content += reader.data(part);
          content += '\n';
        }
      }
    }
    scanContent(content, Matrix{}, images);
    images.annotations(page, pathOf(page, n));
  }
}

}  // namespace xqv_tool
