// Files and memory from programs: FolderItem, BinaryStream, the text streams
// and MemoryBlock, each program run in a folder of its own (Args(1)), with
// what it prints, reports and leaves on disk; the host's accounting is zero
// after each, the ones that stop with an error included.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "FakePlatform.h"
#include "ProgramRun.h"
#include "tests/support/FileSizeLimit.h"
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

    // A folder's items, 1-based and by name; Nil past either end, 0 of a file.
    {"FolderListsItsItemsByName", R"rbs(Dim d As FolderItem = GetFolderItem(Args(1))
Dim b As BinaryStream = d.Child("b.pdf").CreateBinaryFile("")
b.Close
b = d.Child("a.pdf").CreateBinaryFile("")
b.Close
Dim t As TextOutputStream = d.Child(".hidden").CreateTextFile
t.Close
Print Str(d.Count)
Dim i As Integer
For i = 1 To d.Count
  Print d.Item(i).Name + " " + Str(d.Item(i).Visible) + " " + Str(d.TrueItem(i).Path = d.Item(i).Path)
Next
b = d.Child("c.pdf").CreateBinaryFile("")
b.Close
Print Str(d.Count) + " " + d.Item(4).Name
Print Str(d.Item(0) Is Nil) + " " + Str(d.Item(5) Is Nil) + " " + Str(d.Child("a.pdf").Count) + " " + Str(d.Child("a.pdf").Item(1) Is Nil)
)rbs",
     "3\n.hidden False True\na.pdf True True\nb.pdf True True\n4 c.pdf\nTrue True 0 True\n", 0, ""},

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
    // Reading makes no String past 64 MiB, and asks for no memory the file
    // does not fill: a sparse file of 100 MB, a Read larger than the file.
    {"ReadsOfASparseFile", R"rbs(Dim f As FolderItem = GetFolderItem(Args(1)).Child("sparse")
Dim b As BinaryStream = f.CreateBinaryFile("")
b.Position = 99999999
b.WriteByte(10)
b.Position = 99999990
Print Str(LenB(b.Read(2000000000)))
b.Position = 0
Print Str(LenB(b.Read(67108864)))
b.Position = 0
Dim s As String = b.Read(100000000)
)rbs",
     "10\n67108864\n", 1,
     "t.rbs:10: runtime error: BinaryStream.Read(100000000) of $DIR/sparse would make a String of 100000000 bytes; a "
     "String holds at most 67108864\n"},
    {"ReadAllOfASparseFile", R"rbs(Dim b As BinaryStream = GetFolderItem(Args(1)).Child("sparse").CreateBinaryFile("")
b.Position = 99999999
b.WriteByte(10)
b.Close
Dim t As TextInputStream = GetFolderItem(Args(1)).Child("sparse").OpenAsTextFile
Dim s As String = t.ReadAll
)rbs",
     "", 1,
     "t.rbs:6: runtime error: TextInputStream.ReadAll of $DIR/sparse would make a String of 100000000 bytes; a String "
     "holds at most 67108864\n"},
    {"ReadLineOfASparseFile", R"rbs(Dim b As BinaryStream = GetFolderItem(Args(1)).Child("sparse").CreateBinaryFile("")
b.Position = 99999999
b.WriteByte(10)
b.Close
Dim t As TextInputStream = GetFolderItem(Args(1)).Child("sparse").OpenAsTextFile
Dim s As String = t.ReadLine
)rbs",
     "", 1,
     "t.rbs:6: runtime error: TextInputStream.ReadLine of $DIR/sparse would make a String of more than 67108864 bytes; "
     "a String holds at most 67108864\n"},
    // Creating writes only regular files: a device or a FIFO is refused
    // before it is opened, never emptied.
    {"CreateTextOnADevice", "Dim t As TextOutputStream = GetFolderItem(\"/dev/null\").CreateTextFile\n", "", 1,
     "t.rbs:1: runtime error: IOException: cannot create /dev/null: not a regular file\n"},
    {"CreateBinaryOnADevice", "Dim b As BinaryStream = GetFolderItem(\"/dev/full\").CreateBinaryFile(\"\")\n", "", 1,
     "t.rbs:1: runtime error: IOException: cannot create /dev/full: not a regular file\n"},
    {"AppendToADevice", "Dim t As TextOutputStream = GetFolderItem(\"/dev/full\").AppendToTextFile\n", "", 1,
     "t.rbs:1: runtime error: IOException: cannot create /dev/full: not a regular file\n"},
    {"OpenADeviceForWriting", "Dim b As BinaryStream = GetFolderItem(\"/dev/null\").OpenAsBinaryFile(True)\n", "", 1,
     "t.rbs:1: runtime error: IOException: cannot open /dev/null: not a regular file\n"},
    {"CreateEmptiesTheFileThere", R"rbs(Dim f As FolderItem = GetFolderItem(Args(1)).Child("again")
Dim t As TextOutputStream = f.CreateTextFile
t.Write("a longer first text")
t.Close
Dim b As BinaryStream = f.CreateBinaryFile("")
Print Str(b.Length)
b.Write("2nd")
b.Close
t = f.CreateTextFile
t.Write("3rd")
)rbs",
     "0\n", 0, "", "again", "3rd"},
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

// Every way a program opens a file for writing, and reading for both.
const char *const kOpeners[] = {"CreateBinaryFile(\"\")", "CreateTextFile", "AppendToTextFile",
                                "OpenAsBinaryFile(True)", "OpenAsBinaryFile(False)", "OpenAsTextFile"};

std::string opening(const std::string &path, const char *opener) {
  return "Dim o As Object = GetFolderItem(\"" + path + "\")." + opener + "\n";
}

// A FIFO would keep the program waiting in the open (or, with a reader, once
// its pipe is full); a symbolic link leads to what it names. Each is refused
// at once and left as it was. The alarm only keeps a relapse from hanging the run.
TEST_F(FileProgram, FifosAreRefusedWithoutWaiting) {
  const std::string fifo = dir + "/fifo", link = dir + "/link";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::symlink(fifo.c_str(), link.c_str()), 0);
  alarm(60);
  for (const char *opener : kOpeners)
    for (const std::string &path : {fifo, link}) {
      SCOPED_TRACE(path + " " + opener);
      const Outcome o = runProgram(host, opening(path, opener));
      const std::string verb = std::strncmp(opener, "Open", 4) == 0 ? "open" : "create";
      EXPECT_EQ(o.err, "t.rbs:1: runtime error: IOException: cannot " + verb + " " + path + ": not a regular file\n");
      EXPECT_EQ(o.code, 1);
    }
  // With a reader the pipe would take 64 KB, then block.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const Outcome o = runProgram(host, opening(fifo, kOpeners[0]));
  ::close(reader);
  alarm(0);
  EXPECT_EQ(o.err, "t.rbs:1: runtime error: IOException: cannot create " + fifo + ": not a regular file\n");
  struct stat st;
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A device node of the program's own folder (the full device, as mknod makes
// it): no way of opening it truncates, removes or even opens it.
TEST_F(FileProgram, DeviceNodesAreNeitherEmptiedNorRemoved) {
  const std::string node = dir + "/node";
  if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) GTEST_SKIP() << "mknod: " << std::strerror(errno);
  for (const char *opener : kOpeners) {
    SCOPED_TRACE(opener);
    const Outcome o = runProgram(host, opening(node, opener));
    const std::string verb = std::strncmp(opener, "Open", 4) == 0 ? "open" : "create";
    EXPECT_EQ(o.err, "t.rbs:1: runtime error: IOException: cannot " + verb + " " + node + ": not a regular file\n");
    struct stat st;
    ASSERT_EQ(::lstat(node.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_rdev, makedev(1, 7));
  }
}

// Writes past a file size limit of 1 KiB fail as on a full disk (EFBIG, the
// signal ignored), through regular files the program makes: wherever the
// data is lost, the program fails and says so once, never ends with 0.
class LostWrites : public FileProgram {
 protected:
  void SetUp() override {
    FileProgram::SetUp();
    limit_ = std::make_unique<FileSizeLimit>(1024);
    ASSERT_TRUE(limit_->ok());
  }
  void TearDown() override {
    limit_.reset();
    FileProgram::TearDown();
  }

 private:
  std::unique_ptr<FileSizeLimit> limit_;
};

TEST_P(LostWrites, AreReportedOnce) {
  const FileCase &c = GetParam();
  const Outcome o = runProgram(host, c.text, {dir});
  EXPECT_EQ(o.out, replaceAll(c.out, "$DIR", dir));
  EXPECT_EQ(o.err, replaceAll(c.err, "$DIR", dir));
  EXPECT_EQ(o.code, c.code);
  // What could be written stays: nothing the program made is removed.
  struct stat st;
  ASSERT_EQ(::stat((dir + "/x").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 1024);
}

// 2,000 bytes stay in the stream's buffer until it is closed.
#define XQV_FILL "For i As Integer = 1 To 200\n  s.Write(\"0123456789\")\nNext\n"
#define XQV_TEXT "Dim s As TextOutputStream = GetFolderItem(Args(1)).Child(\"x\").CreateTextFile\n" XQV_FILL
#define XQV_LOST(cls) "IOException: cannot write $DIR/x: File too large, closing the " cls " the program left open\n"

const FileCase kLost[] = {
    {"NeverClosed", XQV_TEXT "Print \"claimed ok\"\n", "claimed ok\n", 1, "t.rbs: runtime error: " XQV_LOST("TextOutputStream")},
    {"NeverClosedBinary",
     "Dim s As BinaryStream = GetFolderItem(Args(1)).Child(\"x\").CreateBinaryFile(\"\")\n" XQV_FILL, "", 1,
     "t.rbs: runtime error: " XQV_LOST("BinaryStream")},
    {"QuitWithSuccess", XQV_TEXT "Quit 0\n", "", 1, "t.rbs: runtime error: " XQV_LOST("TextOutputStream")},
    {"LetGoOf", XQV_TEXT "s = Nil\nPrint \"never\"\n", "", 1, "t.rbs:5: runtime error: " XQV_LOST("TextOutputStream")},
    {"HeldByAMethodThatReturns", "Sub Fill(path As String)\n  Dim s As TextOutputStream = GetFolderItem(path).CreateTextFile\n"
     "  " XQV_FILL "End Sub\nFill(Args(1) + \"/x\")\nPrint \"never\"\n", "", 1,
     "t.rbs:7: runtime error: " XQV_LOST("TextOutputStream")},
    {"StoppedByAnotherError", XQV_TEXT "Dim f As FolderItem\nPrint f.Name\n", "", 1,
     "t.rbs:6: runtime error: NilObjectException: cannot use 'Name' of Nil\nt.rbs: runtime error: " XQV_LOST("TextOutputStream")},
    {"Closed", XQV_TEXT "s.Close\nPrint \"never\"\n", "", 1,
     "t.rbs:5: runtime error: IOException: cannot write $DIR/x: File too large\n"},
    {"Flushed", XQV_TEXT "s.Flush\n", "", 1, "t.rbs:5: runtime error: IOException: cannot write $DIR/x: File too large\n"},
    // Caught as IOException: the stream let go of in a Try, and the one closed in it.
    {"LetGoOfInATry", XQV_TEXT "Try\n  s = Nil\nCatch e As IOException\n  Print \"caught \" + e.Message\nEnd Try\n",
     "caught cannot write $DIR/x: File too large, closing the TextOutputStream the program left open\n", 0, ""},
    {"ClosedInATry", XQV_TEXT "Try\n  s.Close\nCatch e As IOException\n  Print \"caught \" + e.Message\nEnd Try\n",
     "caught cannot write $DIR/x: File too large\n", 0, ""},
    // Larger than the buffer, the write itself fails; closing then loses nothing more to report.
    {"OneLargeWrite",
     "Dim s As TextOutputStream = GetFolderItem(Args(1)).Child(\"x\").CreateTextFile\nDim d As String = \"0123456789\"\n"
     "While LenB(d) < 100000\n  d = d + d\nWend\ns.Write(d)\n", "", 1,
     "t.rbs:6: runtime error: IOException: cannot write $DIR/x: File too large\n"},
};

INSTANTIATE_TEST_SUITE_P(PastTheFileSizeLimit, LostWrites, ::testing::ValuesIn(kLost),
                         [](const ::testing::TestParamInfo<FileCase> &i) { return std::string(i.param.name); });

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
