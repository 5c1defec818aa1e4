#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gdi/QuarterTurn.h"

namespace {

struct OtherRect {
  std::int32_t left, top, right, bottom;
};

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// One box 10..50 x 100..300, written in each quarter turn.
TEST(QuarterTurn, EachTurnStartsAtItsCornerAndReachesAlongItsDirection) {
  const RECT box{10, 100, 50, 300};
  struct Case {
    int turn;
    POINT corner;
    RECT lengthAlong;  // length 7
    RECT lengthBack;   // length 7
    RECT startMoved;   // by 3
    POINT along;       // 5 from the corner
    RECT depthAcross;  // depth 7
    RECT centred;      // length 7, halved on the box's axis
    POINT alongAcross; // 5 along and 2 across from the corner
  } cases[] = {
      {0, {10, 100}, {10, 100, 17, 300}, {43, 100, 50, 300}, {13, 100, 50, 300}, {15, 100}, {10, 100, 50, 107},
       {26, 100, 33, 300}, {15, 102}},
      {1, {50, 100}, {10, 100, 50, 107}, {10, 293, 50, 300}, {10, 103, 50, 300}, {50, 105}, {43, 100, 50, 300},
       {10, 196, 50, 203}, {48, 105}},
      {2, {50, 300}, {43, 100, 50, 300}, {10, 100, 17, 300}, {10, 100, 47, 300}, {45, 300}, {10, 293, 50, 300},
       {26, 100, 33, 300}, {45, 298}},
      {3, {10, 300}, {10, 293, 50, 300}, {10, 100, 50, 107}, {10, 100, 50, 297}, {10, 295}, {10, 100, 17, 300},
       {10, 196, 50, 203}, {12, 295}},
  };
  for (const Case& c : cases) {
    for (int turn : {c.turn, c.turn + 4}) {  // only the quarter turn counts
      const POINT corner = quarterturn::StartCorner(box, turn);
      EXPECT_EQ(corner.x, c.corner.x) << turn;
      EXPECT_EQ(corner.y, c.corner.y) << turn;
      RECT r = box;
      quarterturn::SetLengthAlong(r, turn, 7);
      EXPECT_TRUE(Same(r, c.lengthAlong)) << turn;
      r = box;
      quarterturn::SetLengthBack(r, turn, 7);
      EXPECT_TRUE(Same(r, c.lengthBack)) << turn;
      r = box;
      quarterturn::MoveStartEdge(r, turn, 3);
      EXPECT_TRUE(Same(r, c.startMoved)) << turn;
      r = box;
      quarterturn::NarrowAligned(r, turn, 2, 7);
      EXPECT_TRUE(Same(r, c.lengthBack)) << turn << ": an end-aligned text ends where the box does";
      r = box;
      quarterturn::NarrowAligned(r, turn, 1, 7);
      EXPECT_TRUE(Same(r, c.centred)) << turn;
      r = box;
      quarterturn::NarrowAligned(r, turn, 0, 7);
      EXPECT_TRUE(Same(r, box)) << turn << ": no alignment leaves the box";
      r = box;
      quarterturn::SetDepthAcross(r, turn, 7);
      EXPECT_TRUE(Same(r, c.depthAcross)) << turn;
      const POINT at = quarterturn::AlongFrom(corner, turn, 5);
      EXPECT_EQ(at.x, c.along.x) << turn;
      EXPECT_EQ(at.y, c.along.y) << turn;
      const POINT off = quarterturn::AlongAcross(corner, turn, 5, 2);
      EXPECT_EQ(off.x, c.alongAcross.x) << turn;
      EXPECT_EQ(off.y, c.alongAcross.y) << turn;
      // the box is 40 wide and 200 high: 40 along upright writing, 200 along turned
      EXPECT_EQ(quarterturn::Along(box, turn), (turn & 1) ? 200 : 40) << turn;
      EXPECT_EQ(quarterturn::Across(box, turn), (turn & 1) ? 40 : 200) << turn;
    }
    // a driver's rectangle of its own type follows the same rule
    OtherRect other{10, 100, 50, 300};
    quarterturn::SetLengthAlong(other, c.turn, 7);
    EXPECT_TRUE(Same(RECT{other.left, other.top, other.right, other.bottom}, c.lengthAlong)) << c.turn;
  }
}

// A rotation word outside the four quarter turns counts as upright writing.
TEST(QuarterTurn, RotationsOutsideTheFourTurnsAreUpright) {
  const struct {
    int rotation, turn;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}, {0x8001, 0}};
  for (const auto& c : cases) EXPECT_EQ(quarterturn::OrUpright(c.rotation), c.turn) << c.rotation;
}
