// The rasterisers' pixels, one table of cases per shape on a white logo.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "logoeditor/Raster.h"
#include "logoeditor/tests/LogoTestHost.h"

namespace {

using logotest::Join;
using logotest::Pixels;
using logotest::Span;
constexpr logo::COLORREF kRed = 0x000000FF, kNone = logotest::kNoColour;

// The pixels of the work image that are not white, and those of a colour.
Pixels NotWhite(const logo::LogoImage& m, std::uint32_t only = 0xFFFFFFFF) {
  Pixels out;
  for (int y = 0; y < m.Height(); ++y)
    for (int x = 0; x < m.Width(); ++x) {
      const std::uint32_t c = m.BlackWhite()
                                  ? (logo::LogoImage::BlackAt(m.Work(), m.Width(), m.Height(), x, y) ? 0 : 0xFFFFFF)
                                  : logo::LogoImage::ColourAt(m.Work(), m.Width(), m.Height(), x, y);
      if (c != 0xFFFFFF && (only == 0xFFFFFFFF || c == only)) out.insert({x, y});
    }
  return out;
}

Pixels Row(int y, std::initializer_list<int> xs) {
  Pixels p;
  for (int x : xs) p.insert({x, y});
  return p;
}

struct PixelCase {
  const char* name;
  int width, height, zf;
  std::function<void(logo::Raster&)> draw;
  Pixels black;     // pixels that are black afterwards, all others white or the fill
  Pixels red = {};  // pixels of the red fill
};

void RunCases(const std::vector<PixelCase>& cases, bool blackWhite = false) {
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    int size[2] = {c.width, c.height};
    logotest::LogoHost host({.blackWhite = blackWhite, .logoSize = size});
    logo::LogoView& view = host.Open();
    logo::Raster raster(view.Model(), c.zf);
    c.draw(raster);
    EXPECT_EQ(NotWhite(view.Model(), 0), c.black);
    if (!blackWhite) {
      EXPECT_EQ(NotWhite(view.Model(), 0xFF0000), c.red);
    }
  }
}

TEST(LogoRaster, LinesWalkTheirSteps) {
  using logo::Raster;
  std::vector<PixelCase> cases = {
      {"dotted", 12, 6, 1, [](Raster& r) { r.Line(0, 2, 9, 2, 0, 2); }, Row(2, {0, 1, 3, 5, 7, 9})},
      {"dashed", 12, 6, 1, [](Raster& r) { r.Line(0, 2, 9, 2, 0, 1); }, Row(2, {0, 1, 2, 4, 5, 7, 8, 9})},
      {"dotted backwards", 12, 6, 1, [](Raster& r) { r.Line(9, 2, 0, 2, 0, 2); }, Row(2, {0, 1, 3, 5, 7, 9})},
      {"horizontal", 12, 6, 1, [](Raster& r) { r.Line(1, 3, 10, 3, 0, 0); }, Span(1, 10, 3, 3)},
      {"vertical", 12, 9, 1, [](Raster& r) { r.Line(4, 8, 4, 1, 0, 0); }, Span(4, 4, 1, 8)},
      {"zero length", 12, 6, 1, [](Raster& r) { r.Line(5, 4, 5, 4, 0, 3); }, Row(4, {5})},
      {"falling 45", 8, 8, 1, [](Raster& r) { r.Line(0, 0, 5, 5, 0, 0); },
       Pixels{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
      {"rising 45", 8, 8, 1, [](Raster& r) { r.Line(0, 5, 5, 0, 0, 0); },
       Pixels{{0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}}},
      {"rising 45 at zoom 2", 8, 8, 2, [](Raster& r) { r.Line(0, 10, 10, 0, 0, 0); },
       Pixels{{0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}}},
      {"no line", 12, 6, 1, [](Raster& r) { r.ThickLine(0, 2, 9, 2, kNone, 0, 3.0); }, {}},
      // the stroke above the top edge is held on row 0
      {"thick at the top edge", 12, 6, 1, [](Raster& r) { r.ThickLine(0, 0, 5, 0, 0, 0, 3.0); }, Span(0, 5, 0, 1)},
      {"thick vertical", 12, 6, 1, [](Raster& r) { r.ThickLine(5, 1, 5, 4, 0, 0, 2.0); }, Span(4, 5, 1, 4)},
      {"past the right edge", 6, 4, 1, [](Raster& r) { r.ThickLine(0, 1, r.ClampX(40), 1, 0, 0, 1.0); },
       Span(0, 5, 1, 1)},
  };
  RunCases(cases);
}

TEST(LogoRaster, RectanglesFillInsideTheirOutline) {
  using logo::Raster;
  const Pixels ring = Join(Join(Span(1, 6, 1, 1), Span(1, 6, 5, 5)), Join(Span(1, 1, 1, 5), Span(6, 6, 1, 5)));
  std::vector<PixelCase> cases = {
      {"filled", 10, 8, 1, [](Raster& r) { r.Rectangle(1, 1, 6, 5, 0, kRed, 0, 1.0, true); }, ring, Span(2, 5, 2, 4)},
      {"no fill", 10, 8, 1, [](Raster& r) { r.Rectangle(1, 1, 6, 5, 0, kNone, 0, 1.0, true); }, ring},
      {"no line",
       10,
       8,
       1,
       [](Raster& r) { r.Rectangle(1, 1, 6, 5, kNone, kRed, 0, 1.0, true); },
       {},
       Span(2, 5, 2, 4)},
      {"at zoom 3", 10, 8, 3, [](Raster& r) { r.Rectangle(3, 3, 18, 15, 0, kRed, 0, 1.0, true); }, ring,
       Span(2, 5, 2, 4)},
      // three rings centred on the edges; the fill keeps off the nominal outline only
      {"thick", 10, 9, 1, [](Raster& r) { r.Rectangle(2, 2, 7, 6, 0, kNone, 0, 3.0, true); },
       [] {
         Pixels p = Span(1, 8, 1, 7);
         for (const auto& q : Span(4, 5, 4, 4)) p.erase(q);
         return p;
       }()},
  };
  RunCases(cases);
}

TEST(LogoRaster, EllipsesWalkBothRegions) {
  using logo::Raster;
  std::vector<PixelCase> cases = {
      // the fill shows only at the centre; the corners stay white
      {"3 x 3", 6, 6, 1, [](Raster& r) { r.Ellipse(0, 0, 2, 2, 0, kRed, 0, 1.0); },
       Pixels{{1, 0}, {0, 1}, {2, 1}, {1, 2}}, Pixels{{1, 1}}},
      {"one pixel wide", 6, 6, 1, [](Raster& r) { EXPECT_FALSE(r.Ellipse(0, 0, 1, 4, 0, kRed, 0, 1.0)); }, {}},
      {"one pixel high", 6, 6, 1, [](Raster& r) { EXPECT_FALSE(r.Ellipse(0, 0, 4, 1, 0, kRed, 0, 1.0)); }, {}},
      {"one pixel wide at zoom 2",
       6,
       6,
       2,
       [](Raster& r) { EXPECT_FALSE(r.Ellipse(0, 0, 2, 8, 0, kRed, 0, 1.0)); },
       {}},
      // steps (1,2) (2,2) (3,1) (4,0) and (3,1): the first is skipped, the second written
      {"dotted", 10, 6, 1, [](Raster& r) { r.Ellipse(0, 0, 8, 4, 0, kNone, 2, 1.0); },
       Pixels{{4, 4}, {4, 0}, {8, 2}, {0, 2}, {6, 4}, {2, 4}, {2, 0}, {6, 0}}},
      {"solid", 10, 6, 1, [](Raster& r) { r.Ellipse(0, 0, 8, 4, 0, kNone, 0, 1.0); },
       Pixels{{4, 4},
              {4, 0},
              {8, 2},
              {0, 2},
              {5, 4},
              {3, 4},
              {3, 0},
              {5, 0},
              {6, 4},
              {2, 4},
              {2, 0},
              {6, 0},
              {7, 3},
              {1, 3},
              {1, 1},
              {7, 1}}},
      {"no line thick", 16, 6, 1, [](Raster& r) { r.Ellipse(2, 0, 10, 4, kNone, kNone, 0, 3.0); }, {}},
  };
  RunCases(cases);
  RunCases({{"no line thick, black and white",
             32,
             6,
             1,
             [](Raster& r) { r.Ellipse(2, 0, 10, 4, kNone, kNone, 0, 3.0); },
             {}}},
           true);
}

// Conditions on single rows and columns of an ellipse's outline.
TEST(LogoRaster, EllipseOutlinesKeepTheirPlace) {
  struct RowCase {
    const char* name;
    int width, zf;
    int left, top, right, bottom;
    double t;
    int row;          // image row looked at
    Pixels expected;  // its black pixels
  } cases[] = {
      {"odd width: extremes at left + 0 and left + 6", 10, 1, 1, 0, 8, 6, 1.0, 3, Row(3, {1, 7})},
      {"odd width at zoom 2: rx 6 about an even centre", 10, 2, 0, 0, 14, 12, 1.0, 3, Row(3, {0, 6})},
      {"thick sides", 16, 1, 2, 0, 10, 4, 3.0, 2, Row(2, {0, 1, 2, 8, 9, 10})},
      {"thick at the left edge is cut", 9, 1, 0, 0, 8, 4, 3.0, 2, Row(2, {0, 6, 7})},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    int size[2] = {c.width, 8};
    logotest::LogoHost host({.logoSize = size});
    logo::LogoView& view = host.Open();
    logo::Raster(view.Model(), c.zf).Ellipse(c.left, c.top, c.right, c.bottom, 0, kNone, 0, c.t);
    Pixels row;
    for (const auto& p : NotWhite(view.Model())) {
      if (p.second == c.row) row.insert(p);
      // no run reaches the last column
      EXPECT_LT(p.first, c.width - 1) << p.first << "," << p.second;
    }
    EXPECT_EQ(row, c.expected);
  }
}

}  // namespace
