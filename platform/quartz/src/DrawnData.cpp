#include "DrawnData.h"

#include <set>
#include <string>
#include <vector>

#include "StreamData.h"

namespace quartz {

namespace {

// A page reaches a few thousand objects (fonts, images, annotations); one
// that reaches more than this is not drawn rather than walked on.
constexpr std::size_t kMostObjects = std::size_t{1} << 20;

// Keys whose values drawing never reads: the page tree above, the page an
// annotation is on, destinations and actions (which lead to other pages),
// embedded files, thumbnails and metadata.
bool isSkipped(const std::string &key) {
  static const std::set<std::string> kSkipped = {"/Parent", "/P",     "/Dest",      "/A",        "/AA", "/EF",
                                                 "/Thumb",  "/Metadata", "/PieceInfo", "/B", "/StructTreeRoot"};
  return kSkipped.count(key) != 0;
}

// Dictionaries that are other parts of the document than the page's drawing.
bool isOtherPart(QPDFObjectHandle dictionary) {
  QPDFObjectHandle type = dictionary.getKey("/Type");
  return type.isNameAndEquals("/Page") || type.isNameAndEquals("/Pages") || type.isNameAndEquals("/Catalog");
}

}  // namespace

std::uint64_t DrawnData::sizeOf(QPDFObjectHandle stream) {
  const QPDFObjGen id = stream.getObjGen();
  auto found = sizes_.find(id);
  if (found != sizes_.end()) return found->second;
  const std::uint64_t size = decodedSize(stream, kMaxDecodedBytes);
  sizes_.emplace(id, size);
  return size;
}

bool DrawnData::pageFits(QPDFObjectHandle page, QPDFObjectHandle catalog) {
  std::vector<QPDFObjectHandle> pending;
  std::set<QPDFObjGen> seen;
  // The resources the page inherits, up its page tree.
  std::set<QPDFObjGen> above;
  for (QPDFObjectHandle node = page.getKey("/Parent"); node.isDictionary(); node = node.getKey("/Parent")) {
    if (node.isIndirect() && !above.insert(node.getObjGen()).second) break;
    pending.push_back(node.getKey("/Resources"));
  }
  QPDFObjectHandle form = catalog.isDictionary() ? catalog.getKey("/AcroForm") : QPDFObjectHandle::newNull();
  if (form.isDictionary()) pending.push_back(form.getKey("/DR"));
  const QPDFObjGen pageId = page.getObjGen();
  pending.push_back(page);

  std::uint64_t total = 0;
  auto add = [&](QPDFObjectHandle stream) {
    const std::uint64_t size = sizeOf(stream);
    total += size;
    return size <= kMaxDecodedBytes && total <= kMaxDrawnBytes;
  };
  // Poppler decodes a content stream at each place the page's contents list
  // it; the walk below counts it at the first.
  QPDFObjectHandle contents = page.getKey("/Contents");
  if (contents.isArray()) {
    std::set<QPDFObjGen> listed;
    for (int i = 0, n = contents.getArrayNItems(); i < n; ++i) {
      QPDFObjectHandle part = contents.getArrayItem(i);
      if (part.isStream() && !listed.insert(part.getObjGen()).second && !add(part)) return false;
    }
  }

  std::size_t objects = 0;
  while (!pending.empty()) {
    QPDFObjectHandle object = pending.back();
    pending.pop_back();
    if (object.isIndirect() && !seen.insert(object.getObjGen()).second) continue;
    if ((object.isArray() || object.isDictionary() || object.isStream()) && ++objects > kMostObjects) return false;
    if (object.isArray()) {
      for (int i = 0, n = object.getArrayNItems(); i < n; ++i) pending.push_back(object.getArrayItem(i));
      continue;
    }
    QPDFObjectHandle dictionary;
    if (object.isStream()) {
      if (!add(object)) return false;
      dictionary = object.getDict();
    } else if (object.isDictionary()) {
      if (object.getObjGen() != pageId && isOtherPart(object)) continue;
      dictionary = object;
    } else {
      continue;
    }
    for (const std::string &key : dictionary.getKeys())
      if (!isSkipped(key)) pending.push_back(dictionary.getKey(key));
  }
  return true;
}

}  // namespace quartz
