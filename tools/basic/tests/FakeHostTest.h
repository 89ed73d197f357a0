// A host over the fake platform, reset before every test, and the check of a
// table's program against how it must end.
#pragma once

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "ProgramRun.h"
#include "tests/support/HostTest.h"

class FakeHostTest : public HostTest {
 protected:
  void SetUp() override { fake::reset(); }
};

inline void expectEnds(const Outcome &o, const ProgramCase &c) {
  EXPECT_EQ(o.out, c.out);
  EXPECT_EQ(o.err, c.err);
  EXPECT_EQ(o.code, c.code);
}
