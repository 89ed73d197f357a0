/*
 * Hands out zeroed blocks and takes them back, small ones through free lists and the others
 * through calloc and free. An allocation tries its class's list, then the rest of the newest
 * chunk, then a new chunk; a release puts the block at the head of its list. Both sides work out
 * the class from the size alone, so a release must name the size that was allocated.
 */
#include "BlockPool.h"

#include <cstdlib>
#include <cstring>

namespace host {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

bool BlockPool::pooled(size_t size) { return kPooling && size > 0 && size <= kClasses * kGranule; }

BlockPool::~BlockPool() {
  if (inUse_ != 0) return;
  while (Chunk *chunk = chunks_) {
    chunks_ = chunk->next;
    std::free(chunk);
  }
}

void *BlockPool::allocate(size_t size) noexcept {
  if (failing_) return nullptr;
  if (!pooled(size)) {
    void *p = std::calloc(1, size);
    if (p) ++inUse_;
    return p;
  }
  const size_t c = classOf(size);
  // The block fills its class: a size of 40 is class 2 and takes 48 bytes.
  const size_t bytes = (c + 1) * kGranule;
  void *p = free_[c];
  if (p) {
    free_[c] = free_[c]->next;
  } else {
    if (left_ < bytes) {
      auto *chunk = static_cast<Chunk *>(std::malloc(kChunkBytes));
      if (!chunk) return nullptr;
      chunk->next = chunks_;
      chunks_ = chunk;
      // The rest of the old chunk (a whole number of granules, too few for
      // this block) is one free block of a smaller class.
      if (left_ >= kGranule) {
        auto *rest = reinterpret_cast<FreeBlock *>(next_);
        rest->next = free_[classOf(left_)];
        free_[classOf(left_)] = rest;
      }
      next_ = reinterpret_cast<char *>(chunk) + kGranule;
      left_ = kChunkBytes - kGranule;
    }
    p = next_;
    next_ += bytes;
    left_ -= bytes;
  }
  // A reused block still holds its list link and its last owner's data.
  std::memset(p, 0, bytes);
  ++inUse_;
  return p;
}

void BlockPool::release(void *p, size_t size) noexcept {
  if (!p) return;
  --inUse_;
  if (!pooled(size)) {
    std::free(p);
    return;
  }
  auto *block = static_cast<FreeBlock *>(p);
  const size_t c = classOf(size);
  block->next = free_[c];
  free_[c] = block;
}

}  // namespace host
