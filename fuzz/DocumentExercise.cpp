/*
 * Opens arbitrary bytes as a PDF through the host's own classes, then makes every kind of read on
 * the result and draws the first page. exerciseDocument runs the order: open, unlock, read the
 * document's properties, walk the object tree, read the pages, draw. The tree walk takes values
 * off a stack, and each container it opens puts its entries back on that stack. One object budget
 * and one set of opened containers serve the three roots, so a loop in the input ends and the
 * total work stays bounded. Most answers are thrown away, because the calls themselves are the
 * exercise.
 */
#include "DocumentExercise.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace exercise {
namespace {

using host::Value;

using host::Var;

// The object type codes of CGPDFObjectXQV.
enum Type { kNull = 1, kBoolean, kInteger, kReal, kName, kString, kArray, kDictionary, kStream };

// Each name is both a document method taking a page number and a page method taking nothing, so
// readPages uses the one table for both.
const char *const kBoxes[] = {"ArtBox", "BleedBox", "CropBox", "MediaBox", "TrimBox"};

// Reads a rectangle as host code would, so a bad one shows up here.
void readRect(const Value &rect) {
  if (rect.isNil()) return;
  for (const char *side : {"X", "Y", "Width", "Height"}) (void)rect.get(side).toDouble();
}

// Every object reachable within the limits, through every getter that
// applies and some that do not. Containers wait on a stack of their own, so
// the depth of the input never becomes depth of native calls.
class TreeWalk {
 public:
  explicit TreeWalk(const Limits &limits) : limits_(limits) {}

  // Object is a value whose type still has to be asked; the other three are already unwrapped to
  // their own class.
  enum class Kind { Object, Dictionary, Array, Stream };

  void walk(Kind kind, const Value &root) {
    pending_.push_back({kind, root, 0});
    while (!pending_.empty()) {
      // Moved out before the pop because the handlers push onto pending_, which may reallocate it
      // and would leave a reference to its last element dangling.
      const Pending next = std::move(pending_.back());
      pending_.pop_back();
      switch (next.kind) {
        case Kind::Object: object(next.value, next.depth); break;
        case Kind::Dictionary: dictionary(next.value, next.depth); break;
        case Kind::Array: array(next.value, next.depth); break;
        case Kind::Stream: stream(next.value, next.depth); break;
      }
    }
  }

 private:
  struct Pending {
    Kind kind;
    Value value;
    int depth;
  };

  void later(Kind kind, const Value &value, int depth) { pending_.push_back({kind, value, depth}); }

  void dictionary(const Value &dict, int depth) {
    if (!enter("dictionary", dict, depth)) return;
    (void)dict.call("Count").toInt();
    Value list = dict.call("List");
    if (list.isNil()) return;
    const int entries = list.get("Count").toInt();
    // The limit caps the loop only; entries keeps the real count, so the read past the end below
    // is past the end of a long list too.
    const int count = std::min(entries, limits_.entries);
    // Queuing costs no budget, since object() charges each value when it is popped. With one
    // object left, up to 256 values are still queued, and all but the first popped return at once.
    for (int i = 0; i < count && budget(); ++i) {
      const Value key = list.call("Key", {i});
      // Queued before the key is tested, so a value whose key is nil is still walked.
      later(Kind::Object, list.call("Value", {i}), depth + 1);
      if (key.isNil()) continue;
      // The same entry by key, through a getter of another type too.
      const std::string name = key.bytes();
      Var entry("CGPDFObjectXQV");
      (void)dict.call("ObjectValue", {name, entry}).toBool();
      Var integer("Integer");
      (void)dict.call("IntegerValue", {name, integer}).toBool();
      Var text("String");
      (void)dict.call("NameValue", {name, text}).toBool();
    }
    // Past the end: nil, not a read beyond the list.
    (void)list.call("Key", {entries});
    (void)list.call("Value", {-1});
    // The queued values are used after this, so they have to stand without the list.
    list.call("Close");
  }

  void array(const Value &array, int depth) {
    if (!enter("array", array, depth)) return;
    const int count = array.call("Count").toInt();
    const int read = std::min(count, limits_.entries);
    for (int i = 0; i < read && budget(); ++i) {
      Var item("CGPDFObjectXQV");
      if (array.call("ObjectValue", {i, item}).toBool()) later(Kind::Object, item.value(), depth + 1);
      (void)array.call("NullValue", {i}).toBool();
      Var number("Double");
      (void)array.call("SingleValue", {i, number}).toBool();
    }
    // Uses count, not read: an array of 3 is asked for index 3, and one of 1000 for index 1000,
    // although only 256 entries were read.
    Var beyond("CGPDFObjectXQV");
    (void)array.call("ObjectValue", {count, beyond}).toBool();
  }

  void stream(const Value &stream, int depth) {
    if (!enter("stream", stream, depth)) return;
    later(Kind::Dictionary, stream.call("Dictionary"), depth + 1);
    Var format("Integer");
    (void)stream.call("Data", {format}).bytes();
  }

  // Unwrapping adds no depth, as the step was counted when the entry was queued. The catalog is at
  // 0, its entries at 1, a dictionary among them is opened at 1 and queues its own entries at 2.
  void object(const Value &object, int depth) {
    if (object.isNil() || !budget()) return;
    --objects_;
    const int type = object.call("Type").toInt();
    switch (type) {
      case kBoolean: scalar(object, "BooleanValue", "Boolean"); break;
      case kInteger: scalar(object, "IntegerValue", "Integer"); break;
      case kReal: scalar(object, "SingleValue", "Double"); break;
      case kName: scalar(object, "NameValue", "String"); break;
      // Read at once rather than queued, since a string holds no further objects.
      case kString: {
        Var s("CGPDFStringXQV");
        if (object.call("StringValue", {s}).toBool()) string(s.value());
        break;
      }
      case kArray: {
        Var a("CGPDFArrayXQV");
        if (object.call("ArrayValue", {a}).toBool()) later(Kind::Array, a.value(), depth);
        break;
      }
      case kDictionary: {
        Var d("CGPDFDictionaryXQV");
        if (object.call("DictionaryValue", {d}).toBool()) later(Kind::Dictionary, d.value(), depth);
        break;
      }
      case kStream: {
        Var s("CGPDFStreamXQV");
        if (object.call("StreamValue", {s}).toBool()) later(Kind::Stream, s.value(), depth);
        break;
      }
      default: break;
    }
    // A getter of the wrong type answers false.
    Var wrong("Integer");
    if (type != kInteger) (void)object.call("IntegerValue", {wrong}).toBool();
  }

  void string(const Value &s) {
    if (s.isNil()) return;
    (void)s.call("Text").bytes();
    const Value bytes = s.call("Bytes");
    if (!bytes.isNil()) (void)host::Host::blockBytes(bytes);
    (void)s.call("Length").toInt();
  }

  bool budget() const { return objects_ > 0; }

  // A container is opened once, within the depth and while objects remain.
  bool enter(const char *kind, const Value &container, int depth) {
    // These tests come before the insertion, so a container refused for its depth is not marked
    // and can still be opened by a shorter path.
    if (container.isNil() || depth > limits_.depth || !budget()) return false;
    // A second insertion of the same pair answers false, which stops a page's link back to its
    // parent from looping.
    return visited_.insert({kind, container.get("Handle").toInt()}).second;
  }

  void scalar(const Value &object, const char *getter, const char *type) {
    Var value(type);
    if (!object.call(getter, {value}).toBool()) return;
    const Value read = value.value();
    if (read.kind() == host::Kind::String) (void)read.bytes();
  }

  const Limits &limits_;
  // Initialised from limits_, which therefore has to be declared before it.
  int objects_ = limits_.objects;
  std::set<std::pair<std::string, int32_t>> visited_;
  std::vector<Pending> pending_;
};

void readPages(const Value &doc, const Limits &limits) {
  // With 3 pages the loop below runs from 0 to 4.
  const int count = std::min(doc.get("PageCount").toInt(), limits.pages);
  // One past the end, and 0, give nothing.
  for (int number = 0; number <= count + 1; ++number) {
    const Value page = doc.call("Page", {number});
    (void)doc.call("RotationAngle", {number}).toInt();
    // Asked before the nil test, so the document's own fallback for a number without a page is
    // used too.
    for (const char *box : kBoxes) readRect(doc.call(box, {number}));
    if (page.isNil()) continue;
    (void)page.call("PageNumber").toInt();
    (void)page.call("RotationAngle", {number}).toInt();
    for (const char *box : kBoxes) readRect(page.call(box));
    const Value dict = page.call("Dictionary");
    if (!dict.isNil()) (void)dict.call("Count").toInt();
  }
}

void drawFirstPage(host::Host &host, const Value &doc, const Limits &limits) {
  const double side = limits.pictureSize;
  const Value picture = host.picture(limits.pictureSize, limits.pictureSize);
  picture.call("Graphics").call("DrawCGPDFDocumentXQV",
                                {doc, host.newObject("CGRectXQV", {0.0, 0.0, side, side}), 1});
}

}  // namespace

bool exerciseDocument(host::Host &host, const std::string &bytes, const Limits &limits) {
  // Declared outside the block so that the provider is let go before the document is used, which
  // then has to live on its own hold on the data.
  Value doc;
  {
    const Value provider = host.newObject("CGDataProviderXQV", {host.string(bytes, host::kEncodingUnknown)});
    doc = host.call("CGOpenPDFDocumentXQV", {provider});
  }
  if (doc.isNil()) return false;
  // The passwords the fixtures and most of the shared corpus use: a wrong one,
  // the user's, and the owner's, which lifts the restrictions.
  if (doc.get("IsEncrypted").toBool()) {
    // IsUnlocked is asked again before each try, so the first password that works ends them. The
    // owner's is tried regardless, and a document that stays locked is exercised all the same.
    for (const char *password : {"", "user", "view"})
      if (!doc.get("IsUnlocked").toBool()) (void)doc.call("UnlockWithPassword", {password}).toBool();
    (void)doc.call("UnlockWithPassword", {"owner"}).toBool();
  }
  for (const char *p : {"IsUnlocked", "AllowsPrinting", "AllowsCopying"}) (void)doc.get(p).toBool();
  for (const char *p : {"MajorVersion", "MinorVersion"}) (void)doc.get(p).toInt();

  // One walk for all three roots: a catalog that uses up the objects leaves the other two
  // unopened.
  TreeWalk walk(limits);
  walk.walk(TreeWalk::Kind::Dictionary, doc.call("Catalog"));
  walk.walk(TreeWalk::Kind::Dictionary, doc.call("GetInfo"));
  walk.walk(TreeWalk::Kind::Array, doc.call("GetID"));
  readPages(doc, limits);
  drawFirstPage(host, doc, limits);
  return true;
}

}  // namespace exercise
