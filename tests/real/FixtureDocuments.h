// Opening fixture PDFs through the plugin as host code does, and reading the
// rectangle objects its box methods give.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "FixturePaths.h"
#include "FixtureValues.h"
#include "Host.h"

namespace real {

// The fixture's encryption entry; null for a file that is not encrypted.
inline const fixtures::EncryptedFile *encryption(std::string_view file) {
  for (const fixtures::EncryptedFile &e : fixtures::kEncryptedFiles)
    if (e.name == file) return &e;
  return nullptr;
}

// Opened with the global function from a FolderItem: a new document object
// the caller owns, or nil.
inline host::Value openFixture(host::Host &host, std::string_view file) {
  return host.call("CGOpenPDFDocumentXQV", {host.folderItem(fixturePath(file))});
}

// Opened and, when it needs a password, unlocked with the user password: a
// new document object the caller owns, or nil.
inline host::Value openReadable(host::Host &host, std::string_view file) {
  host::Value doc = openFixture(host, file);
  const fixtures::EncryptedFile *e = encryption(file);
  if (!doc.isNil() && e && !e->userPassword.empty()) {
    EXPECT_TRUE(doc.call("UnlockWithPassword", {std::string(e->userPassword)}).toBool()) << file;
  }
  return doc;
}

inline void expectRect(const host::Value &rect, const fixtures::Rect &want, const std::string &what) {
  ASSERT_FALSE(rect.isNil()) << what;
  EXPECT_EQ(rect.className(), "CGRectXQV") << what;
  EXPECT_DOUBLE_EQ(rect.get("X").toDouble(), want.x) << what;
  EXPECT_DOUBLE_EQ(rect.get("Y").toDouble(), want.y) << what;
  EXPECT_DOUBLE_EQ(rect.get("Width").toDouble(), want.width) << what;
  EXPECT_DOUBLE_EQ(rect.get("Height").toDouble(), want.height) << what;
}

}  // namespace real
