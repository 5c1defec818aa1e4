// The geometry of field editing without a window: mapping, handles, hits, band, moves,
// sizes, alignment, arrow steps and zoom steps, as tables over zoom 1 and 2 and view
// rotations 0 and 1.
#include <gtest/gtest.h>

#include <vector>

#include "designer/shell/FieldGeometry.h"

namespace {

using namespace designer::geom;

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

ViewMapping Mapping(int zoom, int turns) {
  ViewMapping m;
  m.pixelsPerUnit = 96 / 254.0 * zoom;
  m.quarterTurns = turns;
  m.width = 1000;
  m.height = 500;
  m.origin = POINT{8, 8};
  return m;
}

TEST(FieldGeometry, MappingGoesThereAndBack) {
  for (int zoom : {1, 2})
    for (int turns : {0, 1, 2, 3}) {
      const ViewMapping m = Mapping(zoom, turns);
      for (POINT p : {POINT{0, 0}, POINT{1000, 500}, POINT{254, 127}, POINT{508, 381}}) {
        const POINT back = m.ToLabel(m.ToClient(p));
        // one pixel is at most 2.7 label units at zoom 1
        EXPECT_NEAR(back.x, p.x, 3) << zoom << "/" << turns;
        EXPECT_NEAR(back.y, p.y, 3) << zoom << "/" << turns;
      }
    }
  // a quarter turn clockwise: the label's top-left corner is at the view's top right
  const ViewMapping turned = Mapping(1, 1);
  const POINT corner = turned.ToClient(POINT{0, 0});
  EXPECT_EQ(corner.x, 8 + static_cast<int>(500 * 96 / 254.0));
  EXPECT_EQ(corner.y, 8);
}

TEST(FieldGeometry, HandleSizeFollowsTheZoom) {
  EXPECT_EQ(HandleHalfSizeInLabelUnits(SIZE{3, 3}, 96 / 254.0).cx, 7);
  EXPECT_EQ(HandleHalfSizeInLabelUnits(SIZE{3, 3}, 2 * 96 / 254.0).cx, 3);
  EXPECT_EQ(HandleHalfSizeInLabelUnits(SIZE{3, 3}, 100).cx, 2);  // 0 becomes 2
}

TEST(FieldGeometry, HandleHitsInOrderWithRightEdgesOutside) {
  const RECT box{100, 100, 300, 200};
  const SIZE half{5, 5};
  struct Case {
    POINT p;
    int mask;
    int code;
  } const cases[] = {
      {{100, 100}, kAllHandles, kTopLeft},
      {{104, 104}, kAllHandles, kTopLeft},
      {{105, 100}, kAllHandles, kInside},  // the handle's right edge is outside it
      {{300, 100}, kAllHandles, kTopRight},
      {{300, 200}, kAllHandles, kBottomRight},
      {{100, 200}, kAllHandles, kBottomLeft},
      {{200, 100}, kAllHandles, kTopMiddle},
      {{300, 150}, kAllHandles, kRightMiddle},
      {{200, 200}, kAllHandles, kBottomMiddle},
      {{100, 150}, kAllHandles, kLeftMiddle},
      {{200, 100}, 0x0F, kInside},  // corners only
      {{100, 100}, 0xF0, kLeftMiddle - kLeftMiddle + kInside},
      {{305, 150}, kAllHandles, kNoHandle},
      {{96, 150}, kAllHandles, kLeftMiddle},
  };
  for (const Case& c : cases) EXPECT_EQ(HitTestHandles(box, c.p, half, c.mask), c.code) << c.p.x << "," << c.p.y;
}

TEST(FieldGeometry, HandlesTurnWithTheView) {
  EXPECT_EQ(TurnHandle(kTopLeft, 1), kTopRight);
  EXPECT_EQ(TurnHandle(kBottomLeft, 1), kTopLeft);
  EXPECT_EQ(TurnHandle(kLeftMiddle, 1), kTopMiddle);
  EXPECT_EQ(TurnHandle(kTopMiddle, 3), kLeftMiddle);
  EXPECT_EQ(TurnHandle(kInside, 1), kInside);
  // over the top-left handle of a view turned a quarter: north-east/south-west
  EXPECT_EQ(CursorForHandle(TurnHandle(kTopLeft, 1)), Cursor::SizeNeSw);
  EXPECT_EQ(CursorForHandle(TurnHandle(kTopLeft, 0)), Cursor::SizeNwSe);
  EXPECT_EQ(CursorForHandle(TurnHandle(kTopMiddle, 1)), Cursor::SizeWe);
  EXPECT_EQ(CursorForHandle(kInside), Cursor::SizeAll);
  EXPECT_EQ(CursorForHandle(kNoHandle), Cursor::Arrow);
}

TEST(FieldGeometry, TheSmallestPerimeterWinsThenTheEarlier) {
  const std::vector<RECT> boxes = {{0, 0, 400, 400}, {100, 100, 200, 200}, {150, 150, 250, 250}};
  EXPECT_EQ(SmallestHit(boxes, POINT{160, 160}), 1);  // equal size: the earlier
  EXPECT_EQ(SmallestHit(boxes, POINT{50, 50}), 0);
  EXPECT_EQ(SmallestHit(boxes, POINT{400, 400}), 0);  // the right and bottom edges hit
  EXPECT_EQ(SmallestHit(boxes, POINT{401, 10}), -1);
}

TEST(FieldGeometry, ABandTouchingAZeroWidthLinePicksIt) {
  const RECT line{200, 100, 200, 300};
  EXPECT_TRUE(BandPicks(RECT{200, 0, 250, 150}, line));
  EXPECT_TRUE(BandPicks(RECT{250, 150, 150, 0}, line));  // drawn backwards
  EXPECT_FALSE(BandPicks(RECT{201, 0, 250, 150}, line));
  EXPECT_FALSE(BandPicks(RECT{0, 0, 200, 150}, line));
}

TEST(FieldGeometry, MovesStayInsideTheLabel) {
  const RECT box{10, 20, 110, 70};
  struct Case {
    int dx, dy;
    POINT want;
  } const cases[] = {
      {-50, -50, {-10, -20}}, {5, 5, {5, 5}}, {900, 900, {890, 430}}, {-5, 1000, {-5, 430}},
  };
  for (const Case& c : cases) {
    const POINT d = ClampMove(box, c.dx, c.dy, 1000, 500);
    EXPECT_EQ(d.x, c.want.x);
    EXPECT_EQ(d.y, c.want.y);
  }
  const POINT t = TrackStep(box, -20, 5);
  EXPECT_EQ(t.x, -10);
  EXPECT_EQ(t.y, 5);
  EXPECT_TRUE(Same(KeepPositive(RECT{-5, -7, 95, 43}), RECT{0, 0, 100, 50}));
}

TEST(FieldGeometry, SlowStepsAndShiftStepsMoveOneUnit) {
  const RECT settled{100, 100, 200, 150};
  // a slow step of one unit
  EXPECT_TRUE(Same(SnapMove(Offset(settled, 1, 0), settled, 1, 0, false), RECT{101, 100, 201, 150}));
  // a fast step goes where the mouse is
  EXPECT_TRUE(Same(SnapMove(Offset(settled, 7, -9), settled, 7, -9, false), Offset(settled, 7, -9)));
  // with Shift every step is one unit
  EXPECT_TRUE(Same(SnapMove(Offset(settled, 7, -9), settled, 7, -9, true), RECT{101, 99, 201, 149}));
}

TEST(FieldGeometry, SizingMovesTheHandlesEdgesAndTurnsOver) {
  const RECT box{100, 100, 300, 200};
  EXPECT_TRUE(Same(SizeByHandle(box, kTopLeft, 10, 20), RECT{110, 120, 300, 200}));
  EXPECT_TRUE(Same(SizeByHandle(box, kBottomMiddle, 10, 20), RECT{100, 100, 300, 220}));
  EXPECT_TRUE(Same(SizeByHandle(box, kRightMiddle, -300, 0), RECT{0, 100, 100, 200}));
  EXPECT_EQ(HeightForRatio(200, 500), 100);
  EXPECT_EQ(HeightForRatio(3, 333), 1);
  EXPECT_EQ(HeightForRatio(0, 500), 0);
}

TEST(FieldGeometry, AlignmentOffsets) {
  const RECT ref{100, 100, 200, 200};
  const RECT box{300, 50, 340, 70};
  EXPECT_EQ(AlignOffset(191, ref, box).x, -200);
  EXPECT_EQ(AlignOffset(194, ref, box).y, 130);
  EXPECT_EQ(AlignOffset(195, ref, box).x, 100 + 50 - 20 - 300);
  EXPECT_EQ(AlignToLabelOffset(213, 1000, 500, box).x, 660);
  EXPECT_EQ(AlignToLabelOffset(216, 1000, 500, box).y, 250 - 10 - 50);
}

TEST(FieldGeometry, ArrowKeysFollowTheView) {
  struct Case {
    int key, turns;
    POINT step;
  } const cases[] = {
      {39, 0, {1, 0}}, {37, 0, {-1, 0}}, {40, 0, {0, 1}},  {39, 1, {0, -1}},
      {40, 1, {1, 0}}, {39, 2, {-1, 0}}, {39, 3, {0, 1}}, {65, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    const POINT s = ArrowStep(c.key, c.turns);
    EXPECT_EQ(s.x, c.step.x) << c.key << "/" << c.turns;
    EXPECT_EQ(s.y, c.step.y) << c.key << "/" << c.turns;
  }
  // the step agrees with the mapping: right on the screen is right in the view
  for (int turns : {0, 1})
    for (int zoom : {1, 2}) {
      const ViewMapping m = Mapping(zoom, turns);
      const POINT s = ArrowStep(39, turns);
      const POINT a = m.ToClient(POINT{500, 250});
      const POINT b = m.ToClient(POINT{500 + 100 * s.x, 250 + 100 * s.y});
      EXPECT_GT(b.x, a.x);
      EXPECT_EQ(b.y, a.y);
    }
}

TEST(FieldGeometry, ZoomStepsAreBounded) {
  EXPECT_EQ(ZoomIn(0), 2);
  EXPECT_EQ(ZoomIn(3), 4);
  EXPECT_EQ(ZoomIn(kMaxZoom), kMaxZoom);
  EXPECT_EQ(ZoomOut(1, 1), 1);
  EXPECT_EQ(ZoomOut(0, 0), 1);
  EXPECT_EQ(ZoomOut(4, 0), 4);  // from the fitted mode the first step only fixes the factor
  EXPECT_EQ(ZoomOut(4, 1), 3);
}

}  // namespace
