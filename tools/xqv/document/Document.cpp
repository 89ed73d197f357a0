/*
 * Reads a document's objects through the host's getters: typed entries, stream data, bounded
 * copies as Operands, and pages with their content. To place a page in the page tree, page tries
 * the /Count entries first (descendTo) and falls back to a walk of the whole tree (walkPageTree).
 * Both append to nodes_, where each node holds its parent's index, and inheritedDictionary climbs
 * those indices. These caches are filled by const methods, so calls on one Document from several
 * threads need a lock.
 */
#include "Document.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "ContainerEntries.h"
#include "ContentLimits.h"
#include "ExitCode.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

// Dictionaries and arrays read into an Operand: a colour space needs no more.
constexpr int kDeepestOperand = 3;
// Page tree levels a page inherits through.
constexpr int kDeepestPageTree = 1000;

// A nil dictionary gives nil, as does a getter that fails, so lookups can be nested without a
// check at each step. `typeName` has to be the type that `getter` writes.
host::Value typedEntry(const host::Value &dictionary, const std::string &key, const host::MethodRef &getter,
                       const char *typeName) {
  if (dictionary.isNil()) return host::Value();
  host::Var v(typeName);
  if (!getter.call(dictionary, {key, v}).toBool()) return host::Value();
  return v.value();
}

// The roots of a document's tree, in their order, with the document's
// getter and type of each.
const struct {
  const char *name, *getter;
  NodeType type;
} kRoots[] = {{"Catalog", "Catalog", NodeType::Dictionary},
              {"Info", "GetInfo", NodeType::Dictionary},
              {"ID", "GetID", NodeType::Array}};

TreeRoot rootOf(const host::Value &document, size_t index) {
  TreeRoot root;
  root.name = kRoots[index].name;
  root.path = std::string("/") + kRoots[index].name;
  root.container = document.call(kRoots[index].getter);
  // A document without this root still gets a TreeRoot with name and path; its container is nil
  // and its type stays at the default.
  if (!root.container.isNil()) root.value.type = kRoots[index].type;
  return root;
}

}  // namespace

Document::Document(host::Value document, std::string file) : document_(std::move(document)), file_(std::move(file)) {}

host::Value Document::entry(const host::Value &dictionary, const std::string &key) const {
  return typedEntry(dictionary, key, calls.dictionary.objectValue, "CGPDFObjectXQV");
}

host::Value Document::dictionaryEntry(const host::Value &dictionary, const std::string &key) const {
  return typedEntry(dictionary, key, calls.dictionary.dictionaryValue, "CGPDFDictionaryXQV");
}

host::Value Document::arrayEntry(const host::Value &dictionary, const std::string &key) const {
  return typedEntry(dictionary, key, calls.dictionary.arrayValue, "CGPDFArrayXQV");
}

host::Value Document::streamEntry(const host::Value &dictionary, const std::string &key) const {
  return typedEntry(dictionary, key, calls.dictionary.streamValue, "CGPDFStreamXQV");
}

// `name` is left untouched when the result is false.
bool Document::nameEntry(const host::Value &dictionary, const std::string &key, std::string &name) const {
  if (dictionary.isNil()) return false;
  host::Var v("String");
  if (!calls.dictionary.nameValue.call(dictionary, {key, v}).toBool()) return false;
  name = v.value().bytes();
  return true;
}

bool Document::textEntry(const host::Value &dictionary, const std::string &key, std::string &utf8) const {
  host::Value container;
  const NodeValue value = readObject(calls, entry(dictionary, key), container);
  if (value.type != NodeType::String || !value.hasText) return false;
  utf8 = value.text;
  return true;
}

int Document::integerEntry(const host::Value &dictionary, const std::string &key, int otherwise) const {
  if (dictionary.isNil()) return otherwise;
  host::Var v("Integer");
  if (calls.dictionary.integerValue.call(dictionary, {key, v}).toBool()) return v.value().toInt();
  return operand(entry(dictionary, key)).integer(otherwise);  // a real, a wide integer, or none
}

// The array must have exactly `count` items. On false, `out` may be partly written: [1 2 /X 4]
// fails at the third item with 1 and 2 already stored.
bool Document::numbersEntry(const host::Value &dictionary, const std::string &key, double *out, int32_t count) const {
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

host::Value Document::dictionaryItem(const host::Value &array, int32_t i) const {
  host::Var item("CGPDFDictionaryXQV");
  if (array.isNil() || !calls.array.dictionaryValue.call(array, {static_cast<int>(i), item}).toBool()) return host::Value();
  return item.value();
}

// The /Length the file states, not the size of the decoded data; 0 when it is missing or no
// integer.
long long Document::storedLength(const host::Value &stream) const {
  const host::Value length = entry(calls.stream.dictionary.call(stream), "Length");
  if (length.isNil()) return 0;
  host::Var v("Integer");
  return calls.object.integerValue.call(length, {v}).toBool() ? v.value().toInt() : 0;
}

std::string Document::data(const host::Value &stream) const {
  StreamFormat format;
  return data(stream, format);
}

std::string Document::data(const host::Value &stream, StreamFormat &format) const {
  host::Var code("Integer");
  std::string bytes = calls.stream.data.call(stream, {code}).bytes();
  // The data call fills in `code`, so the format can be read only after it.
  format = calls.formatOfCode(code.value().toInt());
  return bytes;
}

Operand Document::operand(const host::Value &object, bool streamData, int depth, int *items) const {
  host::Value container;
  return operandOf(readObject(calls, object, container), container, streamData, depth, items);
}

Operand Document::operandOf(const NodeValue &node, const host::Value &container, bool streamData, int depth,
                            int *items) const {
  // `items` is a budget shared by a whole nested value. A caller that passes none gets a fresh one
  // for this call.
  int all = Document::kMostOperandItems;
  if (!items) items = &all;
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
      // At the depth limit a container keeps its kind but gets no items, so an empty list here
      // does not prove that the container is empty.
      if (depth >= kDeepestOperand) break;
      const ContainerEntries entries(calls, container, node.type);
      NodeLabel label;
      // Each entry costs one from the budget, and so do the entries nested in it. An inner loop
      // can bring the count to 0 and this step then to -1, so the test has to be "> 0".
      for (int32_t i = 0; i < entries.count() && *items > 0; ++i, --*items) {
        const host::Value item = entries.entry(i, label);
        // Dictionaries and streams become a flat list of key, value, key, value: << /N 3
        // /Alternate /DeviceRGB >> gives four items.
        if (!entries.isArray()) {
          Operand key;
          key.kind = Operand::Kind::Name;
          key.text = label.text;
          o.items.push_back(std::move(key));
        }
        o.items.push_back(operand(item, false, depth + 1, items));
      }
      // Only the outermost stream can carry its data, since nested values are read with streamData
      // false.
      if (node.type == NodeType::Stream && streamData) o.text = data(container);
      break;
    }
    default: break;
  }
  return o;
}

Operand Document::imageDictionary(const host::Value &stream) const {
  static const char *const kKeys[] = {"Width",  "Height", "BitsPerComponent", "ImageMask", "Interpolate",
                                      "Filter", "Length", "Decode",           "ColorSpace"};
  Operand o;
  o.kind = Operand::Kind::Stream;
  const ContainerEntries entries(calls, stream, NodeType::Stream);
  NodeLabel label;
  for (int32_t i = 0; i < entries.count(); ++i) {
    // The label is read first and the value only for the wanted keys, so other entries, such as a
    // soft mask, are not fetched.
    entries.label(i, label);
    bool wanted = false;
    for (const char *key : kKeys) wanted |= label.text == key;
    if (!wanted) continue;
    Operand key;
    key.kind = Operand::Kind::Name;
    key.text = label.text;
    o.items.push_back(std::move(key));
    // Starting one short of the limit lets an entry keep its own items but not those of containers
    // inside it: /Decode [0 1] comes whole, while an array within the /ColorSpace array comes
    // empty.
    o.items.push_back(operand(entries.value(i), false, kDeepestOperand - 1));
  }
  return o;
}

Matrix Document::formMatrix(const host::Value &formDictionary) const {
  double v[6];
  // A missing /Matrix, or one that is not six numbers, gives the default Matrix; the partly filled
  // `v` is not used.
  if (!numbersEntry(formDictionary, "Matrix", v, 6)) return Matrix{};
  return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

XObjectKind Document::xObjectKind(const host::Value &dictionary) const {
  std::string subtype;
  if (!nameEntry(dictionary, "Subtype", subtype)) return XObjectKind::Other;
  return subtype == "Image" ? XObjectKind::Image : subtype == "Form" ? XObjectKind::Form : XObjectKind::Other;
}

// Calls `draw` for each annotation that is not hidden and has a normal appearance stream, a /Rect
// and a /BBox, in the order of /Annots. The Appearance is a local that is gone after the call, so
// `draw` must copy what it wants to keep.
void Document::forEachAppearance(const DocumentPage &page, const std::function<void(const Appearance &)> &draw) const {
  const host::Value annots = arrayEntry(page.dictionary, "Annots");
  if (annots.isNil()) return;
  const ContainerEntries entries(calls, annots, NodeType::Array);
  for (int32_t i = 0; i < entries.count(); ++i) {
    const host::Value annot = dictionaryItem(annots, i);
    if (annot.isNil()) continue;
    constexpr int kHidden = 2, kNoView = 32;
    // Either bit is enough to skip: flags of 36 (32 + 4) are skipped, flags of 4 are drawn.
    if (integerEntry(annot, "F", 0) & (kHidden | kNoView)) continue;
    Appearance a;
    a.stream = normalAppearance(annot, a.path);
    if (a.stream.isNil()) continue;
    // normalAppearance gives the path from the annotation on, such as "/AP/N/On"; the page and the
    // position in /Annots go in front of it.
    a.path = page.path + "/Annots/" + std::to_string(i) + a.path;
    a.dictionary = calls.stream.dictionary.call(a.stream);
    double r[4], b[4];
    if (!numbersEntry(annot, "Rect", r, 4) || !numbersEntry(a.dictionary, "BBox", b, 4)) continue;
    const Matrix m = formMatrix(a.dictionary);
    // The box, transformed by the form's matrix, bounds what the appearance draws.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // Bit 0 of `corner` picks the x and bit 1 the y, so corner 1 is (b[2], b[1]). All four are
    // needed because a rotation can make any of them the outermost; corner 0 sets the starting
    // bounds.
    for (int corner = 0; corner < 4; ++corner) {
      const double x = b[corner & 1 ? 2 : 0], y = b[corner & 2 ? 3 : 1];
      const double tx = m.a * x + m.c * y + m.e, ty = m.b * x + m.d * y + m.f;
      if (corner == 0 || tx < xMin) xMin = tx;
      if (corner == 0 || tx > xMax) xMax = tx;
      if (corner == 0 || ty < yMin) yMin = ty;
      if (corner == 0 || ty > yMax) yMax = ty;
    }
    // /Rect may give any two opposite corners, so each pair is put in order first.
    const double rx0 = std::min(r[0], r[2]), rx1 = std::max(r[0], r[2]);
    const double ry0 = std::min(r[1], r[3]), ry1 = std::max(r[1], r[3]);
    // A box without width or height keeps the scale 1, which avoids a division by zero.
    const double sx = xMax > xMin ? (rx1 - rx0) / (xMax - xMin) : 1;
    const double sy = yMax > yMin ? (ry1 - ry0) / (yMax - yMin) : 1;
    // The form's matrix applies first, then the fit into /Rect. A transformed box from 0 to 100
    // across and a /Rect from 200 to 250 give sx = 0.5 and an offset of 200, so 0 lands on 200 and
    // 100 on 250.
    a.matrix = m.then(Matrix{sx, 0, 0, sy, rx0 - xMin * sx, ry0 - yMin * sy});
    draw(a);
  }
}

// /N is either the stream itself or a dictionary of streams by state, from which /AS picks one.
// `path` is written even when the result is nil, so the result has to be checked first.
host::Value Document::normalAppearance(const host::Value &annotation, std::string &path) const {
  const host::Value appearances = dictionaryEntry(annotation, "AP");
  path = "/AP/N";
  host::Value stream = streamEntry(appearances, "N");
  if (!stream.isNil()) return stream;
  const Operand state = operand(entry(annotation, "AS"));
  if (state.kind != Operand::Kind::Name) return host::Value();
  // The path takes the state's name escaped, while the lookup below needs it as it stands.
  path += "/" + pathComponent(state.text);
  return streamEntry(dictionaryEntry(appearances, "N"), state.text);
}

std::vector<TreeRoot> Document::roots() const {
  std::vector<TreeRoot> roots;
  for (size_t i = 0; i < std::size(kRoots); ++i) roots.push_back(rootOf(document_, i));
  return roots;
}

bool Document::root(const std::string &name, TreeRoot &out) const {
  for (size_t i = 0; i < std::size(kRoots); ++i) {
    if (name != kRoots[i].name) continue;
    out = rootOf(document_, i);
    return true;
  }
  return false;
}

int Document::pageCount() const { return document_.get("PageCount").toInt(); }

void Document::walkPageTree() const {
  if (walked_) return;
  // Set before anything is read, so a document without /Pages is not tried again for each page.
  walked_ = true;
  const host::Value top = dictionaryEntry(document_.call("Catalog"), "Pages");
  if (top.isNil()) return;
  struct Pending {
    host::Value node;
    std::string path;
    int parent;
  };
  // An explicit stack instead of recursion, so a very deep tree cannot exhaust the call stack.
  std::vector<Pending> stack{{top, "/Catalog/Pages", -1}};
  while (!stack.empty()) {
    Pending next = std::move(stack.back());
    stack.pop_back();
    const int index = static_cast<int>(nodes_.size());
    // A dictionary met a second time is skipped. This ends loops in the tree, and a shared node
    // keeps the place where it was first found.
    if (!nodeOfHandle_.emplace(calls.handle(NodeType::Dictionary, next.node), index).second) continue;
    nodes_.push_back(TreeNode{next.node, next.path, next.parent});
    const host::Value kids = arrayEntry(next.node, "Kids");
    if (kids.isNil()) {
      // A leaf (a page) is no page's ancestor: its dictionary is not kept.
      nodes_.back().dictionary = host::Value();
      continue;
    }
    // Pushed last to first, so that the first kid is walked first.
    for (int32_t i = calls.array.count.call(kids).toInt() - 1; i >= 0; --i) {
      host::Value kid = dictionaryItem(kids, i);
      // The path uses the position in /Kids, so a kid that is no dictionary leaves a gap in the
      // numbers instead of shifting those after it.
      if (!kid.isNil()) stack.push_back(Pending{std::move(kid), next.path + "/Kids/" + std::to_string(i), index});
    }
  }
}

// Gives the index in nodes_ of a dictionary met on the way down, adding it the first time. A later
// call with the same dictionary changes nothing: the first path, parent and choice of
// keepDictionary stand.
int Document::placed(const host::Value &dictionary, std::string path, int parent, bool keepDictionary) const {
  const auto [found, added] = placedOfHandle_.try_emplace(calls.handle(NodeType::Dictionary, dictionary), 0);
  if (added) {
    found->second = static_cast<int>(nodes_.size());
    nodes_.push_back(TreeNode{keepDictionary ? dictionary : host::Value(), std::move(path), parent});
  }
  return found->second;
}

// Finds page `n` by skipping whole subtrees. With kids of 3 and 5 pages, page 5 has index 4, which
// falls in the second kid at index 1, and the search goes on there. It returns false whenever the
// tree does not bear this out, and page then walks it all.
bool Document::descendTo(int n, DocumentPage &page) const {
  if (!descending_) return false;
  // Every failing return below leaves this off, so after one failure the following pages go
  // straight to the full walk.
  descending_ = false;  // until the way down is found
  const host::Value top = dictionaryEntry(document_.call("Catalog"), "Pages");
  if (top.isNil()) return false;
  int at = placed(top, "/Catalog/Pages", -1, true);
  long long index = n - 1;
  std::vector<int> way;
  for (int level = 1; level <= kDeepestPageTree; ++level) {
    // This reference is used only until placed is called, as adding to nodes_ may move the nodes.
    const TreeNode &node = nodes_[static_cast<size_t>(at)];
    // A node already on this way down means the tree loops back on itself.
    if (std::find(way.begin(), way.end(), at) != way.end()) return false;
    way.push_back(at);
    const host::Value kids = arrayEntry(node.dictionary, "Kids");
    if (kids.isNil()) return false;
    auto counts = counted_.find(at);
    if (counts == counted_.end()) {
      const int count = integerEntry(node.dictionary, "Count", -1);
      if (count < 0) return false;
      // Kept by node, so later pages that pass through it reuse the same counts.
      counts = counted_.emplace(at, xqv_common::KidCounts(static_cast<size_t>(calls.array.count.call(kids).toInt()), count)).first;
    }
    if (index >= counts->second.count()) return false;
    // A kid without /Kids is one page; -1 marks a kid that is no dictionary or has no usable
    // /Count.
    auto pagesOf = [&](size_t k) -> long long {
      const host::Value kid = dictionaryItem(kids, static_cast<int32_t>(k));
      if (kid.isNil()) return -1;
      return arrayEntry(kid, "Kids").isNil() ? 1 : integerEntry(kid, "Count", -1);
    };
    size_t kid;
    long long within;
    if (!counts->second.locate(index, pagesOf, kid, within)) return false;
    const host::Value next = dictionaryItem(kids, static_cast<int32_t>(kid));
    std::string path = node.path + "/Kids/" + std::to_string(kid);
    if (arrayEntry(next, "Kids").isNil()) {
      // The counts are only what the file claims, so the leaf reached must be the very dictionary
      // the host gave for page `n`. Otherwise the result is false and the full walk decides.
      if (within != 0 || calls.handle(NodeType::Dictionary, next) != calls.handle(NodeType::Dictionary, page.dictionary))
        return false;
      page.node = placed(next, std::move(path), at, false);
      // Read back from the node, as a page placed earlier keeps its first path.
      page.path = nodes_[static_cast<size_t>(page.node)].path;
      descending_ = true;
      return true;
    }
    at = placed(next, std::move(path), at, true);
    index = within;
  }
  return false;
}

DocumentPage Document::page(int n) const {
  DocumentPage page;
  page.number = n;
  {
    // In a block of its own, so that only the dictionary is still held when the tree is searched.
    const host::Value pageObject = document_.call("Page", {n});
    if (!pageObject.isNil()) page.dictionary = pageObject.call("Dictionary");
  }
  // The path for a page whose place in the tree is not found; either search below replaces it.
  page.path = "/Page " + std::to_string(n);
  if (page.dictionary.isNil() || descendTo(n, page)) return page;
  walkPageTree();
  const auto found = nodeOfHandle_.find(calls.handle(NodeType::Dictionary, page.dictionary));
  if (found == nodeOfHandle_.end()) return page;
  page.node = found->second;
  page.path = nodes_[static_cast<size_t>(page.node)].path;
  return page;
}

// The first call goes through every page to fill the map, and later ones are a single lookup. A
// dictionary that belongs to no page gives 0.
int Document::pageNumberOf(const host::Value &pageDictionary) const {
  if (pageDictionary.isNil()) return 0;
  if (pageOfHandle_.empty()) {
    const int count = pageCount();
    for (int n = count; n >= 1; --n) {  // the first page wins where pages share a dictionary
      const DocumentPage p = page(n);
      if (!p.dictionary.isNil()) pageOfHandle_[calls.handle(NodeType::Dictionary, p.dictionary)] = n;
    }
    if (pageOfHandle_.empty()) pageOfHandle_[0] = 0;  // walked: no page has a dictionary
  }
  const auto found = pageOfHandle_.find(calls.handle(NodeType::Dictionary, pageDictionary));
  return found != pageOfHandle_.end() ? found->second : 0;
}

// The page's own entry wins, then that of the nearest ancestor. The path names the place of the
// find: resources inherited from the top give "/Catalog/Pages/Resources". When there is none, the
// dictionary is nil and the path stays unset.
PageEntry Document::inheritedDictionary(const DocumentPage &page, const std::string &key) const {
  PageEntry found;
  found.dictionary = dictionaryEntry(page.dictionary, key);
  if (!found.dictionary.isNil()) {
    found.path = page.path + "/" + pathComponent(key);
    return found;
  }
  int node = page.node < 0 ? -1 : nodes_[static_cast<size_t>(page.node)].parent;
  // Counting starts at 1 because the page itself was the first level. Ancestors beyond the limit
  // are not consulted.
  for (int level = 1; level < kDeepestPageTree && node >= 0; ++level) {
    const TreeNode &n = nodes_[static_cast<size_t>(node)];
    found.dictionary = dictionaryEntry(n.dictionary, key);
    if (!found.dictionary.isNil()) {
      found.path = n.path + "/" + pathComponent(key);
      return found;
    }
    node = n.parent;
  }
  return found;
}

// A single stream is returned as it is. The streams of an array are joined in order, each followed
// by a newline so that the last token of one does not run into the first of the next; items that
// are no streams are skipped.
std::string Document::pageContent(const DocumentPage &page) const {
  std::string content;
  const host::Value contents = entry(page.dictionary, "Contents");
  host::Value container;
  const NodeValue value = readObject(calls, contents, container);
  if (value.type == NodeType::Stream) return data(container);
  if (value.type != NodeType::Array) return content;
  const ContainerEntries parts(calls, container, NodeType::Array);
  NodeLabel label;
  for (int32_t i = 0; i < parts.count(); ++i) {
    host::Value part;
    if (readObject(calls, parts.entry(i, label), part).type != NodeType::Stream) continue;
    const std::string bytes = data(part);
    // Comparing with the room left avoids an overflowing sum, and ">=" reserves one byte for the
    // newline. With a limit of 100 and 60 bytes held, a part of 39 still fits and one of 40
    // throws.
    if (bytes.size() >= limits::kMostDecodedBytes - content.size())
      throw Failure(ExitCode::Failed, file_,
                    "page " + std::to_string(page.number) + ": its content streams decode to more than " +
                        limits::kMostDecodedText + " together");
    content += bytes;
    content += '\n';
  }
  return content;
}

}  // namespace xqv_tool
