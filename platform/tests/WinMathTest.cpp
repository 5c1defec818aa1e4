#include <gtest/gtest.h>

#include "platform/WinMath.h"

TEST(WinMath, MulDivRoundsHalfAwayFromZero) {
  struct Case {
    int a, b, c, want;
  } cases[] = {
      {10, 72, 254, 3},        // 2.83
      {127, 1, 254, 1},        // 0.5 rounds up
      {-127, 1, 254, -1},      // and away from zero below
      {5, 3, 0, -1},           // division by zero
      {0x40000000, 4, 1, -1},  // overflow
      {-7, 2, -4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "*" << c.b << "/" << c.c);
    EXPECT_EQ(plat::MulDiv(c.a, c.b, c.c), c.want);
  }
}

TEST(WinMath, StringOrder) {
  EXPECT_EQ(plat::LstrCmpI(u"abc", u"ABC"), 0);
  EXPECT_LT(plat::LstrCmp(u"abc", u"ABC"), 0);
  EXPECT_LT(plat::LstrCmp(u"Apple", u"banana"), 0);
  EXPECT_GT(plat::LstrCmp(u"abcd", u"abc"), 0);
}
