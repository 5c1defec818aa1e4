// The rests of pictures waiting to be fetched: one per session, and all sessions' waiting
// and drawn pictures within one bound.
#include <gtest/gtest.h>

#include "engine/label/control/PendingPicture.h"

using namespace pendingpicture;

TEST(PendingPicture, ASessionKeepsOneAndAllSessionsTogetherAreBounded) {
  // blocks of a third of the bound (calloc: the pages are never touched)
  const std::size_t third = kPendingPictureBytes / 3;
  auto block = [&] { return plat::GlobalAlloc(0, third); };
  tagREMOTE_MARKS a1{}, a2{}, b{}, c{}, d{};
  const int sessionA = 0, sessionB = 0, sessionC = 0, sessionD = 0;
  // a session's new picture frees the rest of its earlier one, in another of its labels
  ASSERT_TRUE(Keep(a1, block(), 10, &sessionA));
  ASSERT_TRUE(Keep(a2, block(), 20, &sessionA));
  EXPECT_EQ(a1.pendingImage, nullptr);
  EXPECT_EQ(a1.pendingBytes, 0u);
  EXPECT_EQ(a2.pendingBytes, 20u);
  EXPECT_EQ(Held(), third);
  // other sessions fill the room: one more is refused, its block freed
  ASSERT_TRUE(Keep(b, block(), 5, &sessionB));
  ASSERT_TRUE(Keep(c, block(), 5, &sessionC));
  EXPECT_FALSE(Keep(d, block(), 5, &sessionD));
  EXPECT_EQ(d.pendingImage, nullptr);
  // a picture being drawn takes room as well
  EXPECT_FALSE(DrawingRoom(third));
  Drop(b);
  {
    const DrawingRoom room(third);
    EXPECT_TRUE(room);
    EXPECT_FALSE(Keep(d, block(), 5, &sessionD));
  }
  EXPECT_TRUE(Keep(d, block(), 5, &sessionD));
  for (tagREMOTE_MARKS* m : {&a2, &c, &d}) Drop(*m);
  EXPECT_EQ(Held(), 0u);
  EXPECT_EQ(d.pendingImage, nullptr);
}
