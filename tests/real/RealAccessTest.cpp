// Versions, page counts, encryption and permissions of every fixture, and
// unlocking the encrypted ones with the right, a wrong and no password.
#include <string>

#include "../support/HostTest.h"
#include "FixtureDocuments.h"

namespace {

using fixtures::PasswordKind;
using host::Value;
using host::Var;

const char *kindName(PasswordKind kind) {
  switch (kind) {
    case PasswordKind::None: return "no password";
    case PasswordKind::User: return "the user password";
    case PasswordKind::Owner: return "the owner password";
    case PasswordKind::Wrong: return "a wrong password";
  }
  return "?";
}

// The information dictionary's /Title as text, or "(nil)" when there is no
// dictionary or no such string: the proof that decryption worked.
std::string infoTitle(const Value &doc) {
  const Value info = doc.call("GetInfo");
  if (info.isNil()) return "(nil)";
  Var title("CGPDFStringXQV");
  if (!info.call("StringValue", {"Title", title}).toBool() || title.value().isNil()) return "(nil)";
  return title.value().call("Text").bytes();
}

class RealAccess : public PluginTest {};

TEST_F(RealAccess, VersionsAndPageCountsOfEveryFixture) {
  for (const fixtures::PdfFile &file : fixtures::kPdfFiles) {
    SCOPED_TRACE(std::string(file.name));
    const Value doc = real::openReadable(host, file.name);
    ASSERT_FALSE(doc.isNil());
    EXPECT_EQ(doc.get("MajorVersion").toInt(), file.versionMajor);
    EXPECT_EQ(doc.get("MinorVersion").toInt(), file.versionMinor);
    EXPECT_EQ(doc.get("PageCount").toInt(), file.pages);
    EXPECT_EQ(doc.get("IsEncrypted").toBool(), file.encrypted);
    EXPECT_TRUE(doc.get("IsUnlocked").toBool());
    if (!file.encrypted) {
      EXPECT_TRUE(doc.get("AllowsPrinting").toBool());
      EXPECT_TRUE(doc.get("AllowsCopying").toBool());
    }
  }
}

TEST_F(RealAccess, EncryptedFixturesWithEachPassword) {
  for (const fixtures::AccessCase &c : fixtures::kAccessCases) {
    SCOPED_TRACE(std::string(c.file) + " with " + kindName(c.kind));
    const Value doc = real::openFixture(host, c.file);
    ASSERT_FALSE(doc.isNil());
    if (c.kind != PasswordKind::None) {
      EXPECT_EQ(doc.call("UnlockWithPassword", {std::string(c.password)}).toBool(), c.unlocks);
    }
    EXPECT_TRUE(doc.get("IsEncrypted").toBool());
    EXPECT_EQ(doc.get("IsUnlocked").toBool(), c.unlocked);
    EXPECT_EQ(doc.get("PageCount").toInt(), c.pages);
    EXPECT_EQ(doc.get("AllowsPrinting").toBool(), c.allowsPrinting);
    EXPECT_EQ(doc.get("AllowsCopying").toBool(), c.allowsCopying);
    if (c.unlocked) {
      EXPECT_EQ(infoTitle(doc), fixtures::kSecretTitle);
      EXPECT_FALSE(doc.call("Catalog").isNil());
      EXPECT_FALSE(doc.call("Page", {1}).isNil());
    } else {
      EXPECT_TRUE(doc.call("GetInfo").isNil());
      EXPECT_TRUE(doc.call("Catalog").isNil());
      EXPECT_TRUE(doc.call("Page", {1}).isNil());
    }
  }
}

// A nil password is the empty one; it opens only the file whose user password
// is empty. A wrong try leaves the document locked and spoils nothing for the
// right password after it.
TEST_F(RealAccess, NilAndRetriedPasswords) {
  for (const fixtures::EncryptedFile &file : fixtures::kEncryptedFiles) {
    SCOPED_TRACE(std::string(file.name));
    const Value doc = real::openFixture(host, file.name);
    ASSERT_FALSE(doc.isNil());
    const bool opensWithoutPassword = file.userPassword.empty();
    EXPECT_EQ(doc.call("UnlockWithPassword", {nullptr}).toBool(), opensWithoutPassword);
    EXPECT_EQ(doc.get("IsUnlocked").toBool(), opensWithoutPassword);
    if (opensWithoutPassword) continue;
    EXPECT_FALSE(doc.call("UnlockWithPassword", {std::string(fixtures::kWrongPassword)}).toBool());
    EXPECT_FALSE(doc.get("IsUnlocked").toBool());
    EXPECT_TRUE(doc.call("UnlockWithPassword", {std::string(file.ownerPassword)}).toBool());
    EXPECT_TRUE(doc.get("IsUnlocked").toBool());
    EXPECT_TRUE(doc.get("AllowsPrinting").toBool());
    EXPECT_TRUE(doc.get("AllowsCopying").toBool());
    EXPECT_EQ(doc.get("PageCount").toInt(), 2);
  }
}

// An unlocked document stays unlocked for every owner of its Quartz document,
// and the decrypted info outlives the object that unlocked it.
TEST_F(RealAccess, UnlockingIsTheDocumentsNotTheObjects) {
  Value doc = real::openFixture(host, fixtures::kAes256);
  ASSERT_FALSE(doc.isNil());
  ASSERT_TRUE(doc.call("UnlockWithPassword", {"user"}).toBool());
  const Value second = host.newObject("CGPDFDocumentXQV", {doc.get("Handle").toInt()});
  const Value info = doc.call("GetInfo");
  doc = Value();
  EXPECT_TRUE(second.get("IsUnlocked").toBool());
  EXPECT_EQ(infoTitle(second), fixtures::kSecretTitle);
  Var title("CGPDFStringXQV");
  ASSERT_FALSE(info.isNil());
  ASSERT_TRUE(info.call("StringValue", {"Title", title}).toBool());
  EXPECT_EQ(title.value().call("Text").bytes(), fixtures::kSecretTitle);
}

}  // namespace
