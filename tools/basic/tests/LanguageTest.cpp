// The language on its own: programs that use no plugin, each with everything
// it must print and report. The host (with the fake platform under it) is
// there for strings, FolderItem, MemoryBlock and Picture, and its accounting
// must be back at zero after every program, the ones that stop included.
#include <gtest/gtest.h>
#include <unistd.h>

#include "FakeHostTest.h"

namespace {

// Carries the tables of whole programs in this file. A row lists the test's name, the text, the
// expected standard output, the exit code, the expected error output and, if the program needs
// them, its arguments. Codes 0, 1 and 2 stand for a normal end, a runtime error and a refusal
// before running; Quit can give another, as the 3 in QuitEndsWithItsCode.
class BasicProgram : public FakeHostTest, public ::testing::WithParamInterface<ProgramCase> {};

// Rows that fail to parse, that stop midway and that finish all pass through this body. The suites
// differ only in their tables, which group the rows by the stage at which a program ends.
TEST_P(BasicProgram, EndsAsExpected) {
  const ProgramCase &c = GetParam();
  // The arguments matter to few rows; for the others the list is empty and Args holds the
  // program's name alone, which is why Ubound(Args) is 0 in NamesThatResolve.
  expectEnds(runProgram(host, c.text, c.args), c);
}

// ---- programs that run to their end

const ProgramCase kRunning[] = {
    {"CommentsAndStrings", R"rbs(// a comment
Print "Hello" ' a trailing comment
REM a remark
rem Print "not run"
Print "a ""quoted"" word"
Print
)rbs",
     "Hello\na \"quoted\" word\n\n", 0, ""},

    {"NamesAndKeywordsIgnoreCase", R"rbs(DIM Count AS INTEGER = 2
count = COUNT + 1
pRiNt str(count)
)rbs",
     "3\n", 0, ""},

    {"IntegerArithmetic", R"rbs(Dim i As Integer = 2147483647
i = i + 1
Print Str(i)
Print Str(7 \ 2) + " " + Str(-7 \ 2) + " " + Str(7 Mod 3) + " " + Str(-7 Mod 3)
Print Str(7 / 2) + " " + Str(2 ^ 10) + " " + Str(-2 ^ 2) + " " + Str(2 ^ -1)
Print Str(2 * 3 + 4 * 5 - 6) + " " + Str((2 + 3) * 4)
Print Str(&hFF) + " " + Str(&hFFFFFFFF) + " " + Str(&b101) + " " + Str(&o17) + " " + Str(4294967296)
)rbs",
     "-2147483648\n3 -3 1 -1\n3.5 1024 -4 0.5\n20 20\n255 -1 5 15 4.294967e+09\n", 0, ""},

    {"DoublesAndConversions", R"rbs(Dim i As Integer = 3.9
Dim j As Integer = -3.9
Dim d As Double = 7
Print Str(i) + " " + Str(j) + " " + Str(d / 2)
Print Str(0.1) + " " + Str(1 / 3) + " " + Str(1e20) + " " + Str(612.0) + " " + Str(.5)
Print Str(Round(2.5)) + " " + Str(Floor(-1.5)) + " " + Str(Ceil(1.2)) + " " + Str(Abs(-3)) + " " + Str(Sqrt(16)) + " " + Str(Max(1, 2)) + " " + Str(Min(1, 2))
)rbs",
     "3 -3 3.5\n0.1 0.3333333 1e+20 612 0.5\n3 -2 2 3 4 2 1\n", 0, ""},

    // Every Double that becomes an Integer drops its fraction; past the
    // Integer's range it gives the nearer end, NaN the lowest.
    {"DoubleToIntegerEverywhere", R"rbs(Dim big As Integer = 2147483648
Dim low As Integer = -2147483649.0
Dim huge As Integer = 1e300
Dim nan As Integer = Sqrt(-1)
Print Str(big) + " " + Str(low) + " " + Str(huge) + " " + Str(-1e300 \ 1) + " " + Str(nan)
Dim a(2) As Integer
a(1.9) = -2.9
Print Str(a(1)) + " " + Hex(1e300) + " " + Left("abcdef", 2.9) + " " + Str(7.9 \ 2) + " " + Str(-7.9 Mod 3)
Function Twice(n As Integer) As Integer
  Return n * 2
End Function
Function Half(n As Integer) As Double
  Return n / 2
End Function
Dim r As Integer = Half(5)
Print Str(Twice(2.7)) + " " + Str(Twice(-2.7)) + " " + Str(r) + " " + Str(Half(3.9))
For k As Integer = 0.9 To 2.9
  Print Str(k)
Next
)rbs",
     "2147483647 -2147483648 2147483647 -2147483648 -2147483648\n-2 7FFFFFFF ab 3 -1\n4 -4 2 1.5\n0\n1\n2\n", 0, ""},

    {"BooleansBitsAndComparisons", R"rbs(Dim t As Boolean = True
Print Str(t And Not False) + " " + Str(False Or t) + " " + Str(t Xor t)
Print Str(6 And 3) + " " + Str(6 Or 3) + " " + Str(6 Xor 3) + " " + Str(Not 0)
Print Str(1 < 2) + Str(2 <= 2) + Str(3 <> 3) + Str("abc" = "ABC") + Str("a" < "B") + Str(1 = 1.0) + Str(True = False)
)rbs",
     "True True False\n2 7 5 -1\nTrueTrueFalseTrueTrueTrueFalse\n", 0, ""},

    {"AndOrStopAtTheDecidingOperand", R"rbs(Function Loud() As Boolean
  Print "evaluated"
  Return True
End Function
If False And Loud() Then Print "no"
If True Or Loud() Then Print "yes"
If True And Loud() Then Print "both"
)rbs",
     "yes\nevaluated\nboth\n", 0, ""},

    {"IfElseIfElse", R"rbs(For i As Integer = 1 To 4
  If i = 1 Then
    Print "one"
  ElseIf i = 2 Then
    Print "two"
  Else If i = 3 Then
    Print "three"
  Else
    Print "many"
  End If
Next
If 1 > 2 Then Print "x" Else Print "y"
If 1 < 2 Then If 2 < 3 Then Print "nested"
)rbs",
     "one\ntwo\nthree\nmany\ny\nnested\n", 0, ""},

    {"ForStepsAndBounds", R"rbs(Dim s As String
For i As Integer = 10 To 1 Step -3
  s = s + Str(i) + " "
Next
For i As Integer = 3 DownTo 1
  s = s + Str(i)
Next i
Dim x As Double
For x = 0 To 1 Step 0.25
  s = s + " " + Str(x)
Next
For i As Integer = 1 To 0
  s = s + "never"
Next
Dim n As Integer
For i As Integer = 2147483646 To 2147483647
  n = n + 1
Next
Print s + " " + Str(n)
)rbs",
     "10 7 4 1 321 0 0.25 0.5 0.75 1 2\n", 0, ""},

    {"WhileAndDoLoops", R"rbs(Dim i As Integer
While i < 3
  i = i + 1
Wend
Print Str(i)
Do
  i = i - 1
Loop Until i = 0
Print Str(i)
Do While i < 2
  i = i + 1
Loop
Print Str(i)
Do Until i = 5
  i = i + 1
Loop
Print Str(i)
Do
  i = i * 2
  If i > 50 Then Exit
Loop
Print Str(i)
)rbs",
     "3\n0\n2\n5\n80\n", 0, ""},

    {"ExitAndContinueNameTheirLoop", R"rbs(Dim s As String
For i As Integer = 1 To 3
  For j As Integer = 1 To 3
    If j = 2 Then Continue For
    If i = 3 Then Exit For
    s = s + Str(i) + Str(j) + " "
  Next
Next
Dim k As Integer
While True
  k = k + 1
  Do
    If k < 3 Then Continue While
    Exit While
  Loop
Wend
Sub Early()
  Print "in"
  Exit Sub
  Print "never"
End Sub
Early
Print s + Str(k)
)rbs",
     "in\n11 13 21 23 3\n", 0, ""},

    {"SelectCase", R"rbs(Sub Show(v As Integer)
  Select Case v
  Case 1, 2
    Print "small"
  Case 3 To 5
    Print "middle"
  Case Is >= 10
    Print "big"
  Case Else
    Print "other"
  End Select
End Sub
Show 1
Show 4
Show 12
Show 7
Select Case "Abc"
Case "abc"
  Print "folded"
End Select
)rbs",
     "small\nmiddle\nbig\nother\nfolded\n", 0, ""},

    {"Arrays", R"rbs(Dim a(2) As Integer
a(0) = 5
a(2) = 7
Print Str(Ubound(a)) + " " + Str(a(0) + a(1) + a(2))
Dim names() As String
names.Append "b"
names.Append("a")
names.Insert 0, "c"
Print Str(names.Ubound) + " " + Join(names, ",")
names.Sort
Print Join(names, ",") + " " + Str(names.IndexOf("B")) + " " + Str(names.IndexOf("z"))
names.Remove 0
For Each n As String In names
  Print n
Next
Redim a(0)
Print Str(UBound(a))
Dim b() As Integer = a
b(0) = 9
Print Str(a(0))
Dim parts() As String = Split("x,y,,z", ",")
Print Str(parts.Ubound) + " [" + parts(2) + "] " + parts.Pop + Str(parts.Ubound)
Dim empty(-1) As Double
Print Str(Ubound(empty))
)rbs",
     "2 12\n2 c,b,a\na,b,c 1 -1\nb\nc\n0\n9\n3 [] z2\n-1\n", 0, ""},

    {"MethodsWithByRefAndByVal", R"rbs(Sub Bump(ByRef n As Integer, m As Integer)
  n = n + 1
  m = m + 1
End Sub
Function Twice(s As String) As String
  Return s + s
End Function
Function Fact(n As Integer) As Integer
  If n <= 1 Then Return 1
  Return n * Fact(n - 1)
End Function
Function Nothing() As Integer
End Function
Function Squares(n As Integer) As Integer()
  Dim r() As Integer
  For i As Integer = 1 To n
    r.Append i * i
  Next
  Return r
End Function
Dim a As Integer = 1
Dim b As Integer = 1
Bump a, b
Bump(a, b)
Dim arr(1) As Integer
Bump arr(1), 0
Print Str(a) + " " + Str(b) + " " + Str(arr(1)) + " " + Twice("ab") + " " + Str(Fact(10)) + " " + Str(Nothing)
Dim sq() As Integer = Squares(3)
Print Str(sq(2))
)rbs",
     "3 1 1 abab 3628800 0\n9\n", 0, ""},

    {"GlobalsAndBlockScopes", R"rbs(Dim total As Integer
Sub Add(n As Integer)
  total = total + n
End Sub
Add 2
Add 3
Print Str(total)
For i As Integer = 1 To 2
  Dim fresh As Integer
  fresh = fresh + i
  Print Str(fresh)
Next
)rbs",
     "5\n1\n2\n", 0, ""},

    {"TextFunctions", R"rbs(Dim s As String = "Hello, World"
Print Str(Len(s)) + " " + Left(s, 5) + "|" + Right(s, 5) + "|" + Mid(s, 8) + "|" + Mid(s, 8, 3)
Print Str(InStr(s, "world")) + " " + Str(InStr(9, s, "o")) + " " + Str(InStr(s, "xyz")) + " " + Str(InStrB(s, "world"))
Print Uppercase("abc") + Lowercase("DEF") + "[" + Trim("  t  ") + "][" + LTrim(" l") + "][" + RTrim("r ") + "]"
Print Replace("aXbXc", "x", "-") + " " + ReplaceAll("aXbXc", "x", "-")
Print NthField("a;b;c", ";", 2) + " " + Str(CountFields("a;b;c", ";")) + " " + Str(StrComp("a", "A", 0)) + Str(StrComp("a", "A", 1))
Print Hex(255) + " " + Hex(-1) + " " + Oct(8) + " " + Bin(5) + " " + Chr(65) + Str(Asc("A")) + " " + EncodeHex("AB") + " " + EncodeHex("AB", True) + " " + DecodeHex("4142")
Print Str(Val("12.5abc") + Val("  &h10") + Val("x") + Val("-1e2")) + " " + CStr(True) + " " + Str(CDbl("2.5"))
Dim format As String = "0.0"
Print Format(1, format) + " " + s.Left(2) + Str(s.Len) + " " + Str(Len("äb")) + Str(LenB("äb")) + Mid("äbc", 2, 1) + Str(Asc(Chr(228))) + Right("xä", 1) + " " + s.Mid(8).Uppercase
)rbs",
     "12 Hello|World|World|Wor\n8 9 0 0\nABCdef[t][l][r]\na-bXc a-b-c\nb 3 10\nFF FFFFFFFF 10 101 A65 4142 41 42 AB\n"
     "-71.5 True 2.5\n1.0 He12 23b228ä WORLD\n",
     0, ""},

    // Space, Pow and the machine's clock: Microseconds and Ticks only grow.
    {"SpacePowAndTheClock", R"rbs(Print "[" + Space(3) + "]" + Str(Len(Space(0))) + Str(Len(Space(-2))) + " " + Str(Pow(2, 10)) + " " + Str(Pow(4, 0.5))
Dim t As Double = Microseconds
Dim k As Integer = Ticks
Print Str(t > 0) + " " + Str(k >= 0) + " " + Str(Microseconds >= t) + " " + Str(Ticks >= k)
Print Space(67108865)
)rbs",
     "[   ]00 1024 2\nTrue True True True\n", 1,
     "t.rbs:5: runtime error: Space makes a String of 67108865 bytes; a String holds at most 67108864\n"},

    {"FormatPatterns", R"rbs(Print Format(1234.5, "#,##0.00") + " " + Format(1234567, "#,###")
Print Format(3, "000") + " " + Format(0.5, "#.##") + " " + Format(0.256, "0%") + " " + Format(-5, "#") + " " + Format(5, "+0")
Print Format(-2.5, "0.0;(0.0)") + " " + Format(0, "0;-0;zero") + " " + Format(2.5, "\$0.00") + " " + Format(-0.001, "0.00")
)rbs",
     "1,234.50 1,234,567\n003 .5 26% -5 +5\n(2.5) zero $2.50 0.00\n", 0, ""},

    {"StringsKeepTheirEncoding", R"rbs(Dim b As String = ChrB(200)
Print Hex(b.Encoding) + " " + Hex("a".Encoding) + " " + Hex((b + "a").Encoding) + " " + Hex(("é" + b).Encoding)
Print Hex(DefineEncoding("x", &h600).Encoding) + " " + Hex(Left(b + b, 1).Encoding) + " " + Str(LenB(b + "é"))
)rbs",
     "FFFF 8000100 FFFF 8000100\n600 FFFF 3\n", 0, ""},

    {"ArgsHoldTheProgramAndItsArguments", R"rbs(Print Str(Ubound(Args)) + " " + Args(0) + " " + Args(1) + " " + Args(2)
)rbs",
     "2 t.rbs one two\n", 0, "", {"one", "two"}},

    {"QuitEndsWithItsCode", R"rbs(Sub Leave()
  Dim m As MemoryBlock = NewMemoryBlock(8)
  Quit 3
End Sub
Print "before"
Leave
Print "after"
)rbs",
     "before\n", 3, ""},

    {"WindowsLineEndsAndAByteOrderMark", "\xEF\xBB\xBFPrint 1\r\nPrint 2\r\n", "1\n2\n", 0, ""},

    {"LinesContinue", "Dim s As String = \"a\" + _\n  \"b\"   ' a comment\nPrint s _  // another\n  + \"c\"\n",
     "abc\n", 0, ""},

    {"HostObjects", R"rbs(Dim f As FolderItem = GetFolderItem("/nonexistent-xqv/dir/file.txt")
Print f.Name + " " + f.Parent.Path + " " + f.Child("x").Name + " " + Str(f.Exists)
Dim m As MemoryBlock = New MemoryBlock(3)
Print Str(m.Size) + " " + Str(m.Byte(0)) + " " + Str(LenB(m.StringValue(0, 2))) + " " + Hex(m.StringValue(0, 2).Encoding)
Dim p As Picture = NewPicture(4, 3)
Print Str(p.Width) + "x" + Str(p.Height) + " " + Str(p.Graphics.Width)
Dim q As New Picture(2, 2, 32)
Print Str(p Is q) + Str(p Is p) + Str(p = Nil) + Str(q IsA Picture) + Str(m IsA Picture) + Str(m IsA Object)
Dim none As FolderItem
Print Str(none Is Nil) + Str(none IsA FolderItem) + Str(none = Nil) + Str(none <> f)
Dim any As Object = m
Print Str(any Is m)
)rbs",
     "file.txt /nonexistent-xqv/dir x False\n3 0 2 FFFF\n4x3 4\nFalseTrueFalseTrueFalseTrue\nTrueFalseTrueTrue\nTrue\n",
     0, ""},
};
INSTANTIATE_TEST_SUITE_P(Runs, BasicProgram, ::testing::ValuesIn(kRunning),
                         [](const auto &info) { return caseName(info.param); });

// ---- programs that do not parse: nothing runs, the place and the expectation are named

const ProgramCase kUnparsed[] = {
    {"ThenMissing", "If 1 = 1\n  Print \"x\"\nEnd If\n", "", 2,
     "t.rbs:1:9: error: expected 'Then', found the end of the line\n"},
    {"EndIfMissing", "Print \"first\"\nIf True Then\n  Print \"x\"\n", "", 2,
     "t.rbs:4:1: error: expected 'End If', found the end of the file\n"},
    {"OperandMissing", "Print 1 +\n", "", 2, "t.rbs:1:10: error: expected an expression, found the end of the line\n"},
    {"AsMissing", "Dim x Integer\n", "", 2, "t.rbs:1:7: error: expected 'As', found 'Integer'\n"},
    {"StringUnterminated", "Print \"abc", "", 2,
     "t.rbs:1:11: error: expected '\"' to end the string, found the end of the file\n"},
    {"StrayCharacter", "Dim x As Integer\nx = 1 @ 2\n", "", 2,
     "t.rbs:2:7: error: expected a name, a number, a string or an operator, found '@'\n"},
    {"NextWithoutFor", "Print 1\nNext\n", "", 2, "t.rbs:2:1: error: expected a statement, found 'Next'\n"},
    {"ForEndsWithTheWrongWord", "Sub S()\n  For i As Integer = 1 To 2\n  End Sub\n", "", 2,
     "t.rbs:3:3: error: expected 'Next', found 'End'\n"},
    {"NextNamesAnotherVariable", "For i As Integer = 1 To 2\nNext j\n", "", 2,
     "t.rbs:2:6: error: expected 'i' after 'Next', found 'j'\n"},
    {"MethodDefinedTwice", "Sub A\nEnd Sub\nSub a\nEnd Sub\n", "", 2,
     "t.rbs:3:5: error: expected a name no other method has, found 'a'\n"},
    {"StatementStartsWithANumber", "1 = 2\n", "", 2, "t.rbs:1:1: error: expected a statement, found the number 1\n"},
    {"SelectWithoutCase", "Select Case 1\nPrint 1\nEnd Select\n", "", 2,
     "t.rbs:2:1: error: expected 'Case', found 'Print'\n"},
    {"FunctionWithoutResultType", "Function F() Integer\nEnd Function\n", "", 2,
     "t.rbs:1:14: error: expected 'As' and the result's type, found 'Integer'\n"},
    {"KeywordAsName", "Dim next As Integer\n", "", 2, "t.rbs:1:5: error: expected a variable name, found 'next'\n"},
    {"AssignmentToACall", "Dim s As String\nMid(s, 1)(0) = \"x\"\n", "", 2,
     "t.rbs:2:1: error: expected a variable, a property or an array element before '=', found a method call\n"},
    {"ColumnsCountCharacters", "Print \"äöü\" +\n", "", 2,
     "t.rbs:1:14: error: expected an expression, found the end of the line\n"},
};
INSTANTIATE_TEST_SUITE_P(ParseErrors, BasicProgram, ::testing::ValuesIn(kUnparsed),
                         [](const auto &info) { return caseName(info.param); });

// ---- programs that stop: the line is named, the exit code is 1, and
// everything they held is given back (the fixture checks)

const ProgramCase kStopping[] = {
    {"WrongTypeAssigned", "Dim a As Integer\na = \"x\"\n", "", 1,
     "t.rbs:2: runtime error: 'a' is Integer and cannot hold String \"x\"\n"},
    {"IndexOutOfBounds", "Dim a(2) As Integer\nPrint \"ok\"\nPrint Str(a(3))\nPrint \"never\"\n", "ok\n", 1,
     "t.rbs:3: runtime error: OutOfBoundsException: index 3 of 'a', which has 0 to 2\n"},
    {"MethodOnNil", "Dim f As FolderItem\nPrint f.Name\n", "", 1,
     "t.rbs:2: runtime error: NilObjectException: cannot use 'Name' of Nil\n"},
    {"WrongArgumentTypeForTheHost", "Dim m As MemoryBlock = NewMemoryBlock(2)\nPrint Str(m.Byte(\"x\"))\n", "", 1,
     "t.rbs:2: runtime error: no MemoryBlock.Byte(String \"x\"); declared: Byte(offset as Integer) as Integer; "
     "Byte(offset as Integer, Assigns value as Integer)\n"},
    // Caught before running: the variable's declared type says it.
    {"AssignmentToAStringMethod", "Dim s As String\ns.Left(1) = \"x\"\n", "", 2,
     "t.rbs:2:1: error: 'Left' of a String cannot be assigned\n"},
    {"HostRefusesAnOffset", "Dim m As MemoryBlock = NewMemoryBlock(2)\nPrint Str(m.Byte(2))\n", "", 1,
     "t.rbs:2: runtime error: OutOfBoundsException: MemoryBlock.Byte at offset 2 outside its 2 bytes\n"},
    {"DivisionByZeroNamesTheMethodsLine",
     "Function Div(a As Integer, b As Integer) As Integer\n  Return a \\ b\nEnd Function\nPrint Str(Div(1, 0))\n", "", 1,
     "t.rbs:2: runtime error: division by zero in '\\'\n"},
    {"StringPlusNumber", "Print \"a\" + 1\n", "", 1,
     "t.rbs:1: runtime error: cannot apply '+' to String \"a\" and Integer 1\n"},
    {"ConditionNotBoolean", "If 1 Then Print \"x\"\n", "", 1, "t.rbs:1: runtime error: If takes a Boolean, not Integer 1\n"},
    {"ByRefNeedsAVariable", "Sub S(ByRef a As Integer)\nEnd Sub\nS 1 + 2\n", "", 1,
     "t.rbs:3: runtime error: ByRef parameter 'a' of 'S' takes a variable, not an expression\n"},
    {"ByRefNeedsItsType", "Sub S(ByRef a As Integer)\nEnd Sub\nDim d As Double\nS d\n", "", 1,
     "t.rbs:4: runtime error: ByRef parameter 'a' of 'S' is Integer; the variable is Double\n"},
    {"CallOfAScalarVariable", "Dim n As Integer\nPrint Str(n(1))\n", "", 2,
     "t.rbs:2:11: error: 'n' is Integer, not an array or a method\n"},
    // Held in a Variant, the same call is found only as it runs.
    {"CallOfAScalarInAVariant", "Dim n As Variant = 3\nPrint Str(n(1))\n", "", 1,
     "t.rbs:2: runtime error: 'n' is Variant, not an array or a method\n"},
    {"RedeclaredInOneBlock", "Dim a As Integer\nDim A As String\n", "", 1,
     "t.rbs:2: runtime error: 'A' is declared already in this block\n"},
    {"PrintTakesNoObject", "Print NewMemoryBlock(1)\n", "", 1,
     "t.rbs:1: runtime error: Print takes a String, a number or a Boolean, not MemoryBlock object\n"},
    {"DimPastTheLargestArray", "Dim a(2147483647) As Integer\n", "", 1,
     "t.rbs:1: runtime error: the bound of 'a' is 2147483647; an array holds at most 4194304 elements (bound "
     "4194303)\n"},
    {"DimOfFiftyMillion", "Dim a(50000000) As String\n", "", 1,
     "t.rbs:1: runtime error: the bound of 'a' is 50000000; an array holds at most 4194304 elements (bound "
     "4194303)\n"},
    {"RedimPastTheLargestArray", "Dim a() As Integer\nRedim a(2147483647)\n", "", 1,
     "t.rbs:2: runtime error: the bound of 'a' is 2147483647; an array holds at most 4194304 elements (bound "
     "4194303)\n"},
    {"RedimOfAHugeDouble", "Dim a() As Integer\nRedim a(1e300)\n", "", 1,
     "t.rbs:2: runtime error: the bound of 'a' is 2147483647; an array holds at most 4194304 elements (bound "
     "4194303)\n"},
    {"DoublingStringStops", "Dim s As String = \"x\"\nWhile True\n  s = s + s\nWend\n", "", 1,
     "t.rbs:3: runtime error: '+' makes a String of 134217728 bytes; a String holds at most 67108864\n"},
    {"DoublingStringInAnExpressionStops", "Dim s As String = \"x\"\nWhile True\n  s = Left(s + s, Len(s) * 2)\nWend\n",
     "", 1, "t.rbs:3: runtime error: '+' makes a String of 134217728 bytes; a String holds at most 67108864\n"},
    {"HostPropertyPastMemory", "Dim m As MemoryBlock = NewMemoryBlock(4)\nm.Size = 2147483647\n", "", 1,
     "t.rbs:2: runtime error: MemoryBlock.Size of 2147483647 bytes; a MemoryBlock holds at most 67108864\n"},
    {"HugeMemoryBlock", "Dim m As MemoryBlock = NewMemoryBlock(2147483647)\n", "", 1,
     "t.rbs:1: runtime error: NewMemoryBlock of 2147483647 bytes; a MemoryBlock holds at most 67108864\n"},
    {"MemoryBlockSizeJustPastTheLimit",
     "Dim m As MemoryBlock = NewMemoryBlock(4)\nm.Size = 67108864\nPrint Str(m.Size)\nm.Size = 1000000000\n",
     "67108864\n", 1,
     "t.rbs:4: runtime error: MemoryBlock.Size of 1000000000 bytes; a MemoryBlock holds at most 67108864\n"},
    // 64 MiB of commas (the largest String), each field empty: the fields
    // are counted and found where they are, never made all at once.
    {"FieldsOfTheLargestString", R"rbs(Dim s As String = ","
While LenB(s) < 67108864
  s = s + s
Wend
Print Str(CountFields(s, ","))
Print "[" + NthField(s, ",", 67108865) + "]"
Print NthField("a,b,c", ",", 2) + NthField("a,b,c", ",", 3) + NthField("a,b,c", ",", 0) + NthField("a,b,c", ",", 4)
Print Str(CountFields("a,,b", ",,")) + Str(CountFields("", ",")) + Str(CountFields("aXb", "x"))
)rbs",
     "67108865\n[]\nbc\n202\n", 0, ""},
    {"SplitPastTheLargestArray", "Dim s As String = \",\"\nWhile LenB(s) < 67108864\n  s = s + s\nWend\n"
     "Dim a() As String = Split(s, \",\")\n", "", 1,
     "t.rbs:5: runtime error: Split makes an array of 67108865 elements; an array holds at most 4194304\n"},
    {"SplitIntoCharactersPastTheLargestArray", "Dim s As String = \"\xC3\xA9\"\nWhile LenB(s) < 67108864\n  s = s + s\nWend\n"
     "Dim a() As String = Split(s, \"\")\n", "", 1,
     "t.rbs:5: runtime error: Split makes an array of 33554432 elements; an array holds at most 4194304\n"},
    {"ReplaceAllPastTheLimit", "Dim s As String = \",\"\nWhile LenB(s) < 67108864\n  s = s + s\nWend\n"
     "s = ReplaceAll(s, \",\", \";;\")\n", "", 1,
     "t.rbs:5: runtime error: ReplaceAll makes a String of 134217728 bytes; a String holds at most 67108864\n"},
    {"EncodeHexPastTheLimit", "Dim s As String = \",\"\nWhile LenB(s) < 33554432\n  s = s + s\nWend\n"
     "Print Str(LenB(EncodeHex(s)))\ns = EncodeHex(s, True)\n", "67108864\n", 1,
     "t.rbs:6: runtime error: EncodeHex makes a String of 100663295 bytes; a String holds at most 67108864\n"},
    {"JoinPastTheLimit", "Dim a(2) As String\na(0) = \",\"\nWhile LenB(a(0)) < 33554432\n  a(0) = a(0) + a(0)\nWend\n"
     "a(1) = a(0)\na(2) = a(0)\nDim s As String = Join(a, \"--\")\n", "", 1,
     "t.rbs:8: runtime error: Join makes a String of 100663300 bytes; a String holds at most 67108864\n"},
    {"EndlessRecursion", "Function F(n As Integer) As Integer\n  Return F(n + 1)\nEnd Function\nPrint Str(F(0))\n", "", 1,
     "t.rbs:2: runtime error: stack overflow: more than 800 nested method calls\n"},
    {"ErrorWithObjectsInEveryFrame", R"rbs(Dim keep As MemoryBlock = NewMemoryBlock(4)
Dim names() As String = Split("a b c")
Sub Deep(n As Integer)
  Dim p As Picture = NewPicture(2, 2)
  Dim s As String = "held"
  If n = 0 Then
    Dim f As FolderItem
    Print f.Name
  End If
  Deep n - 1
End Sub
Deep 3
)rbs",
     "", 1, "t.rbs:8: runtime error: NilObjectException: cannot use 'Name' of Nil\n"},
};
// The sizes follow from the limits. A doubling String may reach 67108864 bytes, and the next step
// to 134217728 is refused. Join makes 3 * 33554432 bytes plus two separators of 2, which is
// 100663300. EncodeHex with spaces needs 3 bytes for each byte but the last, 100663295 for
// 33554432. An array stops at 4194304 elements, so its largest bound is one less. Not every row
// stops at run time: two carry code 2, because the declared type already shows the fault, and
// FieldsOfTheLargestString has to finish.
INSTANTIATE_TEST_SUITE_P(RuntimeErrors, BasicProgram, ::testing::ValuesIn(kStopping),
                         [](const auto &info) { return caseName(info.param); });

// ---- names, types and calls that cannot resolve: caught before anything
// runs, in every branch, also in code that never runs

const ProgramCase kChecked[] = {
    {"UndeclaredVariable", "Dim a As Integer\nb = 1\n", "", 2, "t.rbs:2:1: error: undeclared identifier 'b'\n"},
    {"UnknownType", "Dim x As Foo\n", "", 2, "t.rbs:1:10: error: unknown type 'Foo'\n"},
    {"TooManyArguments", "Sub S(a As Integer)\nEnd Sub\nS 1, 2\n", "", 2, "t.rbs:3:1: error: 'S' takes 1 argument, not 2\n"},
    {"BuiltinArity", "Print Left(\"a\")\n", "", 2, "t.rbs:1:7: error: Left takes 2 arguments, not 1\n"},
    {"SubHasNoValue", "Sub S()\nEnd Sub\nPrint Str(S)\n", "", 2, "t.rbs:3:11: error: Sub 'S' gives no value\n"},
    {"UnknownMethod", "Print Str(Frobnicate(1))\n", "", 2, "t.rbs:1:11: error: unknown method or array 'Frobnicate'\n"},
    {"MisspeltStatementInABranchNeverTaken", "Print \"start\"\nIf False Then\n  Prnt \"x\"\nEnd If\n", "", 2,
     "t.rbs:3:3: error: unknown method or array 'Prnt'\n"},
    {"MisspeltTypeInABranchNeverTaken", "If False Then\n  Dim q As BinaryStrem\nEnd If\n", "", 2,
     "t.rbs:2:12: error: unknown type 'BinaryStrem'\n"},
    {"MisspeltBuiltinInAMethodNeverCalled", "Sub Never()\n  Print Str(Lenn(\"a\"))\nEnd Sub\nPrint \"x\"\n", "", 2,
     "t.rbs:2:13: error: unknown method or array 'Lenn'\n"},
    {"ParameterOfAnUnknownType", "Sub S(p As Pge)\nEnd Sub\n", "", 2, "t.rbs:1:12: error: unknown type 'Pge'\n"},
    {"ResultOfAnUnknownType", "Function F() As Strng\nEnd Function\n", "", 2, "t.rbs:1:17: error: unknown type 'Strng'\n"},
    {"VariableOutsideItsBlock", "If True Then\n  Dim x As Integer\nEnd If\nPrint Str(x)\n", "", 2,
     "t.rbs:4:11: error: undeclared identifier 'x'\n"},
    {"VariableBeforeItsDim", "Print Str(y)\nDim y As Integer\n", "", 2, "t.rbs:1:11: error: undeclared identifier 'y'\n"},
    {"LocalOfAnotherMethod", "Sub A()\n  Dim mine As Integer\nEnd Sub\nSub B()\n  mine = 1\nEnd Sub\n", "", 2,
     "t.rbs:5:3: error: undeclared identifier 'mine'\n"},
    {"LoopVariableAfterItsLoop", "For i As Integer = 1 To 2\nNext\nPrint Str(i)\n", "", 2,
     "t.rbs:3:11: error: undeclared identifier 'i'\n"},
    {"ForOfAnUndeclaredVariable", "For k = 1 To 2\nNext\n", "", 2, "t.rbs:1:1: error: undeclared identifier 'k'\n"},
    {"RedimOfAnUndeclaredArray", "Redim nothing(3)\n", "", 2, "t.rbs:1:1: error: undeclared identifier 'nothing'\n"},
    {"NewOfAnUnknownClass", "If False Then\n  Dim p As Picture = New Pictur(1, 1)\nEnd If\n", "", 2,
     "t.rbs:2:22: error: unknown class 'Pictur'\n"},
    {"IsAOfAnUnknownClass", "Dim o As Object\nIf o IsA Pictur Then Print \"x\"\n", "", 2,
     "t.rbs:2:6: error: unknown class 'Pictur'\n"},
    {"WrongCountInACaseNeverTaken", "Function Two(a As Integer, b As Integer) As Integer\n  Return a + b\nEnd Function\n"
     "Select Case 1\nCase 2\n  Print Str(Two(1))\nEnd Select\n", "", 2, "t.rbs:6:13: error: 'Two' takes 2 arguments, not 1\n"},
    // What resolves the way it does when it runs passes: globals in methods
    // wherever the main code declares them, a variable that leaves a built-in
    // of its name callable, ByRef and ByVal parameters, nested blocks.
    {"NamesThatResolve", R"rbs(Sub Show()
  Print Str(g) + " " + Str(Ubound(Args))
End Sub
Dim g As Integer = 3
Show
Dim format As Integer = 2
Print Format(1.5, "0.0") + " " + Str(format)
Function Inc(ByRef n As Integer) As Integer
  n = n + 1
  Return n
End Function
Dim k As Integer
For i As Integer = 1 To 2
  If i > 0 Then
    Dim inner As Integer = Inc(k)
    Print Str(inner)
  End If
Next
)rbs",
     "3 0\n1.5 2\n1\n2\n", 0, ""},
};
// Rows with a Print ahead of the fault expect empty output, which proves that the check covers the
// whole program before its first statement runs. Branches under If False and methods that are not
// called are checked as well. The last row guards the other side: a check that is too strict would
// refuse it. Show uses g although the Dim comes after the method, Format stays callable beside a
// variable called format, and Inc changes k through ByRef, so the loop prints 1 and then 2.
INSTANTIATE_TEST_SUITE_P(CheckedBeforeRunning, BasicProgram, ::testing::ValuesIn(kChecked),
                         [](const auto &info) { return caseName(info.param); });

// ---- one resolution for the checks and the run: a variable that is no
// array does not hide the built-in of its name, and the built-in's argument
// count is checked before anything runs, however the call is written.

const ProgramCase kResolvedOnce[] = {
    {"ShadowedBuiltinAsAStatement", "Dim len As Integer\nPrint \"ran\"\nIf False Then\n  Len \"a\", \"b\", \"c\"\nEnd If\n",
     "", 2, "t.rbs:4:3: error: Len takes 1 argument, not 3\n"},
    {"ShadowedBuiltinInAnExpression",
     "Dim len As Integer\nPrint \"ran\"\nIf False Then\n  Print Str(Len(\"a\", \"b\", \"c\"))\nEnd If\n", "", 2,
     "t.rbs:4:13: error: Len takes 1 argument, not 3\n"},
    {"ShadowedBuiltinAsAStringMethod",
     "Dim len As Integer\nDim s As String = \"a\"\nPrint \"ran\"\nIf False Then\n  Print Str(s.Len(\"b\", \"c\"))\nEnd If\n",
     "", 2, "t.rbs:5:13: error: Len takes 1 argument, not 3\n"},
    {"ShadowedBuiltinInAMethodNeverCalled",
     "Dim len As Integer\nSub Never()\n  Print Str(Len(\"a\", \"b\"))\nEnd Sub\nPrint \"ran\"\n", "", 2,
     "t.rbs:3:13: error: Len takes 1 argument, not 2\n"},
    // The shadowed built-in still runs, with its own count.
    {"ShadowedBuiltinRuns", "Dim len As Integer = 7\nPrint Str(Len(\"abc\")) + \" \" + Str(len) + \" \" + Str(\"ab\".Len)\n",
     "3 7 2\n", 0, ""},
    // The declared type before a dot says which members there are.
    {"MemberAHostClassLacks", "Dim f As FolderItem\nPrint \"ran\"\nIf False Then Print Str(f.Cont)\n", "", 2,
     "t.rbs:3:25: error: FolderItem has no member 'Cont'\n"},
    {"MemberOfAFunctionsResult", "Function Here() As FolderItem\n  Return GetFolderItem(\"\")\nEnd Function\n"
     "If False Then Print Here.Nme\n", "", 2, "t.rbs:4:21: error: FolderItem has no member 'Nme'\n"},
    {"MethodAStringLacks", "Dim s As String\nIf False Then Print s.Lenn\n", "", 2,
     "t.rbs:2:21: error: a String has no method 'Lenn'\n"},
    {"MethodAnArrayLacks", "Dim a() As Integer\nIf False Then a.Add 1\n", "", 2,
     "t.rbs:2:15: error: an array has no method 'Add'\n"},
    {"ArrayMethodsCount", "Dim a() As Integer\nIf False Then a.Append 1, 2\n", "", 2,
     "t.rbs:2:15: error: the array method Append takes 1 argument, not 2\n"},
    {"MemberAnExceptionLacks", "Try\nCatch e As IOException\n  Print e.Mesage\nEnd Try\n", "", 2,
     "t.rbs:3:9: error: IOException has no member 'Mesage'\n"},
};
// Several rows print "ran" before a fault in a branch that is not taken; the empty expected output
// shows that they were stopped beforehand. The column points at the name called, so Len is at 3 as
// a statement and at 13 inside Print Str(...). ShadowedBuiltinRuns uses all three meanings side by
// side: Len("abc") is 3, the variable len is 7 and "ab".Len is 2.
INSTANTIATE_TEST_SUITE_P(ResolvedOnce, BasicProgram, ::testing::ValuesIn(kResolvedOnce),
                         [](const auto &info) { return caseName(info.param); });

// ---- Const: at the main code's level (seen by every method) and in a
// method, typed or taking its value's type; folded before running.

const ProgramCase kConstants[] = {
    {"TypedAndUntyped", R"rbs(Const kColumns = 3
Const kWidth As Double = 2
Const kTitle As String = "Pages"
Const kBoth = kColumns * 2 + 1
Const kOn As Boolean = kColumns > 2
Const kCount As Integer = 7.9
Print kTitle + " " + Str(kColumns) + " " + Str(kWidth / 4) + " " + Str(kBoth) + " " + Str(kCount)
If kOn Then Print "on"
Sub Show()
  Const kLocal = "local"
  Print kLocal + " " + Str(kColumns)
End Sub
Show
)rbs",
     "Pages 3 0.5 7 7\non\nlocal 3\n", 0, ""},
    {"UsedByAMethodBeforeItsLine", "Sub Show()\n  Print Str(kLate)\nEnd Sub\nShow\nConst kLate = 5\n", "5\n", 0, ""},
    {"Assigned", "Const k = 1\nk = 2\n", "", 2, "t.rbs:2:1: error: 'k' is a constant and cannot be assigned\n"},
    {"AssignedInAMethod", "Const k = 1\nSub S()\n  k = 2\nEnd Sub\n", "", 2,
     "t.rbs:3:3: error: 'k' is a constant and cannot be assigned\n"},
    {"CountedByFor", "Const k = 1\nFor k = 1 To 2\nNext\n", "", 2,
     "t.rbs:2:1: error: 'k' is a constant and cannot be assigned\n"},
    {"OfAVariable", "Dim n As Integer\nConst k = n + 1\n", "", 2,
     "t.rbs:2:13: error: the value of Const 'k' is made of literals and other constants only\n"},
    {"OfACall", "Const k = Len(\"abc\")\n", "", 2,
     "t.rbs:1:11: error: the value of Const 'k' is made of literals and other constants only\n"},
    {"OfTheWrongType", "Const k As Integer = \"a\"\n", "", 2,
     "t.rbs:1:22: error: Const 'k' is Integer and cannot hold String \"a\"\n"},
    {"OfAClass", "Const k As FolderItem = 1\n", "", 2,
     "t.rbs:1:12: error: a Const is an Integer, a Double, a Boolean or a String, not FolderItem\n"},
    {"Twice", "Const k = 1\nConst K = 2\n", "", 2, "t.rbs:2:1: error: 'K' is declared already in this block\n"},
    {"ThenAVariable", "Const k = 1\nDim k As Integer\n", "", 2, "t.rbs:2:5: error: 'k' is declared already in this block\n"},
    {"LocalOfAnotherMethod", "Sub A()\n  Const kMine = 1\nEnd Sub\nSub B()\n  Print Str(kMine)\nEnd Sub\n", "", 2,
     "t.rbs:5:13: error: undeclared identifier 'kMine'\n"},
    {"FaultInItsValue", "Const k = 1 \\ 0\n", "", 2, "t.rbs:1:13: error: division by zero in '\\'\n"},
    {"WithoutItsValue", "Const k As Integer\n", "", 2, "t.rbs:1:19: error: expected '=', found the end of the line\n"},
};
INSTANTIATE_TEST_SUITE_P(Constants, BasicProgram, ::testing::ValuesIn(kConstants),
                         [](const auto &info) { return caseName(info.param); });

// ---- exceptions: each class, raised by the runtime error that raises it,
// caught by its class (and not by another), its Message the error's words.

struct RaisedCase {
  // Used four ways: as the class of the handler that must catch, as the word that this handler
  // prints, as the start of the expected output, and as the first part of the test's name.
  const char *exceptionClass;
  // Either empty or ended by a line end, since the Try is appended directly to it. Methods go here
  // as well, as they cannot stand inside the Try.
  const char *setup;      // before the Try
  // A single statement without a line end; the program builder adds the indentation and the break.
  const char *statement;  // in it
  // What e.Message holds. It has neither the place nor the class: an uncaught Nil access is
  // reported as "NilObjectException: cannot use 'Name' of Nil", while the Message starts at
  // "cannot".
  const char *message;
};

// Wraps a row in a Try with two handlers and a Finally, so that one text tests the raising, the
// choice of handler, the exception's members and the clean-up. The handler that must not catch
// takes KeyNotFoundException, except where that is the class under test; then it takes
// IOException, because the first handler would otherwise catch rightly and print "wrong".
std::string raisedProgram(const RaisedCase &c) {
  // Caught by its own class, after a handler of another class that must not catch it.
  const char *other = std::string(c.exceptionClass) == "KeyNotFoundException" ? "IOException" : "KeyNotFoundException";
  // The first row prints "NilObjectException cannot use 'Name' of Nil 0 True" and then "finally".
  // "not raised" would show that the statement went through, and "wrong" that a handler caught a
  // class not its own. Both words change the output and so fail the test.
  return std::string(c.setup) + "Try\n  " + c.statement + "\n  Print \"not raised\"\nCatch wrong As " + other +
         "\n  Print \"wrong\"\nCatch e As " + c.exceptionClass + "\n  Print \"" + c.exceptionClass +
         " \" + e.Message + \" \" + Str(e.ErrorNumber) + \" \" + Str(e IsA RuntimeException)\nFinally\n  Print \"finally\"\nEnd Try\n";
}

// A fixture of its own, because a GoogleTest parameter has one type and these rows are RaisedCase,
// not ProgramCase.
class RaisedByTheRuntime : public FakeHostTest, public ::testing::WithParamInterface<RaisedCase> {};

// The expected output is built from the row in the same order in which raisedProgram prints it, so
// the two must be changed together.
TEST_P(RaisedByTheRuntime, IsCaughtByItsClass) {
  const RaisedCase &c = GetParam();
  const Outcome o = runProgram(host, raisedProgram(c));
  // The 0 is the ErrorNumber of an error raised by the interpreter itself; a program that raises
  // its own exception may set another. The True shows that each class here counts as a
  // RuntimeException, and the last line that Finally ran after the handler.
  EXPECT_EQ(o.out, std::string(c.exceptionClass) + " " + c.message + " 0 True\nfinally\n");
  // A caught exception leaves no trace: the error output stays empty and the exit code is that of
  // a normal end.
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
}

// A class may have several rows, one for each kind of fault that leads to it: OutOfBoundsException
// comes from an index as well as from Pop on an empty array, and TypeMismatchException from a
// declaration, an operator and a built-in's argument. Faults without a narrower class, such as the
// division by zero, arrive as plain RuntimeException. The statement must get past the checks made
// before the run, or the program would end with code 2 and no handler would see anything.
const RaisedCase kRaised[] = {
    {"NilObjectException", "Dim f As FolderItem\n", "Print f.Name", "cannot use 'Name' of Nil"},
    {"OutOfBoundsException", "Dim a(1) As Integer\n", "a(2) = 0", "index 2 of 'a', which has 0 to 1"},
    {"OutOfBoundsException", "Dim a() As String\n", "Print a.Pop", "Pop of an empty array"},
    {"TypeMismatchException", "Dim v As Variant = \"x\"\n", "Dim n As Integer = v", "'n' is Integer and cannot hold String \"x\""},
    {"TypeMismatchException", "Dim v As Variant = \"x\"\n", "Print Str(v + 1)", "cannot apply '+' to String \"x\" and Integer 1"},
    {"TypeMismatchException", "Dim v As Variant = 2\n", "Print Left(v, 1)", "Left takes a String as argument 1, not Integer 2"},
    {"IllegalCastException", "Dim o As Object = NewMemoryBlock(1)\n", "Dim p As Picture = Picture(o)",
     "MemoryBlock object cast to Picture"},
    {"KeyNotFoundException", "Dim d As New Dictionary\n", "Print d.Value(\"x\")", "the Dictionary has no key \"x\""},
    {"IOException", "", "Dim t As TextInputStream = GetFolderItem(\"/nonexistent/x\").OpenAsTextFile",
     "cannot open /nonexistent/x: No such file or directory"},
    {"StackOverflowException", "Function F(n As Integer) As Integer\n  Return F(n + 1)\nEnd Function\n", "Print Str(F(0))",
     "stack overflow: more than 800 nested method calls"},
    {"UnsupportedFormatException", "Dim code As Integer = 12345\n", "Print ConvertEncoding(\"a\", code)",
     "ConvertEncoding to an encoding of code 12345, which is none of Encodings"},
    {"UnsupportedFormatException", "Dim depth As Integer = 8\n", "Dim p As Picture = NewPicture(2, 2, depth)",
     "NewPicture makes pictures of depth 32, not 8"},
    {"RuntimeException", "Dim zero As Integer\n", "Print Str(1 \\ zero)", "division by zero in '\\'"},
};
// These rows have no name of their own, so the shared naming function does not fit and the name is
// made from the class.
INSTANTIATE_TEST_SUITE_P(Exceptions, RaisedByTheRuntime, ::testing::ValuesIn(kRaised),
                         [](const ::testing::TestParamInfo<RaisedCase> &i) {
                           // The index keeps the names apart, as GoogleTest refuses duplicates:
                           // the two OutOfBoundsException rows become OutOfBoundsException1 and
                           // OutOfBoundsException2. A row inserted in the middle therefore renames
                           // those after it.
                           return std::string(i.param.exceptionClass) + std::to_string(i.index);
                         });

// Handlers are tried from the top, and the first whose class fits is taken, so RuntimeException
// wins before the bare Catch. Finally runs on the way out whichever way that is. Pick(1) has its
// result ready, prints "finally 1" and only then returns, so "returned" comes after it. Exit For
// in the second pass still prints "loop finally 2", and there is no third. An exception that no
// handler of the inner Try fits runs the inner Finally first and then reaches the outer handler;
// "not reached" stays unprinted.
const ProgramCase kHandlers[] = {
    {"FirstHandlerThatFits", R"rbs(Dim f As FolderItem
Try
  Print f.Name
Catch e As IOException
  Print "io"
Catch e As RuntimeException
  Print "runtime: " + e.Message
Catch
  Print "any"
End Try
Try
  Print f.Name
Catch
  Print "bare catch"
End Try
)rbs",
     "runtime: cannot use 'Name' of Nil\nbare catch\n", 0, ""},
    {"RaisedByTheProgram", R"rbs(Try
  Raise New IOException("disk gone", 5)
Catch e As IOException
  Print e.Message + " " + Str(e.ErrorNumber)
End Try
Dim x As New UnsupportedFormatException
x.Message = "TIFF"
x.ErrorNumber = -3
Try
  Raise x
Catch e As UnsupportedFormatException
  Print e.Message + " " + Str(e.ErrorNumber) + " " + Str(e Is x) + " " + Str(e IsA IOException)
End Try
)rbs",
     "disk gone 5\nTIFF -3 True False\n", 0, ""},
    {"NestedTryPassesWhatItCannotCatch", R"rbs(Try
  Try
    Raise New NilObjectException("inner")
  Catch e As IOException
    Print "wrong"
  Finally
    Print "inner finally"
  End Try
  Print "not reached"
Catch e As NilObjectException
  Print "outer " + e.Message
End Try
)rbs",
     "inner finally\nouter inner\n", 0, ""},
    {"ThroughMethods", R"rbs(Sub Deep(n As Integer)
  If n = 0 Then Raise New OutOfBoundsException("bottom")
  Deep n - 1
End Sub
Try
  Deep 5
Catch e As OutOfBoundsException
  Print "caught " + e.Message
End Try
)rbs",
     "caught bottom\n", 0, ""},
    {"FinallyOnEveryWayOut", R"rbs(Function Pick(n As Integer) As String
  Try
    If n = 1 Then Return "returned"
    If n = 2 Then Raise New IOException("raised")
  Catch e As IOException
    Return "caught " + e.Message
  Finally
    Print "finally " + Str(n)
  End Try
  Return "fell through"
End Function
Print Pick(0)
Print Pick(1)
Print Pick(2)
For i As Integer = 1 To 3
  Try
    If i = 2 Then Exit For
  Finally
    Print "loop finally " + Str(i)
  End Try
Next
)rbs",
     "finally 0\nfell through\nfinally 1\nreturned\nfinally 2\ncaught raised\nloop finally 1\nloop finally 2\n", 0, ""},
    {"ExceptionBlocksOfAMethod", R"rbs(Function Size(f As FolderItem) As Integer
  Return f.Length
Exception e As IOException
  Return -2
Exception e As NilObjectException
  Print "no file: " + e.Message
  Return -1
Finally
  Print "measured"
End Function
Sub Fails()
  Raise New IOException("x")
Exception
  Print "swallowed"
End Sub
Print Str(Size(Nil))
Fails
)rbs",
     "no file: cannot use 'Length' of Nil\nmeasured\n-1\nswallowed\n", 0, ""},
    {"ReRaisedUncaughtPrintsTheOriginal", R"rbs(Dim f As FolderItem
Try
  Print f.Name
Catch e As NilObjectException
  Print "seen"
  Raise e
End Try
)rbs",
     "seen\n", 1, "t.rbs:6: runtime error: NilObjectException: cannot use 'Name' of Nil\n"},
    {"UncaughtRaise", "Raise New IOException(\"disk gone\")\n", "", 1, "t.rbs:1: runtime error: IOException: disk gone\n"},
    {"UncaughtRaiseWithoutMessage", "Raise New RuntimeException\n", "", 1, "t.rbs:1: runtime error: RuntimeException\n"},
    {"UncaughtRunsFinally", "Try\n  Raise New IOException(\"x\")\nCatch e As NilObjectException\nFinally\n  Print \"f\"\nEnd Try\n",
     "f\n", 1, "t.rbs:2: runtime error: IOException: x\n"},
    {"ErrorInAHandlerGoesOn", "Try\n  Raise New IOException(\"first\")\nCatch e\n  Raise New NilObjectException(\"second\")\nEnd Try\n",
     "", 1, "t.rbs:4: runtime error: NilObjectException: second\n"},
    {"HandlersVariableIsItsOwn", "Try\nCatch e As IOException\nEnd Try\nPrint e.Message\n", "", 2,
     "t.rbs:4:7: error: undeclared identifier 'e'\n"},
    {"RaiseOfNil", "Dim x As RuntimeException\nRaise x\n", "", 1, "t.rbs:2: runtime error: NilObjectException: Raise of Nil\n"},
    {"RaiseOfAString", "Raise \"oops\"\n", "", 2, "t.rbs:1:7: error: Raise takes an exception, not String\n"},
    {"HandlerOfAnotherClass", "Try\nCatch e As FolderItem\nEnd Try\n", "", 2,
     "t.rbs:2:12: error: an exception handler takes an exception class, not 'FolderItem'\n"},
    {"TryWithoutItsEnd", "Try\n  Print \"x\"\n", "", 2, "t.rbs:3:1: error: expected 'End Try', found the end of the file\n"},
    {"CatchOutsideATry", "Catch e\n", "", 2, "t.rbs:1:1: error: expected a statement, found 'Catch'\n"},
    {"RaiseWithoutAnException", "Raise\n", "", 2, "t.rbs:1:6: error: expected the exception to raise, found the end of the line\n"},
    {"ExceptionNamesAVariableElsewhere", "Dim exception As Integer = 2\nexception = exception + 1\nPrint Str(exception)\n",
     "3\n", 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Handlers, BasicProgram, ::testing::ValuesIn(kHandlers),
                         [](const auto &info) { return caseName(info.param); });

// ---- limits that keep a program from exhausting the interpreter's own stack

class BasicLimits : public FakeHostTest {};

// Both sides of the limit are tested, so that it can neither vanish nor creep down onto reasonable
// programs.
TEST_F(BasicLimits, NestingDeeperThan200IsRefused) {
  // The 190 parentheses stay under 200 with some room, because the call of Str around them may
  // take up nesting of its own.
  const Outcome fits = runProgram(host, "Print Str(" + std::string(190, '(') + "1" + std::string(190, ')') + ")\n");
  EXPECT_EQ(fits.out, "1\n");
  // Printed without Str, so that the parentheses alone make the depth.
  const Outcome deep = runProgram(host, "Print " + std::string(300, '(') + "1" + std::string(300, ')') + "\n");
  // The column shows where the limit bites: "Print " takes 6 columns, so column 207 is the 201st
  // parenthesis. The parser stops there and does not read on to the 300th.
  EXPECT_EQ(deep.err, "t.rbs:1:207: error: expected code nested at most 200 deep, found '('\n");
  EXPECT_EQ(deep.code, basic::kExitParseError);
}

// A long chain without parentheses is not nested in the text, so the limit on nesting does not
// cover it and it has a limit of its own.
TEST_F(BasicLimits, ChainsLongerThan1000AreRefused) {
  std::string terms = "Print Str(1";
  // 999 more terms after the first make 999 operators, and the sum printed is 1000.
  for (int i = 0; i < 999; ++i) terms += " + 1";
  const Outcome fits = runProgram(host, terms + ")\n");
  EXPECT_EQ(fits.out, "1000\n");
  // Two more terms bring the chain to 1001 operators, one above the limit.
  const Outcome longer = runProgram(host, terms + " + 1 + 1)\n");
  // The first term ends at column 11 and each further one adds 4 columns, so column 4015 is 11 + 4
  // * 1001: the operand after the 1001st operator.
  EXPECT_EQ(longer.err, "t.rbs:1:4015: error: expected at most 1000 operators in a row, found the number 1\n");
}

// Operators bind as the precedence table says, each level to the left; the
// results are those the parser gave before it read the levels from one table.
TEST_F(BasicLimits, OperatorsBindByTheirLevels) {
  // Most expressions are chosen so that another grouping would print something else. 2 ^ 3 ^ 2 is
  // 64 read from the left and would be 512 from the right. Not 5 + 1 is -6 + 1 = -5, so Not binds
  // tighter than the plus; Not 6 would be -7. True Xor True Or True is True only if Xor is taken
  // first. -2 ^ 2 is -4 because the power comes before the sign. In the last row, Or already has
  // its answer on the left and the right side is not evaluated.
  const struct {
    const char *expression, *printed;
  } cases[] = {
      {"2 + 3 * 4 - 6 / 2", "11"},
      {"2 * 3 ^ 2", "18"},
      {"-2 ^ 2", "-4"},
      {"2 ^ -1", "0.5"},
      {"2 ^ 3 ^ 2", "64"},
      {"-3 * -2", "6"},
      {"7 \\ 2 * 3", "9"},
      {"7 Mod 4 * 2", "6"},
      {"1 + 7 Mod 4", "4"},
      {"10 - 4 - 3", "3"},
      {"100 / 10 / 5", "2"},
      {"1 + 2 = 3", "True"},
      {"1 < 2 = True", "True"},
      {"Not 1 = 2", "False"},
      {"Not True And False", "False"},
      {"Not (True And False)", "True"},
      {"True Or False And False", "True"},
      {"True Xor True Or True", "True"},
      {"False And True Or True", "True"},
      {"1 + 2 * 3 > 6 And 2 ^ 2 = 4", "True"},
      {"Not 5 + 1", "-5"},
      {"- 3 ^ 2 * 2", "-18"},
      {"2 * - 3", "-6"},
      {"1 = 1 = True", "True"},
      {"\"a\" + \"b\" = \"ab\"", "True"},
      {"5 And 3 Or 8", "9"},
      {"5 Xor 1 + 1", "7"},
      {"Not Not True", "True"},
      {"3 - -3", "6"},
      {"2 ^ 2 ^ -1", "0.25"},
      {"6 \\ 4 Mod 3", "1"},
      {"1 + 1 < 3 Or 1 / 0 > 1", "True"},
  };
  // Each expression is a program of its own, so one that fails to parse does not hide the results
  // of those after it.
  for (const auto &c : cases) {
    // Str turns numbers and Booleans alike into text, which lets one table hold both kinds of
    // result.
    const Outcome o = runProgram(host, std::string("Print Str(") + c.expression + ")\n");
    // The expression is added to the message, since the loop would otherwise not show which entry
    // failed.
    EXPECT_EQ(o.out, std::string(c.printed) + "\n") << c.expression;
    EXPECT_EQ(o.err, "") << c.expression;
  }
  // Not takes no sign's place, nor a power's right side.
  for (const char *misplaced : {"Print Str(- Not True)\n", "Print Str(2 ^ Not 1)\n"})
    EXPECT_EQ(runProgram(host, misplaced).code, basic::kExitParseError) << misplaced;
}

// Each method's name is checked against the names before it by a table, not
// one by one: 100,000 methods (2 MB) parse in a second, where comparing them
// pairwise took minutes. The alarm only keeps a relapse from hanging the run.
TEST_F(BasicLimits, ManyMethodsParseInProportionToTheirNumber) {
  // Large enough that work growing with the square of the number would stand out: comparing each
  // name with those before it takes about five billion comparisons for 100,000 names.
  constexpr int kMethods = 100000;
  std::string text;
  for (int i = 0; i < kMethods; ++i) text += "Sub S" + std::to_string(i) + "()\n  Dim x As Integer = 1\nEnd Sub\n";
  // One alarm covers both runs. If it went off, SIGALRM would by default end the whole test
  // process, not just this test.
  alarm(300);
  // Calls the last method defined, which shows that the table still finds a name at its far end.
  const Outcome all = runProgram(host, text + "S99999\nPrint \"ran\"\n");
  // The duplicate differs from S5 in case only, so the table has to compare names without regard
  // to case, as the language does.
  const Outcome twice = runProgram(host, text + "Sub s5()\nEnd Sub\n");
  // Cancels the alarm before the checks. Left pending, it would end the process during some later
  // test.
  alarm(0);
  EXPECT_EQ(all.out, "ran\n");
  EXPECT_EQ(all.err, "");
  EXPECT_EQ(twice.err, "t.rbs:300001:5: error: expected a name no other method has, found 's5'\n");
  EXPECT_EQ(twice.code, basic::kExitParseError);
}

// A method F(n) that recurses n deep, each call's expression `depth` calls of Abs
// deep, holding a host object in every frame.
std::string deepRecursion(int depth, int n) {
  return "Function F(n As Integer) As Integer\n  Dim held As MemoryBlock = NewMemoryBlock(1)\n"
         "  If n = 0 Then Return 0\n  Return " +
         std::string() + [&] {
           // With a depth of 2 this builds Abs(Abs(F(n - 1))). The recursive call is innermost, so
           // the calls of Abs around it are still open, and still hold native stack, while F goes
           // deeper.
           std::string e;
           for (int i = 0; i < depth; ++i) e += "Abs(";
           e += "F(n - 1)";
           // As many closing parentheses as there were calls opened; the one that closes F is
           // already in the text.
           return e + std::string(depth, ')');
         }() +
         "\nEnd Function\nPrint Str(F(" + std::to_string(n) + "))\n";
}

// Lets the stack sizes below be written in MiB.
constexpr size_t kMiB = size_t(1) << 20;

// The native stack, not the count of calls, bounds how deep expressions
// inside recursion go; running out is a runtime error like any other.
TEST_F(BasicLimits, NativeStackBoundsRecursion) {
  // Where in F the stack runs out (its Dim or its Return) depends on the
  // frames a target's compiler makes.
  const std::string overflow =
      ": runtime error: stack overflow: the program's calls and expressions nest deeper than the native stack "
      "holds\n";
  // A start at 799 makes 800 nested calls, F(799) down to F(0), the most that the limit on calls
  // allows, so a failure here can only come from the native stack. Likewise a depth of 190 stays
  // below the parser's limit of 200. The first and third rows run the same program: it finishes on
  // the default stack and runs out on 2 MiB. The last shows that 2 MiB is enough for a modest
  // program.
  const struct {
    int depth, n;
    // The size of the native stack in bytes that the interpreter may use for this program.
    size_t stack;
    const char *out;
    int code;
    // Empty for a program that must finish. Otherwise it holds the message without its
    // "t.rbs:line" start, which is put in front when comparing.
    std::string err;
  } cases[] = {
      {20, 799, basic::Limits().stackBytes, "0\n", 0, ""},
      {190, 799, 8 * kMiB, "", 1, overflow},
      {20, 799, 2 * kMiB, "", 1, overflow},
      {1, 10, 2 * kMiB, "0\n", 0, ""},
  };
  for (const auto &c : cases) {
    // Starts from the defaults, so that the stack size is the only limit that differs between the
    // rows.
    basic::Limits limits;
    limits.stackBytes = c.stack;
    const Outcome o = runProgram(host, deepRecursion(c.depth, c.n), {}, limits);
    EXPECT_EQ(o.out, c.out) << c.depth << " " << c.stack;
    // The two kinds of row need different checks: a program that finishes has one right error
    // text, the empty one, while an overflow may be reported on either of two lines.
    if (c.err.empty()) {
      EXPECT_EQ(o.err, "") << c.depth << " " << c.stack;
    } else {
      EXPECT_TRUE(o.err == "t.rbs:2" + c.err || o.err == "t.rbs:4" + c.err) << c.depth << " " << c.stack << o.err;
    }
    // The exit code is compared for both kinds, so an overflow has to end as an ordinary runtime
    // error with code 1 and must not crash the process.
    EXPECT_EQ(o.code, c.code) << c.depth << " " << c.stack;
  }
}

// Loops that never end stop at the step budget or the time limit.
TEST_F(BasicLimits, StepsAndTimeAreBounded) {
  // A limit of 0 is not applied: the fourth row has a step budget of 0 and still runs until its 50
  // ms are over. The loops cover different ways to use up steps, an empty body, a declaration in
  // each pass and endless recursion. The recursion has a budget of only 100, which is spent before
  // the limit of 800 nested calls could be reached.
  const struct {
    const char *text;
    // The step budget, or 0 for none.
    uint64_t steps;
    // The time limit in milliseconds, or 0 for none.
    unsigned ms;
    const char *err;
  } cases[] = {
      {"While True\nWend\n", 1000, 0, "t.rbs:1: runtime error: the program ran past its budget of 1000 steps\n"},
      {"Do\n  Dim s As String = \"x\"\nLoop\n", 1000, 0,
       "t.rbs:2: runtime error: the program ran past its budget of 1000 steps\n"},
      {"Sub S()\n  S\nEnd Sub\nS\n", 100, 0,
       "t.rbs:2: runtime error: the program ran past its budget of 100 steps\n"},
      {"Dim i As Integer\nWhile True\n  i = i + 1\nWend\n", 0, 50,
       "t.rbs:3: runtime error: the program ran past its time limit of 50 ms\n"},
      // A limit is no exception: no handler catches it, no Finally runs.
      {"Try\n  While True\n  Wend\nCatch e\n  Print \"caught\"\nFinally\n  Print \"finally\"\nEnd Try\n", 1000, 0,
       "t.rbs:2: runtime error: the program ran past its budget of 1000 steps\n"},
  };
  for (const auto &c : cases) {
    // A fresh set for each row, so that a limit set for one program does not carry over to the
    // next.
    basic::Limits limits;
    limits.steps = c.steps;
    limits.milliseconds = c.ms;
    const Outcome o = runProgram(host, c.text, {}, limits);
    // The message names the limit and its value, which shows which of the two ended the program.
    EXPECT_EQ(o.err, c.err) << c.text;
    // Holds for the last row above all: neither its handler nor its Finally may print, or a
    // program could catch the limit and go on running.
    EXPECT_EQ(o.out, "") << c.text;
    // Reaching a limit gives the same exit code as other runtime errors, so a caller tells them
    // apart by the message only.
    EXPECT_EQ(o.code, basic::kExitRuntimeError) << c.text;
  }
}

// ---- files

class BasicFile : public FakeHostTest {};

// Goes to basic::run and basic::check directly, because the path itself is under test here and not
// a program's text.
TEST_F(BasicFile, UnreadableProgramIsReportedWithCode2) {
  std::ostringstream out, err;
  // A file that cannot be read counts as a program that cannot be parsed, so a caller sees one
  // code for both.
  EXPECT_EQ(basic::run(host, "/nonexistent-xqv/p.rbs", {}, out, err), basic::kExitParseError);
  // Searching backwards from position 0 finds the text only at the very start, so this tests a
  // prefix. The rest of the message is left open, and the whole of it is printed if the test
  // fails.
  EXPECT_EQ(err.str().rfind("/nonexistent-xqv/p.rbs: error: cannot read the program", 0), 0u) << err.str();
  // check must agree with run on the exit code, although it is given no host and no place for
  // output.
  EXPECT_EQ(basic::check("/nonexistent-xqv/p.rbs", err), basic::kExitParseError);
}

// Every example shipped with the interpreter parses (they run on real
// documents in the i686 tests).
TEST_F(BasicFile, ExamplesParse) {
  // The names are listed by hand, so a new example is covered only once it is added here.
  for (const char *name : {"info.rbs", "keys.rbs", "tree.rbs", "infotext.rbs", "thumbnails.rbs"}) {
    // A new stream for each example, so that the message of a failure holds the errors of that
    // file alone.
    std::ostringstream err;
    // check takes no host and runs nothing, so the examples need no documents or arguments here.
    // XQV_BASIC_EXAMPLES is the folder they are read from, and the error text is added because the
    // exit code alone would not say what was wrong.
    EXPECT_EQ(basic::check(std::string(XQV_BASIC_EXAMPLES) + "/" + name, err), basic::kExitOK) << name << ": " << err.str();
  }
}

}  // namespace
