/*
 * Builds a small fake PDF tree, opens it through the plugin's document class and drives the typed
 * getters on it. A Tree makes one value of each type and puts the same references into a catalog
 * and an Items array; openTree turns that into a document object. The table of getter kinds ties
 * each getter to its keys and indexes in the tree, so the table and the tree's constructor must
 * change together. A test picks a kind, gets a holder from holderFor and passes both to callGetter
 * with the same found flag.
 */
#include "TreeFake.h"

#include <stdexcept>

namespace tree {

const char *holderName(Holder h) {
  switch (h) {
    case Holder::Dictionary: return "Dictionary";
    case Holder::Array: return "Array";
    case Holder::Object: return "Object";
  }
  return "?";
}

// GoogleTest finds this by argument-dependent lookup and prints the holder's name instead of a
// bare number.
void PrintTo(Holder h, std::ostream *os) { *os << holderName(h); }

// The comparison needs a std::string, since comparing the C strings directly would compare
// addresses. A host string counts as a reference here, but isWrapper leaves it out, so NameValue
// is a reference without a wrapper.
bool GetterKind::isReference() const {
  const std::string t = varType;
  return t != "boolean" && t != "integer" && t != "double";
}
bool GetterKind::isWrapper() const { return isReference() && std::string(varType) != "string"; }

// Each row gives a key and index where the getter succeeds and a pair where it fails.
// IntegerValue, for example, finds "Int" or index 1 and fails on the null at "Null" or index 8.
// The vector is static because getterKind hands out references into it.
const std::vector<GetterKind> &getterKinds() {
  // Items holds the same values as the catalog entries, in this order, null at 8.
  static const std::vector<GetterKind> kinds = {
      {"BooleanValue", "Boolean", "boolean", "Bool", 0, "Null", 8},
      {"IntegerValue", "Integer", "integer", "Int", 1, "Null", 8},
      {"SingleValue", "Number", "double", "Real", 2, "Null", 8},
      {"NameValue", "Name", "string", "Name", 3, "Null", 8},
      {"StringValue", "String", "CGPDFStringXQV", "String", 4, "Null", 8},
      {"ArrayValue", "Array", "CGPDFArrayXQV", "Array", 5, "Null", 8},
      {"DictionaryValue", "Dictionary", "CGPDFDictionaryXQV", "Dict", 6, "Null", 8},
      {"StreamValue", "Stream", "CGPDFStreamXQV", "Stream", 7, "Null", 8},
      // Any entry is an object, so only an absent one fails.
      {"ObjectValue", "Object", "CGPDFObjectXQV", "Int", 1, "Absent", 9},
  };
  return kinds;
}

const GetterKind &getterKind(const std::string &method) {
  for (const GetterKind &k : getterKinds())
    if (method == k.method) return k;
  throw std::invalid_argument("no getter " + method);
}

// An object wrapper has no ObjectValue, so tests that combine holders and kinds have to skip that
// pair.
bool hasGetter(Holder h, const GetterKind &k) { return h != Holder::Object || std::string(k.method) != "ObjectValue"; }

// Dictionaries and arrays have one Quartz function for each type, so SingleValue on an array gives
// CGPDFArrayGetNumber. Objects use one function for every type.
std::string quartzFunction(Holder h, const GetterKind &k) {
  switch (h) {
    case Holder::Dictionary: return std::string("CGPDFDictionaryGet") + k.quartz;
    case Holder::Array: return std::string("CGPDFArrayGet") + k.quartz;
    case Holder::Object: return "CGPDFObjectGetValue";
  }
  return "?";
}

const std::string &nameBytes() {
  static const std::string bytes = "A B\xE9";
  return bytes;
}

// Members are initialised in the order the class declares them, not the order written here, so
// items and catalog must be declared after the values they contain. The order inside items must
// match the indexes in getterKinds.
Tree::Tree()
    : boolean(fake::boolean(kBooleanByte)),
      integer(fake::integer(kInteger)),
      real(fake::real(kReal)),
      name(fake::name(nameBytes())),
      string(fake::string("pdf string", u"pdf string")),
      array(fake::array({fake::integer(1), fake::integer(2)})),
      dict(fake::dictionary({{"Inner", fake::integer(5)}})),
      stream(fake::stream(fake::dictionary({{"Length", fake::integer(4)}}), "data", CGPDFDataFormatRaw)),
      null(fake::null()),
      items(fake::array({boolean, integer, real, name, string, array, dict, stream, null})),
      catalog(fake::dictionary({{"Bool", boolean},
                                {"Int", integer},
                                {"Real", real},
                                {"Name", name},
                                {"String", string},
                                {"Array", array},
                                {"Dict", dict},
                                {"Stream", stream},
                                {"Null", null},
                                {"Items", items}})) {}

// Keeps the low 32 bits of the pointer, the form in which the tests pass and compare a Handle.
int32_t handleOf(const void *quartzRef) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(quartzRef)); }

// Typed wrappers hold the typed reference inside the object, while ObjectValue holds the object
// itself. That is the integer, because its row in getterKinds points at "Int" and index 1.
int32_t Tree::handleFor(const GetterKind &k) const {
  const std::string m = k.method;
  if (m == "StringValue") return handleOf(fake::asString(string));
  if (m == "ArrayValue") return handleOf(fake::asArray(array));
  if (m == "DictionaryValue") return handleOf(fake::asDictionary(dict));
  if (m == "StreamValue") return handleOf(fake::asStream(stream));
  if (m == "ObjectValue") return handleOf(integer);
  throw std::invalid_argument(m + " delivers no wrapper");
}

void TreeFake::SetUp() {
  fake::reset();
  PluginTest::SetUp();
}

// Misuses are read after the base class has torn down, so that those made during the teardown are
// reported too, and before the reset.
void TreeFake::TearDown() {
  PluginTest::TearDown();
  for (const std::string &m : fake::misuses()) ADD_FAILURE() << "platform misuse: " << m;
  fake::reset();
}

host::Value TreeFake::openDocument(const fake::Document &answers) {
  CGPDFDocumentRef ref = fake::openDocument(answers);
  // The constructor retains: the document object becomes the only owner.
  host::Value document = host.newObject("CGPDFDocumentXQV", {host::Value::integer(handleOf(ref))});
  // This must follow newObject: until the constructor has retained the document, this reference is
  // the one that keeps it alive.
  CGPDFDocumentRelease(ref);
  return document;
}

host::Value TreeFake::openTree(const Tree &t) {
  fake::Document answers;
  answers.catalog = t.catalog;
  return openDocument(answers);
}

host::Value TreeFake::catalogOf(const host::Value &document) { return document.call("Catalog"); }

host::Value TreeFake::itemsOf(const host::Value &document) {
  host::Var items("CGPDFArrayXQV");
  if (!catalogOf(document).call("ArrayValue", {"Items", items}).toBool()) throw std::runtime_error("no Items array");
  return items.value();
}

// For a dictionary or array the entry is chosen later, in callGetter, so found has no effect here.
// An object is itself the entry, so a getter that should fail is given the null object.
host::Value TreeFake::holderFor(const host::Value &document, Holder h, const GetterKind &k, bool found) {
  if (h == Holder::Dictionary) return catalogOf(document);
  if (h == Holder::Array) return itemsOf(document);
  host::Var object("CGPDFObjectXQV");
  if (!catalogOf(document).call("ObjectValue", {found ? k.key : "Null", object}).toBool())
    throw std::runtime_error("no object entry");
  return object.value();
}

bool TreeFake::callGetter(const host::Value &holder, Holder h, const GetterKind &k, bool found, host::Var &variable) {
  switch (h) {
    case Holder::Dictionary: return holder.call(k.method, {found ? k.key : k.failKey, variable}).toBool();
    case Holder::Array: return holder.call(k.method, {found ? k.index : k.failIndex, variable}).toBool();
    case Holder::Object: return holder.call(k.method, {variable}).toBool();
  }
  return false;
}

std::vector<std::string> TreeFake::hostCalls() const {
  std::vector<std::string> calls;
  // rfind with position 0 matches only at the start, so it drops the entries that begin with
  // "resolve " and keeps the rest in order.
  for (const std::string &e : host.log())
    if (e.rfind("resolve ", 0) != 0) calls.push_back(e);
  return calls;
}

}  // namespace tree
