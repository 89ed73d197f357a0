#include "DrawnData.h"

#include <algorithm>
#include <vector>

#include "StreamData.h"

namespace quartz {

namespace {

// A page reaches a few thousand objects (fonts, images, annotations); one
// that reaches more than this is not drawn rather than walked on.
constexpr std::size_t kMostObjects = std::size_t{1} << 20;
// What each use of an XObject weighs besides the data it decodes: poppler
// takes about as long to set up a form's run, or an image's, as to read a
// few kilobytes of content, so a million runs of an empty form weigh as
// much as gigabytes.
constexpr std::uint64_t kUseWeight = 4096;
// Forms drawn inside forms, deeper than any real document goes.
constexpr int kDeepestForms = 64;
// Distinct XObject names one stream's uses are kept for; uses of others
// count as uses of the costliest XObject there.
constexpr std::size_t kMostNames = 4096;
// The name uses past kMostNames count under; a real empty name's uses count
// there too, which only weighs the page more.
const std::string kAnyName;

constexpr std::uint64_t kOver = kMaxDrawnBytes + 1;
std::uint64_t plus(std::uint64_t a, std::uint64_t b) { return std::min(kOver, a + b); }
std::uint64_t times(std::uint64_t count, std::uint64_t cost) {
  if (cost == 0 || count == 0) return 0;
  return count > kOver / cost ? kOver : std::min(kOver, count * cost);
}

// Keys whose values drawing never reads: the page tree above, the page an
// annotation is on, destinations and actions (which lead to other pages),
// embedded files, thumbnails and metadata.
bool isSkipped(const std::string &key) {
  static const std::set<std::string> kSkipped = {"/Parent", "/P",        "/Dest", "/A",  "/AA",           "/EF",
                                                 "/Thumb",  "/Metadata", "/PieceInfo", "/B", "/StructTreeRoot"};
  return kSkipped.count(key) != 0;
}

// Dictionaries that are other parts of the document than the page's drawing.
bool isOtherPart(QPDFObjectHandle dictionary) {
  QPDFObjectHandle type = dictionary.getKey("/Type");
  return type.isNameAndEquals("/Page") || type.isNameAndEquals("/Pages") || type.isNameAndEquals("/Catalog");
}

QPDFObjectHandle keyOf(QPDFObjectHandle dictionary, const char *key) {
  return dictionary.isDictionary() ? dictionary.getKey(key) : QPDFObjectHandle::newNull();
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Counts `/Name Do` in content as it passes, a piece at a time, without
// parsing it: what merely looks like one (in a string, a comment, an inline
// image's data) counts too, which only weighs the page more.
class UseScanner {
 public:
  explicit UseScanner(std::map<std::string, std::uint64_t> &uses) : uses_(uses) {}
  void scan(const unsigned char *data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) take(static_cast<char>(data[i]));
  }
  void finish() { endToken(); }

 private:
  static bool isWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
  static bool isDelimiter(char c) {
    switch (c) {
      case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
        return true;
      default:
        return false;
    }
  }
  void take(char c) {
    if (isWhite(c) || isDelimiter(c)) {
      endToken();
      if (c == '/') {
        inName_ = true;
      } else if (!isWhite(c)) {
        previousIsName_ = false;  // another delimiter between a name and Do
      }
      return;
    }
    if (token_.size() < kLongestToken) token_ += c;
  }
  void endToken() {
    if (inName_) {
      previous_ = decoded(token_);
      previousIsName_ = true;
      inName_ = false;
    } else if (!token_.empty()) {
      if (token_ == "Do" && previousIsName_) {
        auto found = uses_.find(previous_);
        if (found != uses_.end())
          ++found->second;
        else
          ++uses_[uses_.size() < kMostNames ? previous_ : kAnyName];
      }
      previousIsName_ = false;
    }
    token_.clear();
  }
  // A name's #xx escapes decoded, as the resources' keys are.
  static std::string decoded(const std::string &name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (name[i] == '#' && i + 2 < name.size() && hexDigit(name[i + 1]) >= 0 && hexDigit(name[i + 2]) >= 0) {
        out += static_cast<char>(hexDigit(name[i + 1]) * 16 + hexDigit(name[i + 2]));
        i += 2;
      } else {
        out += name[i];
      }
    }
    return out;
  }

  static constexpr std::size_t kLongestToken = 127;  // the longest name a reader keeps
  std::map<std::string, std::uint64_t> &uses_;
  std::string token_;
  std::string previous_;
  bool inName_ = false;
  bool previousIsName_ = false;
};

}  // namespace

struct DrawnData::Run {
  // The cost of a form run with resources, by (form, resources' owner).
  std::map<std::pair<QPDFObjGen, QPDFObjGen>, std::uint64_t> costs;
  std::set<QPDFObjGen> running;  // the forms being run, each inside the one before
};

const DrawnData::Counted &DrawnData::counted(QPDFObjectHandle stream, bool scan) {
  Counted &entry = counted_[stream.getObjGen()];
  if (entry.scanned || (!scan && entry.size > 0)) return entry;
  if (scan) {
    UseScanner scanner(entry.uses);
    entry.size = decodedSize(stream, kMaxDecodedBytes,
                             [&](const unsigned char *data, std::size_t length) { scanner.scan(data, length); });
    scanner.finish();
    entry.scanned = true;
  } else {
    entry.size = decodedSize(stream, kMaxDecodedBytes);
  }
  return entry;
}

std::uint64_t DrawnData::useCost(Run &run, QPDFObjectHandle xobject, QPDFObjectHandle resources,
                                 QPDFObjGen resourcesOwner, int depth) {
  if (!xobject.isStream()) return 0;
  QPDFObjectHandle dictionary = xobject.getDict();
  if (dictionary.getKey("/Subtype").isNameAndEquals("/Form")) {
    // A form has its own resources, or runs with those of what draws it.
    QPDFObjectHandle own = dictionary.getKey("/Resources");
    if (own.isDictionary())
      return plus(kUseWeight,
                  runCost(run, xobject, own, own.isIndirect() ? own.getObjGen() : xobject.getObjGen(), depth + 1));
    return plus(kUseWeight, runCost(run, xobject, resources, resourcesOwner, depth + 1));
  }
  // An image is decoded at each use, its masks with it.
  std::uint64_t cost = plus(kUseWeight, counted(xobject, false).size);
  for (const char *mask : {"/SMask", "/Mask"})
    if (dictionary.getKey(mask).isStream()) cost = plus(cost, counted(dictionary.getKey(mask), false).size);
  return cost;
}

std::uint64_t DrawnData::runCost(Run &run, QPDFObjectHandle content, QPDFObjectHandle resources,
                                 QPDFObjGen resourcesOwner, int depth) {
  if (!content.isStream()) return 0;
  if (depth > kDeepestForms) return kOver;
  const QPDFObjGen id = content.getObjGen();
  // A form drawn inside itself is not drawn again there.
  if (run.running.count(id)) return 0;
  const std::pair<QPDFObjGen, QPDFObjGen> key{id, resourcesOwner};
  auto known = run.costs.find(key);
  if (known != run.costs.end()) return known->second;

  const Counted &content_ = counted(content, true);
  std::uint64_t cost = content_.size;
  if (cost <= kMaxDecodedBytes && !content_.uses.empty()) {
    const std::map<std::string, std::uint64_t> &uses = content_.uses;
    QPDFObjectHandle xobjects = keyOf(resources, "/XObject");
    run.running.insert(id);
    for (const auto &[name, count] : uses) {
      std::uint64_t each = 0;
      if (name == kAnyName) {
        if (xobjects.isDictionary())
          for (const std::string &key : xobjects.getKeys())
            each = std::max(each, useCost(run, xobjects.getKey(key), resources, resourcesOwner, depth));
      } else if (xobjects.isDictionary()) {
        each = useCost(run, xobjects.getKey("/" + name), resources, resourcesOwner, depth);
      }
      cost = plus(cost, times(count, each));
      if (cost >= kOver) break;
    }
    run.running.erase(id);
  }
  run.costs.emplace(key, cost);
  return cost;
}

bool DrawnData::pageFits(QPDFObjectHandle page, QPDFObjectHandle catalog) {
  // What running the page's contents and its annotations' appearances decodes.
  Run run;
  QPDFObjectHandle resources = page.getKey("/Resources");
  QPDFObjGen resourcesOwner = page.getObjGen();
  std::set<QPDFObjGen> above;
  for (QPDFObjectHandle node = page.getKey("/Parent"); !resources.isDictionary() && node.isDictionary();
       node = node.getKey("/Parent")) {
    if (node.isIndirect() && !above.insert(node.getObjGen()).second) break;
    resources = node.getKey("/Resources");
    resourcesOwner = node.getObjGen();
  }
  std::uint64_t ran = 0;
  QPDFObjectHandle contents = page.getKey("/Contents");
  if (contents.isArray()) {
    for (int i = 0, n = contents.getArrayNItems(); i < n && ran < kOver; ++i)
      ran = plus(ran, runCost(run, contents.getArrayItem(i), resources, resourcesOwner, 0));
  } else {
    ran = runCost(run, contents, resources, resourcesOwner, 0);
  }
  QPDFObjectHandle annotations = page.getKey("/Annots");
  for (int i = 0, n = annotations.isArray() ? annotations.getArrayNItems() : 0; i < n && ran < kOver; ++i) {
    QPDFObjectHandle normal = keyOf(keyOf(annotations.getArrayItem(i), "/AP"), "/N");
    std::vector<QPDFObjectHandle> appearances;
    if (normal.isDictionary() && !normal.isStream()) {
      for (const std::string &state : normal.getKeys()) appearances.push_back(normal.getKey(state));
    } else {
      appearances.push_back(normal);
    }
    for (QPDFObjectHandle appearance : appearances) {
      if (!appearance.isStream()) continue;
      QPDFObjectHandle own = appearance.getDict().getKey("/Resources");
      ran = plus(ran, runCost(run, appearance, own, own.isIndirect() ? own.getObjGen() : appearance.getObjGen(), 0));
    }
  }
  if (ran > kMaxDrawnBytes) return false;

  // Every stream the page may draw with, each once.
  std::vector<QPDFObjectHandle> pending;
  above.clear();
  for (QPDFObjectHandle node = page.getKey("/Parent"); node.isDictionary(); node = node.getKey("/Parent")) {
    if (node.isIndirect() && !above.insert(node.getObjGen()).second) break;
    pending.push_back(node.getKey("/Resources"));
  }
  QPDFObjectHandle form = keyOf(catalog, "/AcroForm");
  if (form.isDictionary()) pending.push_back(form.getKey("/DR"));
  const QPDFObjGen pageId = page.getObjGen();
  pending.push_back(page);
  std::set<QPDFObjGen> seen;
  std::uint64_t total = 0;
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
      const std::uint64_t size = counted(object, false).size;
      total += size;
      if (size > kMaxDecodedBytes || total > kMaxDrawnBytes) return false;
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
