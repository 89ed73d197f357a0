// The memory of the host's instances and strings. A walk of a document makes
// and frees millions of them, most a few dozen bytes, among a million live
// ones: free lists of one size class each hand a freed block to the next
// instance of its size at the cost of a pointer swap, where the general
// allocator would sort and merge its free chunks.
//
// Under AddressSanitizer every block is the general allocator's own, so that
// a use after free is still reported.
#pragma once

#include <cstddef>

namespace host {

class BlockPool {
 public:
  BlockPool() = default;
  BlockPool(const BlockPool &) = delete;
  BlockPool &operator=(const BlockPool &) = delete;
  // The chunks go back only when no block is in use: a block still held
  // (a leak the host's accounting reports) stays valid.
  ~BlockPool();

  // size zeroed bytes, aligned for any scalar; null when out of memory or
  // while allocation is made to fail.
  void *allocate(size_t size) noexcept;
  // p came from allocate(size), or is null.
  void release(void *p, size_t size) noexcept;

  // The host's allocation-failure hook: every allocate fails while on.
  void failAll(bool on) { failing_ = on; }
  size_t inUse() const { return inUse_; }

 private:
  static constexpr size_t kGranule = 16;
  static constexpr size_t kClasses = 32;  // blocks of up to 512 bytes come from the pool
  static constexpr size_t kChunkBytes = 64 * 1024;
  struct FreeBlock {
    FreeBlock *next;
  };
  static bool pooled(size_t size);
  static size_t classOf(size_t size) { return (size + kGranule - 1) / kGranule - 1; }

  FreeBlock *free_[kClasses] = {};
  // Chunks are linked through their first granule, so that taking one
  // allocates nothing beside it.
  struct Chunk {
    Chunk *next;
  };
  Chunk *chunks_ = nullptr;
  char *next_ = nullptr;  // the unused rest of the newest chunk
  size_t left_ = 0;
  size_t inUse_ = 0;
  bool failing_ = false;
};

}  // namespace host
