// FSSpecs: named by parent directory and Mac Roman name, for objects that may
// not exist yet, and turned into FSRefs once they do.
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
