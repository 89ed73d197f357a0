#include "OpenDocument.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <utility>
#include <vector>

#include "ExitCode.h"
#include "PlatformConsole.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

// A document's file as it was before the plugin opened it, kept open so that
// the same file is looked at again after it was read, whatever its path
// names by then.
class ReadFile {
 public:
  ReadFile(std::string path, int descriptor, const struct stat &before)
      : path_(std::move(path)), descriptor_(descriptor), before_(before) {}
  ~ReadFile() { ::close(descriptor_); }
  ReadFile(const ReadFile &) = delete;
  ReadFile &operator=(const ReadFile &) = delete;

  const std::string &path() const { return path_; }
  // Whether it still has the size and modification time it had: a file cut
  // short or written over while it was read gives the plugin data that is
  // not the document's (the streams past a cut read as undecodable, empty).
  // A read comes up short only at a cut, which changes both.
  bool unchanged() const {
    struct stat now;
    return ::fstat(descriptor_, &now) == 0 && now.st_size == before_.st_size &&
           now.st_mtim.tv_sec == before_.st_mtim.tv_sec && now.st_mtim.tv_nsec == before_.st_mtim.tv_nsec;
  }

 private:
  std::string path_;
  int descriptor_;
  struct stat before_;
};

// Never destroyed, as openedDocuments.
std::vector<std::unique_ptr<ReadFile>> &readFiles() {
  static auto *files = new std::vector<std::unique_ptr<ReadFile>>;
  return *files;
}

// What the plugin answers nil for, said as what it is. The file is opened
// without waiting (a plain open of a FIFO waits for a writer) and its kind is
// read from the open file, so the answer is about the file the plugin then
// finds there. The file stays open, to be compared after it was read.
void checkKind(const std::string &path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    const int error = errno;
    if (error == EACCES) throw Failure(ExitCode::Failed, path, "not readable");
    if (error == ENXIO) throw Failure(ExitCode::NotAPdf, path, "not a regular file");  // a socket
    throw Failure(ExitCode::Failed, path, std::string("cannot open: ") + std::strerror(error));
  }
  struct stat st {};
  const bool known = ::fstat(descriptor, &st) == 0;
  auto file = std::make_unique<ReadFile>(path, descriptor, st);
  if (!known) throw Failure(ExitCode::Failed, path, "cannot read what kind of file it is");
  if (S_ISDIR(st.st_mode)) throw Failure(ExitCode::NotAPdf, path, "a folder, not a PDF");
  if (!S_ISREG(st.st_mode)) throw Failure(ExitCode::NotAPdf, path, "not a regular file");
  if (st.st_size == 0) throw Failure(ExitCode::NotAPdf, path, "an empty file, not a PDF");
  readFiles().push_back(std::move(file));
}

// Never destroyed: it is emptied while the host lives, or never.
std::vector<host::Value> &openedDocuments() {
  static auto *documents = new std::vector<host::Value>;
  return *documents;
}

}  // namespace

void closeOpenedDocuments() { openedDocuments().clear(); }

void closeReadFiles() {
  readFiles().clear();
  closeOpenedDocuments();
}

void finishReadFiles() {
  // Closed whatever the check finds.
  struct Closing {
    ~Closing() { closeReadFiles(); }
  } closing;
  checkReadFilesUnchanged();
}

void checkReadFilesUnchanged() {
  for (const std::unique_ptr<ReadFile> &file : readFiles())
    if (!file->unchanged()) throw Failure(ExitCode::Failed, file->path(), "changed while it was read");
}

host::Value openDocument(host::Host &host, const std::string &path, const std::optional<std::string> &password) {
  host::Value doc;
  {
    const host::Value file = host.folderItem(path);
    if (!file.call("Exists").toBool()) throw Failure(ExitCode::NoSuchFile, path, "no such file");
    checkKind(path);
    doc = host.call("CGOpenPDFDocumentXQV", {file});
  }
  if (doc.isNil()) {
    // The platform's console says why, where it could tell.
    const std::string why = documentRefusal();
    throw Failure(ExitCode::NotAPdf, path, why.empty() ? "not a PDF" : "not a PDF (" + why + ")");
  }
  openedDocuments().push_back(doc);

  if (doc.get("IsEncrypted").toBool()) {
    // Given, the password is tried even when the document opened without one:
    // the owner password is what grants every permission. (Quartz accepts any
    // password for a document already unlocked, so a wrong one changes nothing.)
    if (password) {
      if (!doc.call("UnlockWithPassword", {*password}).toBool() || !doc.get("IsUnlocked").toBool())
        throw Failure(ExitCode::Password, path, "encrypted: wrong password");
    } else if (!doc.get("IsUnlocked").toBool()) {
      throw Failure(ExitCode::Password, path, "encrypted: password required");
    }
  }
  return doc;
}

}  // namespace xqv_tool
