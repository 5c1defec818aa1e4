// Text under world transforms, glyph orientation in the advanced mode, and what text
// metrics say of pitch and character set.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/gdi/tests/Canvas.h"

namespace {

using plat::gdi::test::Canvas;

constexpr int kTurnCanvasW = 300, kTurnCanvasH = 300;

struct DrawnInk {
  RECT ink;
  int count;
};

// Draws `text` at logical (0, 0) under the world transform `xf` with the font `lf`.
DrawnInk DrawUnder(const XFORM& xf, const LOGFONTW& lf, const std::u16string& text, int graphicsMode = GM_ADVANCED) {
  Canvas cv(kTurnCanvasW, kTurnCanvasH);
  SetGraphicsMode(cv.dc, GM_ADVANCED);
  EXPECT_TRUE(SetWorldTransform(cv.dc, &xf));
  if (graphicsMode == GM_COMPATIBLE) {
    // The compatible mode drops the world transform: draw at its offset by hand instead.
    SetGraphicsMode(cv.dc, GM_COMPATIBLE);
    SetViewportOrgEx(cv.dc, int(xf.eDx), int(xf.eDy), nullptr);
  }
  HFONT f = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(cv.dc, f);
  SetBkMode(cv.dc, TRANSPARENT);
  EXPECT_TRUE(TextOutW(cv.dc, 0, 0, text.data(), int(text.size())));
  DrawnInk d{cv.Ink(), cv.InkCount()};
  SelectObject(cv.dc, old);
  DeleteObject(f);
  return d;
}

LOGFONTW Font(int height, const char16_t* face, int escapement = 0, int orientation = 0) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = FW_BOLD;
  std::u16string f(face);
  std::copy(f.begin(), f.end(), lf.lfFaceName);
  return lf;
}

void ExpectNear(const RECT& got, const RECT& want, int tolerance) {
  EXPECT_NEAR(got.left, want.left, tolerance);
  EXPECT_NEAR(got.top, want.top, tolerance);
  EXPECT_NEAR(got.right, want.right, tolerance);
  EXPECT_NEAR(got.bottom, want.bottom, tolerance);
}

TEST(TextTransform, QuarterTurnsTurnTheInk) {
  const LOGFONTW lf = Font(-40, u"Liberation Sans");
  const std::u16string text = u"Fj7";
  const int ox = 150, oy = 150;
  const DrawnInk plain = DrawUnder(XFORM{1, 0, 0, 1, float(ox), float(oy)}, lf, text);
  ASSERT_GE(plain.ink.right, 0) << "nothing drawn";
  // The ink relative to the reference point.
  const RECT r{plain.ink.left - ox, plain.ink.top - oy, plain.ink.right - ox, plain.ink.bottom - oy};
  struct Case {
    const char* name;
    XFORM xf;
    RECT want;  // the unturned box turned the same way, as pixel bounds
  } cases[] = {
      // (x, y) -> (-y, x): a quarter turn clockwise on the screen
      {"quarter", {0, 1, -1, 0, float(ox), float(oy)}, {ox - r.bottom, oy + r.left, ox - r.top, oy + r.right}},
      // (x, y) -> (-x, -y)
      {"half", {-1, 0, 0, -1, float(ox), float(oy)}, {ox - r.right, oy - r.bottom, ox - r.left, oy - r.top}},
      // (x, y) -> (y, -x)
      {"three quarters", {0, -1, 1, 0, float(ox), float(oy)}, {ox + r.top, oy - r.right, ox + r.bottom, oy - r.left}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawnInk turned = DrawUnder(c.xf, lf, text);
    ASSERT_GE(turned.ink.right, 0) << "nothing drawn";
    ExpectNear(turned.ink, c.want, 1);
    EXPECT_NEAR(turned.count, plain.count, plain.count / 10);
  }
}

TEST(TextTransform, ScaledWorldScalesTheText) {
  const LOGFONTW lf = Font(-30, u"Liberation Sans");
  const std::u16string text = u"HEH";
  const DrawnInk plain = DrawUnder(XFORM{1, 0, 0, 1, 10, 10}, lf, text);
  const DrawnInk twice = DrawUnder(XFORM{2, 0, 0, 2, 10, 10}, lf, text);
  ASSERT_GE(plain.ink.right, 0);
  ASSERT_GE(twice.ink.right, 0);
  const RECT want{10 + 2 * (plain.ink.left - 10), 10 + 2 * (plain.ink.top - 10), 10 + 2 * (plain.ink.right - 10),
                  10 + 2 * (plain.ink.bottom - 10)};
  ExpectNear(twice.ink, want, 2);
  EXPECT_NEAR(twice.count, 4 * plain.count, plain.count / 2);
  // Measuring stays in logical units: the extent does not grow with the world.
  Canvas cv(10, 10);
  SetGraphicsMode(cv.dc, GM_ADVANCED);
  HFONT f = CreateFontIndirectW(&lf);
  SelectObject(cv.dc, f);
  SIZE before, after;
  ASSERT_TRUE(GetTextExtentPoint32W(cv.dc, text.data(), int(text.size()), &before));
  XFORM x2{2, 0, 0, 2, 0, 0};
  SetWorldTransform(cv.dc, &x2);
  ASSERT_TRUE(GetTextExtentPoint32W(cv.dc, text.data(), int(text.size()), &after));
  EXPECT_EQ(before.cx, after.cx);
  EXPECT_EQ(before.cy, after.cy);
  SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

TEST(TextTransform, OrientationTurnsGlyphsInTheAdvancedModeOnly) {
  // An upright stroke: turned by 90 degrees the glyph lies flat.
  const XFORM at{1, 0, 0, 1, 100, 100};
  const LOGFONTW plain = Font(-60, u"Liberation Sans"), turned = Font(-60, u"Liberation Sans", 0, 900);
  const DrawnInk upright = DrawUnder(at, plain, u"I");
  const DrawnInk flat = DrawUnder(at, turned, u"I");
  ASSERT_GE(upright.ink.right, 0);
  ASSERT_GE(flat.ink.right, 0);
  const int uprightW = upright.ink.right - upright.ink.left, uprightH = upright.ink.bottom - upright.ink.top;
  EXPECT_NEAR(flat.ink.right - flat.ink.left, uprightH, 1);
  EXPECT_NEAR(flat.ink.bottom - flat.ink.top, uprightW, 1);
  EXPECT_NEAR(flat.count, upright.count, upright.count / 20);
  // The baseline still runs along x: a run of flat glyphs is as high as one of them.
  const DrawnInk run = DrawUnder(at, turned, u"IIII");
  EXPECT_NEAR(run.ink.bottom - run.ink.top, uprightW, 1);
  EXPECT_GT(run.ink.right - run.ink.left, 2 * uprightH);
  // The compatible mode ignores the orientation.
  ExpectNear(DrawUnder(at, turned, u"IIII", GM_COMPATIBLE).ink, DrawUnder(at, plain, u"IIII").ink, 0);
  // Escapement and orientation together turn the whole run as one.
  const DrawnInk line = DrawUnder(at, plain, u"IIII");
  const DrawnInk both = DrawUnder(at, Font(-60, u"Liberation Sans", 900, 900), u"IIII");
  ASSERT_GE(both.ink.right, 0);
  EXPECT_NEAR(both.ink.right - both.ink.left, line.ink.bottom - line.ink.top, 1);
  EXPECT_NEAR(both.ink.bottom - both.ink.top, line.ink.right - line.ink.left, 1);
}

// A text box drawn under the world transform `xf`: its top left corner at logical (0, 0).
DrawnInk BoxUnder(const XFORM& xf, const LOGFONTW& lf, const std::u16string& text, RECT box, UINT format) {
  Canvas cv(kTurnCanvasW, kTurnCanvasH);
  SetGraphicsMode(cv.dc, GM_ADVANCED);
  EXPECT_TRUE(SetWorldTransform(cv.dc, &xf));
  HFONT f = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(cv.dc, f);
  SetBkMode(cv.dc, TRANSPARENT);
  EXPECT_GT(DrawTextW(cv.dc, text.data(), int(text.size()), &box, format), 0);
  DrawnInk d{cv.Ink(), cv.InkCount()};
  SelectObject(cv.dc, old);
  DeleteObject(f);
  return d;
}

TEST(TextTransform, TextBoxesTurnWithTheWorld) {
  const LOGFONTW lf = Font(-24, u"Liberation Sans");
  const int ox = 150, oy = 150;
  struct Case {
    const char* name;
    std::u16string text;
    RECT box;
    UINT format;
  } cases[] = {
      {"one line", u"Fj7 box", {0, 0, 120, 40}, DT_SINGLELINE | DT_LEFT},
      {"centred", u"Fj7", {0, 0, 120, 40}, DT_SINGLELINE | DT_CENTER | DT_VCENTER},
      {"wrapped", u"Words wrap in the box", {0, 0, 90, 100}, DT_WORDBREAK},
      {"cut at the box", u"Much too long for the box", {0, 0, 60, 30}, DT_SINGLELINE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawnInk plain = BoxUnder(XFORM{1, 0, 0, 1, float(ox), float(oy)}, lf, c.text, c.box, c.format);
    ASSERT_GE(plain.ink.right, 0) << "nothing drawn";
    EXPECT_LE(plain.ink.right - ox, c.box.right);
    EXPECT_LE(plain.ink.bottom - oy, c.box.bottom);
    const RECT r{plain.ink.left - ox, plain.ink.top - oy, plain.ink.right - ox, plain.ink.bottom - oy};
    // (x, y) -> (-y, x): the box and its lines a quarter turn clockwise on the screen.
    const DrawnInk turned = BoxUnder(XFORM{0, 1, -1, 0, float(ox), float(oy)}, lf, c.text, c.box, c.format);
    ASSERT_GE(turned.ink.right, 0) << "nothing drawn";
    ExpectNear(turned.ink, RECT{ox - r.bottom, oy + r.left, ox - r.top, oy + r.right}, 1);
    EXPECT_NEAR(turned.count, plain.count, plain.count / 10);
    // Twice the size: the box and its text both double (line heights are whole pixels at
    // each size, so each line of the wrapped box may land a pixel off).
    const DrawnInk twice = BoxUnder(XFORM{2, 0, 0, 2, 10, 10}, lf, c.text, c.box, c.format);
    const DrawnInk once = BoxUnder(XFORM{1, 0, 0, 1, 10, 10}, lf, c.text, c.box, c.format);
    ExpectNear(twice.ink,
               RECT{10 + 2 * (once.ink.left - 10), 10 + 2 * (once.ink.top - 10), 10 + 2 * (once.ink.right - 10),
                    10 + 2 * (once.ink.bottom - 10)},
               4);
  }
}

TEST(TextTransform, MetricsTellPitchAndSymbolSet) {
  struct Case {
    const char16_t* face;
    bool fixed;
    bool symbol;
  } cases[] = {
      {u"Liberation Mono", true, false}, {u"DejaVu Sans Mono", true, false}, {u"Liberation Sans", false, false},
      {u"DejaVu Serif", false, false},   {u"D050000L", false, true},
  };
  for (const auto& c : cases) {
    std::u16string face(c.face);
    SCOPED_TRACE(std::string(face.begin(), face.end()));
    Canvas cv(4, 4);
    LOGFONTW lf = Font(-20, c.face);
    lf.lfCharSet = ANSI_CHARSET;
    HFONT f = CreateFontIndirectW(&lf);
    SelectObject(cv.dc, f);
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(cv.dc, &tm));
    // The low bit set means variable pitch.
    EXPECT_EQ((tm.tmPitchAndFamily & 0x01) == 0, c.fixed);
    EXPECT_EQ(tm.tmPitchAndFamily & 0x06, 0x06);  // outline, TrueType
    EXPECT_EQ(tm.tmCharSet, c.symbol ? SYMBOL_CHARSET : ANSI_CHARSET);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
}

}  // namespace
