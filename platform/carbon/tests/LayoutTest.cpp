// The records' sizes and offsets, which code compiled elsewhere relies on.
#include <gtest/gtest.h>

#include <cstddef>

#include "Carbon.h"

TEST(CarbonLayoutTest, RecordsHaveTheirFixedLayout) {
  EXPECT_EQ(XQVCFLiveObjectCount(), 0);
  EXPECT_EQ(sizeof(FSRef), 80u);
  EXPECT_EQ(sizeof(FSSpec), 70u);
  EXPECT_EQ(offsetof(FSSpec, vRefNum), 0u);
  EXPECT_EQ(offsetof(FSSpec, parID), 2u);
  EXPECT_EQ(offsetof(FSSpec, name), 6u);
  EXPECT_EQ(sizeof(HFSUniStr255), 512u);
  EXPECT_EQ(offsetof(HFSUniStr255, unicode), 2u);
}
