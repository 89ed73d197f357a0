// The document's file: opened without waiting on what is no regular file,
// read by position for qpdf, or read whole into memory; and the local path
// behind a file: URL.
#ifndef XQV_QUARTZ_FILE_BYTES_H
#define XQV_QUARTZ_FILE_BYTES_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qpdf/InputSource.hh>

#include "CoreFoundation.h"

namespace quartz {

using Bytes = std::vector<unsigned char>;

// A regular file open for reading, of the size it had when opened. Readers
// share it; each keeps its own position.
class OpenFile {
 public:
  // Null when path names no regular file (a folder, a FIFO, a device: none of
  // them is waited on) or one that cannot be opened.
  static std::shared_ptr<const OpenFile> open(const std::string &path);

  ~OpenFile();
  OpenFile(const OpenFile &) = delete;
  OpenFile &operator=(const OpenFile &) = delete;

  const std::string &path() const { return path_; }
  int descriptor() const { return descriptor_; }
  std::uint64_t size() const { return size_; }
  // Up to length bytes at offset, fewer only at the end of the file (as it was
  // when opened). Throws on a read error.
  std::size_t readAt(std::uint64_t offset, void *buffer, std::size_t length) const;

 private:
  OpenFile(std::string path, int descriptor, std::uint64_t size)
      : path_(std::move(path)), descriptor_(descriptor), size_(size) {}
  std::string path_;
  int descriptor_;
  std::uint64_t size_;
};

// qpdf's reading of an open file, through a window of the file held in
// memory; the file itself is never read whole.
class FileInput : public InputSource {
 public:
  explicit FileInput(std::shared_ptr<const OpenFile> file);

  qpdf_offset_t findAndSkipNextEOL() override;
  std::string const &getName() const override { return file_->path(); }
  qpdf_offset_t tell() override { return position_; }
  void seek(qpdf_offset_t offset, int whence) override;
  void rewind() override { position_ = 0; }
  std::size_t read(char *buffer, std::size_t length) override;
  void unreadCh(char ch) override;

 private:
  // Makes the window start at offset (within the file); its size is what
  // the file has there, up to the window's capacity.
  void fill(qpdf_offset_t offset);
  qpdf_offset_t end() const { return static_cast<qpdf_offset_t>(file_->size()); }

  std::shared_ptr<const OpenFile> file_;
  qpdf_offset_t position_ = 0;
  std::vector<char> window_;
  qpdf_offset_t windowStart_ = 0;
  std::size_t windowSize_ = 0;
};

// A whole regular file. Nothing when the file cannot be opened or read to its
// end, or is no regular file.
std::optional<Bytes> readFile(const std::string &path);

// The percent-decoded path of a file: URL; nothing for other schemes.
std::optional<std::string> pathOfFileURL(CFURLRef url);

}  // namespace quartz

#endif
