// The framework programs use besides the plugins: the standard streams, the
// Encodings module, Unicode text, Dictionary and Variant, colours and drawing
// on a Graphics. Each program with everything it must print and report; the
// host's accounting is zero after each, the ones that stop included.
#include <gtest/gtest.h>

#include "FakeHostTest.h"

#ifdef XQV_TEST_REAL_PLATFORM
#include "tests/support/FreshFolder.h"
#include "tests/support/JpegPixels.h"
#endif

namespace {

// Every table below runs through the one test body of this fixture. A row gives, in order, the
// test's name, the program's text, the standard output it must produce, its exit code and its
// error output; a sixth value may add arguments. Exit code 0 is a normal end, 1 a runtime error,
// and 2 a program refused before it ran, so the expected output of a row with code 2 is empty even
// where a Print comes first.
class FrameworkProgram : public FakeHostTest, public ::testing::WithParamInterface<ProgramCase> {};

// One body serves all the suites, so a new case is a new row and needs no new test. Anything
// asserted here holds for the rows that end in an error too.
TEST_P(FrameworkProgram, EndsAsExpected) {
  const ProgramCase &c = GetParam();
  // The program's text and arguments go in, and the same row then supplies what is compared. The
  // whole error text is compared, so rewording a message in the interpreter means changing the
  // rows that quote it.
  expectEnds(runProgram(host, c.text, c.args), c);
}

// Shared by the suites of this file, so it must stand before the first of them. GoogleTest needs
// each name it returns to be non-empty, unique within its suite and made of letters, digits and
// underscores; a row named with a space or a dash would break that rule.
auto named = [](const ::testing::TestParamInfo<ProgramCase> &i) { return caseName(i.param); };

const ProgramCase kStreams[] = {
    {"StdOutAndStdErr", R"rbs(StdOut.Write "a"
StdOut.Write 1
StdOut.WriteLine " b"
StdErr.WriteLine "error: " + Str(2.5)
StdErr.Write "no end"
StdOut.WriteLine
stdout.writeline True
StdOut.Flush
)rbs",
     "a1 b\n\nTrue\n", 0, "error: 2.5\nno end"},
    {"StdErrBeforeARuntimeError", "StdErr.WriteLine \"first\"\nStdErr.Write\n", "", 1,
     "first\nt.rbs:2: runtime error: StdErr.Write takes one argument, not 0\n"},
    {"NoSuchStreamMethod", "StdOut.Print \"x\"\n", "", 1, "t.rbs:1: runtime error: StdOut has no method 'Print'\n"},
    {"AVariableHidesTheModule", "Dim StdOut As String = \"mine\"\nPrint StdOut.Left(2)\n", "mi\n", 0, ""},
    {"StreamsTakeNoObjects", "StdOut.WriteLine GetFolderItem(\"/\")\n", "", 1,
     "t.rbs:1: runtime error: StdOut.WriteLine takes a String, a number or a Boolean, not FolderItem object\n"},
    // A MemoryBlock converts to the String it holds, as wherever a String goes.
    {"AMemoryBlockGoesAsItsBytes", "Dim m As MemoryBlock = \"abc\"\nStdOut.WriteLine m\nPrint m\n", "abc\nabc\n", 0, ""},
};
// ValuesIn takes the whole array, so a row added to the table is run without any change here. The
// first argument prefixes the test names and must differ from the prefixes of the other suites on
// this fixture.
INSTANTIATE_TEST_SUITE_P(Streams, FrameworkProgram, ::testing::ValuesIn(kStreams), named);

// UTF-16 text is big-endian without a mark: "aé€" becomes 0061 00E9 20AC, three characters in six
// bytes, and the clef outside the basic plane becomes the pair D834 DD1E. A character that the
// target encoding lacks turns into one question mark, 3F, however many bytes it had. Bytes that
// mean nothing in their source, such as 81 in WindowsLatin1 or half a surrogate pair, turn into
// U+FFFD, which is EFBFBD in UTF-8. ISOLatin1 maps byte 80 to U+0080, hence C280, where
// WindowsLatin1 has the euro sign.
const ProgramCase kEncodings[] = {
    {"CodesOfTheHost", R"rbs(Print Hex(Encodings.UTF8) + " " + Hex(Encodings.ASCII) + " " + Hex(Encodings.MacRoman) + " " + Hex(Encodings.WindowsLatin1) + " " + Hex(Encodings.ISOLatin1) + " " + Hex(Encodings.UTF16)
Dim s As String = DefineEncoding(ChrB(65) + ChrB(66), Encodings.ASCII)
Print Str(s.Encoding = Encodings.ASCII) + " " + s
)rbs",
     "8000100 600 0 500 201 100\nTrue AB\n", 0, ""},
    {"UTF8ToUTF16AndBack", R"rbs(Dim u As String = ConvertEncoding("aé€", Encodings.UTF16)
Print EncodeHex(u) + " " + Str(Len(u)) + " " + Str(LenB(u))
Dim back As String = ConvertEncoding(u, Encodings.UTF8)
Print back + " " + Str(back = "aé€") + " " + Str(Len(back))
Print ConvertEncoding("plain", Encodings.ASCII) + " " + EncodeHex(ConvertEncoding("é", Encodings.ASCII))
)rbs",
     "006100E920AC 3 6\naé€ True 3\nplain 3F\n", 0, ""},
    {"LatinAndUnicodeOnEveryTarget", R"rbs(Dim w As String = DefineEncoding(ChrB(&h80) + ChrB(&h81) + ChrB(&hE9), Encodings.WindowsLatin1)
Print ConvertEncoding(w, Encodings.UTF8)
Dim l As String = DefineEncoding(ChrB(&h80) + ChrB(&hE9), Encodings.ISOLatin1)
Print EncodeHex(ConvertEncoding(l, Encodings.UTF8)) + " " + EncodeHex(ConvertEncoding("€é𝄞", Encodings.WindowsLatin1))
Dim u As String = ConvertEncoding("𝄞", Encodings.UTF16)
Print EncodeHex(u) + " " + ConvertEncoding(u, Encodings.UTF8) + " " + EncodeHex(ConvertEncoding(DefineEncoding(ChrB(&hD8) + ChrB(0), Encodings.UTF16), Encodings.UTF8))
Print EncodeHex(ConvertEncoding(DefineEncoding(ChrB(&hC3), Encodings.UTF8), Encodings.ISOLatin1))
)rbs",
     "€\xEF\xBF\xBDé\nC280C3A9 80E93F\nD834DD1E 𝄞 EFBFBD\n3F\n", 0, ""},
    // Caught before running, as every name that cannot resolve.
    {"NoSuchEncoding", "Print Str(Encodings.Klingon)\n", "", 2, "t.rbs:1:11: error: Encodings has no encoding 'Klingon'\n"},
    {"ConvertToACodeOfNone", "Print ConvertEncoding(\"a\", 12345)\n", "", 1,
     "t.rbs:1: runtime error: ConvertEncoding to an encoding of code 12345, which is none of Encodings\n"},
};
// An unknown name after Encodings ends with code 2 and a column, because it is found before the
// run. An unknown number can only be found when ConvertEncoding is called, so that row ends with
// code 1 and a line alone.
INSTANTIATE_TEST_SUITE_P(Encodings, FrameworkProgram, ::testing::ValuesIn(kEncodings), named);

// Keys of different kinds stay apart: the number 1, True and the text "1" are three keys. Numbers
// are compared by value, so 1.0 overwrites 1 and -0.0 is found under 0. Objects are compared by
// identity, so a second MemoryBlock of the same size is no key. Overwriting keeps a key's place,
// but removing and storing again moves it to the end: k1 stays first, k2 goes last, and the values
// sum to 0 + 9 + 16 + 25 - 1 = 49. After the even keys of 0 to 999 are removed, the 500 odd ones
// left sum to 250000.
const ProgramCase kDictionaries[] = {
    {"ValuesUnderEveryKindOfKey", R"rbs(Dim d As New Dictionary
Dim m As MemoryBlock = NewMemoryBlock(1)
Dim other As MemoryBlock = NewMemoryBlock(1)
d.Value("name") = "text"
d.Value(1) = "one"
d.Value(2.5) = 25
d.Value(True) = False
d.Value(m) = "block"
Print d.Value("name") + " " + d.Value(1) + " " + Str(d.Value(2.5)) + " " + Str(d.Value(True)) + " " + d.Value(m)
Print Str(d.Count) + " " + Str(d.HasKey(other)) + " " + Str(d.HasKey(False)) + " " + Str(d.HasKey("1"))
)rbs",
     "text one 25 False block\n5 False False False\n", 0, ""},
    {"StringKeysFoldCaseAndKeepTheFirstSpelling", R"rbs(Dim d As New Dictionary
d.Value("Type") = 1
d.Value("TYPE") = 2
d.Value("type") = d.Value("Type") + 1
Print Str(d.Count) + " " + Str(d.Value("tYpE")) + " " + d.Key(0)
)rbs",
     "1 3 Type\n", 0, ""},
    {"NumbersCompareByValue", R"rbs(Dim d As New Dictionary
d.Value(1) = "integer"
d.Value(1.0) = "double"
d.Value(-0.0) = "zero"
Print Str(d.Count) + " " + d.Value(1) + " " + d.Value(0)
)rbs",
     "2 double zero\n", 0, ""},
    {"KeysAndValuesInTheOrderFirstStored", R"rbs(Dim d As New Dictionary
For i As Integer = 1 To 5
  d.Value("k" + Str(i)) = i * i
Next
d.Remove "k2"
d.Value("k1") = 0
d.Value("k2") = -1
Dim line As String
For Each k As Variant In d.Keys
  line = line + k + "=" + Str(d.Value(k)) + " "
Next
Dim total As Integer
For Each v As Variant In d.Values
  total = total + v
Next
Print line + Str(total) + " " + d.Key(0) + " " + d.Key(4)
)rbs",
     "k1=0 k3=9 k4=16 k5=25 k2=-1 49 k1 k2\n", 0, ""},
    {"LookupRemoveAndClear", R"rbs(Dim d As New Dictionary
d.Value("a") = 1
Print Str(d.Lookup("a", 0)) + " " + Str(d.Lookup("b", 42)) + " " + d.Lookup("c", "none")
d.Remove "A"
Print Str(d.Count) + " " + Str(d.HasKey("a"))
d.Value("x") = 1
d.Value("y") = 2
d.Clear
Print Str(d.Count) + " " + Str(Ubound(d.Keys))
)rbs",
     "1 42 none\n0 False\n0 -1\n", 0, ""},
    {"ManyRemovalsKeepEveryOtherKey", R"rbs(Dim d As New Dictionary
For i As Integer = 0 To 999
  d.Value(i) = i
Next
For i As Integer = 0 To 999 Step 2
  d.Remove i
Next
Dim sum As Integer
For i As Integer = 0 To d.Count - 1
  sum = sum + d.Value(d.Key(i))
Next
Print Str(d.Count) + " " + Str(sum) + " " + Str(d.Key(0)) + " " + Str(d.HasKey(998)) + " " + Str(d.HasKey(999))
)rbs",
     "500 250000 1 False True\n", 0, ""},
    {"ObjectsAndDictionariesByIdentity", R"rbs(Dim d As New Dictionary
Dim inner As New Dictionary
Dim same As Dictionary = inner
d.Value(inner) = "inner"
Print d.Value(same) + " " + Str(d.HasKey(New Dictionary)) + " " + Str(inner Is same) + " " + Str(inner IsA Dictionary) + " " + Str(d IsA Object)
Dim o As Object = d
Dim back As Dictionary = o
Print Str(back.Count) + " " + Str(back = d)
)rbs",
     "inner False True True True\n1 True\n", 0, ""},
    {"VariantsHoldAnyValue", R"rbs(Dim v As Variant
Print Str(v = Nil)
v = 3
v = v + 1
Print Str(v)
v = "text"
Print v + "!"
Dim d As New Dictionary
d.Value("list") = Split("a b")
Dim parts() As String = d.Value("list")
Print Str(Ubound(parts))
)rbs",
     "True\n4\ntext!\n1\n", 0, ""},
    {"MissingKey", "Dim d As New Dictionary\nd.Value(\"a\") = 1\nPrint Str(d.Value(\"b\"))\n", "", 1,
     "t.rbs:3: runtime error: KeyNotFoundException: the Dictionary has no key \"b\"\n"},
    {"RemoveMissingKey", "Dim d As New Dictionary\nd.Remove 2.5\n", "", 1,
     "t.rbs:2: runtime error: KeyNotFoundException: the Dictionary has no key 2.5\n"},
    {"NilKey", "Dim d As New Dictionary\nd.Value(Nil) = 1\n", "", 1,
     "t.rbs:2: runtime error: a Dictionary's key is a String, a number, a Boolean or an object, not Nil\n"},
    {"ArrayKey", "Dim d As New Dictionary\nDim a() As Integer\nPrint Str(d.HasKey(a))\n", "", 1,
     "t.rbs:3: runtime error: a Dictionary's key is a String, a number, a Boolean or an object, not Integer() array\n"},
    {"NilDictionary", "Dim d As Dictionary\nd.Value(\"a\") = 1\n", "", 1,
     "t.rbs:2: runtime error: NilObjectException: cannot use 'Value' of Nil\n"},
    {"KeyOutOfRange", "Dim d As New Dictionary\nPrint Str(d.Key(0))\n", "", 1,
     "t.rbs:2: runtime error: OutOfBoundsException: Dictionary.Key(0) of 0 keys\n"},
    {"CountCannotBeAssigned", "Dim d As New Dictionary\nd.Count = 3\n", "", 1,
     "t.rbs:2: runtime error: 'Count' of Dictionary object cannot be assigned\n"},
    {"NoSuchMethod", "Dim d As New Dictionary\nd.Add 1, 2\n", "", 1,
     "t.rbs:2: runtime error: a Dictionary has no method 'Add'\n"},
    {"NotForTheHost", "Dim d As New Dictionary\nDim m As MemoryBlock = NewMemoryBlock(1)\nPrint Str(m.Byte(d))\n", "", 1,
     "t.rbs:3: runtime error: the host takes no arrays or Dictionaries, and this is a Dictionary object\n"},
};
// The failing rows end with code 1 rather than 2, an unknown method such as Add included: a
// Dictionary's members are looked up as the program runs. A key is quoted in the message when it
// is a String and bare when it is a number, so "b" and 2.5 appear differently.
INSTANTIATE_TEST_SUITE_P(Dictionaries, FrameworkProgram, ::testing::ValuesIn(kDictionaries), named);

// A colour is the number red * 65536 + green * 256 + blue, so RGB(1, 2, 3) is 66051 and Hex shows
// it as 10203, without the leading zero. RGB refuses a part above 255 instead of letting it run
// into the next one, and counts its arguments from 1 in the message. A literal needs all six
// digits; &cFFF is refused by the parser, with code 2.
const ProgramCase kColours[] = {
    {"LiteralsAndRGB", R"rbs(Dim c As Color = &cFF8000
Print Hex(c) + " " + Hex(RGB(1, 2, 3)) + " " + Str(&c000000) + " " + Str(RGB(255, 255, 255) = &cFFFFFF)
)rbs",
     "FF8000 10203 0 True\n", 0, ""},
    {"RGBOutOfRange", "Print Str(RGB(0, 256, 0))\n", "", 1,
     "t.rbs:1: runtime error: RGB takes parts from 0 to 255, and argument 2 is 256\n"},
    {"ShortColourLiteral", "Dim c As Color = &cFFF\n", "", 2,
     "t.rbs:1:18: error: expected six hexadecimal digits of a colour, found '&cFFF'\n"},
};
INSTANTIATE_TEST_SUITE_P(Colours, FrameworkProgram, ::testing::ValuesIn(kColours), named);

// Unicode case mapping by utf8proc, on both targets.
const ProgramCase kUnicode[] = {
    {"CaseOfNonASCIILetters", R"rbs(Print Uppercase("Zofia Łukáš, straße")
Print Lowercase("ZOFIA ŁUKÁŠ ΣΟΦΊΑ")
Print Titlecase("the QUICK ǆungla fox's tail")
Print "Zofia".Uppercase + " " + Str(Len(Uppercase("ß")))
)rbs",
     "ZOFIA ŁUKÁŠ, STRASSE\nzofia łukáš σοφία\nThe Quick ǅungla Fox's Tail\nZOFIA 2\n", 0, ""},
    {"CharactersNotBytes", R"rbs(Dim s As String = "Łukáš"
Print Str(Len(s)) + " " + Str(LenB(s)) + " " + Mid(s, 2, 3) + " " + Left(s, 1) + " " + Right(s, 2) + " " + Str(InStr(s, "š"))
)rbs",
     "5 8 uká Ł áš 5\n", 0, ""},
    {"DictionaryKeysFoldUnicode", R"rbs(Dim d As New Dictionary
d.Value("Łukáš") = 1
Print Str(d.HasKey("ŁUKÁŠ")) + " " + Str(d.HasKey("lukas"))
)rbs",
     "True False\n", 0, ""},
};
// Case mapping can change a text's length: "ß" becomes "SS", so Len gives 2. Titlecase uses the
// letter's own title form where there is one, as for the digraph ǆ, and an apostrophe starts no
// new word. "Łukáš" has 5 characters in 8 bytes, since Ł, á and š take two each, and Mid, Left,
// Right and InStr count the characters. Dictionary keys fold case but keep accents, so "lukas"
// does not find it.
INSTANTIATE_TEST_SUITE_P(Unicode, FrameworkProgram, ::testing::ValuesIn(kUnicode), named);

#ifdef XQV_TEST_REAL_PLATFORM
// Single-byte encodings and drawing: the i686 build has iconv's tables and cairo.
const ProgramCase kSingleByte[] = {
    {"CaseInOtherEncodings", R"rbs(Dim s As String = ConvertEncoding("café", Encodings.MacRoman)
Dim u As String = Uppercase(s)
Print EncodeHex(u) + " " + Str(u.Encoding = Encodings.MacRoman) + " " + ConvertEncoding(u, Encodings.UTF8)
)rbs",
     "43414683 True CAFÉ\n", 0, ""},
    {"SingleByteEncodings", R"rbs(Dim s As String = "Œuvre €5 ©"
Print EncodeHex(ConvertEncoding(s, Encodings.MacRoman)) + " " + EncodeHex(ConvertEncoding(s, Encodings.WindowsLatin1)) + " " + EncodeHex(ConvertEncoding(s, Encodings.ISOLatin1))
Print ConvertEncoding(ConvertEncoding(s, Encodings.WindowsLatin1), Encodings.UTF8)
)rbs",
     "CE7576726520DB3520A9 8C7576726520803520A9 3F75767265203F3520A9\nŒuvre €5 ©\n", 0, ""},
};
// Uppercase works in the String's own encoding and keeps it: "café" in MacRoman ends in byte 83,
// which is É there, and not in the two bytes of UTF-8. The second row shows one text with three
// results: the euro sign is DB in MacRoman, 80 in WindowsLatin1 and a question mark, 3F, in
// ISOLatin1.
INSTANTIATE_TEST_SUITE_P(SingleByte, FrameworkProgram, ::testing::ValuesIn(kSingleByte), named);

// A shape's width and height count pixels: FillRect 1, 1, 3, 2 covers columns 1 to 3 and rows 1 to
// 2, so (4, 1) and (1, 3) stay white. DrawRect 5, 5, 4, 4 has its far corner at (8, 8) and leaves
// (6, 6) empty, and DrawLine includes both its ends. The text row must not depend on one font, so
// it asks only for more than 20 dark pixels down to row 15 and none below; the letter M has
// nothing under its baseline.
const ProgramCase kDrawing[] = {
    {"ANewPictureIsWhite", R"rbs(Dim p As Picture = NewPicture(3, 2)
Print Hex(p.Graphics.Pixel(0, 0)) + " " + Hex(p.Graphics.Pixel(2, 1))
)rbs",
     "FFFFFF FFFFFF\n", 0, ""},
    {"ShapesCoverTheirPixels", R"rbs(Dim p As Picture = NewPicture(10, 10)
Dim g As Graphics = p.Graphics
g.ForeColor = &cFF0000
g.FillRect 1, 1, 3, 2
g.ForeColor = RGB(0, 0, 255)
g.DrawRect 5, 5, 4, 4
g.ForeColor = &c00FF00
g.DrawLine 0, 9, 3, 9
Print Hex(g.Pixel(0, 1)) + " " + Hex(g.Pixel(1, 1)) + " " + Hex(g.Pixel(3, 2)) + " " + Hex(g.Pixel(4, 1)) + " " + Hex(g.Pixel(1, 3))
Print Hex(g.Pixel(5, 5)) + " " + Hex(g.Pixel(8, 8)) + " " + Hex(g.Pixel(6, 6)) + " " + Hex(g.Pixel(3, 9)) + " " + Hex(g.Pixel(4, 9))
Print Hex(g.ForeColor)
)rbs",
     "FFFFFF FF0000 FF0000 FFFFFF FFFFFF\nFF FF FFFFFF FF00 FFFFFF\nFF00\n", 0, ""},
    {"TextIsDrawnInTheColourAtItsBaseline", R"rbs(Dim p As Picture = NewPicture(40, 20)
Dim g As Graphics = p.Graphics
g.TextSize = 16
Print Str(g.TextSize) + " " + Str(g.StringWidth("") = 0) + " " + Str(g.StringWidth("MMMM") > g.StringWidth("M"))
g.ForeColor = &c000000
g.DrawString "MMMM", 0, 15
Dim dark, below As Integer
For y As Integer = 0 To 19
  For x As Integer = 0 To 39
    If g.Pixel(x, y) < &h808080 Then
      If y <= 15 Then dark = dark + 1 Else below = below + 1
    End If
  Next
Next
Print Str(dark > 20) + " " + Str(below)
)rbs",
     "16 True True\nTrue 0\n", 0, ""},
    {"TextThatIsNoUTF8ShowsByteByByte", R"rbs(Dim p As Picture = NewPicture(40, 20)
Dim g As Graphics = p.Graphics
Print Str(g.StringWidth(ChrB(233)) = g.StringWidth("é")) + " " + Str(g.StringWidth(ChrB(233)) > 0)
)rbs",
     "True True\n", 0, ""},
    {"NegativeSize", "Dim p As Picture = NewPicture(2, 2)\np.Graphics.FillRect 0, 0, -1, 1\n", "", 1,
     "t.rbs:2: runtime error: Graphics.FillRect of -1 by 1 pixels\n"},
    {"PixelOutside", "Dim p As Picture = NewPicture(2, 2)\nPrint Str(p.Graphics.Pixel(2, 0))\n", "", 1,
     "t.rbs:2: runtime error: OutOfBoundsException: Graphics.Pixel(2, 0) outside 2 by 2 pixels\n"},
    // A picture is saved into a regular file only, as the file streams write.
    {"SaveOntoADevice", "Dim p As Picture = NewPicture(2, 2)\np.Save GetFolderItem(\"/dev/full\")\n", "", 1,
     "t.rbs:2: runtime error: IOException: cannot create /dev/full: not a regular file\n"},
};
// These rows need real drawing, so they are compiled only when XQV_TEST_REAL_PLATFORM is defined,
// as are the rest of the tests down to the matching #endif.
INSTANTIATE_TEST_SUITE_P(Drawing, FrameworkProgram, ::testing::ValuesIn(kDrawing), named);

// A 4 by 4 picture, red on the left half and blue on the right, drawn at an
// offset, scaled and in part; Row prints a row of pixels.
#define SOURCE                                                          \
  "Function Source() As Picture\n"                                      \
  "  Dim p As Picture = NewPicture(4, 4)\n"                             \
  "  Dim g As Graphics = p.Graphics\n"                                  \
  "  g.ForeColor = &cFF0000\n"                                          \
  "  g.FillRect 0, 0, 2, 4\n"                                           \
  "  g.ForeColor = &c0000FF\n"                                          \
  "  g.FillRect 2, 0, 2, 4\n"                                           \
  "  Return p\n"                                                        \
  "End Function\n"                                                      \
  "Sub Row(g As Graphics, y As Integer)\n"                              \
  "  Dim line As String\n"                                              \
  "  For x As Integer = 0 To g.Width - 1\n"                             \
  "    Select Case g.Pixel(x, y)\n"                                     \
  "    Case &hFF0000\n"                                                 \
  "      line = line + \"r\"\n"                                         \
  "    Case &h0000FF\n"                                                 \
  "      line = line + \"b\"\n"                                         \
  "    Case &hFFFFFF\n"                                                 \
  "      line = line + \".\"\n"                                         \
  "    Case Else\n"                                                     \
  "      line = line + \"~\"\n"                                         \
  "    End Select\n"                                                    \
  "  Next\n"                                                            \
  "  Print line\n"                                                      \
  "End Sub\n"                                                           \
  "Dim p As Picture = NewPicture(12, 6)\n"                              \
  "Dim g As Graphics = p.Graphics\n"

const ProgramCase kDrawPicture[] = {
    {"AtAnOffset", SOURCE "g.DrawPicture Source, 3, 1\nFor y As Integer = 0 To 5\n  Row g, y\nNext\n",
     "............\n...rrbb.....\n...rrbb.....\n...rrbb.....\n...rrbb.....\n............\n", 0, ""},
    {"PastTheEdges", SOURCE "g.DrawPicture Source, -1, 4\ng.DrawPicture Source, 10, -3\nRow g, 0\nRow g, 3\nRow g, 4\nRow g, 5\n",
     "..........rr\n............\nrbb.........\nrbb.........\n", 0, ""},
    // Doubled: the inner pixels of each half keep their colour, the seam blends.
    {"Scaled", SOURCE "g.DrawPicture Source, 2, 0, 8, 4, 0, 0, 4, 4\nRow g, 0\nRow g, 3\nRow g, 4\n",
     "..rrr~~bbb..\n..rrr~~bbb..\n............\n", 0, ""},
    {"ScaledToAWholeBox", SOURCE "g.DrawPicture Source, 0, 0, 12, 6\nRow g, 0\nRow g, 5\n",
     "rrrrr~~bbbbb\nrrrrr~~bbbbb\n", 0, ""},
    // Its edges take nothing from the pixels beside the part.
    {"APartScaled", SOURCE "g.DrawPicture Source, 0, 0, 6, 6, 2, 0, 2, 2\ng.DrawPicture Source, 6, 0, 1, 1, 1, 1, 1, 1\nRow g, 0\nRow g, 5\n",
     "bbbbbbr.....\nbbbbbb......\n", 0, ""},
    {"APictureOnItself", SOURCE "g.DrawPicture Source, 0, 0\ng.DrawPicture p, 4, 0\nRow g, 0\n", "rrbbrrbb....\n", 0, ""},
    {"NothingForAnEmptyBox", SOURCE "g.DrawPicture Source, 0, 0, 0, 4\ng.DrawPicture Source, 0, 0, 4, 4, 4, 0, 2, 2\nRow g, 0\n",
     "............\n", 0, ""},
    {"ANilPicture", SOURCE "Dim none As Picture\ng.DrawPicture none, 0, 0\n", "", 1,
     "t.rbs:29: runtime error: NilObjectException: Graphics.DrawPicture of a Nil Picture\n"},
    {"ANegativeBox", SOURCE "g.DrawPicture Source, 0, 0, -4, 4\n", "", 1,
     "t.rbs:28: runtime error: Graphics.DrawPicture of -4 by 4 pixels\n"},
};
INSTANTIATE_TEST_SUITE_P(DrawPicture, FrameworkProgram, ::testing::ValuesIn(kDrawPicture), named);

// The format and the quality are checked before the file is touched: /dev/null is no regular file
// either, yet those rows report the 5 and the 101. QualityDefault is -1, outside the range of 0 to
// 100, so it cannot be mistaken for a quality that was asked for.
const ProgramCase kSaveFailures[] = {
    {"AFormatOfNone", "Dim p As Picture = NewPicture(2, 2)\np.Save GetFolderItem(\"/dev/null\"), 5\n", "", 1,
     "t.rbs:2: runtime error: UnsupportedFormatException: Picture.Save takes Picture.SaveAsPNG (23) or "
     "Picture.SaveAsJPEG (22), not 5\n"},
    {"AQualityOfNone", "Dim p As Picture = NewPicture(2, 2)\np.Save GetFolderItem(\"/dev/null\"), Picture.SaveAsJPEG, 101\n",
     "", 1,
     "t.rbs:2: runtime error: OutOfBoundsException: Picture.Save at quality 101; a quality is 0 to 100, or "
     "Picture.QualityDefault\n"},
    {"ANilFile", "Dim p As Picture = NewPicture(2, 2)\nDim f As FolderItem\np.Save f, Picture.SaveAsJPEG\n", "", 1,
     "t.rbs:3: runtime error: NilObjectException: Picture.Save to a Nil FolderItem\n"},
    {"AJPEGOntoADevice", "Dim p As Picture = NewPicture(2, 2)\np.Save GetFolderItem(\"/dev/full\"), Picture.SaveAsJPEG\n",
     "", 1, "t.rbs:2: runtime error: IOException: cannot create /dev/full: not a regular file\n"},
    {"TheConstants", "Print Str(Picture.SaveAsPNG) + \" \" + Str(Picture.SaveAsJPEG) + \" \" + Str(Picture.QualityDefault) + \" \" + Str(Picture.QualityMin) + \" \" + Str(Picture.QualityLow) + \" \" + Str(Picture.QualityMedium) + \" \" + Str(Picture.QualityHigh) + \" \" + Str(Picture.QualityMax)\n",
     "23 22 -1 0 25 50 80 100\n", 0, ""},
};
INSTANTIATE_TEST_SUITE_P(SaveFailures, FrameworkProgram, ::testing::ValuesIn(kSaveFailures), named);

// A JPEG saved decodes to the picture's size and, away from the seam, its
// colours; a higher quality keeps more.
class JpegSave : public FakeHostTest {};

// One program saves the same picture three times, and the files are then decoded here, outside the
// interpreter. The stripes across the top four rows are fine detail that costs bytes to keep,
// which is what makes the high quality file larger than the low one. Their colours stay in range:
// the last stripe is at x = 38, giving RGB(228, 27, 128).
TEST_F(JpegSave, DecodesToThePicture) {
  // Declared first so that it outlives the run and the decoding, which both use its path.
  const FreshFolder fresh("jpeg");
  const std::string &dir = fresh.path();
  // The folder reaches the program as its first argument. Args(0) is the program itself, so the
  // script reads Args(1).
  const Outcome o = runProgram(host, R"rbs(Dim p As Picture = NewPicture(40, 30)
Dim g As Graphics = p.Graphics
g.ForeColor = &cFF0000
g.FillRect 0, 0, 20, 30
g.ForeColor = &c0000FF
g.FillRect 20, 0, 20, 30
For x As Integer = 0 To 39 Step 2
  g.ForeColor = RGB(x * 6, 255 - x * 6, 128)
  g.DrawLine x, 0, x, 3
Next
Dim folder As FolderItem = GetFolderItem(Args(1))
p.Save folder.Child("high.jpg"), Picture.SaveAsJPEG, Picture.QualityMax
p.Save folder.Child("low.jpg"), Picture.SaveAsJPEG, Picture.QualityLow
p.Save folder.Child("default.jpg"), Picture.SaveAsJPEG
Print Str(folder.Child("high.jpg").Length > folder.Child("low.jpg").Length)
)rbs",
                               {dir});
  // Checked before the files, so that a failed save shows its runtime error ahead of the decoding
  // failures it causes.
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, "True\n");
  for (const char *name : {"/high.jpg", "/low.jpg", "/default.jpg"}) {
    SCOPED_TRACE(name);
    int width = 0, height = 0;
    // jpegPixels fills in width and height, which start at 0 so that a failed decoding cannot
    // leave them unset.
    const std::vector<unsigned char> rgb = jpegPixels(dir + name, width, height);
    // Stops the test here, because the pixel lookups below would index into an empty vector.
    ASSERT_FALSE(rgb.empty());
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    // The spots keep clear of places where lossy compression mixes colours: the seam lies between
    // columns 19 and 20, and the nearest spots are in columns 14 and 26; the stripes end at row 3,
    // and the highest spot is in row 15.
    const struct {
      int x, y;
      int r, g, b;
    } kSpots[] = {{5, 15, 255, 0, 0}, {14, 25, 255, 0, 0}, {26, 15, 0, 0, 255}, {35, 28, 0, 0, 255}};
    for (const auto &spot : kSpots) {
      // Pixels lie row after row, three bytes each. The spot (5, 15) in a picture 40 wide starts
      // at (15 * 40 + 5) * 3 = 1815 of 3600 bytes.
      const unsigned char *px = &rgb[(static_cast<size_t>(spot.y) * width + spot.x) * 3];
      // JPEG does not give colours back exactly, and the low quality file must pass as well, so
      // each channel may be off by 24.
      EXPECT_NEAR(px[0], spot.r, 24) << spot.x << "," << spot.y;
      EXPECT_NEAR(px[1], spot.g, 24) << spot.x << "," << spot.y;
      EXPECT_NEAR(px[2], spot.b, 24) << spot.x << "," << spot.y;
    }
  }
}
#endif

}  // namespace
