/*
 * Builds the language reference as data: a list of sections, each with members that have a name, a
 * declaration and a note. The texts sit in constant tables of Row. For built-in functions and
 * exception classes the interpreter's own name lists decide what appears and in what order, and
 * the tables only add text; the other sections are copied straight from their tables by section().
 * Nothing here checks the wording against the code it describes, so a change in behaviour has to
 * be carried over to the matching row.
 */
#include "Framework.h"

#include "Builtins.h"
#include "Exceptions.h"
#include "Text.h"

namespace basic {

namespace {

// The three pointers refer to string literals, which live as long as the program, so rows own
// nothing and need no cleanup.
struct Row {
  // Compared with letter case ignored where a section follows the interpreter's list, so there a
  // misspelled name leaves its entry without a note; elsewhere it is listed just as written.
  const char *name;
  // Written as a program would use it: square brackets mark what may be left out, as in Mid(s As
  // String, start As Integer[, count As Integer]), and empty parentheses after a parameter or type
  // mark an array.
  const char *declaration;
  // Carries what the declaration cannot, such as the result for empty or out-of-range arguments
  // and the errors that arise.
  const char *note;
};

// One row a built-in, by name; frameworkReference lists them in the
// interpreter's own order, so a built-in missing here shows without a note.
const Row kBuiltinRows[] = {
    {"Abs", "Abs(x As Double) As Double", "The number without its sign."},
    {"Asc", "Asc(s As String) As Integer", "The code of the first character; 0 for an empty String."},
    {"AscB", "AscB(s As String) As Integer", "The first byte, 0 to 255; 0 for an empty String."},
    {"Bin", "Bin(n As Integer) As String", "The Integer in binary digits, a negative one as its 32 bits."},
    {"CDbl", "CDbl(s As String) As Double", "The number the text begins with, as Val; 0 for none."},
    {"Ceil", "Ceil(x As Double) As Double", "The smallest whole number not below x."},
    {"Chr", "Chr(code As Integer) As String", "The character of that Unicode code, in UTF-8; U+FFFD for a code that is none."},
    {"ChrB", "ChrB(byte As Integer) As String", "One byte, the code's lowest 8 bits, of no known encoding."},
    {"ConvertEncoding", "ConvertEncoding(s As String, encoding As Integer) As String", "The text re-encoded, a character the encoding lacks as ?; an encoding that is none of Encodings stops the program."},
    {"CountFields", "CountFields(s As String, separator As String) As Integer", "The number of fields the separator divides the text into; 0 for an empty String."},
    {"CStr", "CStr(value) As String", "The text of a number or a Boolean, as Str."},
    {"DecodeHex", "DecodeHex(hex As String) As String", "The bytes two hexadecimal digits each give, anything else skipped, of no known encoding."},
    {"DefineEncoding", "DefineEncoding(s As String, encoding As Integer) As String", "The same bytes marked with the encoding."},
    {"EncodeHex", "EncodeHex(s As String[, spaces As Boolean]) As String", "Each byte as two upper-case hexadecimal digits, with spaces between when asked."},
    {"Encoding", "Encoding(s As String) As Integer", "The code of the encoding the text is marked with (see Encodings)."},
    {"EndOfLine", "EndOfLine As String", "The line ending of the platform: a line feed (Chr(10)) on Linux."},
    {"Floor", "Floor(x As Double) As Double", "The largest whole number not above x."},
    {"Format", "Format(n As Double, pattern As String) As String", "The number as the pattern's #, 0, . , % and literal characters lay it out."},
    {"GetFolderItem", "GetFolderItem(path As String) As FolderItem", "The item at the path (relative to the working folder), there or not."},
    {"Hex", "Hex(n As Integer) As String", "The Integer in upper-case hexadecimal, a negative one as its 32 bits."},
    {"InStr", "InStr([start As Integer,] s As String, find As String) As Integer", "Where find first begins, from 1, letters folded; 0 when it is not there."},
    {"InStrB", "InStrB([start As Integer,] s As String, find As String) As Integer", "Where find's bytes first begin, from 1; 0 when they are not there."},
    {"Join", "Join(items() As String[, separator As String]) As String", "The Strings with the separator (a space unless given) between them."},
    {"Left", "Left(s As String, count As Integer) As String", "The first count characters; all of them for a count past the end, none for less than 1."},
    {"LeftB", "LeftB(s As String, count As Integer) As String", "The first count bytes, as Left."},
    {"Len", "Len(s As String) As Integer", "The number of characters."},
    {"LenB", "LenB(s As String) As Integer", "The number of bytes."},
    {"Lowercase", "Lowercase(s As String) As String", "Every letter in lower case, by Unicode's rules."},
    {"LTrim", "LTrim(s As String) As String", "The text without the blanks it begins with."},
    {"Max", "Max(a As Double, b As Double) As Double", "The larger number."},
    {"Microseconds", "Microseconds As Double", "Microseconds since the machine started."},
    {"Mid", "Mid(s As String, start As Integer[, count As Integer]) As String", "The characters from start (from 1); empty past the end."},
    {"MidB", "MidB(s As String, start As Integer[, count As Integer]) As String", "The bytes from start (from 1), as Mid."},
    {"Min", "Min(a As Double, b As Double) As Double", "The smaller number."},
    {"NewMemoryBlock", "NewMemoryBlock(size As Integer) As MemoryBlock", "A new block of that many zero bytes; a negative size or one past 64 MiB stops the program."},
    {"NewPicture", "NewPicture(width As Integer, height As Integer[, depth As Integer]) As Picture", "A new white picture; a size below 1 or past 32767, or a depth other than 32, stops the program."},
    {"NthField", "NthField(s As String, separator As String, n As Integer) As String", "The n-th field, from 1; empty past the last."},
    {"Oct", "Oct(n As Integer) As String", "The Integer in octal, a negative one as its 32 bits."},
    {"Pow", "Pow(x As Double, y As Double) As Double", "x to the power y; NaN where there is none."},
    {"Replace", "Replace(s As String, find As String, replacement As String) As String", "The text with the first find, letters folded, replaced."},
    {"RGB", "RGB(red As Integer, green As Integer, blue As Integer) As Color", "The Color &hRRGGBB; a part outside 0 to 255 stops the program."},
    {"ReplaceAll", "ReplaceAll(s As String, find As String, replacement As String) As String", "The text with every find, letters folded, replaced."},
    {"Right", "Right(s As String, count As Integer) As String", "The last count characters, as Left."},
    {"RightB", "RightB(s As String, count As Integer) As String", "The last count bytes, as Left."},
    {"Round", "Round(x As Double) As Double", "The nearest whole number, halves away from zero."},
    {"RTrim", "RTrim(s As String) As String", "The text without the blanks it ends with."},
    {"Space", "Space(count As Integer) As String", "count spaces; empty for less than 1."},
    {"Split", "Split(s As String[, separator As String]) As String()", "The fields the separator (a space unless given) divides the text into."},
    {"Sqrt", "Sqrt(x As Double) As Double", "The square root; NaN for a negative number."},
    {"Str", "Str(value) As String", "The text of a number (as REALbasic writes it) or a Boolean."},
    {"StrComp", "StrComp(a As String, b As String, mode As Integer) As Integer", "-1, 0 or 1 as a sorts before, with or after b: bytes for mode 0, letters folded otherwise."},
    {"Ticks", "Ticks As Integer", "Sixtieths of a second since the machine started."},
    {"Titlecase", "Titlecase(s As String) As String", "Every word's first letter in upper case, by Unicode's rules."},
    {"Trim", "Trim(s As String) As String", "The text without the blanks around it."},
    {"Ubound", "Ubound(items()) As Integer", "The array's last index; -1 for an empty one."},
    {"Uppercase", "Uppercase(s As String) As String", "Every letter in upper case, by Unicode's rules."},
    {"Val", "Val(s As String) As Double", "The number the text begins with (&h, &o, &b too); 0 for none."},
};

// These nine names are the ones dictionaryMethod answers to. It dispatches on its own string
// comparisons and does not read this table, so a method added there needs a row here to be listed.
// Value alone shows an optional "= v", because dictionaryAssign refuses every other name.
const Row kDictionary[] = {
    {"Value", "d.Value(key) [= v]", "The value stored under the key, or stores one; reading a missing key is a KeyNotFoundException."},
    {"HasKey", "d.HasKey(key) As Boolean", "True when a value is stored under the key."},
    {"Lookup", "d.Lookup(key, default)", "The value under the key, or the default for a missing one."},
    {"Remove", "d.Remove key", "Removes the key and its value; a missing key is a KeyNotFoundException."},
    {"Count", "d.Count As Integer", "The number of keys."},
    {"Keys", "d.Keys As Variant()", "The keys, in the order they were first stored."},
    {"Values", "d.Values As Variant()", "The values, in the order their keys were first stored."},
    {"Key", "d.Key(index As Integer)", "The index-th key, from 0; past the end, an OutOfBoundsException."},
    {"Clear", "d.Clear", "Removes every key."},
};

// No list of array methods is consulted for this section, so the rows alone settle what is listed
// and in which order. The element limit in Append's note is plain text and has to follow the limit
// the runtime applies.
const Row kArrays[] = {
    {"Append", "a.Append value", "Adds the value at the end; past 4,194,304 elements the program stops."},
    {"Insert", "a.Insert index, value", "Puts the value at the index, the rest moved up; an index past the end is an OutOfBoundsException."},
    {"Remove", "a.Remove index", "Takes the element out, the rest moved down; an index outside is an OutOfBoundsException."},
    {"Pop", "a.Pop", "The last element, taken out; of an empty array, an OutOfBoundsException."},
    {"IndexOf", "a.IndexOf(value) As Integer", "The first index holding the value; -1 when none does."},
    {"Sort", "a.Sort", "Orders numbers or Strings, least first; an array of anything else stops the program."},
};

// Kept apart from kStdErr although the member names agree, because each module gets its own
// section and the declarations spell out the module.
const Row kStdOut[] = {
    {"Write", "StdOut.Write value", "Writes a String, a number or a Boolean as Print shows it; anything else stops the program."},
    {"WriteLine", "StdOut.WriteLine [value]", "Writes the value and a line feed, as Write."},
    {"Flush", "StdOut.Flush", "Hands what was written to the system."},
};

const Row kStdErr[] = {
    {"Write", "StdErr.Write value", "Writes a String, a number or a Boolean to standard error; anything else stops the program."},
    {"WriteLine", "StdErr.WriteLine [value]", "Writes the value and a line feed, as Write."},
    {"Flush", "StdErr.Flush", "Hands what was written to the system."},
};

// Each class by name (exceptionClassNames lists them), then the members every one has.
const Row kExceptionClasses[] = {
    {"RuntimeException", "RuntimeException", "What every other class is a kind of, and what a runtime error that names no other class is (a call the host refuses, a Quit code past 255)."},
    {"NilObjectException", "NilObjectException", "A member of Nil used, or Nil given where an object must be."},
    {"OutOfBoundsException", "OutOfBoundsException", "An index or an offset outside an array, a MemoryBlock, a picture or the dates a Date holds."},
    {"TypeMismatchException", "TypeMismatchException", "A value of another type where one is declared, and no conversion makes it one."},
    {"IOException", "IOException", "A file that cannot be opened, read or written; the path and the system's reason are in the Message."},
    {"UnsupportedFormatException", "UnsupportedFormatException", "Text of no form a Date takes, or a picture format Save does not write."},
    {"StackOverflowException", "StackOverflowException", "Calls nested past the stack the program runs on."},
    {"IllegalCastException", "IllegalCastException", "A cast ClassName(x) of an object of another class."},
    {"KeyNotFoundException", "KeyNotFoundException", "A Dictionary key read or removed that is not there."},
};
// Listed once for all the exception classes, after them, rather than repeated under each. They
// correspond to message and errorNumber in ExceptionData, whose errorNumber starts at 0, as the
// second note says.
const Row kExceptionMembers[] = {
    {"Message", "e.Message As String", "What went wrong, as the error prints it without its class; settable."},
    {"ErrorNumber", "e.ErrorNumber As Integer", "0 unless the program set it; settable."},
};

// Shares its name with the table in Encodings.cpp, but both are in unnamed namespaces, so they do
// not clash. The six names match that table's, and the codes are written out here as text: a
// changed code or a new encoding must be entered in both.
const Row kEncodings[] = {
    {"UTF8", "Encodings.UTF8", "The code &h08000100 of UTF-8."},
    {"ASCII", "Encodings.ASCII", "The code &h0600 of ASCII."},
    {"MacRoman", "Encodings.MacRoman", "The code 0 of Mac Roman."},
    {"WindowsLatin1", "Encodings.WindowsLatin1", "The code &h0500 of Windows Latin 1."},
    {"ISOLatin1", "Encodings.ISOLatin1", "The code &h0201 of ISO Latin 1."},
    {"UTF16", "Encodings.UTF16", "The code &h0100 of big-endian UTF-16."},
};

// N is deduced from the array passed, so a table needs neither a count nor an end marker, and
// adding a row is enough to lengthen its section. A plain pointer to rows would not compile here,
// as it carries no length.
template <size_t N>
FrameworkSection section(const char *title, const char *name, const Row (&rows)[N]) {
  FrameworkSection s{title, name, {}};
  // Only three values are given, so the fourth, which the exceptions section sets to "Class" or
  // "Property", stays at its default.
  for (const Row &r : rows) s.members.push_back({r.name, r.declaration, r.note});
  return s;
}

}  // namespace

// Returns seven sections, built anew on each call, so the caller may change its copy freely. Two
// are assembled here because their names come from the interpreter; section() makes the other
// five.
std::vector<FrameworkSection> frameworkReference() {
  FrameworkSection builtins{"Built-in functions", "", {}};
  // The outer loop runs over the interpreter's names, not over the rows, so every built-in is
  // listed even without a row, and a row whose name the interpreter lacks is not shown.
  for (const std::string &name : builtinNames()) {
    // The fallback for a built-in without a row: its bare name stands in for the declaration and
    // the note is empty.
    FrameworkMember m{name, name, ""};
    for (const Row &r : kBuiltinRows)
      if (text::equalFolded(r.name, name)) m = {r.name, r.declaration, r.note};
    builtins.members.push_back(std::move(m));
  }
  FrameworkSection exceptions{"Language exception classes", "Exceptions", {}};
  for (const std::string &name : exceptionClassNames()) {
    FrameworkMember m{name, name, "", "Class"};
    for (const Row &r : kExceptionClasses)
      if (text::equalFolded(r.name, name)) m.note = r.note;
    exceptions.members.push_back(std::move(m));
  }
  // Added after the loop so that the two properties follow all the classes in the one section,
  // told apart by "Property" against "Class".
  for (const Row &r : kExceptionMembers) exceptions.members.push_back({r.name, r.declaration, r.note, "Property"});
  return {builtins,
          section("Language class Dictionary", "Dictionary", kDictionary),
          exceptions,
          section("Arrays", "Arrays", kArrays),
          section("Module StdOut", "StdOut", kStdOut),
          section("Module StdErr", "StdErr", kStdErr),
          section("Module Encodings", "Encodings", kEncodings)};
}

}  // namespace basic
