// Data: a copy of the bytes at creation.
#include "CFTestSupport.h"

namespace {

using CFDataTest = CoreFoundationTest;

TEST_F(CFDataTest, CreateCopiesTheBytes) {
  uint8_t bytes[] = {0, 1, 2, 0xFF};
  CFHolder<CFDataRef> data(CFDataCreate(nullptr, bytes, sizeof bytes));
  ASSERT_TRUE(data);
  bytes[0] = 9;
  ASSERT_EQ(CFDataGetLength(data.get()), 4);
  const uint8_t *held = CFDataGetBytePtr(data.get());
  ASSERT_NE(held, bytes);
  EXPECT_EQ(held[0], 0);
  EXPECT_EQ(held[3], 0xFF);
}

}  // namespace
