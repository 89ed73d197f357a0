// The Carbon File Manager over the test's paths: FSRefs for what exists,
// FSSpecs for whatever has an existing folder, and their URLs.
#include <cstring>
#include <string>

#include "FakeTest.h"

namespace {

// Checks how the fake File Manager turns paths into FSRefs and FSSpecs and back into paths and
// URLs. The fixture adds two paths, and their parent folders exist by implication. An FSRef needs
// an existing object, while an FSSpec needs only an existing folder and a name that fits, so the
// two case tables expect different errors.
const uint8_t* utf8(const char* path) { return reinterpret_cast<const uint8_t*>(path); }

// The name is a Pascal string: its first byte is the length, the text follows, and no NUL is
// relied on.
std::string fsSpecName(const FSSpec& fsSpec) { return std::string(reinterpret_cast<const char*>(fsSpec.name + 1), fsSpec.name[0]); }

class FakeFileManagerTest : public FakeTest {
 protected:
  void SetUp() override {
    // The base SetUp resets the model, so it has to run before the paths are added or they would
    // be lost.
    FakeTest::SetUp();
    fake::addPath("/docs/in box/a.pdf");
    fake::addPath("/empty", true);
  }
};

struct PathCase {
  const char* path;
  OSStatus status;
  // Read only for rows with noErr, as is macRomanName in SpecCase.
  bool isDirectory;
};

const PathCase kPathCases[] = {
    {"/docs/in box/a.pdf", noErr, false},
    {"/docs/in box/", noErr, true},  // a folder because something lies inside it
    {"/docs", noErr, true},
    {"/empty", noErr, true},  // a folder because it was added as one
    {"/", noErr, true},
    {"/docs/in box/b.pdf", fnfErr, false},
    {"/doc", fnfErr, false},  // a prefix of a name is no folder
    {"docs/in box/a.pdf", fnfErr, false},
};

TEST_F(FakeFileManagerTest, FSRefsNameExistingPathsOnly) {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(c.path);
    FSRef ref;
    // Neither true nor false as usually written. If the call left it alone, the row for a plain
    // file would fail.
    Boolean isDirectory = 2;
    ASSERT_EQ(FSPathMakeRef(utf8(c.path), &ref, &isDirectory), c.status);
    if (c.status != noErr) continue;
    EXPECT_EQ(isDirectory != 0, c.isDirectory);
    uint8_t back[64];
    ASSERT_EQ(FSRefMakePath(&ref, back, sizeof back), noErr);
    std::string expected = c.path;
    // Paths come back without a closing slash, except for the root, which is nothing but a slash.
    if (expected.size() > 1 && expected.back() == '/') expected.pop_back();
    EXPECT_EQ(reinterpret_cast<char*>(back), expected);
    // For "/docs" the size is 5, the text without its NUL, and a buffer of 5 must be refused.
    EXPECT_EQ(FSRefMakePath(&ref, back, static_cast<uint32_t>(expected.size())), paramErr) << "no room for the NUL";
  }
  EXPECT_EQ(FSPathMakeRef(nullptr, nullptr, nullptr), paramErr);
}

TEST_F(FakeFileManagerTest, UrlsOfFSRefsAreFileUrlsAndFoldersEndInASlash) {
  FSRef file, folder;
  ASSERT_EQ(FSPathMakeRef(utf8("/docs/in box/a.pdf"), &file, nullptr), noErr);
  ASSERT_EQ(FSPathMakeRef(utf8("/docs/in box"), &folder, nullptr), noErr);
  CFURLRef fileURL = CFURLCreateFromFSRef(nullptr, &file), folderURL = CFURLCreateFromFSRef(nullptr, &folder);
  EXPECT_EQ(fake::urlText(fileURL), "file:///docs/in%20box/a.pdf");
  EXPECT_EQ(fake::urlText(folderURL), "file:///docs/in%20box/");
  CFRelease(fileURL);
  CFRelease(folderURL);

  FSRef zero;
  // An FSRef that FSPathMakeRef never filled in names nothing.
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(CFURLCreateFromFSRef(nullptr, &zero), nullptr);
  // Empties the model while the FSRef stays on the stack. The two URLs are released before this.
  fake::reset();
  EXPECT_EQ(CFURLCreateFromFSRef(nullptr, &file), nullptr) << "an FSRef does not outlive its model";
}

struct SpecCase {
  const char* path;
  OSErr status;
  const char* macRomanName;
};

// Names are stored in Mac Roman, so the two UTF-8 bytes C3 A9 become the single byte 8E, and a
// Japanese character has no form at all. 64 bytes is one more than a Str63 holds.
const SpecCase kSpecCases[] = {
    {"/docs/in box/new.pdf", noErr, "new.pdf"},  // need not exist
    {"/docs/in box/caf\xC3\xA9.pdf", noErr, "caf\x8E.pdf"},
    {"/docs/in box/cafe\xCC\x81.pdf", noErr, "caf\x8E.pdf"},  // a decomposed accent folds into its letter
    {"/docs/new/a.pdf", dirNFErr, nullptr},
    {"/docs/in box/a.pdf/x", dirNFErr, nullptr},  // a file is no folder
    {"/docs/\xE6\x97\xA5.pdf", bdNamErr, nullptr},
    {"/docs/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", bdNamErr, nullptr},  // 64 bytes
};

TEST_F(FakeFileManagerTest, FSSpecsNameAnythingInAnExistingFolder) {
  for (const SpecCase& c : kSpecCases) {
    SCOPED_TRACE(c.path);
    FSSpec fsSpec;
    ASSERT_EQ(XQVFSpecFromPath(c.path, &fsSpec), c.status);
    if (c.status != noErr) continue;
    EXPECT_EQ(fsSpecName(fsSpec), c.macRomanName);
    FSRef ref;
    EXPECT_EQ(FSpMakeFSRef(&fsSpec, &ref), fnfErr) << "the object itself does not exist";
  }
}

TEST_F(FakeFileManagerTest, AnFSSpecOfAnExistingFileMakesItsFSRef) {
  FSSpec fsSpec, again;
  ASSERT_EQ(XQVFSpecFromPath("/docs/in box/a.pdf", &fsSpec), noErr);
  // "other" does not exist, but its folder does, and the folder is what parID stands for.
  ASSERT_EQ(XQVFSpecFromPath("/docs/in box/other", &again), noErr);
  // FSSpec is packed: its fields are copied out before gtest takes references to them.
  const int32_t folder = fsSpec.parID, sameFolder = again.parID;
  EXPECT_EQ(folder, sameFolder) << "one folder, one id";
  FSRef ref;
  ASSERT_EQ(FSpMakeFSRef(&fsSpec, &ref), noErr);
  uint8_t path[64];
  ASSERT_EQ(FSRefMakePath(&ref, path, sizeof path), noErr);
  EXPECT_STREQ(reinterpret_cast<char*>(path), "/docs/in box/a.pdf");

  FSSpec root;
  ASSERT_EQ(XQVFSpecFromPath("/empty", &root), noErr);
  const int32_t rootFolder = root.parID;
  // The variable describes /empty, whose parent is the root folder, and 2 is the root's directory
  // id on Mac volumes.
  EXPECT_EQ(rootFolder, 2);
  EXPECT_EQ(FSpMakeFSRef(&root, &ref), noErr);
  // No folder has this id, so the error is about the folder, dirNFErr, and not about the file,
  // fnfErr.
  fsSpec.parID = 999;
  EXPECT_EQ(FSpMakeFSRef(&fsSpec, &ref), dirNFErr);
}

}  // namespace
