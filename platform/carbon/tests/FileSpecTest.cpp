// FSSpecs: named by parent directory and Mac Roman name, for objects that may
// not exist yet, and turned into FSRefs once they do.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ScratchDirectory.h"

namespace {

using CarbonFileSpecTest = ScratchDirectoryTest;

// By value: gtest takes references, and a packed field may sit unaligned.
int32_t parentOf(const FSSpec &fileSpec) { return fileSpec.parID; }
int16_t volumeOf(const FSSpec &fileSpec) { return fileSpec.vRefNum; }

std::string nameOf(const FSSpec &fileSpec) { return std::string(reinterpret_cast<const char *>(fileSpec.name + 1), fileSpec.name[0]); }

TEST_F(CarbonFileSpecTest, SpecsNeedAnExistingParentAndAMacRomanName) {
  makeFile("file.pdf");
  makeDirectory("folder");
  const std::string longest(63, 'n');
  struct Case {
    std::string path;
    OSErr status;
    std::string name;  // Mac Roman
  };
  const Case cases[] = {
      {at("file.pdf"), noErr, "file.pdf"},
      {at("not yet.pdf"), noErr, "not yet.pdf"},
      {at("folder"), noErr, "folder"},
      {at("folder/"), noErr, "folder"},
      {at("caf\xC3\xA9.pdf"), noErr, "caf\x8E.pdf"},
      {at("\xC3\x88\xE2\x82\xAC"), noErr, "\xE9\xDB"},
      {at(longest), noErr, longest},
      // Names that cannot be a Str63, of objects that do not exist: without
      // an object there is no number for a shortened name.
      {at(longest + "n"), bdNamErr, ""},
      {at("\xC5\xA0.pdf"), bdNamErr, ""},          // S caron: not in Mac Roman
      {at("\xE6\x97\xA5\xE6\x9C\xAC"), bdNamErr, ""},  // CJK
      {at("bad\xFF"), bdNamErr, ""},                // not UTF-8
      {at("missing/file.pdf"), dirNFErr, ""},
      {at("file.pdf/inside"), dirNFErr, ""},
      {"/", bdNamErr, ""},
      {"", paramErr, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    FSSpec fileSpec;
    std::memset(&fileSpec, 0, sizeof fileSpec);
    ASSERT_EQ(XQVFSpecFromPath(c.path.c_str(), &fileSpec), c.status);
    if (c.status == noErr) {
      EXPECT_EQ(volumeOf(fileSpec), -100);
      EXPECT_EQ(nameOf(fileSpec), c.name);
    }
  }
}

// An object whose name cannot be a Str63 is named by its Mac Roman
// characters, '#' and its file number, and that name leads back to it.
TEST_F(CarbonFileSpecTest, ANameThatCannotBeAStr63IsShortenedAndLeadsBack) {
  const std::string seventy(70, 'L');
  const struct {
    const char *what;
    std::string name;       // UTF-8, or any bytes
    bool directory;
    std::string kept;       // the Mac Roman characters of the name before its extension
    std::string extension;  // Mac Roman, as kept
  } cases[] = {
      {"letters Mac Roman lacks", "Zofia \xC5\x81uk\xC3\xA1\xC5\xA1.pdf", false, "Zofia uk\x87", ".pdf"},
      {"no Mac Roman letter at all", "\xE6\x97\xA5\xE6\x9C\xAC.pdf", false, "", ".pdf"},
      {"another of the same shape", "\xE4\xB8\xAD\xE5\x9B\xBD.pdf", false, "", ".pdf"},
      {"over 63 bytes, cut to fit", seventy + ".pdf", false, seventy, ".pdf"},
      {"an extension too long to keep", seventy + ".archive", false, seventy + ".archive", ""},
      {"an extension Mac Roman lacks", "\xC5\xA0" + seventy + ".\xC5\xA1", false, seventy, ""},
      {"bytes that are no UTF-8", "bad\xFF\xFEname", false, "badname", ""},
      {"a folder", "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 2024", true, " 2024", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.directory ? makeDirectory(c.name) : makeFile(c.name);
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    char number[24];
    std::snprintf(number, sizeof number, "#%llX", static_cast<unsigned long long>(st.st_ino));
    const std::string kept = c.kept.substr(0, 31 - std::strlen(number) - c.extension.size());

    FSSpec fileSpec;
    ASSERT_EQ(XQVFSpecFromPath(path.c_str(), &fileSpec), noErr);
    EXPECT_EQ(nameOf(fileSpec), kept + number + c.extension);
    EXPECT_LE(fileSpec.name[0], 31);
    FSRef fromSpec, byPath;
    ASSERT_EQ(FSpMakeFSRef(&fileSpec, &fromSpec), noErr);
    ASSERT_EQ(FSPathMakeRef(bytes(path), &byPath, nullptr), noErr);
    EXPECT_EQ(std::memcmp(&fromSpec, &byPath, sizeof fromSpec), 0);
  }

  // A shortened name of no object in the directory, and one whose object has gone.
  FSSpec made;
  const std::string gone = makeFile(seventy + ".gone");
  ASSERT_EQ(XQVFSpecFromPath(gone.c_str(), &made), noErr);
  std::remove(gone.c_str());
  FSSpec madeUp = made;
  madeUp.name[0] = 5;
  std::memcpy(madeUp.name + 1, "x#1F2", 5);
  FSRef ref;
  EXPECT_EQ(FSpMakeFSRef(&made, &ref), fnfErr);
  EXPECT_EQ(FSpMakeFSRef(&madeUp, &ref), fnfErr);
}

TEST_F(CarbonFileSpecTest, ParentIdsNameDirectories) {
  makeDirectory("one");
  makeDirectory("two");
  FSSpec a, b, c, folder, top;
  ASSERT_EQ(XQVFSpecFromPath(at("one/a").c_str(), &a), noErr);
  ASSERT_EQ(XQVFSpecFromPath(at("one/../one/b").c_str(), &b), noErr);
  ASSERT_EQ(XQVFSpecFromPath(at("two/c").c_str(), &c), noErr);
  ASSERT_EQ(XQVFSpecFromPath(at("one").c_str(), &folder), noErr);
  ASSERT_EQ(XQVFSpecFromPath("/xqv-not-a-real-entry", &top), noErr);
  EXPECT_EQ(parentOf(a), parentOf(b));
  EXPECT_NE(parentOf(a), parentOf(c));
  EXPECT_NE(parentOf(a), parentOf(folder));
  EXPECT_EQ(parentOf(top), 2) << "the root directory";
  EXPECT_NE(parentOf(a), 2);

  // "." and ".." stand for the directories they name.
  FSSpec dot, dotDot;
  ASSERT_EQ(XQVFSpecFromPath(at("one/.").c_str(), &dot), noErr);
  ASSERT_EQ(XQVFSpecFromPath(at("one/a/..").c_str(), &dotDot), dirNFErr) << "one/a does not exist";
  ASSERT_EQ(XQVFSpecFromPath(at("one/..").c_str(), &dotDot), noErr);
  EXPECT_EQ(std::memcmp(&dot, &folder, sizeof dot), 0);
  EXPECT_EQ(nameOf(dotDot), root_.substr(root_.rfind('/') + 1));
}

TEST_F(CarbonFileSpecTest, ASpecBecomesARefOnceItsObjectExists) {
  FSSpec fileSpec;
  ASSERT_EQ(XQVFSpecFromPath(at("r\xC3\xA9sum\xC3\xA9.pdf").c_str(), &fileSpec), noErr);
  FSRef ref;
  std::memset(&ref, 0xAB, sizeof ref);
  EXPECT_EQ(FSpMakeFSRef(&fileSpec, &ref), fnfErr);
  EXPECT_EQ(ref.hidden[0], 0xAB);

  std::string file = makeFile("r\xC3\xA9sum\xC3\xA9.pdf");
  ASSERT_EQ(FSpMakeFSRef(&fileSpec, &ref), noErr);
  FSRef byPath;
  ASSERT_EQ(FSPathMakeRef(bytes(file), &byPath, nullptr), noErr);
  EXPECT_EQ(std::memcmp(&ref, &byPath, sizeof ref), 0);
}

TEST_F(CarbonFileSpecTest, MakeRefRejectsSpecsThatNameNothingHere) {
  makeFile("f");
  FSSpec good;
  ASSERT_EQ(XQVFSpecFromPath(at("f").c_str(), &good), noErr);

  struct Case {
    const char *name;
    void (*change)(FSSpec &);
    OSErr status;
  };
  const Case cases[] = {
      {"unknown directory id", [](FSSpec &s) { s.parID = 0x7FFFFFF0; }, paramErr},
      {"directory id zero", [](FSSpec &s) { s.parID = 0; }, paramErr},
      {"directory id of the root's parent", [](FSSpec &s) { s.parID = 1; }, paramErr},
      {"another volume", [](FSSpec &s) { s.vRefNum = -101; }, paramErr},
      {"name longer than a Str63", [](FSSpec &s) { s.name[0] = 64; }, bdNamErr},
      {"empty name", [](FSSpec &s) { s.name[0] = 0; }, bdNamErr},
      {"slash inside the name", [](FSSpec &s) { s.name[1] = '/'; }, bdNamErr},
      {"NUL inside the name", [](FSSpec &s) { s.name[0] = 2, s.name[2] = 0; }, bdNamErr},
      {"name of nothing", [](FSSpec &s) { s.name[1] = 'g'; }, fnfErr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FSSpec fileSpec = good;
    c.change(fileSpec);
    FSRef ref;
    EXPECT_EQ(FSpMakeFSRef(&fileSpec, &ref), c.status);
  }
  FSRef ref;
  EXPECT_EQ(FSpMakeFSRef(&good, &ref), noErr);
}

}  // namespace
