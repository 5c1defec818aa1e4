#include <gtest/gtest.h>

#include <thread>

#include "platform/runtime/ThreadStop.h"

// A stop is seen by the thread it is installed for, only while installed; scopes nest.
TEST(ThreadStop, SeenOnlyByTheThreadItIsInstalledFor) {
  plat::StopSignal outer, inner;
  EXPECT_FALSE(plat::ThreadStopRaised());
  {
    plat::ThreadStopScope a(outer);
    outer.Raise();
    EXPECT_TRUE(plat::ThreadStopRaised());
    bool seenElsewhere = true;
    std::thread([&] { seenElsewhere = plat::ThreadStopRaised(); }).join();
    EXPECT_FALSE(seenElsewhere);
    {
      plat::ThreadStopScope b(inner);
      EXPECT_FALSE(plat::ThreadStopRaised());
      std::thread([&] { inner.Raise(); }).join();  // raised from another thread
      EXPECT_TRUE(plat::ThreadStopRaised());
    }
    EXPECT_TRUE(plat::ThreadStopRaised());  // the outer one again
  }
  EXPECT_FALSE(plat::ThreadStopRaised());
}
