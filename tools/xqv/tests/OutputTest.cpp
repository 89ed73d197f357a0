// Where draw, stream and images -o write: a new file of xqv's own beside the
// target, renamed over it once whole, or standard output. Whatever is at the
// target and is no regular file is refused and left as it was (never opened,
// truncated or removed), and a write that fails leaves the old file as it
// was: the folder holds afterwards what it held, but for the files asked for.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FixtureValues.h"
#include "PlainPdf.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

namespace fs = std::filesystem;

std::string f(std::string_view name) { return fixture(std::string(name)); }

// Every entry of a folder with what it is: type and permissions, inode, size,
// device numbers, a link's text, a file's bytes. Equal snapshots: nothing in
// the folder was changed, added or removed.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const std::string &folder) {
  Snapshot entries;
  for (const fs::directory_entry &e : fs::directory_iterator(folder)) {
    const std::string path = e.path().string();
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) continue;
    std::string what = std::to_string(st.st_mode) + " inode " + std::to_string(st.st_ino) + " size " +
                       std::to_string(st.st_size) + " device " + std::to_string(st.st_rdev);
    if (S_ISLNK(st.st_mode)) what += " -> " + fs::read_symlink(path).string();
    if (S_ISREG(st.st_mode)) what += " bytes " + fileBytes(path);
    entries[e.path().filename().string()] = what;
  }
  return entries;
}

// The names of the folder's hidden entries: xqv's files on their way, which
// must never outlive a run.
std::vector<std::string> hidden(const std::string &folder) {
  std::vector<std::string> names;
  for (const auto &entry : snapshot(folder))
    if (entry.first[0] == '.') names.push_back(entry.first);
  return names;
}

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

mode_t permissionsOf(const std::string &path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The three commands that write files: the arguments before -o, -o's value in
// the folder, and the first file that makes there.
struct Writer {
  const char *what;
  std::vector<std::string> args;
  std::string output;
  std::string target;
  bool namedBeforeReading;  // its target is known, and checked, before the document is read
};

std::vector<Writer> writers() {
  return {
      {"draw", {"draw", f(fixtures::kColors)}, "out.png", "out.png", true},
      {"stream", {"stream", f(fixtures::kExamples), "--path", "/Catalog/Pages/Kids/0/Contents"}, "out.bin", "out.bin",
       true},
      {"images -o", {"images", f(fixtures::kImages), "--pages", "2"}, "img", "img-000.png", false},
  };
}

std::vector<std::string> withOutput(const Writer &w, const std::string &folder) {
  std::vector<std::string> args = w.args;
  args.insert(args.end(), {"-o", folder + "/" + w.output});
  return args;
}

class XqvOutput : public XqvTest {
 protected:
  // A fresh folder for the targets, apart from the runs' own output files.
  std::string folder(const std::string &name) {
    const std::string path = scratch.file(name);
    fs::create_directory(path);
    return path;
  }

  // Runs the writer at a target made by `make` and holds it to refusing it
  // with one line naming `kind`, changing nothing in the folder; then the
  // same before the document is read, for the writers that name the target
  // at once.
  void expectRefused(const std::string &kind, void (*make)(const std::string &path)) {
    for (const Writer &w : writers()) {
      SCOPED_TRACE(std::string(w.what) + " onto " + kind);
      const std::string dir = folder("refused-" + std::to_string(refusals_++));
      const std::string target = dir + "/" + w.target;
      make(target);
      const Snapshot before = snapshot(dir);
      const RunResult r = run(withOutput(w, dir), 30);
      EXPECT_FALSE(r.timedOut);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.errLines(), std::vector<std::string>{"xqv: cannot write " + target + ": " + kind +
                                                       ", not a regular file"});
      EXPECT_EQ(snapshot(dir), before);
      if (!w.namedBeforeReading) continue;
      std::vector<std::string> unread = withOutput(w, dir);
      unread[1] = scratch.file("missing.pdf");
      const RunResult first = run(unread, 30);
      EXPECT_EQ(first.exitCode, 1) << "the document was read first: " << first.err;
      EXPECT_NE(first.err.find(kind + ", not a regular file"), std::string::npos) << first.err;
      EXPECT_EQ(snapshot(dir), before);
    }
  }

 private:
  int refusals_ = 0;
};

void makeFifo(const std::string &path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }
void makeFolder(const std::string &path) { fs::create_directory(path); }
void makeLinkToFile(const std::string &path) {
  std::ofstream(path + ".real") << "the file the link names";
  fs::create_symlink(fs::path(path).filename().string() + ".real", path);
}
// Followed, it would make a file where it points.
void makeDanglingLink(const std::string &path) {
  fs::create_symlink(fs::path(path).filename().string() + ".nowhere", path);
}
void makeLinkToDevice(const std::string &path) { fs::create_symlink("/dev/full", path); }

TEST_F(XqvOutput, WhatIsNoRegularFileIsRefusedAndLeftAsItWas) {
  expectRefused("a FIFO", makeFifo);
  expectRefused("a folder", makeFolder);
  expectRefused("a symbolic link", makeLinkToFile);
  expectRefused("a symbolic link", makeDanglingLink);
  expectRefused("a symbolic link", makeLinkToDevice);
}

// A private full device (as /dev/full): a write to it would fail, and the
// old code then unlinked the node.
TEST_F(XqvOutput, ADeviceNodeIsNeverWrittenOrRemoved) {
  const std::string probe = scratch.file("probe");
  if (::mknod(probe.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make a device node here (" << std::strerror(errno) << "): needs root outside a user namespace";
  expectRefused("a character device", [](const std::string &path) {
    ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  });
}

TEST_F(XqvOutput, ANewFileGetsTheUmasksModeAndAReplacedOneKeepsItsOwn) {
  const mode_t newMode = 0666 & ~currentUmask();
  int n = 0;
  for (const Writer &w : writers()) {
    SCOPED_TRACE(w.what);
    const std::string fresh = folder("new-" + std::to_string(n)), old = folder("old-" + std::to_string(n));
    ++n;
    const RunResult made = run(withOutput(w, fresh));
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(permissionsOf(fresh + "/" + w.target), newMode);
    EXPECT_EQ(hidden(fresh), std::vector<std::string>{});

    const std::string target = old + "/" + w.target;
    std::ofstream(target) << "old bytes";
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    std::ofstream(old + "/neighbour") << "untouched";
    const RunResult replaced = run(withOutput(w, old));
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(fileBytes(target), fileBytes(fresh + "/" + w.target));
    EXPECT_EQ(permissionsOf(target), 0640u);
    EXPECT_EQ(fileBytes(old + "/neighbour"), "untouched");
    EXPECT_EQ(hidden(old), std::vector<std::string>{});
  }
  const std::string stream = scratch.file("new-1/out.bin");
  EXPECT_EQ(fileBytes(stream), fixtures::kExamplesPage1Content);
}

// A file size limit (with SIGXFSZ ignored, as a shell's ulimit -f and trap
// leave it) makes the write fail partway: the old file stays whole and xqv's
// own new file goes.
TEST_F(XqvOutput, AWriteThatFailsLeavesTheOldFileWhole) {
  const struct {
    const char *what;
    std::vector<std::string> args;
    std::string output, target;  // the target: a file over 512 bytes
    std::vector<std::string> lines;  // what the command documents it prints, before the error
  } cases[] = {
      {"draw", {"draw", f(fixtures::kColors), "--dpi", "300"}, "out.png", "out.png", {}},
      {"stream", {"stream", f(fixtures::kImages), "--page", "1", "--resource", "Jpeg"}, "out.jpg", "out.jpg",
       {"xqv: /Catalog/Pages/Kids/0/Resources/XObject/Jpeg: jpeg, 633 bytes"}},
      {"images -o", {"images", f(fixtures::kImages), "--pages", "2"}, "img", "img-003.jpg", {}},
  };
  int n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = folder("limited-" + std::to_string(n++));
    const std::string target = dir + "/" + c.target;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", dir + "/" + c.output});
    ASSERT_EQ(run(args).exitCode, 0);
    ASSERT_GT(fileBytes(target).size(), 512u) << "not past the limit below";
    std::ofstream(target) << "old bytes";
    struct stat before;
    ASSERT_EQ(::stat(target.c_str(), &before), 0);

    std::vector<std::string> argv{"sh", "-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" \"$@\"", xqvProgram()};
    argv.insert(argv.end(), args.begin(), args.end());
    const RunResult r = runProgram(argv, scratch);
    EXPECT_EQ(r.exitCode, 1);
    std::vector<std::string> lines = c.lines;
    lines.push_back("xqv: cannot write " + target + ": File too large");
    EXPECT_EQ(r.errLines(), lines);
    struct stat after;
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(fileBytes(target), "old bytes");
    EXPECT_EQ(hidden(dir), std::vector<std::string>{});
  }
}

// Each page of a pattern is its own file; every page's target is checked
// before any page is drawn.
TEST_F(XqvOutput, APatternsPagesAreCheckedBeforeAnyIsDrawn) {
  const std::string dir = folder("pages");
  const std::string pattern = dir + "/p%d.png";
  makeFifo(dir + "/p2.png");
  const Snapshot before = snapshot(dir);
  const RunResult refused = run({"draw", f(fixtures::kColors), "--pages", "1-3", "-o", pattern}, 30);
  EXPECT_FALSE(refused.timedOut);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.errLines(),
            std::vector<std::string>{"xqv: cannot write " + dir + "/p2.png: a FIFO, not a regular file"});
  EXPECT_EQ(snapshot(dir), before);

  fs::remove(dir + "/p2.png");
  std::ofstream(dir + "/p2.png") << "old page";
  const RunResult drawn = run({"draw", f(fixtures::kColors), "--pages", "1-3", "-o", pattern});
  EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
  const Snapshot after = snapshot(dir);
  EXPECT_EQ(after.size(), 3u);
  for (const char *page : {"p1.png", "p2.png", "p3.png"})
    EXPECT_EQ(fileBytes(dir + "/" + page).compare(0, 4, "\x89PNG"), 0) << page;
}

// A folder that takes no new files and a file its owner may not write are
// refused as opening them would be, before the document is read. Root may
// write anything, so as root the runs are made as nobody.
TEST_F(XqvOutput, ReadOnlyFoldersAndFilesAreRefused) {
  std::vector<std::string> prefix;
  if (::geteuid() == 0) {
    if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "running as root without setpriv to be another user";
    prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    // The build tree must be open to nobody, which a checkout in a private
    // folder (mktemp -d makes one 0700) is not: then xqv cannot even start.
    std::vector<std::string> started = prefix;
    started.insert(started.end(), {xqvProgram(), "--version"});
    if (runProgram(started, scratch).exitCode != 0) GTEST_SKIP() << "nobody cannot run " << xqvProgram();
  }
  ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
  const std::string locked = folder("locked"), open = folder("open");
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
  const std::string readOnly = open + "/read-only.bin";
  std::ofstream(readOnly) << "kept";
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  const Snapshot lockedBefore = snapshot(locked), openBefore = snapshot(open);
  const std::string stream = f(fixtures::kExamples), path = "/Catalog/Pages/Kids/0/Contents";
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"stream", stream, "--path", path, "-o", locked + "/out.bin"},
       "xqv: cannot write " + locked + "/out.bin: cannot make files in " + locked + ": Permission denied"},
      {{"draw", f(fixtures::kColors), "--pages", "1-2", "-o", locked + "/p%d.png"},
       "xqv: cannot write " + locked + "/p1.png: cannot make files in " + locked + ": Permission denied"},
      {{"images", f(fixtures::kImages), "-o", locked + "/img"},
       "xqv: cannot write " + locked + "/img: cannot make files in " + locked + ": Permission denied"},
      {{"stream", stream, "--path", path, "-o", readOnly}, "xqv: cannot write " + readOnly + ": Permission denied"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> argv = prefix;
    argv.push_back(xqvProgram());
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.line);
    const RunResult r = runProgram(argv, scratch);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errLines(), std::vector<std::string>{c.line});
  }
  EXPECT_EQ(snapshot(locked), lockedBefore);
  EXPECT_EQ(snapshot(open), openBefore);
}

// Standard output by name (a link to /proc/self/fd/1, as /dev/stdout is) is
// standard output, whatever it is; written to a full device it fails with
// one line after stream's documented description, and the link stays. The
// links are the test's own: a fault here would remove them, not the
// system's /dev/stdout.
TEST_F(XqvOutput, StandardOutputByNameAndItsFailure) {
  const std::string names = folder("names");
  const std::string toStdout = names + "/to-stdout", toStderr = names + "/to-stderr";
  fs::create_symlink("/proc/self/fd/1", toStdout);
  fs::create_symlink("/proc/self/fd/2", toStderr);
  const Snapshot before = snapshot(names);
  const std::string examples = f(fixtures::kExamples), path = "/Catalog/Pages/Kids/0/Contents";
  const std::string description = "xqv: " + path + ": raw, 106 bytes";
  for (const std::string &name : {std::string("-"), toStdout}) {
    SCOPED_TRACE(name);
    const RunResult r = run({"stream", examples, "--path", path, "-o", name});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, fixtures::kExamplesPage1Content);
    EXPECT_EQ(r.errLines(), std::vector<std::string>{description});
  }
  const RunResult elsewhere = run({"stream", examples, "--path", path, "-o", toStderr});
  EXPECT_EQ(elsewhere.exitCode, 1);
  EXPECT_EQ(elsewhere.errLines(),
            std::vector<std::string>{"xqv: cannot write " + toStderr + ": a symbolic link, not a regular file"});

  const std::string full = "xqv: cannot write the output: No space left on device";
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> lines;
  } cases[] = {
      {{"stream", examples, "--path", path, "-o", "-"}, {description, full}},
      {{"stream", examples, "--path", path, "-o", toStdout}, {description, full}},
      {{"draw", f(fixtures::kColors), "-o", "-"}, {full}},
      {{"draw", f(fixtures::kColors), "--format", "png", "-o", toStdout}, {full}},
      {{"images", f(fixtures::kImages), "--list"}, {full}},
  };
  for (const auto &c : cases) {
    std::vector<std::string> argv{"sh", "-c", "exec \"$0\" \"$@\" >/dev/full", xqvProgram()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.front() + " -o " + c.args.back());
    const RunResult r = runProgram(argv, scratch);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errLines(), c.lines);
  }
  EXPECT_EQ(snapshot(names), before);
}

// With SIGPIPE ignored, a reader that has gone makes each write fail with
// EPIPE: the listing ends at the first, with one line, as GNU tools do,
// instead of scanning on for nobody.
TEST_F(XqvOutput, AReaderGoneEndsTheListingWithOneLine) {
  // One image drawn 3000 times: rows far past what a pipe holds.
  std::string content;
  for (int i = 0; i < 3000; ++i) content += "q 10 0 0 10 0 0 cm /Im0 Do Q\n";
  const std::string uses = scratch.file("uses.pdf");
  std::ofstream(uses, std::ios::binary) << fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Im0 5 0 R >> >> "
      "/Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
      "/Length 1 >>\nstream\n\x80\nendstream",
  });
  for (const char *format : {"--list", "--json"}) {
    SCOPED_TRACE(format);
    // The exit code goes to standard error after xqv's lines; the reader reads nothing.
    const RunResult r = runProgram({"sh", "-c", "trap '' PIPE; { \"$0\" images \"$1\" \"$2\"; echo \"exit $?\" >&2; } | true",
                                    xqvProgram(), uses, format},
                                   scratch);
    EXPECT_EQ(r.errLines(), (std::vector<std::string>{"xqv: cannot write the output: Broken pipe", "exit 1"}));
  }
}

}  // namespace
}  // namespace xqv_test
