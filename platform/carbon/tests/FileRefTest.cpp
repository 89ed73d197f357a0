// FSRefs: made only for existing objects, one per object however it is
// spelled, back to the object's path, and to its file: URL.
#include <unistd.h>

#include <cstring>
#include <string>

#include "ScratchDirectory.h"

namespace {

using CarbonFileRefTest = ScratchDirectoryTest;

std::string pathOf(const FSRef &ref) {
  uint8_t path[4096];
  if (FSRefMakePath(&ref, path, sizeof path) != noErr) return "<none>";
  return reinterpret_cast<const char *>(path);
}

TEST_F(CarbonFileRefTest, RefsExistOnlyForExistingObjects) {
  makeFile("file.pdf");
  makeDirectory("folder");
  struct Case {
    std::string path;
    OSStatus status;
    bool isDirectory;
  };
  // The failures cover a missing last component, a missing parent, a file used as a directory and
  // an empty path; all four must give the same fnfErr.
  const Case cases[] = {
      {at("file.pdf"), noErr, false},
      {at("folder"), noErr, true},
      {at("folder/"), noErr, true},
      {root_, noErr, true},
      {"/", noErr, true},
      {at("missing.pdf"), fnfErr, false},
      {at("missing/file.pdf"), fnfErr, false},
      {at("file.pdf/inside"), fnfErr, false},
      {"", fnfErr, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    FSRef ref;
    std::memset(&ref, 0xAB, sizeof ref);
    // Neither true nor false, so a write of either value by a failing call is noticed.
    Boolean isDirectory = 7;
    ASSERT_EQ(FSPathMakeRef(bytes(c.path), &ref, &isDirectory), c.status);
    if (c.status == noErr) {
      EXPECT_EQ(isDirectory, c.isDirectory);
    } else {
      EXPECT_EQ(isDirectory, 7) << "a failed call leaves its outputs alone";
      EXPECT_EQ(ref.hidden[0], 0xAB);
    }
  }
}

TEST_F(CarbonFileRefTest, EverySpellingOfAnObjectGivesTheSameRefAndItsCanonicalPath) {
  std::string file = makeFile("a b.pdf");
  makeDirectory("sub");
  ASSERT_EQ(symlink(file.c_str(), at("link.pdf").c_str()), 0);
  FSRef direct;
  ASSERT_EQ(FSPathMakeRef(bytes(file), &direct, nullptr), noErr);
  // These go through "..", ".", doubled slashes and a symbolic link. The link must yield its
  // target's path, not its own.
  for (const std::string &spelling :
       {at("sub/../a b.pdf"), at("./a b.pdf"), "/" + file, at("link.pdf"), at("sub//..//a b.pdf")}) {
    SCOPED_TRACE(spelling);
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(bytes(spelling), &ref, nullptr), noErr);
    // All 80 bytes are compared, so the unused ones have to be filled the same way each time,
    // whatever the uninitialised ref held before.
    EXPECT_EQ(std::memcmp(&ref, &direct, sizeof ref), 0);
    EXPECT_EQ(pathOf(ref), file);
  }
  // Guards against a ref that is the same for everything, which would pass the loop above.
  FSRef other;
  ASSERT_EQ(FSPathMakeRef(bytes(at("sub")), &other, nullptr), noErr);
  EXPECT_NE(std::memcmp(&other, &direct, sizeof other), 0);
}

TEST_F(CarbonFileRefTest, RelativePathsAreTakenFromTheWorkingDirectory) {
  makeFile("here.pdf");
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(root_.c_str()), 0);
  FSRef ref;
  OSStatus status = FSPathMakeRef(bytes("here.pdf"), &ref, nullptr);
  // The working directory is restored before status is asserted: a failed ASSERT leaves the test
  // at once, and later tests would then run in a directory that TearDown removes. Reading the path
  // back afterwards also shows that the ref doesn't depend on the working directory.
  ASSERT_EQ(chdir(previous), 0);
  ASSERT_EQ(status, noErr);
  EXPECT_EQ(pathOf(ref), at("here.pdf"));
}

TEST_F(CarbonFileRefTest, MakePathNeedsRoomForThePathAndItsNul) {
  std::string file = makeFile("f");
  FSRef ref;
  ASSERT_EQ(FSPathMakeRef(bytes(file), &ref, nullptr), noErr);
  std::string buffer(file.size() + 1, '#');
  uint8_t *out = reinterpret_cast<uint8_t *>(buffer.data());
  // One byte short: the path itself would fit, but not its NUL.
  EXPECT_EQ(FSRefMakePath(&ref, out, uint32_t(file.size())), paramErr);
  EXPECT_EQ(FSRefMakePath(&ref, out, 0), paramErr);
  ASSERT_EQ(FSRefMakePath(&ref, out, uint32_t(file.size() + 1)), noErr);
  // The expected string has the NUL as its last character, so the comparison covers the terminator
  // as well as the path.
  EXPECT_EQ(buffer, file + '\0');
}

TEST_F(CarbonFileRefTest, RefsThisProcessDidNotMakeAreRejected) {
  std::string file = makeFile("f");
  FSRef good;
  ASSERT_EQ(FSPathMakeRef(bytes(file), &good, nullptr), noErr);
  struct Case {
    const char *name;
    void (*change)(FSRef &);
  };
  // Each case alters one part of a valid ref, so a rejection can be put down to that part. Four
  // 0xFF bytes read as UINT32_MAX in either byte order, an id that IdTable::idFor never returns.
  // Bytes 8 and 79 are the two ends of the stretch after the id, which has to stay zero.
  const Case cases[] = {
      {"magic changed", [](FSRef &r) { r.hidden[0] ^= 0x01; }},
      {"id never handed out", [](FSRef &r) { std::memset(r.hidden + 4, 0xFF, 4); }},
      {"byte after the id set", [](FSRef &r) { r.hidden[8] = 0x01; }},
      {"last byte set", [](FSRef &r) { r.hidden[79] = 0x01; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FSRef bad = good;
    c.change(bad);
    uint8_t path[256];
    EXPECT_EQ(FSRefMakePath(&bad, path, sizeof path), paramErr);
    EXPECT_EQ(CFURLCreateFromFSRef(nullptr, &bad), nullptr);
  }
  FSRef zero{};
  uint8_t path[256];
  EXPECT_EQ(FSRefMakePath(&zero, path, sizeof path), paramErr);
}

TEST_F(CarbonFileRefTest, UrlOfARefIsItsFileUrl) {
  std::string file = makeFile("caf\xC3\xA9 1.pdf");
  std::string folder = makeDirectory("docs");
  struct Case {
    std::string path;
    std::string url;
  };
  // The two UTF-8 bytes of the accented letter and the space are percent-encoded. A directory's
  // URL ends in '/', but the root gets no second one. root_ goes in unescaped, which works while
  // the scratch path has only characters a URL takes as they are.
  const Case cases[] = {
      {file, "file://" + root_ + "/caf%C3%A9%201.pdf"},
      {folder, "file://" + root_ + "/docs/"},
      {"/", "file:///"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(bytes(c.path), &ref, nullptr), noErr);
    CFURLRef url = CFURLCreateFromFSRef(nullptr, &ref);
    ASSERT_NE(url, nullptr);
    CFStringRef text = CFURLGetString(url);
    // One byte per UTF-16 unit is enough because the escaped URL is ASCII; the extra byte is for
    // the NUL, popped below so that the lengths agree.
    std::string got(size_t(CFStringGetLength(text)) + 1, '\0');
    ASSERT_TRUE(CFStringGetCString(text, got.data(), CFIndex(got.size()), kCFStringEncodingUTF8));
    got.pop_back();
    EXPECT_EQ(got, c.url);
    uint8_t back[4096];
    // The way back: URL to path to ref must end at the identical record, whether or not the path
    // has a trailing slash.
    ASSERT_TRUE(CFURLGetFileSystemRepresentation(url, true, back, sizeof back));
    FSRef again;
    ASSERT_EQ(FSPathMakeRef(back, &again, nullptr), noErr);
    EXPECT_EQ(std::memcmp(&again, &ref, sizeof ref), 0);
    // The URL came from a Create function and is owned here, while text came from a Get function
    // and is only borrowed. Without this release TearDown's live object count would not be 0.
    CFRelease(url);
  }
}

TEST_F(CarbonFileRefTest, NullArgumentsGetTheNullResult) {
  std::string file = makeFile("f");
  FSRef ref;
  FSSpec fileSpec;
  uint8_t path[256];
  // Both records are made valid first, so that in each call below the null argument is the only
  // reason to fail.
  ASSERT_EQ(FSPathMakeRef(bytes(file), &ref, nullptr), noErr);
  ASSERT_EQ(XQVFSpecFromPath(file.c_str(), &fileSpec), noErr);
  EXPECT_EQ(FSPathMakeRef(nullptr, &ref, nullptr), paramErr);
  EXPECT_EQ(FSPathMakeRef(bytes(file), nullptr, nullptr), paramErr);
  EXPECT_EQ(FSRefMakePath(nullptr, path, sizeof path), paramErr);
  EXPECT_EQ(FSRefMakePath(&ref, nullptr, sizeof path), paramErr);
  EXPECT_EQ(XQVFSpecFromPath(nullptr, &fileSpec), paramErr);
  EXPECT_EQ(XQVFSpecFromPath(file.c_str(), nullptr), paramErr);
  EXPECT_EQ(FSpMakeFSRef(nullptr, &ref), paramErr);
  EXPECT_EQ(FSpMakeFSRef(&fileSpec, nullptr), paramErr);
  EXPECT_EQ(CFURLCreateFromFSRef(nullptr, nullptr), nullptr);
}

}  // namespace
