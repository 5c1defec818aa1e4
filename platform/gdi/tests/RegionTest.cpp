// Regions: shapes and their combinations as pixel sets, the same sets filled, framed and
// used as the clip.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi/tests/Canvas.h"

namespace {

using plat::gdi::test::Canvas;

// Side of the square canvases. ExpectInkIsRegion uses it as row length and as both loop limits, so
// a canvas checked there must have exactly this size, and a shape reaching past it would go
// unchecked outside.
constexpr int kRegionSize = 24;

struct Probe {
  int x, y;
  bool inside;
};

// `make` is a factory because the test builds each shape twice, the second after the first handle
// is deleted; the caller owns each handle. `kind` is expected from both GetRgnBox and
// SelectClipRgn, and `box` excludes its right and bottom edges.
struct RegionCase {
  const char* name;
  std::function<HRGN()> make;
  int kind;
  RECT box;
  std::vector<Probe> probes;
};

// Takes ownership of `a` and `b`, so freshly created regions can be passed straight in; the caller
// deletes the result. CombineRgn writes into an existing region, hence the empty one made first.
HRGN Combine(HRGN a, HRGN b, int mode) {
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(r, a, b, mode);
  DeleteObject(a);
  DeleteObject(b);
  return r;
}

// The polygon lambdas capture their points by copy, since the local arrays are gone by the time
// `make` runs.
std::vector<RegionCase> Cases() {
  // The slanted side runs along x + y = 20: (15, 2) sums to 17 and is inside, while (12, 12) sums
  // to 24 and is outside though still within the box.
  const POINT triangle[3] = {{0, 0}, {20, 0}, {0, 20}};
  // A five-pointed star drawn in one stroke: its middle is inside only when winding.
  const POINT star[5] = {{12, 0}, {19, 22}, {0, 8}, {24, 8}, {5, 22}};
  return {
      {"rectangle",
       [] { return CreateRectRgn(2, 3, 7, 9); },
       SIMPLEREGION,
       {2, 3, 7, 9},
       {{2, 3, true}, {6, 8, true}, {7, 8, false}, {6, 9, false}, {1, 3, false}}},
      {"rectangle given backwards",
       [] { return CreateRectRgn(7, 9, 2, 3); },
       SIMPLEREGION,
       {2, 3, 7, 9},
       {{2, 3, true}, {6, 8, true}, {7, 9, false}}},
      {"ellipse",
       [] { return CreateEllipticRgn(0, 0, 20, 10); },
       COMPLEXREGION,
       {0, 0, 20, 10},
       {{10, 5, true}, {1, 5, true}, {10, 0, true}, {0, 0, false}, {19, 9, false}, {19, 0, false}, {20, 5, false}}},
      {"triangle",
       [triangle] { return CreatePolygonRgn(triangle, 3, ALTERNATE); },
       COMPLEXREGION,
       {0, 0, 20, 20},
       {{2, 2, true}, {15, 2, true}, {18, 18, false}, {12, 12, false}}},
      {"star, alternate",
       [star] { return CreatePolygonRgn(star, 5, ALTERNATE); },
       COMPLEXREGION,
       {0, 1, 24, 22},
       {{12, 12, false}, {12, 3, true}, {3, 9, true}}},
      {"star, winding",
       [star] { return CreatePolygonRgn(star, 5, WINDING); },
       COMPLEXREGION,
       {0, 1, 24, 22},
       {{12, 12, true}, {12, 3, true}, {3, 9, true}}},
      {"and",
       [] { return Combine(CreateRectRgn(0, 0, 10, 10), CreateRectRgn(5, 5, 15, 15), RGN_AND); },
       SIMPLEREGION,
       {5, 5, 10, 10},
       {{5, 5, true}, {9, 9, true}, {4, 4, false}, {10, 10, false}}},
      {"or",
       [] { return Combine(CreateRectRgn(0, 0, 10, 10), CreateRectRgn(5, 5, 15, 15), RGN_OR); },
       COMPLEXREGION,
       {0, 0, 15, 15},
       {{0, 0, true}, {14, 14, true}, {12, 2, false}, {2, 12, false}}},
      {"xor",
       [] { return Combine(CreateRectRgn(0, 0, 10, 10), CreateRectRgn(5, 5, 15, 15), RGN_XOR); },
       COMPLEXREGION,
       {0, 0, 15, 15},
       {{2, 2, true}, {12, 12, true}, {7, 7, false}, {12, 2, false}}},
      {"difference",
       [] { return Combine(CreateRectRgn(0, 0, 10, 10), CreateRectRgn(5, 5, 15, 15), RGN_DIFF); },
       COMPLEXREGION,
       {0, 0, 10, 10},
       {{2, 2, true}, {9, 4, true}, {7, 7, false}, {12, 12, false}}},
      {"ellipse less its middle",
       [] { return Combine(CreateEllipticRgn(0, 0, 24, 24), CreateRectRgn(8, 8, 16, 16), RGN_DIFF); },
       COMPLEXREGION,
       {0, 0, 24, 24},
       {{12, 2, true}, {12, 12, false}, {0, 0, false}}},
      {"disjoint and",
       [] { return Combine(CreateRectRgn(0, 0, 4, 4), CreateRectRgn(6, 6, 9, 9), RGN_AND); },
       NULLREGION,
       {0, 0, 0, 0},
       {{0, 0, false}, {7, 7, false}}},
      {"moved",
       [] {
         HRGN r = CreateRectRgn(0, 0, 4, 4);
         // Moves the region in place: {0, 0, 4, 4} by (10, 3) becomes {10, 3, 14, 7}, whose last
         // pixel is (13, 6).
         OffsetRgn(r, 10, 3);
         return r;
       },
       SIMPLEREGION,
       {10, 3, 14, 7},
       {{10, 3, true}, {13, 6, true}, {0, 0, false}}},
  };
}

// Every pixel of the canvas inked exactly where the region holds it.
void ExpectInkIsRegion(const Canvas& cv, HRGN rgn) {
  int wrong = 0;
  const std::vector<std::uint8_t> rows = cv.Rows();
  for (int y = 0; y < kRegionSize; ++y)
    for (int x = 0; x < kRegionSize; ++x) {
      // Four bytes a pixel, rows packed without gaps: pixel (3, 2) starts at byte (2 * 24 + 3) * 4
      // = 204.
      const std::uint8_t* p = rows.data() + (std::size_t(y) * kRegionSize + std::size_t(x)) * 4;
      // Anything not pure white counts as ink, so the canvas must start white and be drawn on in
      // another colour. The fourth byte is not looked at.
      bool ink = p[0] != 255 || p[1] != 255 || p[2] != 255;
      // The count rises only on a mismatch, as && stops before it otherwise; the first five pixels
      // are named and the rest only counted.
      if (ink != bool(PtInRegion(rgn, x, y)) && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(Region, ShapesAndCombinations) {
  for (const RegionCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    HRGN rgn = c.make();
    ASSERT_NE(rgn, nullptr);
    RECT box;
    EXPECT_EQ(GetRgnBox(rgn, &box), c.kind);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
    for (const Probe& p : c.probes) EXPECT_EQ(bool(PtInRegion(rgn, p.x, p.y)), p.inside) << p.x << "," << p.y;
    // Filled, painted with the selected brush, and as the clip of a fill of everything.
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    Canvas filled(kRegionSize, kRegionSize), painted(kRegionSize, kRegionSize), clipped(kRegionSize, kRegionSize);
    EXPECT_TRUE(FillRgn(filled.dc, rgn, black));
    ExpectInkIsRegion(filled, rgn);
    SelectObject(painted.dc, black);
    EXPECT_TRUE(PaintRgn(painted.dc, rgn));
    ExpectInkIsRegion(painted, rgn);
    // An empty region is not a null handle: for "disjoint and" the clip shuts out everything, and
    // the canvas must stay white.
    EXPECT_EQ(SelectClipRgn(clipped.dc, rgn), c.kind);
    RECT all{0, 0, kRegionSize, kRegionSize};
    FillRect(clipped.dc, &all, black);
    ExpectInkIsRegion(clipped, rgn);
    EXPECT_TRUE(DeleteObject(rgn));  // the clip is a copy
    Canvas again(kRegionSize, kRegionSize);
    // The first region is already deleted, so the shape is built anew for this canvas and for the
    // comparison after it.
    HRGN fresh = c.make();
    SelectClipRgn(again.dc, fresh);
    SelectObject(again.dc, black);
    // The ellipse has its centre at 12 and a radius of 22, while the canvas corners lie about 17
    // away. It therefore covers every pixel, and only the clip decides where ink lands.
    Ellipse(again.dc, -10, -10, kRegionSize + 10, kRegionSize + 10);  // through the painter
    ExpectInkIsRegion(again, fresh);
    DeleteObject(fresh);
  }
}

TEST(Region, RectanglesAgainstARegion) {
  HRGN ring = Combine(CreateRectRgn(0, 0, 12, 12), CreateRectRgn(3, 3, 9, 9), RGN_DIFF);
  struct {
    RECT rc;
    bool any;
  } cases[] = {
      {{4, 4, 8, 8}, false},                                                      // in the hole
      {{4, 4, 10, 5}, true},                                                      // reaches the ring
      {{12, 0, 20, 20}, false}, {{11, 11, 13, 13}, true}, {{5, 5, 5, 9}, false},  // empty
  };
  // The hole spans 3 to 8 in both directions. {4, 4, 10, 5} takes in column 9, which is ring; {12,
  // 0, 20, 20} begins at the excluded right edge; {11, 11, 13, 13} shares just the pixel (11, 11).
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rc.left << "," << c.rc.top << "," << c.rc.right << "," << c.rc.bottom);
    EXPECT_EQ(bool(RectInRegion(ring, &c.rc)), c.any);
  }
  HRGN same = CreateRectRgn(0, 0, 12, 12);
  HRGN hole = CreateRectRgn(3, 3, 9, 9);
  EXPECT_EQ(CombineRgn(same, same, hole, RGN_DIFF), COMPLEXREGION);  // a source as the target
  // Built in place here and through a separate target in Combine, the two rings must hold the same
  // pixels.
  EXPECT_TRUE(EqualRgn(same, ring));
  EXPECT_EQ(CombineRgn(same, nullptr, hole, RGN_OR), RGN_ERROR);
  for (HRGN r : {ring, same, hole}) DeleteObject(r);
}

TEST(Region, FramesAndClipCombinations) {
  struct {
    int w, h;
  } frames[] = {{1, 1}, {2, 1}, {3, 2}};
  for (const auto& f : frames) {
    SCOPED_TRACE(testing::Message() << "frame " << f.w << "x" << f.h);
    Canvas cv(kRegionSize, kRegionSize);
    HRGN r = CreateRectRgn(4, 4, 16, 14);
    ASSERT_TRUE(FrameRgn(cv.dc, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), f.w, f.h));
    // The expected frame is the rectangle less itself shrunk by `w` at the sides and `h` at top
    // and bottom. For 3x2 the inner one is {7, 6, 13, 12}.
    HRGN frame = CreateRectRgn(4, 4, 16, 14), inner = CreateRectRgn(4 + f.w, 4 + f.h, 16 - f.w, 14 - f.h);
    CombineRgn(frame, frame, inner, RGN_DIFF);
    ExpectInkIsRegion(cv, frame);
    DeleteObject(frame);
    DeleteObject(inner);
    DeleteObject(r);
  }
  // The clip narrowed and widened by combination; the clip box bounds it.
  Canvas cv(kRegionSize, kRegionSize);
  HRGN hole = CreateRectRgn(8, 8, 16, 16);
  // No clip has been set yet, so the hole is taken out of the whole canvas.
  EXPECT_EQ(ExtSelectClipRgn(cv.dc, hole, RGN_DIFF), COMPLEXREGION);
  // Lies wholly inside the hole, so adding it makes an island: (10, 10) is drawn again while (9,
  // 9) stays shut out.
  HRGN corner = CreateRectRgn(10, 10, 12, 12);
  EXPECT_EQ(ExtSelectClipRgn(cv.dc, corner, RGN_OR), COMPLEXREGION);
  RECT all{0, 0, kRegionSize, kRegionSize};
  FillRect(cv.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // GetClipRgn fills a region that already exists, and returns 1 when a clip is set and 0 when
  // there is none.
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(cv.dc, clip), 1);
  EXPECT_TRUE(PtInRegion(clip, 10, 10));
  EXPECT_FALSE(PtInRegion(clip, 9, 9));
  ExpectInkIsRegion(cv, clip);
  RECT box;
  EXPECT_EQ(GetClipBox(cv.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, kRegionSize);
  // A null region removes the clip, leaving the plain canvas rectangle.
  EXPECT_EQ(SelectClipRgn(cv.dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(cv.dc, clip), 0);
  // The context held copies of the regions selected into it, so these handles still belong to the
  // test.
  for (HRGN r : {hole, corner, clip}) DeleteObject(r);
}

}  // namespace
