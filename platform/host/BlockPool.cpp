#include "BlockPool.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace host {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

bool BlockPool::pooled(size_t size) { return kPooling && size > 0 && size <= kClasses * kGranule; }

BlockPool::~BlockPool() {
  if (inUse_ != 0) return;
  for (void *chunk : chunks_) std::free(chunk);
}

void *BlockPool::allocate(size_t size) noexcept {
  if (failing_) return nullptr;
  if (!pooled(size)) {
    void *p = std::calloc(1, size);
    if (p) ++inUse_;
    return p;
  }
  const size_t c = classOf(size);
  const size_t bytes = (c + 1) * kGranule;
  void *p = free_[c];
  if (p) {
    free_[c] = free_[c]->next;
  } else {
    if (left_ < bytes) {
      void *chunk = std::malloc(kChunkBytes);
      if (!chunk) return nullptr;
      try {
        chunks_.push_back(chunk);
      } catch (const std::bad_alloc &) {
        std::free(chunk);
        return nullptr;
      }
      // The rest of the old chunk (a whole number of granules, too few for
      // this block) is one free block of a smaller class.
      if (left_ >= kGranule) {
        auto *rest = reinterpret_cast<FreeBlock *>(next_);
        rest->next = free_[classOf(left_)];
        free_[classOf(left_)] = rest;
      }
      next_ = static_cast<char *>(chunk);
      left_ = kChunkBytes;
    }
    p = next_;
    next_ += bytes;
    left_ -= bytes;
  }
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
