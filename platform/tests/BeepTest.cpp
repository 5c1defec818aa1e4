// The warning sound goes to what the host installed, with the type asked for; without a
// host it is silent and still answers TRUE.
#include <gtest/gtest.h>

#include <vector>

#include "platform/event/Beep.h"

TEST(Beep, SoundsThroughTheInstalledBell) {
  EXPECT_EQ(MessageBeep(0), 1) << "silent without a host";
  std::vector<UINT> heard;
  plat::SetBeepSound([&](UINT type) { heard.push_back(type); });
  EXPECT_EQ(MessageBeep(0), 1);
  EXPECT_EQ(MessageBeep(0x30), 1);
  plat::SetBeepSound(nullptr);
  EXPECT_EQ(MessageBeep(0x10), 1);
  EXPECT_EQ(heard, (std::vector<UINT>{0, 0x30}));
}
