// The pool the host's instances and strings come from: every block zeroed
// and apart from every other live one, whatever sizes come and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "BlockPool.h"

namespace {

struct Live {
  unsigned char *p;
  size_t size;
};

bool zeroed(const Live &b) {
  for (size_t i = 0; i < b.size; ++i)
    if (b.p[i] != 0) return false;
  return true;
}

TEST(HostBlockPool, BlocksComeZeroedApartAndAreReused) {
  // Sizes at both ends of the size classes and past the largest.
  const size_t sizes[] = {1, 15, 16, 17, 24, 40, 511, 512, 513, 5000, 70000};
  host::BlockPool pool;
  std::vector<Live> live;
  for (int round = 0; round < 3; ++round) {
    for (int copy = 0; copy < 300; ++copy)
      for (size_t size : sizes) {
        auto *p = static_cast<unsigned char *>(pool.allocate(size));
        ASSERT_NE(p, nullptr) << size;
        Live b{p, size};
        ASSERT_TRUE(zeroed(b)) << "a block of " << size << " bytes, round " << round;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u) << size;
        std::memset(p, 0xA5, size);  // dirtied, as an instance in use is
        live.push_back(b);
      }
    EXPECT_EQ(pool.inUse(), live.size());
    // No two live blocks overlap.
    std::vector<Live> sorted = live;
    std::sort(sorted.begin(), sorted.end(), [](const Live &a, const Live &b) { return a.p < b.p; });
    for (size_t i = 1; i < sorted.size(); ++i) ASSERT_LE(sorted[i - 1].p + sorted[i - 1].size, sorted[i].p);
    // Every other one goes back, then all of them in the last round.
    std::vector<Live> kept;
    for (size_t i = 0; i < live.size(); ++i) {
      if (round == 2 || i % 2) {
        pool.release(live[i].p, live[i].size);
      } else {
        kept.push_back(live[i]);
      }
    }
    live.swap(kept);
  }
  EXPECT_EQ(pool.inUse(), 0u);
  pool.release(nullptr, 16);
  EXPECT_EQ(pool.inUse(), 0u);
}

TEST(HostBlockPool, FailingAllocationsGiveNullUntilTurnedOff) {
  host::BlockPool pool;
  pool.failAll(true);
  for (size_t size : {size_t{16}, size_t{100000}}) EXPECT_EQ(pool.allocate(size), nullptr) << size;
  EXPECT_EQ(pool.inUse(), 0u);
  pool.failAll(false);
  void *p = pool.allocate(16);
  ASSERT_NE(p, nullptr);
  pool.release(p, 16);
}

}  // namespace
