// Characters at given advances in transparent mode are set down from each glyph's ink as
// Qt draws it; they must give the very pixels of Qt's own drawing. The opaque mode, with a
// background of the canvas's own colour, draws through Qt and serves as the reference.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/tests/Canvas.h"

namespace {

using plat::gdi::test::Canvas;
using plat::gdi::test::SetFace;

constexpr int kCanvasW = 260, kCanvasH = 90;

struct Case {
  const char16_t* face;
  int height;
  int weight;
  bool italic;
  std::u16string text;
  int step;  // advance of every character
  int x, y;
  bool clipped;
  COLORREF colour;
};

std::vector<std::uint8_t> Draw(const Case& c, bool opaque, COLORREF ground, int width = kCanvasW) {
  Canvas cv(width, kCanvasH);
  cv.Fill(ground);
  LOGFONTW lf{};
  lf.lfHeight = c.height;
  lf.lfWeight = c.weight;
  lf.lfItalic = c.italic;
  SetFace(lf, c.face);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(cv.dc, font);
  SetTextColor(cv.dc, c.colour);
  SetBkMode(cv.dc, opaque ? OPAQUE : TRANSPARENT);
  SetBkColor(cv.dc, ground);
  std::vector<int> dx(c.text.size(), c.step);
  RECT clip{30, 10, 200, 60};
  EXPECT_TRUE(ExtTextOutW(cv.dc, c.x, c.y, c.clipped ? ETO_CLIPPED : 0, c.clipped ? &clip : nullptr, c.text.data(),
                          UINT(c.text.size()), dx.data()));
  std::vector<std::uint8_t> rows = cv.Rows();
  SelectObject(cv.dc, old);
  DeleteObject(font);
  return rows;
}

TEST(PlacedGlyphs, TransparentRunsGiveQtsPixels) {
  const std::u16string digits = u"0123456789";
  const Case cases[] = {
      {u"Arial", -13, FW_NORMAL, false, digits, 9, 5, 5, false, RGB(0, 0, 0)},
      {u"Arial", -37, FW_BOLD, false, digits, 24, -10, 20, false, RGB(0, 0, 0)},
      {u"DejaVu Sans", -20, FW_NORMAL, true, u"Gr\u00fcn \u20ac \u03a9x", 14, 3, 70, false, RGB(200, 0, 0)},
      {u"Liberation Serif", 25, FW_BOLD, false, u"AVWAY agj", 15, 40, 0, true, RGB(0, 0, 255)},
      {u"DejaVu Sans Mono", -8, FW_NORMAL, false, digits + digits, 6, 0, 40, true, RGB(0, 0, 0)},
      {u"Arial", -30, FW_NORMAL, false, u"4006381", 0, 100, 30, false, RGB(0, 128, 0)},  // all at one place
      {u"Arial", -24, FW_NORMAL, false, u"12345", 20, 230, 80, false, RGB(0, 0, 0)},     // past the edges
  };
  // canvases of other widths in turn: the kept ink is set down in rows of each
  for (const auto& [ground, width] : {std::pair{RGB(255, 255, 255), kCanvasW}, std::pair{RGB(250, 240, 10), kCanvasW},
                                      std::pair{RGB(255, 255, 255), 251}, std::pair{RGB(255, 255, 255), kCanvasW}}) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(::testing::Message() << "case " << i << " ground " << ground << " width " << width);
      std::vector<std::uint8_t> placed = Draw(cases[i], false, ground, width);
      std::vector<std::uint8_t> painted = Draw(cases[i], true, ground, width);
      ASSERT_EQ(placed.size(), painted.size());
      std::size_t differ = 0, inked = 0;
      for (std::size_t p = 0; p < placed.size(); p += 4) {
        differ += std::equal(placed.begin() + std::ptrdiff_t(p), placed.begin() + std::ptrdiff_t(p) + 3,
                             painted.begin() + std::ptrdiff_t(p))
                      ? 0
                      : 1;
        inked +=
            placed[p] != GetBValue(ground) || placed[p + 1] != GetGValue(ground) || placed[p + 2] != GetRValue(ground);
      }
      EXPECT_EQ(differ, 0u);
      EXPECT_GT(inked, 10u);
    }
  }
}

// The opaque mode fills the text's box in the background colour before the glyphs: the
// same pixels as an opaque rectangle of that box drawn through Qt.
TEST(PlacedGlyphs, OpaqueModeFillsTheTextBox) {
  struct Opaque {
    int height;
    std::u16string text;
    int step, x, y;
  };
  for (const Opaque& o : {Opaque{-13, u"0123456789", 9, 5, 5}, Opaque{-30, u"4006381", 21, 120, 40},
                          Opaque{-24, u"Gr\u00fcn", 16, -8, 70}}) {
    SCOPED_TRACE(o.x);
    std::vector<std::vector<std::uint8_t>> results;
    for (bool placed : {true, false}) {
      Canvas cv(kCanvasW, kCanvasH);
      cv.Fill(RGB(250, 240, 10));
      LOGFONTW lf{};
      lf.lfHeight = o.height;
      SetFace(lf, u"Arial");
      HFONT font = CreateFontIndirectW(&lf);
      HGDIOBJ old = SelectObject(cv.dc, font);
      SetTextColor(cv.dc, RGB(0, 0, 128));
      SetBkColor(cv.dc, RGB(0, 255, 255));
      std::vector<int> dx(o.text.size(), o.step);
      TEXTMETRICW tm{};
      GetTextMetricsW(cv.dc, &tm);
      RECT box{o.x, o.y, o.x + o.step * int(o.text.size()), o.y + tm.tmHeight};
      SetBkMode(cv.dc, placed ? OPAQUE : TRANSPARENT);
      EXPECT_TRUE(ExtTextOutW(cv.dc, o.x, o.y, placed ? 0 : ETO_OPAQUE, placed ? nullptr : &box, o.text.data(),
                              UINT(o.text.size()), dx.data()));
      results.push_back(cv.Rows());
      SelectObject(cv.dc, old);
      DeleteObject(font);
    }
    EXPECT_TRUE(results[0] == results[1]);
  }
}

// Drawing the same run twice in one context (the second time from the kept ink) and
// switching fonts between draws gives the same pixels each time.
TEST(PlacedGlyphs, KeptInkFollowsTheSelectedFont) {
  Canvas a(kCanvasW, kCanvasH), b(kCanvasW, kCanvasH);
  auto draw = [](HDC dc, int height, const std::u16string& text, int x) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    SetFace(lf, u"Arial");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    std::vector<int> dx(text.size(), 12);
    ExtTextOutW(dc, x, 10, 0, nullptr, text.data(), UINT(text.size()), dx.data());
    SelectObject(dc, old);
    DeleteObject(font);
  };
  for (HDC dc : {a.dc, b.dc}) {
    RECT all{0, 0, kCanvasW, kCanvasH};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  draw(a.dc, -14, u"0123", 0);
  draw(a.dc, -28, u"0123", 60);
  draw(a.dc, -14, u"0123", 130);
  // b: each font drawn in a fresh context.
  draw(b.dc, -14, u"0123", 0);
  Canvas c(kCanvasW, kCanvasH);
  draw(c.dc, -28, u"0123", 60);
  Canvas d(kCanvasW, kCanvasH);
  draw(d.dc, -14, u"0123", 130);
  std::vector<std::uint8_t> ra = a.Rows(), rb = b.Rows(), rc = c.Rows(), rd = d.Rows();
  for (std::size_t p = 0; p < ra.size(); ++p) rb[p] = std::min({rb[p], rc[p], rd[p]});
  EXPECT_TRUE(ra == rb);
}

}  // namespace
