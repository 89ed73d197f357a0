/*
 * Reads a library file's ELF headers with plain positioned reads and reports whether its segments
 * fit in the file and which binding mode dlopen should get. readLibraryFile starts from the answer
 * that suits an unreadable or foreign file, no objection and RTLD_NOW, and returns it as it stands
 * at an early exit, so the loader gives the verdict there. Past those checks it measures the
 * segments first and looks into the dynamic section last.
 */
#include "LibraryBinding.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace host {
namespace {

// Owns the open file, so that the early returns of readLibraryFile close it. Copying is deleted
// because two owners would close the same number twice.
class Descriptor {
 public:
  // Without waiting on a FIFO: its kind shows before anything is read.
  explicit Descriptor(const std::string &path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Exactly size bytes at offset, by position: nothing of the file is mapped.
bool readAt(int fd, std::uint64_t offset, void *into, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    // pread may give fewer bytes than asked for, so the loop goes on from got. A call broken off
    // by a signal is repeated, while end of file (0) counts as failure.
    const ssize_t n = ::pread(fd, static_cast<char *>(into) + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// A linker can mark this with a tag of its own or with a bit in either flags entry; one of the
// three is enough.
bool bindsNow(const ElfW(Dyn) &d) {
  return d.d_tag == DT_BIND_NOW || (d.d_tag == DT_FLAGS && (d.d_un.d_val & DF_BIND_NOW)) ||
         (d.d_tag == DT_FLAGS_1 && (d.d_un.d_val & DF_1_NOW));
}

// Whether the dynamic section says the object binds its symbols at load.
bool dynamicBindsAtLoad(int fd, const ElfW(Phdr) &segment) {
  const std::size_t count = segment.p_filesz / sizeof(ElfW(Dyn));
  // The count comes from the file, so the limit keeps a damaged header from asking for a huge
  // vector.
  if (count == 0 || count > 4096) return false;
  std::vector<ElfW(Dyn)> entries(count);
  if (!readAt(fd, segment.p_offset, entries.data(), count * sizeof(ElfW(Dyn)))) return false;
  for (const ElfW(Dyn) &d : entries) {
    if (d.d_tag == DT_NULL) break;
    if (bindsNow(d)) return true;
  }
  return false;
}

}  // namespace

LibraryFile readLibraryFile(const std::string &path) {
  LibraryFile result{std::string(), RTLD_NOW};
  const Descriptor file(path);
  struct stat info;
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0) return result;
  if (!S_ISREG(info.st_mode)) {
    result.unmappable = "not a regular file";
    return result;
  }
  const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
  ElfW(Ehdr) header;
  if (!readAt(file.get(), 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return result;
  constexpr unsigned char kClass = sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32;
  constexpr unsigned char kData = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? ELFDATA2MSB : ELFDATA2LSB;
  if (header.e_ident[EI_CLASS] != kClass || header.e_ident[EI_DATA] != kData ||
      header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum > 256)
    return result;
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!readAt(file.get(), header.e_phoff, segments.data(), segments.size() * sizeof(ElfW(Phdr)))) return result;

  std::uint64_t needed = 0;  // where the last byte the loader maps from the file ends
  // Counts p_filesz, not the size in memory, as the rest of a segment is zero-filled and needs no
  // file bytes. A segment at offset 4096 with 1000 bytes needs 5096, so a file of 5000 is refused.
  for (const ElfW(Phdr) &segment : segments)
    if (segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC)
      needed = std::max<std::uint64_t>(needed, std::uint64_t{segment.p_offset} + segment.p_filesz);
  if (needed > size) {
    result.unmappable = "the file is cut short: " + std::to_string(size) + " bytes, its segments need " +
                        std::to_string(needed);
    return result;
  }
  for (const ElfW(Phdr) &segment : segments)
    if (segment.p_type == PT_DYNAMIC) {
      if (dynamicBindsAtLoad(file.get(), segment)) result.bindingMode = RTLD_LAZY;
      break;
    }
  return result;
}

}  // namespace host
