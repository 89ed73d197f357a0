/*
 * Checks that a wrapper whose Handle names nothing alive gives null results from the members of
 * its class. expectNullAnswers picks the checks by the wrapper's class name: the dictionary, array
 * and object classes share one walk over a table of typed getters, and the other classes have a
 * function of their own. The small expect helpers record a failure and carry on, so one run can
 * report several wrong answers. The `what` text grows on its way down, so that a failure names the
 * case, the member and its argument.
 */
#include "NullAnswers.h"

#include <gtest/gtest.h>

#include <vector>

namespace robust {
namespace {

using host::Arg;
using host::Value;
using host::Var;

void expectNil(const Value &v, const std::string &what) { EXPECT_TRUE(v.isNil()) << what << " gave " << v.describe(); }
void expectZero(const Value &v, const std::string &what) { EXPECT_EQ(v.toInt(), 0) << what; }
void expectFalse(const Value &v, const std::string &what) { EXPECT_FALSE(v.toBool()) << what; }

void expectNoBox(const Value &rect, const std::string &what) {
  if (rect.isNil()) return;
  EXPECT_EQ(rect.className(), "CGRectXQV") << what;
  for (const char *side : {"X", "Y", "Width", "Height"})
    EXPECT_EQ(rect.get(side).toDouble(), 0.0) << what << " " << side;
}

// A dictionary's List: nil, or (what Quartz's enumeration of nothing makes)
// a list without entries.
void expectNoList(const Value &list, const std::string &what) {
  if (list.isNil()) return;
  EXPECT_EQ(list.className(), "CGPDFDictionaryListXQV") << what;
  expectZero(list.get("Count"), what + " Count");
  // With a Count of 0, index 0 is already past the end, so even the first entry must come back
  // nil.
  expectNil(list.call("Key", {0}), what + " Key(0)");
  expectNil(list.call("Value", {0}), what + " Value(0)");
}

const char *const kBoxes[] = {"ArtBox", "BleedBox", "CropBox", "MediaBox", "TrimBox"};

struct TypedGetter {
  const char *method;
  const char *type;  // of its byref variable
};
const TypedGetter kTypedGetters[] = {
    {"ObjectValue", "CGPDFObjectXQV"},   {"BooleanValue", "Boolean"},        {"IntegerValue", "Integer"},
    {"SingleValue", "Double"},           {"NameValue", "String"},            {"StringValue", "CGPDFStringXQV"},
    {"ArrayValue", "CGPDFArrayXQV"},     {"DictionaryValue", "CGPDFDictionaryXQV"},
    {"StreamValue", "CGPDFStreamXQV"},
};

// A String counts as a reference here: like an object variable it must be nil after a getter that
// failed. For the three plain types only the false result is checked, not what the variable holds.
bool holdsReference(const std::string &type) { return type != "Boolean" && type != "Integer" && type != "Double"; }

// The value a variable holds before a call. It must not be nil for the reference types, or a
// getter that leaves its variable alone would pass the check for nil.
Value presetFor(host::Host &host, const std::string &type, const Carriers &presets) {
  if (type == "String") return host.string("before");
  if (type == "Boolean") return Value::boolean(true);
  if (type == "Integer") return Value::integer(7);
  if (type == "Double") return Value::number(0.5);
  return presets.of(type);
}

// Every typed getter at every address answers false, and a variable that held
// a reference holds none after it. An empty address list means the getters
// take none (the object class, which has no ObjectValue).
void expectNoEntries(host::Host &host, const Value &wrapper, const std::vector<Arg> &addresses,
                     const Carriers &presets, const std::string &what) {
  const bool addressed = !addresses.empty();
  // Without addresses the inner loop must still run once for a getter, so one placeholder fills
  // the list. It is not passed to the getter, since args takes an address only when addressed is
  // true.
  const std::vector<Arg> none = {Arg(nullptr)};
  for (const TypedGetter &g : kTypedGetters) {
    if (!addressed && std::string(g.method) == "ObjectValue") continue;
    for (const Arg &at : addressed ? addresses : none) {
      const std::string call = what + " " + g.method + "(" + (addressed ? at.value().describe() : "") + ")";
      // Each call gets a fresh variable; a shared one would be nil after the first getter and
      // prove nothing about the next.
      Var variable(g.type, presetFor(host, g.type, presets));
      std::vector<Arg> args;
      if (addressed) args.push_back(at);
      args.push_back(Arg(variable));
      expectFalse(wrapper.call(g.method, args), call);
      if (holdsReference(g.type)) expectNil(variable.value(), call + " variable");
    }
  }
}

void documentAnswers(host::Host &host, const Value &doc, const std::string &what) {
  for (const char *p : {"IsEncrypted", "IsUnlocked", "AllowsPrinting", "AllowsCopying"})
    expectFalse(doc.get(p), what + " " + p);
  for (const char *p : {"MinorVersion", "MajorVersion", "PageCount"}) expectZero(doc.get(p), what + " " + p);
  for (const char *m : {"GetID", "GetInfo", "Catalog"}) expectNil(doc.call(m), what + " " + m);
  // Pages count from 1, so 0 and -1 are out of range for any document, while 1 and 2 are numbers a
  // live one could answer.
  for (int page : {0, 1, 2, -1}) {
    const std::string at = "(" + std::to_string(page) + ")";
    expectNil(doc.call("Page", {page}), what + " Page" + at);
    expectZero(doc.call("RotationAngle", {page}), what + " RotationAngle" + at);
    for (const char *box : kBoxes) expectNoBox(doc.call(box, {page}), what + " " + box + at);
  }
  for (const char *password : {"", "user", "owner"})
    expectFalse(doc.call("UnlockWithPassword", {password}), what + " UnlockWithPassword(\"" + password + "\")");

  // Drawing it leaves every pixel as it was.
  constexpr uint32_t kBackground = 0xFF336699;
  const Value picture = host.picture(4, 4);
  host::Host::fill(picture, kBackground);
  // The rectangle covers the whole 4 by 4 picture, so a page drawn anywhere inside it would change
  // pixels that the loop below compares.
  picture.call("Graphics").call("DrawCGPDFDocumentXQV",
                                {doc, host.newObject("CGRectXQV", {0.0, 0.0, 4.0, 4.0}), 1});
  const host::Picture pixels = host::Host::pixels(picture);
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) EXPECT_EQ(pixels.pixel(x, y), kBackground) << what << " drawn";
}

void pageAnswers(const Value &page, const std::string &what) {
  expectZero(page.call("RotationAngle", {0}), what + " RotationAngle");
  for (const char *box : kBoxes) expectNoBox(page.call(box), what + " " + box);
  expectZero(page.call("PageNumber"), what + " PageNumber");
  expectNil(page.call("Dictionary"), what + " Dictionary");
}

void streamAnswers(const Value &stream, const std::string &what) {
  expectNil(stream.call("Dictionary"), what + " Dictionary");
  // Starts at 5, so the 0 expected afterwards shows that the call wrote the variable although it
  // returned nil.
  Var format("Integer", Value::integer(5));
  expectNil(stream.call("Data", {format}), what + " Data");
  EXPECT_EQ(format.value().toInt(), 0) << what << " Data format";
}

void stringAnswers(const Value &string, const std::string &what) {
  expectNil(string.call("Text"), what + " Text");
  expectNil(string.call("Bytes"), what + " Bytes");
  expectZero(string.call("Length"), what + " Length");
}

}  // namespace

void expectNullAnswers(host::Host &host, const Value &wrapper, const Carriers &presets, const std::string &what) {
  const std::string cls = wrapper.className();
  if (cls == "CGPDFDocumentXQV") return documentAnswers(host, wrapper, what);
  // Whatever it names, the document of a wrapper can be read.
  (void)wrapper.get("Document");
  if (cls == "CGPDFPageXQV") return pageAnswers(wrapper, what);
  if (cls == "CGPDFDictionaryXQV") {
    expectZero(wrapper.call("Count"), what + " Count");
    expectNoList(wrapper.call("List"), what + " List");
    return expectNoEntries(host, wrapper, {"Type", "XQVTest", "Pages", "", "Int"}, presets, what);
  }
  if (cls == "CGPDFArrayXQV") {
    expectZero(wrapper.call("Count"), what + " Count");
    // Besides ordinary indices, these hold one below zero and the largest 32-bit integer,
    // 2147483647, where adding 1 to the index would overflow.
    const std::vector<Arg> indices = {0, 1, 4, -1, 0x7FFFFFFF};
    for (const Arg &i : indices) expectFalse(wrapper.call("NullValue", {i}), what + " NullValue");
    return expectNoEntries(host, wrapper, indices, presets, what);
  }
  if (cls == "CGPDFObjectXQV") {
    expectZero(wrapper.call("Type"), what + " Type");
    return expectNoEntries(host, wrapper, {}, presets, what);
  }
  if (cls == "CGPDFStreamXQV") return streamAnswers(wrapper, what);
  if (cls == "CGPDFStringXQV") return stringAnswers(wrapper, what);
  // A class without a branch above fails here instead of passing unchecked.
  ADD_FAILURE() << what << ": no null answers known for class " << cls;
}

}  // namespace robust
