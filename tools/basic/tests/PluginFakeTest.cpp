// Programs against the plugin and the sibling plugin, on the fake platform:
// calls go through the host's dispatcher by the registered declarations,
// byref parameters included, and objects live exactly as long as the
// program's variables hold them.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeHostTest.h"
#include "HostState.h"

namespace {

// This path is a key shared by several places: BasicPluginFake::SetUp registers it and serves a
// document under its file URL, while kOpening and ObjectsGoWithTheirLastReference spell the same
// path again inside program text. The copies in the programs are plain literals the compiler can't
// tie to this constant, so change them all together, or GetFolderItem will name a file for which
// no document is served.
constexpr const char *kPath = "/docs/a.pdf";
// The fake finds a document by these exact bytes. The programs that build a CGDataProviderXQV
// repeat them as a literal, so both spellings must stay identical for a provider to lead to the
// sample document.
constexpr const char *kBytes = "%PDF-fake bytes";

// Two pages (the second cropped and turned), a catalog with one entry of
// every kind the programs read, and an information dictionary.
fake::Document sampleDocument() {
  // Builds a new value on each call, so the copy served by URL and the copy served by bytes are
  // equal but independent. The numbers and names set here reappear in the expected outputs of
  // kPrograms; changing one means changing the cases that print it.
  fake::Document d;
  // OverloadsFollowTheArgumentTypes prints the version and then the entry count of the information
  // dictionary, which gives "1.6 1".
  d.major = 1;
  d.minor = 6;
  // The vector counts from 0 and the programs count pages from 1: pages[1] is doc.Page(2), and
  // doc.Page(9) is past the end, which MissingPageIsNil relies on.
  d.pages.resize(2);
  for (fake::Page &p : d.pages) {
    // Every box gets a valid rectangle first, so the crop box set below is the only one that
    // differs. That difference shows whether a program read the box it asked for:
    // doc.MediaBox(1).Width is 612, while the second page's CropBox gives 10 20 300 400.
    for (CGRect &box : p.boxes) box = CGRect{{0, 0}, {612, 792}};
    p.dictionary = fake::dictionary({{"Type", fake::name("Page")}});
  }
  d.pages[1].boxes[kCGPDFCropBox] = CGRect{{10, 20}, {300, 400}};
  // A turn on one page only makes a wrong page index visible. RotationAngle(2) prints 90, and so
  // does RotationAngle(2.2), whose fraction is dropped on the way to an integer parameter.
  d.pages[1].rotation = 90;
  // The order of entries matters: ListsWalkAsArrays expects the keys as
  // Type,Count,Flag,Real,Title,Kids,S and takes its first value to be the name, type 5. Title
  // holds raw bytes and text of different lengths on purpose, since the program prints "Grüße" but
  // a Length of 3, that of "raw". 2.5 has an exact binary form, so it prints without rounding
  // noise. No entry may be called Missing, because a case reads that key to see a getter answer
  // False.
  d.catalog = fake::dictionary({
      {"Type", fake::name("Catalog")},
      {"Count", fake::integer(7)},
      {"Flag", fake::boolean(1)},
      {"Real", fake::real(2.5f)},
      {"Title", fake::string("raw", u"Grüße")},
      {"Kids", fake::array({fake::integer(1), fake::name("N")})},
      {"S", fake::stream(fake::dictionary({{"Length", fake::integer(3)}}), "abc", CGPDFDataFormatJPEG2000)},
  });
  // A single entry, so GetInfo.Count is 1 and can't be confused with the catalog's seven.
  d.info = fake::dictionary({{"Title", fake::string("T", u"Titel")}});
  return d;
}

// Shared fixture of all the tests here: it puts the sample document within reach of programs
// before each test, and afterwards turns every misuse the fake platform noted into a test failure.
// A program can therefore print the right text and still fail its test.
class BasicPluginFake : public PluginTest {
 protected:
  void SetUp() override {
    // The reset comes before the base set-up, so that it clears what an earlier test left and not
    // what PluginTest::SetUp itself does on the platform.
    fake::reset();
    PluginTest::SetUp();
    fake::addPath(kPath);
    fake::serveURL(std::string("file://") + kPath, sampleDocument());
    // The second way in, for programs that make a data provider from the bytes. Since it serves
    // the same content, all four documents in OverloadsFollowTheArgumentTypes report 2 pages and
    // the case prints 2222.
    fake::serveBytes(kBytes, sampleDocument());
  }
  // The base tears down first, so misuses that occur while it does so are still in the list read
  // afterwards. ADD_FAILURE doesn't stop the loop, so each misuse gets its own message.
  void TearDown() override {
    PluginTest::TearDown();
    for (const std::string &m : fake::misuses()) ADD_FAILURE() << "platform misuse: " << m;
  }
};

// Every program starts with the document open as doc and its catalog as cat.
const char *const kOpening = R"rbs(Dim f As FolderItem = GetFolderItem("/docs/a.pdf")
Dim doc As CGPDFDocumentXQV = f.OpenAsCGPDFDocumentXQV
Dim cat As CGPDFDictionaryXQV = doc.Catalog
)rbs";

// Joins the fixture to a table row: each ProgramCase becomes a separate test with its own set-up
// and tear-down, so one program can't leave objects or variables to the next.
class BasicPluginProgram : public BasicPluginFake, public ::testing::WithParamInterface<ProgramCase> {};

// In the table, exit code 2 goes with errors found before the program starts, so those cases
// expect no output. With code 1 the program was already running, and what it printed before the
// error must still be there: MissingPageIsNil expects "True" and then the report.
TEST_P(BasicPluginProgram, EndsAsExpected) {
  const ProgramCase &c = GetParam();
  // The case's text follows the opening directly, so it may use f, doc and cat without declaring
  // them. The third line of MissingPageIsNil, for example, is reported as t.rbs:6. Adding or
  // removing a line in kOpening shifts every line number expected in the table.
  expectEnds(runProgram(host, std::string(kOpening) + c.text, c.args), c);
}

// Line numbers in messages count the three lines of kOpening.
const ProgramCase kPrograms[] = {
    {"ByRefGettersFillTheirVariables", R"rbs(Dim name As String
Dim n As Integer
Dim b As Boolean
Dim r As Double
Dim s As CGPDFStringXQV
Dim a As CGPDFArrayXQV
Dim o As CGPDFObjectXQV
Dim st As CGPDFStreamXQV
Dim format As Integer = 5
Print Str(cat.NameValue("Type", name)) + " " + name + " " + Hex(name.Encoding)
Print Str(cat.IntegerValue("Count", n)) + " " + Str(n)
Print Str(cat.BooleanValue("Flag", b)) + " " + Str(b)
Print Str(cat.SingleValue("Real", r)) + " " + Str(r)
Print Str(cat.StringValue("Title", s)) + " " + s.Text + " " + Str(s.Length) + " " + Hex(s.Text.Encoding)
Print Str(cat.ArrayValue("Kids", a)) + " " + Str(a.Count)
Print Str(a.ObjectValue(1, o)) + " " + Str(o.Type) + " " + Str(o.NameValue(name)) + " " + name
Print Str(cat.StreamValue("S", st)) + " " + st.Data(format) + " " + Str(format)
Print Str(cat.NameValue("Missing", name)) + " [" + name + "]"
Dim names(0) As String
Print Str(cat.NameValue("Type", names(0))) + " " + names(0)
)rbs",
     "True Catalog FFFF\nTrue 7\nTrue True\nTrue 2.5\nTrue Grüße 3 8000100\nTrue 2\nTrue 5 True N\n"
     "True abc 2\nFalse []\nTrue Catalog\n",
     0, ""},

    {"VariablesPassedByValueKeepTheirValues", R"rbs(Dim a As CGPDFArrayXQV
Dim o As CGPDFObjectXQV
Dim index As Integer = 1
Dim key As String = "Kids"
Print Str(cat.ArrayValue(key, a)) + " " + key
Print Str(a.ObjectValue(index, o)) + " " + Str(index) + " " + Str(o.Type)
)rbs",
     "True Kids\nTrue 1 5\n", 0, ""},

    {"BoxesRectsAndConstants", R"rbs(Dim page As CGPDFPageXQV = doc.Page(2)
Dim box As CGRectXQV = page.CropBox
Print Str(box.X) + " " + Str(box.Y) + " " + Str(box.Width) + " " + Str(box.Height) + " " + Str(doc.RotationAngle(2))
Print Str(doc.MediaBox(1).Width) + " " + Str(page.PageNumber)
Print Str(CGPDFPageXQV.kCGPDFCropBox) + " " + Str(CGPDFObjectXQV.kCGPDFObjectTypeStream) + " " + Str(CGPDFStreamXQV.CGPDFDataFormatJPEG2000)
Dim r As New CGRectXQV(1, 2, 3, 4)
r.Width = 10
r.Height = r.Height * 2
Print Str(r.X) + " " + Str(r.Width) + " " + Str(r.Height) + " " + Str(r IsA CGRectXQV) + " " + Str(page IsA CGRectXQV)
)rbs",
     "10 20 300 400 90\n612 2\n1 9 2\n1 10 8 True False\n", 0, ""},

    // A number goes to a parameter of the other numeric kind converted (a
    // Double's fraction dropped); a ByRef parameter takes only a variable of
    // its own type.
    {"NumbersConvertForThePluginsParameters", R"rbs(Dim p As CGPDFPageXQV = doc.Page(Val("2"))
Print Str(p.PageNumber) + " " + Str(doc.Page(1.9).PageNumber) + " " + Str(doc.RotationAngle(2.2))
Dim r As New CGRectXQV(1.5, 2, 3, 4)
r.Width = 7
r.Height = 2.5
Print Str(r.X) + " " + Str(r.Width) + " " + Str(r.Height)
Dim at As Double = 1
Dim a As CGPDFArrayXQV
Dim o As CGPDFObjectXQV
Print Str(cat.ArrayValue("Kids", a)) + " " + Str(a.ObjectValue(at, o)) + " " + Str(o.Type)
Dim d As Double
Print Str(cat.IntegerValue("Count", d))
)rbs",
     "2 1 90\n1.5 7 2.5\nTrue True 5\n", 1,
     "t.rbs:15: runtime error: no CGPDFDictionaryXQV.IntegerValue(String \"Count\", Double 0.000000); declared: "
     "IntegerValue(key as string, byref value as integer) as boolean\n"},

    {"OverloadsFollowTheArgumentTypes", R"rbs(Dim provider As New CGDataProviderXQV("%PDF-fake bytes")
Dim fromProvider As CGPDFDocumentXQV = CGOpenPDFDocumentXQV(provider)
Dim fromFile As CGPDFDocumentXQV = CGOpenPDFDocumentXQV(f)
Dim constructed As New CGPDFDocumentXQV(provider)
Dim constructedFromFile As New CGPDFDocumentXQV(f)
Print Str(fromProvider.PageCount) + Str(fromFile.PageCount) + Str(constructed.PageCount) + Str(constructedFromFile.PageCount)
Print Str(doc.MajorVersion) + "." + Str(doc.MinorVersion) + " " + Str(doc.GetInfo.Count)
)rbs",
     "2222\n1.6 1\n", 0, ""},

    {"ListsWalkAsArrays", R"rbs(Dim list As CGPDFDictionaryListXQV = cat.List
Dim keys() As String
For i As Integer = 0 To list.Count - 1
  keys.Append list.Key(i)
Next
Print Join(keys, ",") + " " + Str(list.Value(0).Type)
)rbs",
     "Type,Count,Flag,Real,Title,Kids,S 5\n", 0, ""},

    {"MissingPageIsNil", "Dim p As CGPDFPageXQV = doc.Page(9)\nPrint Str(p Is Nil)\nPrint Str(p.PageNumber)\n", "True\n", 1,
     "t.rbs:6: runtime error: NilObjectException: cannot use 'PageNumber' of Nil\n"},

    {"WrongArgumentType", "Print Str(doc.Page(\"1\").PageNumber)\n", "", 1,
     "t.rbs:4: runtime error: no CGPDFDocumentXQV.Page(String \"1\"); declared: Page(index as integer) as "
     "CGPDFPageXQV\n"},

    {"ByRefVariableOfAnotherType", "Dim n As Double\nPrint Str(cat.IntegerValue(\"Count\", n))\n", "", 1,
     "t.rbs:5: runtime error: no CGPDFDictionaryXQV.IntegerValue(String \"Count\", Double 0.000000); declared: "
     "IntegerValue(key as string, byref value as integer) as boolean\n"},

    {"GlobalWithoutAMatchingDeclaration", "Dim d As CGPDFDocumentXQV = CGOpenPDFDocumentXQV(5)\n", "", 1,
     "t.rbs:4: runtime error: no CGOpenPDFDocumentXQV(Integer 5); declared: CGOpenPDFDocumentXQV(file as folderitem) "
     "as CGPDFDocumentXQV; CGOpenPDFDocumentXQV(dataprovider as CGDataProviderXQV) as CGPDFDocumentXQV\n"},

    // Caught before running: doc is declared a CGPDFDocumentXQV, whose members are known.
    {"UnknownMethod", "doc.Frobnicate 1\n", "", 2, "t.rbs:4:1: error: CGPDFDocumentXQV has no member 'Frobnicate'\n"},
    // Through an Object the class is known only as it runs.
    {"UnknownMethodOfAnObject", "Dim o As Object = doc\no.Frobnicate 1\n", "", 1,
     "t.rbs:5: runtime error: no CGPDFDocumentXQV.Frobnicate(Integer 1)\n"},

    {"ReadOnlyProperty", "doc.PageCount = 3\n", "", 1,
     "t.rbs:4: runtime error: CGPDFDocumentXQV.PageCount is read-only\n"},

    {"WrongObjectForAVariable", "Dim p As CGPDFPageXQV = cat\n", "", 1,
     "t.rbs:4: runtime error: 'p' is CGPDFPageXQV and cannot hold CGPDFDictionaryXQV object\n"},

    // Caught before running: the class and its constants are known.
    {"UnknownConstant", "If False Then Print Str(CGPDFPageXQV.kNope)\n", "", 2,
     "t.rbs:4:25: error: no constant CGPDFPageXQV.kNope\n"},

    {"ClassUsedAsAValue", "Print Str(CGPDFPageXQV)\n", "", 2,
     "t.rbs:4:11: error: 'CGPDFPageXQV' is a class; New CGPDFPageXQV(...) makes one\n"},
    {"MisspeltGlobalMethodNeverCalled", "Sub Never()\n  Dim d As CGPDFDocumentXQV = CGOpenPDFDocumentXQVV(f)\nEnd Sub\n", "",
     2, "t.rbs:5:31: error: unknown method or array 'CGOpenPDFDocumentXQVV'\n"},

    {"HostClassWithoutAMaker", "Dim g As New Graphics\n", "", 1,
     "t.rbs:4: runtime error: no class Graphics to create an instance of\n"},

    // Nil and overloads: a plain Nil that several overloads take is an
    // ambiguous call; a nil of a variable declared of a class takes that
    // class's overload, which answers its nil (a function) or an object whose
    // Handle is 0 (a constructor).
    {"PlainNilForSeveralOverloadsIsAmbiguous", "Dim d As CGPDFDocumentXQV = CGOpenPDFDocumentXQV(Nil)\n", "", 2,
     "t.rbs:4:29: error: ambiguous call to CGOpenPDFDocumentXQV: could be CGOpenPDFDocumentXQV(file as "
     "folderitem) as CGPDFDocumentXQV or CGOpenPDFDocumentXQV(dataprovider as CGDataProviderXQV) as "
     "CGPDFDocumentXQV\n"},
    // Literal arguments have their types before the program runs.
    {"AmbiguousConstructorInCodeThatNeverRuns", "Sub Never()\n  Dim d As New CGPDFDocumentXQV(Nil)\nEnd Sub\n", "", 2,
     "t.rbs:5:12: error: ambiguous call to CGPDFDocumentXQV.Constructor: could be "
     "Constructor(dataProvider as CGDataProviderXQV), Constructor(file as folderitem) or Constructor(url as string)\n"},
    {"CastNilPicksItsOverload", R"rbs(Print Str(CGOpenPDFDocumentXQV(CGDataProviderXQV(Nil)) Is Nil)
Print Str(CGOpenPDFDocumentXQV(FolderItem(Nil)) Is Nil) + " " + Str(New CGPDFDocumentXQV(FolderItem(Nil)).Handle)
Dim o As Object = doc
Dim again As CGPDFDocumentXQV = CGPDFDocumentXQV(o)
Print Str(again.PageCount)
Print Str(CGDataProviderXQV(o) Is Nil)
)rbs",
     "True\nTrue 0\n2\n", 1, "t.rbs:9: runtime error: IllegalCastException: CGPDFDocumentXQV object cast to CGDataProviderXQV\n"},
    {"NilOfAnObjectVariableIsPlainNil", "Dim o As Object\nDim d As New CGPDFDocumentXQV(o)\n", "", 1,
     "t.rbs:5: runtime error: ambiguous call to CGPDFDocumentXQV.Constructor: could be "
     "Constructor(dataProvider as CGDataProviderXQV), Constructor(file as folderitem) or Constructor(url as string)\n"},
    {"TypedNilReachesItsOverload", R"rbs(Dim provider As CGDataProviderXQV
Dim file As FolderItem
Dim providers(0) As CGDataProviderXQV
Print Str(CGOpenPDFDocumentXQV(provider) Is Nil) + " " + Str(CGOpenPDFDocumentXQV(file) Is Nil)
Print Str(CGOpenPDFDocumentXQV(providers(0)) Is Nil)
Dim fromProvider As New CGPDFDocumentXQV(provider)
Dim fromFile As New CGPDFDocumentXQV(file)
Print Str(fromProvider.Handle) + " " + Str(fromFile.Handle) + " " + Str(fromFile.PageCount)
provider = New CGDataProviderXQV("%PDF-fake bytes")
Print Str(CGOpenPDFDocumentXQV(provider).PageCount)
)rbs",
     "True True\nTrue\n0 0 0\n2\n", 0, ""},
    {"FunctionResultIsOfItsDeclaredClass", R"rbs(Function NoProvider() As CGDataProviderXQV
End Function
Function Anything() As Object
End Function
Print Str(CGOpenPDFDocumentXQV(NoProvider()) Is Nil) + " " + Str(CGOpenPDFDocumentXQV(NoProvider) Is Nil)
Print Str(CGOpenPDFDocumentXQV(Anything) Is Nil)
)rbs",
     "True True\n", 1,
     "t.rbs:9: runtime error: ambiguous call to CGOpenPDFDocumentXQV: could be CGOpenPDFDocumentXQV(file as "
     "folderitem) as CGPDFDocumentXQV or CGOpenPDFDocumentXQV(dataprovider as CGDataProviderXQV) as "
     "CGPDFDocumentXQV\n"},
    {"NilOfAnotherClassIsRefused", "Dim p As CGPDFPageXQV\nDim d As CGPDFDocumentXQV = CGOpenPDFDocumentXQV(p)\n",
     "", 1,
     "t.rbs:5: runtime error: no CGOpenPDFDocumentXQV(Nil); declared: CGOpenPDFDocumentXQV(file as folderitem) as "
     "CGPDFDocumentXQV; CGOpenPDFDocumentXQV(dataprovider as CGDataProviderXQV) as CGPDFDocumentXQV\n"},
    {"ByRefArrayElementsAndConvertedIndexes", R"rbs(Dim counts(1) As Integer
Dim names(0) As String
Dim kids As CGPDFArrayXQV
Print Str(cat.IntegerValue("Count", counts(1))) + " " + Str(counts(1))
Print Str(cat.ArrayValue("Kids", kids)) + " " + Str(kids.NameValue(1.7, names(0))) + " " + names(0)
)rbs",
     "True 7\nTrue True N\n", 0, ""},

    {"ErrorWithPluginObjectsInEveryFrame", R"rbs(Dim page As CGPDFPageXQV = doc.Page(1)
Sub Walk(d As CGPDFDictionaryXQV, depth As Integer)
  Dim list As CGPDFDictionaryListXQV = d.List
  Dim o As CGPDFObjectXQV = list.Value(0)
  Dim inner As CGPDFDictionaryXQV
  If depth = 2 Then
    Print Str(inner.Count)
  End If
  Walk d, depth + 1
End Sub
Walk cat, 0
)rbs",
     "", 1, "t.rbs:10: runtime error: NilObjectException: cannot use 'Count' of Nil\n"},
};
INSTANTIATE_TEST_SUITE_P(Programs, BasicPluginProgram, ::testing::ValuesIn(kPrograms),
                         [](const auto &info) { return caseName(info.param); });

// Overloads that answer which one was called: host methods added to
// FolderItem, so the program reaches them as f.Pick(...).
class BasicOverloadChoice : public BasicPluginFake, public ::testing::WithParamInterface<ProgramCase> {
 protected:
  void SetUp() override {
    BasicPluginFake::SetUp();
    // The Double overload first: an Integer fits it too, but the Integer one exactly.
    const struct {
      const char *declaration;
      int answer;
    } picks[] = {
        {"Pick(d as double) as integer", 2},
        {"Pick(i as integer) as integer", 1},
        {"Pick(s as string) as integer", 3},
        {"Pick(p as CGDataProviderXQV) as integer", 4},
        {"Pick(g as FolderItem) as integer", 5},
        {"Pick(n as integer, g as FolderItem) as integer", 6},
        {"Pick(n as double, s as string) as integer", 7},
    };
    for (const auto &p : picks) {
      host::Method m;
      m.decl = host::parseDeclaration(p.declaration);
      const int answer = p.answer;
      m.native = [answer](const host::Value &, const std::vector<host::Value> &) { return host::Value::integer(answer); };
      host::stateOf(host).findClass("FolderItem")->methods.push_back(std::move(m));
    }
  }
};

// Differs from BasicPluginProgram's test only in the fixture, which has added the Pick overloads
// to the class of f before the program runs.
TEST_P(BasicOverloadChoice, EndsAsExpected) {
  const ProgramCase &c = GetParam();
  expectEnds(runProgram(host, std::string(kOpening) + c.text, c.args), c);
}

const ProgramCase kChoices[] = {
    {"ExactBeforeConverted", "Print Str(f.Pick(5)) + Str(f.Pick(2.5)) + Str(f.Pick(\"x\"))\n", "123\n", 0, ""},
    {"TypedNilsTakeTheirClass", R"rbs(Dim provider As CGDataProviderXQV
Dim file As FolderItem
Dim files(0) As FolderItem
Print Str(f.Pick(provider)) + Str(f.Pick(file)) + Str(f.Pick(files(0))) + Str(f.Pick(f))
)rbs",
     "4555\n", 0, ""},
    {"TheOtherArgumentDecides", "Print Str(f.Pick(1, Nil)) + Str(f.Pick(1.5, Nil))\n", "67\n", 0, ""},
    {"AmbiguousNilNamesEveryCandidate", "Print Str(f.Pick(Nil))\n", "", 2,
     "t.rbs:4:11: error: ambiguous call to FolderItem.Pick: could be Pick(s as string) as integer, "
     "Pick(p as CGDataProviderXQV) as integer or Pick(g as FolderItem) as integer\n"},
    {"FewestConversionsWin", "Dim v As Variant\nPrint Str(f.Pick(1, v)) + Str(f.Pick(1.5, v))\n", "67\n", 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Choices, BasicOverloadChoice, ::testing::ValuesIn(kChoices),
                         [](const auto &info) { return caseName(info.param); });

// One rule: each set of arguments goes to the overload the host's dispatcher
// picks when host code calls f.Pick, and to the same one from a program; the
// interpreter's conversions on top of it (a Double for an Integer) find one
// where the host's rule alone takes none. 0: none takes them; -1: ambiguous.
class OneOverloadRule : public BasicOverloadChoice {};

TEST_F(OneOverloadRule, HostAndInterpreterChooseAlike) {
  // i Integer 1, d Double 1.5, s String "x", b Boolean, n a plain Nil, f the
  // FolderItem, F a nil FolderItem, p a nil CGDataProviderXQV.
  const struct {
    const char *arguments;
    int host, interpreter;
  } cases[] = {
      {"i", 1, 1},  {"d", 2, 2},  {"s", 3, 3},  {"f", 5, 5},   {"F", 5, 5},  {"p", 4, 4},  {"n", -1, -1},
      {"b", 0, 0},  {"if", 6, 6}, {"is", 7, 7}, {"ds", 7, 7},  {"in", 6, 6}, {"dn", 7, 7}, {"ff", 0, 0},
      {"df", 0, 6},  // the interpreter's conversion: Pick(n as integer, g as FolderItem), 1.5 as 1
  };
  host::Value f = host.folderItem("/docs/a.pdf");
  for (const auto &c : cases) {
    std::vector<host::Arg> args;
    std::string program = "Dim file As FolderItem\nDim provider As CGDataProviderXQV\nDim r As Integer = f.Pick(";
    for (const char *a = c.arguments; *a; ++a) {
      if (a != c.arguments) program += ", ";
      switch (*a) {
        case 'i': args.emplace_back(1), program += "1"; break;
        case 'd': args.emplace_back(1.5), program += "1.5"; break;
        case 's': args.emplace_back("x"), program += "\"x\""; break;
        case 'b': args.emplace_back(true), program += "True"; break;
        case 'n': args.emplace_back(nullptr), program += "Nil"; break;
        case 'f': args.emplace_back(f), program += "f"; break;
        case 'F': args.push_back(host::Arg::nilOf("FolderItem")), program += "file"; break;
        case 'p': args.push_back(host::Arg::nilOf("CGDataProviderXQV")), program += "provider"; break;
      }
    }
    program += ")\nPrint Str(r)\n";

    int chosen = 0;
    try {
      chosen = f.call("Pick", args).toInt();
    } catch (const host::NoMatch &) {
      chosen = 0;
    } catch (const host::Error &e) {
      EXPECT_NE(std::string(e.what()).find("ambiguous call"), std::string::npos) << e.what();
      chosen = -1;
    }
    EXPECT_EQ(chosen, c.host) << "host, " << c.arguments;

    const Outcome o = runProgram(host, std::string(kOpening) + program);
    if (c.interpreter > 0) {
      EXPECT_EQ(o.out, std::to_string(c.interpreter) + "\n") << "interpreter, " << c.arguments << ": " << o.err;
    } else {
      EXPECT_NE(o.err.find(c.interpreter < 0 ? "ambiguous call" : "no FolderItem.Pick("), std::string::npos)
          << "interpreter, " << c.arguments << ": " << o.err;
    }
  }
}

// An object goes when its last variable does: when a variable is set to Nil,
// at the end of the block that declared it, and a temporary at the end of
// its statement. Each FolderItem opening logs one look-up, which marks the
// time in the host's log.
TEST_F(BasicPluginFake, ObjectsGoWithTheirLastReference) {
  // Recording covers just the run of the program, so the log holds neither the set-up before it
  // nor the tear-down after it.
  host.record(true);
  const Outcome o = runProgram(host, R"rbs(Dim f As FolderItem = GetFolderItem("/docs/a.pdf")
Dim d As CGPDFDocumentXQV = f.OpenAsCGPDFDocumentXQV
Dim p As CGPDFPageXQV = d.Page(1)
d = Nil
Dim mark1 As CGPDFDocumentXQV = f.OpenAsCGPDFDocumentXQV
p = Nil
Dim mark2 As CGPDFDocumentXQV = f.OpenAsCGPDFDocumentXQV
For i As Integer = 1 To 2
  Dim inLoop As CGPDFPageXQV = mark1.Page(1)
Next
Dim mark3 As CGPDFDocumentXQV = f.OpenAsCGPDFDocumentXQV
Print Str(mark1.Page(2).PageNumber)
Dim mark4 As CGPDFDocumentXQV = f.OpenAsCGPDFDocumentXQV
)rbs");
  host.record(false);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, "2\n");
  std::vector<std::string> events;
  // rfind with position 0 can match only at the start of the string, so this is a prefix test. It
  // keeps destructions and look-ups, in their logged order, and drops all other host calls.
  for (const std::string &e : host.log())
    if (e.rfind("destroy ", 0) == 0 || e.rfind("REALFSRefFromFolderItem", 0) == 0) events.push_back(e);
  const std::string opening = "REALFSRefFromFolderItem(null)";
  // Searching backwards finds the last opening, and base() turns the reverse iterator into a
  // forward one just past it, so the range below includes that opening. If there is no opening at
  // all, base() is the beginning, the range is empty and the comparison fails in the ordinary way.
  const auto last = std::find(events.rbegin(), events.rend(), opening).base();
  // What is still alive when the program ends is destroyed after the last mark. Cutting there
  // leaves the order of that final clean-up untested, and it is why the program opens mark4 at
  // all: without it, the temporary page's end couldn't be told from the clean-up.
  const std::vector<std::string> untilLastMark(events.begin(), last);
  // The whole sequence is compared, so an object that goes too early or too late fails just as a
  // missing one does: its destroy line would land on the wrong side of an opening.
  const std::vector<std::string> expected = {
      opening,                                             // d
      opening,                                             // mark1: the page still holds d
      "destroy CGPDFPageXQV", "destroy CGPDFDocumentXQV",  // p = Nil: the page, then d
      opening,                                             // mark2
      "destroy CGPDFPageXQV", "destroy CGPDFPageXQV",      // one page per pass of the loop
      opening,                                             // mark3
      "destroy CGPDFPageXQV",                              // the temporary page of Print
      opening,                                             // mark4
  };
  EXPECT_EQ(untilLastMark, expected);
}

// A Graphics method that a plugin added to the host's class, reached through
// a Picture: the platform draws the page into the rectangle.
TEST_F(BasicPluginFake, GraphicsDrawsThroughTheExtension) {
  // Forgets the platform calls made so far, so the calls examined below come from this program.
  fake::clearCalls();
  const Outcome o = runProgram(host, std::string(kOpening) + R"rbs(Dim pic As Picture = NewPicture(20, 10)
pic.Graphics.DrawCGPDFDocumentXQV doc, New CGRectXQV(0, 0, 20, 10), 2
)rbs");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  std::vector<fake::Call> draws;
  for (const fake::Call &c : fake::calls())
    if (c.name == "CGContextDrawPDFDocument") draws.push_back(c);
  // ASSERT rather than EXPECT, because the lines below index into draws and its arguments; going
  // on with fewer elements would read past the end. Exactly one call also rules out a page drawn
  // twice.
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0].args.size(), 4u);
  // Only the rectangle and the page number are compared. The program gives the rectangle as x, y,
  // width and height, and the platform must receive the same four numbers.
  EXPECT_EQ(draws[0].args[1], "(0, 0, 20, 10)");
  // The page number arrives as the program wrote it: both sides count pages from 1, so 2 must not
  // turn into 1 on the way.
  EXPECT_EQ(draws[0].args[3], "2");
}

}  // namespace
