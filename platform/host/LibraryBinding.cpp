/*
 * Reads a library's ELF headers straight from the file, before dlopen, to choose its binding mode.
 * The program headers lead to the dynamic section, whose tags tell whether the library asks for
 * binding at load; anything unreadable or unexpected counts as no and so gives RTLD_NOW.
 */
#include "LibraryBinding.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace host {
namespace {

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};

// A short read fails too, so a truncated file is never judged by half-filled structs.
bool readAt(std::FILE *f, long offset, void *into, size_t size) {
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(into, 1, size, f) == size;
}

// Whether the dynamic section says the object binds its symbols at load.
bool bindsAtLoad(const std::string &path) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  ElfW(Ehdr) header;
  if (!readAt(f.get(), 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return false;
  constexpr unsigned char kClass = sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32;
  constexpr unsigned char kData = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? ELFDATA2MSB : ELFDATA2LSB;
  // The structs below have this process's layout and byte order, so another kind of file would be
  // misread. The entry size must match because the loop steps by sizeof segment.
  if (header.e_ident[EI_CLASS] != kClass || header.e_ident[EI_DATA] != kData ||
      header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum > 256)
    return false;
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment;
    if (!readAt(f.get(), static_cast<long>(header.e_phoff + i * sizeof segment), &segment, sizeof segment)) return false;
    if (segment.p_type != PT_DYNAMIC) continue;
    const size_t count = segment.p_filesz / sizeof(ElfW(Dyn));
    // Bounds the allocation, since the count comes from the file.
    if (count == 0 || count > 4096) return false;
    std::vector<ElfW(Dyn)> entries(count);
    if (!readAt(f.get(), static_cast<long>(segment.p_offset), entries.data(), count * sizeof(ElfW(Dyn)))) return false;
    for (const ElfW(Dyn) &d : entries) {
      if (d.d_tag == DT_NULL) break;
      // Linkers may record the request as a tag of its own or as a bit in either flags entry, so
      // each form is accepted.
      if (d.d_tag == DT_BIND_NOW || (d.d_tag == DT_FLAGS && (d.d_un.d_val & DF_BIND_NOW)) ||
          (d.d_tag == DT_FLAGS_1 && (d.d_un.d_val & DF_1_NOW)))
        return true;
    }
    return false;
  }
  return false;
}

}  // namespace

int bindingModeFor(const std::string &path) { return bindsAtLoad(path) ? RTLD_LAZY : RTLD_NOW; }

}  // namespace host
