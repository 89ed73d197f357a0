// Every fake platform test starts from an empty model and must end with
// nothing held: no document, page, provider, context or CF object alive.
#ifndef XQV_FAKE_TEST_H
#define XQV_FAKE_TEST_H

#include <gtest/gtest.h>

#include "FakePlatform.h"

class FakeTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::reset(); }
  void TearDown() override {
    EXPECT_EQ(fake::liveObjects(), 0u);
    EXPECT_EQ(XQVCFLiveObjectCount(), 0);
    EXPECT_EQ(XQVQuartzLiveObjectCount(), 0u);
    fake::reset();
  }
};

inline bool operator==(const CGRect& a, const CGRect& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}

#endif
