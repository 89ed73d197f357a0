// The address table against std::unordered_map as the model, on address
// pools shaped as the host's and the stand-ins' handles are: bytes side by
// side inside one object, heap blocks, pages, the top of the address space.
#include "AddressTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const void *address(std::uintptr_t a) { return reinterpret_cast<const void *>(a); }

// A capacity is a power of two, at least a quarter of it free.
template <class Table>
void expectSound(const Table &table) {
  const std::size_t capacity = table.capacity();
  EXPECT_EQ(capacity & (capacity - 1), 0u) << "capacity " << capacity;
  EXPECT_LE(table.size(), capacity / 4 * 3);
}

struct Pool {
  const char *name;
  std::uintptr_t first;
  std::uintptr_t stride;
  std::size_t count;
  std::size_t operations;
  unsigned seed;
};

// Small pools keep erasing and re-inserting the same few addresses among
// removed slots; large ones make the table grow through many rebuilds.
const Pool kPools[] = {
    {"facetBytes", 0x08050001u, 1, 64, 20000, 1},
    {"heapBlocks", 0x09a00010u, 16, 5000, 60000, 2},
    {"pages", 0x40000000u, 4096, 3000, 60000, 3},
    {"pagesFewAndBusy", 0x40000000u, 4096, 16, 20000, 4},
    {"topOfMemory", ~std::uintptr_t{0} - 4096 * 8, 8, 4096, 40000, 5},
    {"justAboveTheMarkers", 2, 1, 200, 20000, 6},
    {"wideSpread", 0x10000000u, 0x10001u, 20000, 80000, 7},
};

class AddressTableModel : public ::testing::TestWithParam<Pool> {};

// Random inserts, erases and finds, each answered as the model answers it.
TEST_P(AddressTableModel, AnswersAsTheModel) {
  const Pool &pool = GetParam();
  std::mt19937 rng(pool.seed);
  std::uniform_int_distribution<std::size_t> pick(0, pool.count - 1);
  std::uniform_int_distribution<int> action(0, 9);

  xqv::AddressTable<int> table;
  xqv::AddressSet set;
  std::unordered_map<const void *, int> model;
  for (std::size_t n = 0; n < pool.operations; ++n) {
    const void *p = address(pool.first + pool.stride * pick(rng));
    const int a = action(rng);
    const bool present = model.count(p) != 0;
    if (a < 4) {
      const int value = static_cast<int>(n);
      ASSERT_EQ(table.insert(p, value), !present) << n;
      ASSERT_EQ(set.insert(p), !present) << n;
      // A refused insert leaves the old value.
      model.emplace(p, value);
    } else if (a < 7) {
      int removed = -1;
      ASSERT_EQ(table.erase(p, &removed), present) << n;
      ASSERT_EQ(set.erase(p), present) << n;
      if (present) {
        EXPECT_EQ(removed, model[p]) << n;
        model.erase(p);
      }
    } else {
      const int *found = table.find(p);
      ASSERT_EQ(found != nullptr, present) << n;
      if (found) {
        EXPECT_EQ(*found, model[p]) << n;
      }
      ASSERT_EQ(set.contains(p), present) << n;
    }
    ASSERT_EQ(table.size(), model.size()) << n;
    ASSERT_EQ(set.size(), model.size()) << n;
  }
  for (std::size_t i = 0; i < pool.count; ++i) {
    const void *p = address(pool.first + pool.stride * i);
    auto it = model.find(p);
    const int *found = table.find(p);
    ASSERT_EQ(found != nullptr, it != model.end()) << i;
    if (found) {
      EXPECT_EQ(*found, it->second) << i;
    }
    EXPECT_EQ(set.count(p), model.count(p)) << i;
  }
  expectSound(table);
  expectSound(set);
}

INSTANTIATE_TEST_SUITE_P(Pools, AddressTableModel, ::testing::ValuesIn(kPools),
                         [](const ::testing::TestParamInfo<Pool> &info) { return std::string(info.param.name); });

// Null and the two words the table keeps for its own markers are never
// members, and asking for them changes nothing.
TEST(AddressTable, NullAndMarkerWordsAreNeverMembers) {
  xqv::AddressTable<int> table;
  for (std::uintptr_t word : {std::uintptr_t{0}, std::uintptr_t{1}}) {
    const void *p = address(word);
    EXPECT_EQ(table.find(p), nullptr) << word;  // before the array exists
    EXPECT_FALSE(table.insert(p, 7)) << word;
    EXPECT_FALSE(table.contains(p)) << word;
    EXPECT_FALSE(table.erase(p)) << word;
  }
  EXPECT_EQ(table.size(), 0u);
  ASSERT_TRUE(table.insert(address(2), 9));
  for (std::uintptr_t word : {std::uintptr_t{0}, std::uintptr_t{1}}) EXPECT_EQ(table.find(address(word)), nullptr);
  EXPECT_EQ(*table.find(address(2)), 9);
}

// Every address found after growing through many rebuilds to half a million
// slots, and the memory given back once the table empties, down to what was
// reserved.
TEST(AddressTable, GrowsThroughRebuildsAndShrinksToItsReserve) {
  constexpr std::size_t kMembers = 300000;
  constexpr std::size_t kReserved = 3000;
  xqv::AddressTable<std::uintptr_t> table;
  table.reserve(kReserved);
  const std::size_t reservedCapacity = table.capacity();
  for (std::size_t i = 0; i < kReserved; ++i) ASSERT_TRUE(table.insert(address(0x1000 + 16 * i), i));
  EXPECT_EQ(table.capacity(), reservedCapacity) << "a reserve takes its members without a rebuild";
  for (std::size_t i = kReserved; i < kMembers; ++i) ASSERT_TRUE(table.insert(address(0x1000 + 16 * i), i));
  EXPECT_GE(table.capacity(), reservedCapacity * 64);
  expectSound(table);
  for (std::size_t i = 0; i < kMembers; ++i) {
    const std::uintptr_t *found = table.find(address(0x1000 + 16 * i));
    ASSERT_NE(found, nullptr) << i;
    ASSERT_EQ(*found, i);
  }
  // Erased from the middle outwards, so that rebuilds happen among removed slots.
  for (std::size_t i = 0; i < kMembers; ++i) {
    const std::size_t k = (i % 2 ? kMembers / 2 + i / 2 : kMembers / 2 - 1 - i / 2);
    ASSERT_TRUE(table.erase(address(0x1000 + 16 * k))) << k;
    if (i % 1000 == 0) expectSound(table);
    if (i + 1 < kMembers) {
      ASSERT_NE(table.find(address(0x1000 + 16 * (kMembers - 1))), nullptr) << i;
    }
  }
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.capacity(), reservedCapacity);
  EXPECT_EQ(table.find(address(0x1000)), nullptr);
}

// Members that come and go for ever, each new one at an address that is no
// member: removed slots pile up and must be swept, not grown around. The
// oldest member leaving, with addresses in order, is how objects of one
// document come and go; a random one leaving, at random addresses, leaves
// removed slots inside runs of members, where nothing reclaims them but a
// sweep.
TEST(AddressTable, ChurnKeepsCapacityBounded) {
  struct Churn {
    std::size_t live;
    bool randomly;
  };
  const Churn kChurns[] = {{1, false}, {7, false}, {1000, false}, {20, true}, {40, true}, {80, true}, {1000, true}};
  for (const Churn &churn : kChurns) {
    SCOPED_TRACE(::testing::Message() << "live " << churn.live << (churn.randomly ? " randomly" : " in order"));
    std::mt19937 rng(static_cast<unsigned>(churn.live));
    xqv::AddressSet set;
    std::uintptr_t following = 0x100000;
    auto fresh = [&] {
      if (!churn.randomly) return address(following += 16);
      for (;;) {
        const void *p = address((rng() & ~std::uint32_t{15}) | 16);
        if (!set.contains(p)) return p;
      }
    };
    std::vector<const void *> window;
    while (window.size() < churn.live) {
      window.push_back(fresh());
      ASSERT_TRUE(set.insert(window.back()));
    }
    std::size_t largest = 0;
    for (std::size_t n = 0; n < 200000; ++n) {
      const std::size_t leaving = churn.randomly ? rng() % churn.live : n % churn.live;
      ASSERT_TRUE(set.erase(window[leaving]));
      window[leaving] = fresh();
      ASSERT_TRUE(set.insert(window[leaving]));
      largest = std::max(largest, set.capacity());
    }
    EXPECT_EQ(set.size(), churn.live);
    for (const void *p : window) EXPECT_TRUE(set.contains(p));
    EXPECT_LE(largest, std::max<std::size_t>(64, churn.live * 6));
  }
}

}  // namespace
