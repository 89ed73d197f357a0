// Every class as the host took it in: properties, methods and constants in
// their order, with their types, accessors and flags, and the extension and
// global methods. Host code can use only what the host parsed.
#include <string>
#include <vector>

#include "HostState.h"
#include "TreeFake.h"

namespace tree {
namespace {

// Holds the declarations the host should have read from the plugin as literal tables and compares
// them with the host's own records. The first test walks classRows() and checks each row against
// the ClassInfo that findClass returns, by position, so the order of entries in a row is part of
// the expectation. The extension and global methods are instead searched for by their exact text.
// Two checks go beyond the tables and compare function addresses: the list's destructor with its
// first method, and the FolderItem extension with the global that takes a file.
enum class Access { StandardReadWrite, StandardRead, Function };

// The access kind fixes what both accessors must be: StandardReadWrite wants kStandardAccessor
// twice, StandardRead wants it as getter with a setter of 0, and Function wants a getter of its
// own, again with a setter of 0.
struct PropertyRow {
  const char *name;
  const char *type;
  Access access;
  uint32_t param;
};

struct ConstantRow {
  const char *name;
  int32_t value;
};

// Methods are whole declarations compared as strings, so even a renamed parameter or a change of
// letter case fails the row.
struct ClassRow {
  const char *name;
  std::vector<PropertyRow> properties;
  std::vector<std::string> methods;
  std::vector<ConstantRow> constants;
};

// The one property in these tables that host code may write.
const PropertyRow kHandle = {"Handle", "Integer", Access::StandardReadWrite, 0};
// Shared only by classes whose Document has param 4; CGPDFDictionaryListXQV spells out its own row
// because its param is 8.
const PropertyRow kDocument = {"Document", "CGPDFDocumentXQV", Access::StandardRead, 4};

// The typed getters in their order, each addressed as the class addresses entries.
std::vector<std::string> typedGetters(const std::string &address) {
  // The address brings its own trailing comma and space: "key as string, " gives "BooleanValue(key
  // as string, byref value as boolean) as boolean", while an empty address gives
  // "BooleanValue(byref value as boolean) as boolean".
  const char *kinds[][2] = {{"ObjectValue", "CGPDFObjectXQV"}, {"BooleanValue", "boolean"},
                            {"IntegerValue", "integer"},       {"SingleValue", "double"},
                            {"NameValue", "string"},           {"StringValue", "CGPDFStringXQV"},
                            {"ArrayValue", "CGPDFArrayXQV"},   {"DictionaryValue", "CGPDFDictionaryXQV"},
                            {"StreamValue", "CGPDFStreamXQV"}};
  std::vector<std::string> declarations;
  for (const auto &k : kinds) {
    if (address.empty() && std::string(k[0]) == "ObjectValue") continue;  // an object is no container
    declarations.push_back(std::string(k[0]) + "(" + address + "byref value as " + k[1] + ") as boolean");
  }
  return declarations;
}

// Appends to its own copy of the first list, so a class's own methods come before the typed
// getters, as the comparison by position needs.
std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string> &then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

const std::vector<ClassRow> &classRows() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid.
  static const std::vector<ClassRow> rows = {
      {"CGPDFDocumentXQV",
       {kHandle,
        {"IsEncrypted", "Boolean", Access::Function, 0},
        {"IsUnlocked", "Boolean", Access::Function, 0},
        {"AllowsPrinting", "Boolean", Access::Function, 0},
        {"AllowsCopying", "Boolean", Access::Function, 0},
        {"MinorVersion", "Integer", Access::Function, 0},
        {"MajorVersion", "Integer", Access::Function, 0},
        {"PageCount", "Integer", Access::Function, 0}},
       {"Constructor(dataProvider as CGDataProviderXQV)", "Constructor(file as folderitem)",
        "Constructor(url as string)", "Constructor(Handle as Integer)", "GetID as CGPDFArrayXQV",
        "GetInfo as CGPDFDictionaryXQV", "RotationAngle(page as integer) as integer",
        "ArtBox(page as integer) as CGRectXQV", "BleedBox(page as integer) as CGRectXQV",
        "CropBox(page as integer) as CGRectXQV", "MediaBox(page as integer) as CGRectXQV",
        "TrimBox(page as integer) as CGRectXQV", "UnlockWithPassword(name as string) as boolean",
        "Page(index as integer) as CGPDFPageXQV", "Catalog as CGPDFDictionaryXQV"},
       {}},
      {"CGPDFPageXQV",
       {kHandle, kDocument},
       {"RotationAngle(page as integer) as integer", "ArtBox as CGRectXQV", "BleedBox as CGRectXQV",
        "CropBox as CGRectXQV", "MediaBox as CGRectXQV", "TrimBox as CGRectXQV", "PageNumber as integer",
        "Dictionary as CGPDFDictionaryXQV"},
       {{"kCGPDFMediaBox", 0}, {"kCGPDFCropBox", 1}, {"kCGPDFBleedBox", 2}, {"kCGPDFTrimBox", 3}, {"kCGPDFArtBox", 4}}},
      {"CGPDFDictionaryXQV",
       {kHandle, kDocument},
       joined({"Count as integer", "List as CGPDFDictionaryListXQV"}, typedGetters("key as string, ")),
       {}},
      {"CGPDFStringXQV", {kHandle, kDocument}, {"Text as string", "Bytes as MemoryBlock", "Length as integer"}, {}},
      {"CGPDFObjectXQV",
       {kHandle, kDocument},
       joined({"Type as integer"}, typedGetters("")),
       {{"kCGPDFObjectTypeNull", 1},
        {"kCGPDFObjectTypeBoolean", 2},
        {"kCGPDFObjectTypeInteger", 3},
        {"kCGPDFObjectTypeReal", 4},
        {"kCGPDFObjectTypeName", 5},
        {"kCGPDFObjectTypeString", 6},
        {"kCGPDFObjectTypeArray", 7},
        {"kCGPDFObjectTypeDictionary", 8},
        {"kCGPDFObjectTypeStream", 9}}},
      {"CGPDFDictionaryListXQV",
       {{"Count", "Integer", Access::Function, 0}, {"Document", "CGPDFDocumentXQV", Access::StandardRead, 8}},
       {"Close", "Key(index as integer) as string", "Value(index as integer) as CGPDFObjectXQV"},
       {}},
      {"CGPDFArrayXQV",
       {kHandle, kDocument},
       joined({"Count as integer", "NullValue(index as integer) as boolean"}, typedGetters("index as integer, ")),
       {}},
      {"CGPDFStreamXQV",
       {kHandle, kDocument},
       {"Dictionary as CGPDFDictionaryXQV", "Data(byref format as integer) as string"},
       {{"CGPDFDataFormatRaw", 0}, {"CGPDFDataFormatJPEGEncoded", 1}, {"CGPDFDataFormatJPEG2000", 2}}},
  };
  return rows;
}

class TreeFakeClassTables : public TreeFake {};

TEST_F(TreeFakeClassTables, EveryClassIsAsTheHostParsedIt) {
  for (const ClassRow &row : classRows()) {
    SCOPED_TRACE(row.name);
    const host::ClassInfo *c = host::stateOf(host).findClass(row.name);
    // An ASSERT leaves the whole test, not just this round of the loop: after one fails, the
    // remaining classes go unchecked.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->dataSize, 16u);
    EXPECT_NE(c->destructor, nullptr);

    // The sizes must agree before the loop, which indexes both vectors with the same i; the
    // methods and constants below are guarded the same way.
    ASSERT_EQ(c->properties.size(), row.properties.size());
    for (size_t i = 0; i < row.properties.size(); ++i) {
      const host::Property &p = c->properties[i];
      const PropertyRow &want = row.properties[i];
      SCOPED_TRACE(want.name);
      EXPECT_EQ(p.name, want.name);
      EXPECT_EQ(p.type.name(), want.type);
      EXPECT_EQ(p.flags, 6u);
      EXPECT_EQ(p.param, want.param);
      if (want.access == Access::Function) {
        // Neither no getter (0) nor the standard marker will do here, so both values are ruled out
        // separately.
        EXPECT_NE(p.getter, 0u);
        EXPECT_NE(p.getter, host::kStandardAccessor);
      } else {
        EXPECT_EQ(p.getter, host::kStandardAccessor);
      }
      EXPECT_EQ(p.setter, want.access == Access::StandardReadWrite ? host::kStandardAccessor : 0u);
    }

    ASSERT_EQ(c->methods.size(), row.methods.size());
    for (size_t i = 0; i < row.methods.size(); ++i) {
      EXPECT_EQ(c->methods[i].decl.text, row.methods[i]);
      EXPECT_EQ(c->methods[i].flags, 4u) << row.methods[i];
    }

    ASSERT_EQ(c->constants.size(), row.constants.size());
    for (size_t i = 0; i < row.constants.size(); ++i) {
      EXPECT_EQ(c->constants[i].name, row.constants[i].name);
      EXPECT_EQ(c->constants[i].value, row.constants[i].value);
      // Asks for the constant by class and name as well, so the look-up is tested and not only the
      // parsed record.
      EXPECT_EQ(host.constant(row.name, row.constants[i].name), row.constants[i].value);
    }
  }
}

// The list's destructor is its Close, so destroying a closed list gives back nothing twice.
TEST_F(TreeFakeClassTables, TheListIsDestroyedByItsClose) {
  const host::ClassInfo *c = host::stateOf(host).findClass("CGPDFDictionaryListXQV");
  ASSERT_NE(c, nullptr);
  ASSERT_FALSE(c->methods.empty());
  // Index 0 is Close because the list's row in classRows() puts it first; a method declared ahead
  // of it would break this comparison.
  EXPECT_EQ(c->destructor, c->methods[0].fn);
}

TEST_F(TreeFakeClassTables, ExtensionAndGlobalMethodsAreTheHosts) {
  const struct {
    const char *owner;  // null for the global methods
    const char *declaration;
    uint32_t flags;
  } rows[] = {
      {"Graphics", "DrawCGPDFDocumentXQV(pdf as CGPDFDocumentXQV, r as CGRectXQV, page as integer)", 0},
      {"FolderItem", "OpenAsCGPDFDocumentXQV as CGPDFDocumentXQV", 4},
      {nullptr, "CGOpenPDFDocumentXQV(file as folderitem) as CGPDFDocumentXQV", 4},
      {nullptr, "CGOpenPDFDocumentXQV(dataprovider as CGDataProviderXQV) as CGPDFDocumentXQV", 4},
  };
  // Slot 0 takes the FolderItem extension and slot 1 the global that opens a file, for the
  // comparison after the loop.
  const host::Method *openFromFile[2] = {nullptr, nullptr};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.declaration);
    host::ClassInfo *owner = row.owner ? host::stateOf(host).findClass(row.owner) : nullptr;
    if (row.owner) {
      ASSERT_NE(owner, nullptr);
    }
    // Bound by reference because openFromFile keeps pointers to elements of this vector beyond the
    // loop body; a copy would leave them dangling.
    const std::vector<host::Method> &methods = owner ? owner->methods : host::stateOf(host).globals;
    const host::Method *found = nullptr;
    for (const host::Method &m : methods)
      if (m.decl.text == row.declaration) found = &m;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->flags, row.flags);
    // Picks the file overload alone: the one taking a dataprovider lacks this text, and so does
    // the extension's declaration, which names no parameter.
    if (std::string(row.declaration).find("(file as folderitem)") != std::string::npos) openFromFile[1] = found;
    if (row.owner && std::string(row.owner) == "FolderItem") openFromFile[0] = found;
  }
  // Both slots must be filled before they are dereferenced below; a reworded row could pass the
  // loop and still leave one null.
  ASSERT_TRUE(openFromFile[0] && openFromFile[1]);
  EXPECT_EQ(openFromFile[0]->fn, openFromFile[1]->fn);  // the FolderItem comes first in both roles
}

}  // namespace
}  // namespace tree
