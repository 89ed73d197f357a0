#include "FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quartz {

namespace {

constexpr std::size_t kWindow = 16 * 1024;

// Opening a FIFO for reading waits for a writer; opened without waiting, its
// kind shows before anything is read.
int openRegular(const std::string &path, struct stat &info) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return -1;
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

}  // namespace

std::shared_ptr<const OpenFile> OpenFile::open(const std::string &path) {
  struct stat info;
  const int descriptor = openRegular(path, info);
  if (descriptor < 0) return nullptr;
  const std::uint64_t size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  return std::shared_ptr<const OpenFile>(new OpenFile(path, descriptor, size));
}

OpenFile::~OpenFile() { ::close(descriptor_); }

std::size_t OpenFile::readAt(std::uint64_t offset, void *buffer, std::size_t length) const {
  if (offset >= size_) return 0;
  length = static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - offset));
  std::size_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(descriptor_, static_cast<char *>(buffer) + got, length - got,
                              static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error(path_ + ": " + std::strerror(errno));
    if (n == 0) break;  // the file shrank since it was opened
    got += static_cast<std::size_t>(n);
  }
  return got;
}

FileInput::FileInput(std::shared_ptr<const OpenFile> file) : file_(std::move(file)), window_(kWindow) {}

void FileInput::fill(qpdf_offset_t offset) {
  windowStart_ = offset;
  windowSize_ = file_->readAt(static_cast<std::uint64_t>(offset), window_.data(), window_.size());
}

void FileInput::seek(qpdf_offset_t offset, int whence) {
  qpdf_offset_t to = offset;
  if (whence == SEEK_CUR) to = position_ + offset;
  if (whence == SEEK_END) to = end() + offset;
  if (to < 0) throw std::runtime_error(getName() + ": seek before the beginning of the file");
  position_ = to;
}

void FileInput::unreadCh(char) {
  if (position_ > 0) --position_;
}

std::size_t FileInput::read(char *buffer, std::size_t length) {
  if (position_ >= end()) {
    last_offset = end();
    return 0;
  }
  last_offset = position_;
  length = static_cast<std::size_t>(std::min<qpdf_offset_t>(static_cast<qpdf_offset_t>(length), end() - position_));
  std::size_t done = 0;
  // Large reads (stream data) go to the file directly; small ones through the window.
  if (length >= window_.size()) {
    done = file_->readAt(static_cast<std::uint64_t>(position_), buffer, length);
  } else {
    while (done < length) {
      const qpdf_offset_t at = position_ + static_cast<qpdf_offset_t>(done);
      if (at < windowStart_ || at >= windowStart_ + static_cast<qpdf_offset_t>(windowSize_)) {
        fill(at);
        if (windowSize_ == 0) break;
      }
      const std::size_t from = static_cast<std::size_t>(at - windowStart_);
      const std::size_t n = std::min(length - done, windowSize_ - from);
      std::memcpy(buffer + done, window_.data() + from, n);
      done += n;
    }
  }
  position_ += static_cast<qpdf_offset_t>(done);
  return done;
}

// As qpdf's own sources do: the offset of the next end of line, with the
// position past it and every end-of-line character after it.
qpdf_offset_t FileInput::findAndSkipNextEOL() {
  if (position_ >= end()) {
    last_offset = end();
    position_ = end();
    return end();
  }
  // Scans the window a run at a time: the cross-reference table is read a
  // line at a time through here, so this loop sees every byte of it.
  auto isEol = [](char c) { return c == '\r' || c == '\n'; };
  // Moves from `at` to the first byte for which `stop` holds, window by
  // window; the file's end if none does.
  auto scan = [&](qpdf_offset_t at, auto stop) {
    while (at < end()) {
      if (at < windowStart_ || at >= windowStart_ + static_cast<qpdf_offset_t>(windowSize_)) {
        fill(at);
        if (windowSize_ == 0) return end();
      }
      const char *from = window_.data() + (at - windowStart_);
      const char *last = window_.data() + windowSize_;
      const char *hit = std::find_if(from, last, stop);
      at += hit - from;
      if (hit != last) return at;
    }
    return end();
  };
  const qpdf_offset_t result = scan(position_, isEol);
  if (result >= end()) {
    position_ = end();
    return end();
  }
  position_ = scan(result + 1, [&](char c) { return !isEol(c); });
  return result;
}

std::optional<Bytes> readFile(const std::string &path) {
  std::shared_ptr<const OpenFile> file = OpenFile::open(path);
  if (!file) return std::nullopt;
  Bytes bytes;
  if (file->size() > bytes.max_size()) return std::nullopt;
  try {
    // One read of the size the file had when opened; a file that grows
    // meanwhile is read on to its end all the same, one that shrinks is cut
    // where it ends.
    bytes.resize(static_cast<std::size_t>(file->size()));
    const std::size_t got = file->readAt(0, bytes.data(), bytes.size());
    if (got < bytes.size()) {
      bytes.resize(got);
      return bytes;
    }
    unsigned char chunk[65536];
    for (;;) {
      const ssize_t n = ::pread(file->descriptor(), chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::nullopt;
      if (n == 0) break;
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
  } catch (const std::exception &) {
    return std::nullopt;  // a read error, or no memory for the file
  }
  return bytes;
}

std::optional<std::string> pathOfFileURL(CFURLRef url) {
  if (!url) return std::nullopt;
  // Nearly every path fits the first buffer, which needs no allocation.
  uint8_t first[1024];
  if (CFURLGetFileSystemRepresentation(url, true, first, sizeof first))
    return std::string(reinterpret_cast<const char *>(first));
  // The representation has no length query: grow the buffer until it fits,
  // up to a bound no real path reaches.
  for (CFIndex size = 4096; size <= (1 << 20); size *= 4) {
    std::vector<uint8_t> buffer(size);
    if (CFURLGetFileSystemRepresentation(url, true, buffer.data(), size))
      return std::string(reinterpret_cast<const char *>(buffer.data()));
  }
  return std::nullopt;
}

}  // namespace quartz
