#include "OpenDocument.h"

#include <sys/stat.h>
#include <unistd.h>

#include "ExitCode.h"

namespace xqv_tool {

host::Value openDocument(host::Host &host, const std::string &path, const std::optional<std::string> &password) {
  host::Value doc;
  {
    const host::Value file = host.folderItem(path);
    if (!file.call("Exists").toBool()) throw Failure(ExitCode::NoSuchFile, path + ": no such file");
    // The plugin answers nil for all of these; say which one it was.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      throw Failure(ExitCode::NotAPdf, path + ": a folder, not a PDF");
    if (::access(path.c_str(), R_OK) != 0) throw Failure(ExitCode::Failed, path + ": not readable");
    doc = host.call("CGOpenPDFDocumentXQV", {file});
  }
  if (doc.isNil()) throw Failure(ExitCode::NotAPdf, path + ": not a PDF");

  if (doc.get("IsEncrypted").toBool()) {
    // Given, the password is tried even when the document opened without one:
    // the owner password is what grants every permission. (Quartz accepts any
    // password for a document already unlocked, so a wrong one changes nothing.)
    if (password) {
      if (!doc.call("UnlockWithPassword", {*password}).toBool() || !doc.get("IsUnlocked").toBool())
        throw Failure(ExitCode::Password, path + ": encrypted: wrong password");
    } else if (!doc.get("IsUnlocked").toBool()) {
      throw Failure(ExitCode::Password, path + ": encrypted: password required");
    }
  }
  return doc;
}

}  // namespace xqv_tool
