// Files and memory from programs: FolderItem, BinaryStream, the text streams
// and MemoryBlock, each program run in a folder of its own (Args(1)), with
// what it prints, reports and leaves on disk; the host's accounting is zero
// after each, the ones that stop with an error included.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "FakePlatform.h"
#include "ProgramRun.h"
#include "tests/support/HostTest.h"

namespace {

// The search goes on after the inserted text, so a replacement that itself contains the searched
// text is not replaced again. With "$DIR" and "/tmp/a", "$DIR/x" becomes "/tmp/a/x" and the search
// resumes at 6. The searched text must not be empty, since it would match at every position and
// the loop would not end.
std::string replaceAll(std::string s, const std::string &from, const std::string &to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

std::string readFile(const std::string &path) {
  // Binary, because the expected contents include zero bytes and exact line ends.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  // A file the program failed to make reads as an empty string and so differs from the expected
  // content.
  return s.str();
}

// A program of the table, with $DIR standing for its folder in every text.
struct FileCase {
  const char *name;
  const char *text;
  const char *out;
  int code;
  const char *err;
  const char *file = nullptr;     // a file the program must leave in its folder,
  const char *content = nullptr;  // with these bytes
  size_t contentSize = 0;         // (0: strlen)
};

// Lets googletest show the row's name in its messages instead of the struct's bytes.
void PrintTo(const FileCase &c, std::ostream *os) { *os << c.name; }

// Gives each test a fake platform in its initial state and a new folder, for the rows of both
// tables and for the test without a row.
class FileProgram : public HostTest, public ::testing::WithParamInterface<FileCase> {
 protected:
  void SetUp() override {
    fake::reset();
    // An array and not a pointer to the literal, because mkdtemp writes the final name over the X.
    char pattern[] = "/tmp/xqv-files-XXXXXX";
    // A fatal failure in SetUp keeps googletest from running the test's body, so no program runs
    // without its folder.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // Overriding replaces the base's TearDown, so it has to be called by hand. It runs while the
    // folder still exists.
    HostTest::TearDown();
    // The quotes keep the path a single word for the shell.
    const std::string command = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  std::string dir;
};

TEST_P(FileProgram, EndsAsExpected) {
  const FileCase &c = GetParam();
  // The folder is the program's one argument, which it reads as Args(1).
  const Outcome o = runProgram(host, c.text, {dir});
  // The folder's name is new in each run, so the expected texts get the real one before they are
  // compared. The content of a file is compared without this replacement.
  EXPECT_EQ(o.out, replaceAll(c.out, "$DIR", dir));
  EXPECT_EQ(o.err, replaceAll(c.err, "$DIR", dir));
  EXPECT_EQ(o.code, c.code);
  if (c.file) {
    // strlen stops at the first zero byte: for "PDF\0..." it would give 3 instead of 11. Content
    // with zero bytes inside must therefore state its size.
    const std::string want(c.content, c.contentSize ? c.contentSize : std::strlen(c.content));
    EXPECT_EQ(readFile(dir + "/" + c.file), want);
  }
}

// In the first row 3 + 1 + 1 + 2 + 4 bytes make the length 11, and with LittleEndian off -2 is
// stored as FF FE. In the second, writing at position 8 of a 6 byte file leaves two zero bytes
// before the "!", 9 in all. The line test treats CR LF as one end, so its text gives a, b, c and
// an empty line. The error rows expect code 1, the line of the failing statement and the path;
// output printed before the error stays.
const FileCase kFiles[] = {
    {"BinaryStreamWritesAndReadsBack", R"rbs(Dim f As FolderItem = GetFolderItem(Args(1)).Child("out.bin")
Dim b As BinaryStream = f.CreateBinaryFile("")
b.Write("PDF")
b.WriteByte(0)
b.WriteByte(255)
b.LittleEndian = False
b.WriteShort(-2)
b.WriteLong(&h01020304)
Print Str(b.Position) + " " + Str(b.Length) + " " + Str(b.EOF)
b.Position = 1
Print b.Read(2) + " " + Str(b.ReadByte) + " " + Str(b.ReadByte) + " " + Str(b.ReadShort) + " " + Hex(b.ReadLong)
Print Str(b.EOF)
b.Close
Dim r As BinaryStream = f.OpenAsBinaryFile(False)
Print Str(r.Length) + " " + EncodeHex(r.Read(100)) + " " + Str(r.EOF)
r.Close
Print f.Name + " " + Str(f.Length) + " " + Str(f.Exists) + " " + Str(f.Directory) + " " + Str(f.Parent.Directory)
)rbs",
     "11 11 True\nDF 0 255 -2 1020304\nTrue\n11 50444600FFFFFE01020304 True\nout.bin 11 True False True\n", 0, "",
     "out.bin", "PDF\0\xFF\xFF\xFE\x01\x02\x03\x04", 11},

    {"OpenForWritingKeepsTheRest", R"rbs(Dim f As FolderItem = GetFolderItem(Args(1)).Child("x")
Dim b As BinaryStream = f.CreateBinaryFile
b.Write("abcdef")
b.Close
b = f.OpenAsBinaryFile(True)
b.Position = 2
b.Write("XY")
Print b.Read(1)
b.Position = 8
b.Write("!")
b.Close
)rbs",
     "e\n", 0, "", "x", "abXYef\0\0!", 9},

    {"TextStreamsByLine", R"rbs(Dim folder As FolderItem = GetFolderItem(Args(1))
Dim t As TextOutputStream = folder.Child("t.txt").CreateTextFile
t.WriteLine("Zofia Łukáš")
t.Write("second")
t.WriteLine
t.Write("no end")
t.Close
t = folder.Child("t.txt").AppendToTextFile
t.Write(" here")
t.Close
Dim i As TextInputStream = folder.Child("t.txt").OpenAsTextFile
While Not i.EOF
  Dim line As String = i.ReadLine
  Print "[" + line + "] " + Str(Len(line))
Wend
i.Close
i = folder.Child("t.txt").OpenAsTextFile
Print Str(Len(i.ReadAll))
)rbs",
     "[Zofia Łukáš] 11\n[second] 6\n[no end here] 11\n30\n", 0, "", "t.txt", "Zofia Łukáš\nsecond\nno end here"},

    {"LinesEndInEveryConvention", R"rbs(Dim b As BinaryStream = GetFolderItem(Args(1)).Child("l").CreateBinaryFile("")
b.Write("a" + ChrB(13) + ChrB(10) + "b" + ChrB(13) + "c" + ChrB(10) + ChrB(10))
b.Close
Dim i As TextInputStream = GetFolderItem(Args(1)).Child("l").OpenAsTextFile
Dim all As String
While Not i.EOF
  all = all + "<" + i.ReadLine + ">"
Wend
Print all
)rbs",
     "<a><b><c><>\n", 0, ""},

    {"FoldersMadeListedAndDeleted", R"rbs(Dim d As FolderItem = GetFolderItem(Args(1)).Child("sub")
Print Str(d.Exists)
d.CreateAsFolder
Print Str(d.Exists) + " " + Str(d.Directory) + " " + Str(d.Length)
Dim b As BinaryStream = d.Child("f").CreateBinaryFile("")
b.Close
d.Child("f").Delete
d.Delete
Print Str(d.Exists) + " " + Str(d.Child("f").Exists)
Print Str(d.Path = d.ShellPath And d.Path = d.AbsolutePath) + " " + Str(d.Parent.Path = Args(1))
)rbs",
     "False\nTrue True 0\nFalse False\nTrue True\n", 0, ""},

    // ---- errors: a runtime error naming the path, nothing made
    {"CreateInAMissingFolder", R"rbs(Dim b As BinaryStream = GetFolderItem(Args(1) + "/none/x.bin").CreateBinaryFile("")
)rbs",
     "", 1, "t.rbs:1: runtime error: IOException: cannot create $DIR/none/x.bin: No such file or directory\n"},
    {"OpenAMissingFile", R"rbs(Dim i As TextInputStream = GetFolderItem(Args(1)).Child("gone.txt").OpenAsTextFile
)rbs",
     "", 1, "t.rbs:1: runtime error: IOException: cannot open $DIR/gone.txt: No such file or directory\n"},
    {"CreateOverAFolder", R"rbs(Dim t As TextOutputStream = GetFolderItem(Args(1)).CreateTextFile
)rbs",
     "", 1, "t.rbs:1: runtime error: IOException: cannot create $DIR: Is a directory\n"},
    {"ReadAClosedStream", R"rbs(Dim b As BinaryStream = GetFolderItem(Args(1)).Child("c").CreateBinaryFile("")
b.Close
b.Close
Print "closed twice"
b.Write("x")
)rbs",
     "closed twice\n", 1, "t.rbs:5: runtime error: IOException: the BinaryStream of $DIR/c is closed\n"},
    {"WriteAStreamOpenForReading", R"rbs(Dim f As FolderItem = GetFolderItem(Args(1)).Child("r")
Dim t As TextOutputStream = f.CreateTextFile
t.Close
Dim b As BinaryStream = f.OpenAsBinaryFile(False)
b.WriteByte(1)
)rbs",
     "", 1, "t.rbs:5: runtime error: IOException: the BinaryStream of $DIR/r was opened for reading only\n"},
    {"ReadPastTheEnd", R"rbs(Dim b As BinaryStream = GetFolderItem(Args(1)).Child("e").CreateBinaryFile("")
b.WriteByte(7)
b.Position = 0
Print Str(b.ReadByte) + " " + b.Read(5) + "|"
Print Str(b.ReadLong)
)rbs",
     "7 |\n", 1, "t.rbs:5: runtime error: IOException: BinaryStream.ReadLong past the end of $DIR/e\n"},
    {"DeleteWhatIsNotThere", R"rbs(GetFolderItem(Args(1)).Child("none").Delete
)rbs",
     "", 1, "t.rbs:1: runtime error: IOException: cannot delete $DIR/none: No such file or directory\n"},
    {"ChildNamesOneItemOnly", R"rbs(Dim f As FolderItem = GetFolderItem(Args(1)).Child("../escape")
)rbs",
     "", 1,
     "t.rbs:1: runtime error: FolderItem.Child takes the name of one item, not \"../escape\" (in $DIR)\n"},
    // A device has no end and a FIFO would wait for a writer: only regular files are read.
    {"ReadADevice", R"rbs(Dim t As TextInputStream = GetFolderItem("/dev/zero").OpenAsTextFile
)rbs",
     "", 1, "t.rbs:1: runtime error: IOException: cannot open /dev/zero: not a regular file\n"},
    {"ReadADeviceAsBinary", R"rbs(Dim b As BinaryStream = GetFolderItem("/dev/zero").OpenAsBinaryFile(False)
)rbs",
     "", 1, "t.rbs:1: runtime error: IOException: cannot open /dev/zero: not a regular file\n"},
};

// The prefix keeps these tests apart from those of the second table, which runs through the same
// fixture, so a name must be unique within its own table only.
INSTANTIATE_TEST_SUITE_P(Files, FileProgram, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<FileCase> &i) { return std::string(i.param.name); });

// A folder the program may not write in: root may write anywhere, so the test needs another user.
TEST_F(FileProgram, NoPermissionIsARuntimeErrorWithThePath) {
  // Uses the fixture for its folder and host alone. A TEST_F has no row, so GetParam must not be
  // called here.
  if (geteuid() == 0) GTEST_SKIP() << "root writes in every folder";
  // 0500 lets the owner list and enter the folder but not create anything in it. The mode is put
  // back right after the run, before the results are checked.
  ASSERT_EQ(::chmod(dir.c_str(), 0500), 0);
  const Outcome o = runProgram(host, "Dim t As TextOutputStream = GetFolderItem(Args(1)).Child(\"x\").CreateTextFile\n", {dir});
  ::chmod(dir.c_str(), 0700);
  // Both the path that was asked for and the system's reason must reach the message.
  EXPECT_EQ(o.err, "t.rbs:1: runtime error: IOException: cannot create " + dir + "/x: Permission denied\n");
  EXPECT_EQ(o.code, 1);
}

// These rows need no file, so they leave the last fields at their defaults. In little-endian order
// &h01020304 is stored as 04 03 02 01 and -2 as FE FF, while 300 keeps its low byte, 300 - 256 =
// 44, or 2C. Switching LittleEndian changes how the bytes are read, not the bytes. Assigning "xy"
// to four bytes changes two and leaves 41 2C, and growing the block adds zeros. The error rows
// check the whole width: a Long at offset 1 would end at 5, past the 4 bytes.
const FileCase kBlocks[] = {
    {"WrittenAndReadInBothOrders", R"rbs(Dim m As MemoryBlock = NewMemoryBlock(8)
m.LittleEndian = True
m.Long(0) = &h01020304
m.Short(4) = -2
m.Byte(6) = 65
m.Byte(7) = 300
Print EncodeHex(m.StringValue(0, 8))
Print Str(m.Long(0)) + " " + Str(m.Short(4)) + " " + Str(m.UShort(4)) + " " + Str(m.Byte(7))
m.LittleEndian = False
Print Hex(m.Long(0)) + " " + Str(m.LittleEndian)
m.Long(0) = -1
m.StringValue(4, 4) = "xy"
Print EncodeHex(m.StringValue(0, 8)) + " " + Str(m.Size)
m.DoubleValue(0) = 1.5
Print Str(m.DoubleValue(0)) + " " + EncodeHex(m.StringValue(0, 2))
m.Size = 10
Print Str(m.Size) + " " + Str(m.Byte(9))
)rbs",
     "04030201FEFF412C\n16909060 -2 65534 44\n4030201 False\nFFFFFFFF7879412C 8\n1.5 3FF8\n10 0\n", 0, ""},
    {"ByteOutside", "Dim m As MemoryBlock = NewMemoryBlock(4)\nm.Byte(4) = 1\n", "", 1,
     "t.rbs:2: runtime error: OutOfBoundsException: MemoryBlock.Byte at offset 4 outside its 4 bytes\n"},
    {"NegativeOffset", "Dim m As MemoryBlock = NewMemoryBlock(4)\nPrint Str(m.Byte(-1))\n", "", 1,
     "t.rbs:2: runtime error: OutOfBoundsException: MemoryBlock.Byte at offset -1 outside its 4 bytes\n"},
    {"LongAcrossTheEnd", "Dim m As MemoryBlock = NewMemoryBlock(4)\nPrint Str(m.Long(1))\n", "", 1,
     "t.rbs:2: runtime error: OutOfBoundsException: MemoryBlock.Long at offset 1 (4 bytes) outside its 4 bytes\n"},
    {"StringValueAcrossTheEnd", "Dim m As MemoryBlock = NewMemoryBlock(4)\nm.StringValue(2, 3) = \"abc\"\n", "", 1,
     "t.rbs:2: runtime error: OutOfBoundsException: MemoryBlock.StringValue at offset 2 (3 bytes) outside its 4 "
     "bytes\n"},
};

// Runs the second table through the same test body as the files; each program still gets a folder,
// though these do not use it.
INSTANTIATE_TEST_SUITE_P(MemoryBlocks, FileProgram, ::testing::ValuesIn(kBlocks),
                         [](const ::testing::TestParamInfo<FileCase> &i) { return std::string(i.param.name); });

}  // namespace
