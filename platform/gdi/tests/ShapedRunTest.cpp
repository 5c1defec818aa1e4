// A run drawn again as it stands in transparent mode is set down from its shaping and the
// glyphs' ink where it can be; it must give the very pixels of Qt's own text drawing. The opaque
// mode, with a background of the canvas's own colour, draws through Qt and is the reference.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/gdi/detail/DcImpl.h"
#include "platform/gdi/tests/Canvas.h"

namespace {

using plat::gdi::test::Canvas;
using plat::gdi::test::CompareInk;
using plat::gdi::test::SetFace;

constexpr int kRunCanvasW = 420, kRunCanvasH = 150;

struct Look {
  const char16_t* face;
  int height;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int width = 0;  // a stretched or narrowed font
};

struct Place {
  int x, y;
  UINT align = TA_LEFT | TA_TOP;
  bool clipped = false;
  COLORREF colour = RGB(0, 0, 0);
};

// Logical units of a fraction of a device pixel: pens fall between pixels.
void FractionalMapping(HDC dc, int viewport) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 1000, 1000, nullptr);
  SetViewportExtEx(dc, viewport, viewport, nullptr);
}

QImage DrawOnce(const Look& look, const std::u16string& text, const Place& at, bool opaque, COLORREF ground,
                int viewport) {
  Canvas cv(kRunCanvasW, kRunCanvasH);
  cv.Fill(ground);
  if (viewport) FractionalMapping(cv.dc, viewport);
  LOGFONTW lf{};
  lf.lfHeight = look.height;
  lf.lfWidth = look.width;
  lf.lfWeight = look.weight;
  lf.lfItalic = look.italic;
  lf.lfUnderline = look.underline;
  lf.lfStrikeOut = look.strikeOut;
  SetFace(lf, look.face);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(cv.dc, font);
  SetTextColor(cv.dc, at.colour);
  SetTextAlign(cv.dc, at.align);
  SetBkMode(cv.dc, opaque ? OPAQUE : TRANSPARENT);
  SetBkColor(cv.dc, ground);
  RECT clip{viewport ? 150 : 60, viewport ? 40 : 15, viewport ? 450 : 300, viewport ? 160 : 100};
  EXPECT_TRUE(ExtTextOutW(cv.dc, at.x, at.y, at.clipped ? ETO_CLIPPED : 0, at.clipped ? &clip : nullptr, text.data(),
                          UINT(text.size()), nullptr));
  QImage drawn = cv.bmp->data->img.copy();
  SelectObject(cv.dc, old);
  DeleteObject(font);
  return drawn;
}

// A run is shaped apart the second time it is drawn in a font: the transparent way draws it
// once elsewhere first, so that what is compared is the run drawn from its shaping.
QImage Draw(const Look& look, const std::u16string& text, const Place& at, bool opaque, COLORREF ground,
            int viewport) {
  if (!opaque) DrawOnce(look, text, at, opaque, ground, viewport);
  return DrawOnce(look, text, at, opaque, ground, viewport);
}

const std::u16string kTexts[] = {
    u"N00001",
    u"Article-4711",
    u"0123456789",
    u"AVWAY agj, Wq.",
    u"fi ffl office flow",  // ligatures where the face has them
    u"  lead and trail  ",
    u"Gr\u00fcn \u20ac 12,50 \u00a7 \u00b0C",
    u"\u03a9\u03bc\u03b5\u03b3\u03b1 \u0416\u0443\u043a",           // Greek and Cyrillic
    u"Abc \u05e9\u05dc\u05d5\u05dd 123",                            // Hebrew within Latin
    u"Tel \u0645\u0631\u062d\u0628\u0627 9",                         // Arabic, joined
    u"\u65e5\u672c\u8a9e and Latin",                                 // a face standing in
    u"e\u0301a\u0308 n\u0303",                                       // combining marks
    u"x\U0001F600y",                                                 // outside the basic plane
    u"a\u00adb\u200bc",                                              // soft hyphen, zero width
};

TEST(ShapedRun, TransparentRunsGiveQtsTextPixels) {
  const Look looks[] = {
      {u"Arial", -13},
      {u"Arial", -28, FW_BOLD},
      {u"DejaVu Sans", -20, FW_NORMAL, true},
      {u"DejaVu Serif", -17, FW_BOLD, true},
      {u"Liberation Serif", 25},
      {u"Liberation Mono", -11},
      {u"DejaVu Sans Mono", -9},
      {u"Arial", -22, FW_NORMAL, false, false, false, 30},  // stretched
      {u"DejaVu Sans", -24, FW_NORMAL, false, false, false, 6},  // narrowed
      {u"Arial", -19, FW_NORMAL, false, true},              // underlined: drawn by Qt
      {u"DejaVu Sans", -15, FW_NORMAL, false, false, true},  // struck out: drawn by Qt
      {u"Arial", -62},
      {u"Arial", -66},  // filled as outlines by Qt
  };
  const Place places[] = {
      {5, 5},
      {7, 40, TA_LEFT | TA_BASELINE, false, RGB(200, 0, 0)},
      {300, 20, TA_CENTER | TA_TOP},
      {410, 140, TA_RIGHT | TA_BOTTOM, false, RGB(0, 0, 255)},
      {40, 30, TA_LEFT | TA_TOP, true},
      {-15, -6},  // past the edges
  };
  std::size_t cases = 0;
  for (const Look& look : looks) {
    for (const std::u16string& text : kTexts) {
      for (std::size_t k = 0; k < std::size(places); ++k) {
        const COLORREF ground = k % 2 ? RGB(250, 240, 10) : RGB(255, 255, 255);
        SCOPED_TRACE(::testing::Message() << std::string(look.face, look.face + std::char_traits<char16_t>::length(
                                                                                       look.face))
                                          << " " << look.height << " text " << (&text - kTexts) << " place " << k);
        const auto [differ, inked] =
            CompareInk(Draw(look, text, places[k], false, ground, 0), Draw(look, text, places[k], true, ground, 0), ground);
        EXPECT_EQ(differ, 0u);
        if (k == 0) {
          EXPECT_GT(inked, 10u);
        }
        ++cases;
      }
    }
  }
  EXPECT_EQ(cases, std::size(looks) * std::size(kTexts) * std::size(places));
}

// Pen positions at many fractions of a pixel (a mapping of 0.757 and 0.613 device pixels a
// logical unit) give Qt's pixels too.
TEST(ShapedRun, FractionalPenPositionsGiveQtsTextPixels) {
  const Look looks[] = {{u"Arial", -23}, {u"DejaVu Sans", -41, FW_BOLD}, {u"Liberation Serif", -58, FW_NORMAL, true},
                        {u"DejaVu Sans Mono", -79}};
  const std::u16string texts[] = {u"N00017", u"Wave 4711 fly", u"\u0416\u0443\u043a \u03a9"};
  for (int viewport : {757, 613}) {
    for (const Look& look : looks) {
      for (const std::u16string& text : texts) {
        for (int step = 0; step < 40; ++step) {
          const Place place{100 + step * 7 + step % 3, 20 + step * 3, step % 4 == 3 ? UINT(TA_CENTER | TA_BASELINE)
                                                                                     : UINT(TA_LEFT | TA_TOP),
                            step % 5 == 4};
          SCOPED_TRACE(::testing::Message() << "viewport " << viewport << " height " << look.height << " text "
                                            << (&text - texts) << " step " << step);
          const COLORREF ground = RGB(255, 255, 255);
          const auto [differ, inked] = CompareInk(Draw(look, text, place, false, ground, viewport),
                                               Draw(look, text, place, true, ground, viewport), ground);
          EXPECT_EQ(differ, 0u);
          EXPECT_GT(inked, 10u);
        }
      }
    }
  }
}

// A face whose layout tables hold only kerning (off) shapes a run glyph by glyph: a run of
// it drawn the first time is set down from its characters' glyphs and advances, and must
// give Qt's pixels for any mix of characters, with or without a mapping between pixels
// (Liberation Serif, which has more, is drawn by Qt here: its pixels must not change either).
TEST(ShapedRun, FirstRunsOfAFaceShapedGlyphByGlyphGiveQtsTextPixels) {
  const Look looks[] = {{u"Arial", -11},        {u"Arial", -31, FW_BOLD},           {u"Liberation Sans", -47, FW_NORMAL, true},
                        {u"Liberation Mono", -19}, {u"Liberation Serif", -23},         {u"Arial", -17, FW_NORMAL, false, false, false, 25},
                        {u"Arial", -60},         {u"Liberation Sans Narrow", -27}};
  std::mt19937 random(4711);
  const std::u16string alphabet =
      u"0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
      u"\u00a0\u00a1\u00a9\u00b0\u00b5\u00c4\u00c9\u00d6\u00df\u00e4\u00e9\u00f1\u00f6\u00fc\u00ff fi fl ffi";
  for (int viewport : {0, 757}) {
    for (const Look& look : looks) {
      for (int n = 0; n < 12; ++n) {
        std::u16string text;
        const int length = 1 + int(random() % 18);
        for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        const int x = viewport ? 50 + int(random() % 300) : 3 + int(random() % 60);
        const int y = viewport ? 20 + int(random() % 80) : 2 + int(random() % 40);
        const Place place{x, y, n % 3 == 2 ? UINT(TA_CENTER | TA_BASELINE) : UINT(TA_LEFT | TA_TOP)};
        SCOPED_TRACE(::testing::Message() << "viewport " << viewport << " height " << look.height << " run " << n);
        const COLORREF ground = RGB(255, 255, 255);
        const auto [differ, inked] = CompareInk(DrawOnce(look, text, place, false, ground, viewport),
                                             DrawOnce(look, text, place, true, ground, viewport), ground);
        EXPECT_EQ(differ, 0u);
      }
    }
  }
}

// The faces the tests above draw in take the ways they are meant to test: a face whose
// layout tables hold only kerning shapes glyph by glyph, any other keeps a run's shaping
// the second time it is drawn, and both set the run down from it.
TEST(ShapedRun, TheTestedFacesTakeTheirWays) {
  const struct {
    const char16_t* face;
    bool glyphByGlyph;
  } faces[] = {{u"Arial", true},        {u"Liberation Sans", true}, {u"Liberation Mono", true},
               {u"Liberation Sans Narrow", true}, {u"DejaVu Sans", false},   {u"DejaVu Serif", false},
               {u"Liberation Serif", false}};
  const std::u16string text = u"N00001";
  for (const auto& f : faces) {
    SCOPED_TRACE(std::string(f.face, f.face + std::char_traits<char16_t>::length(f.face)));
    Canvas cv(kRunCanvasW, kRunCanvasH);
    LOGFONTW lf{};
    lf.lfHeight = -20;
    SetFace(lf, f.face);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(cv.dc, font);
    SetBkMode(cv.dc, TRANSPARENT);
    for (int x : {5, 120}) ExtTextOutW(cv.dc, x, 10, 0, nullptr, text.data(), UINT(text.size()), nullptr);
    const auto& cache = cv.dc->fontCache;
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->glyphByGlyph, f.glyphByGlyph ? 1 : 0);
    if (!f.glyphByGlyph) {
      const auto kept = cache->shaped.find(text);
      ASSERT_NE(kept, cache->shaped.end());
      EXPECT_TRUE(kept->second.placeable);
    }
    EXPECT_FALSE(cache->glyphs.empty());  // the glyphs' ink was taken: the run was set down
    SelectObject(cv.dc, old);
    DeleteObject(font);
  }
}

// The same run drawn again in one context, in another font between, and in a fresh context
// gives the same pixels each time: what is kept for a font stays with that font.
TEST(ShapedRun, KeptShapingFollowsTheSelectedFont) {
  auto draw = [](HDC dc, int height, const std::u16string& text, int x) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    SetFace(lf, u"DejaVu Sans");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    ExtTextOutW(dc, x, 10, 0, nullptr, text.data(), UINT(text.size()), nullptr);
    SelectObject(dc, old);
    DeleteObject(font);
  };
  Canvas a(kRunCanvasW, kRunCanvasH);
  draw(a.dc, -14, u"N0042", 0);
  draw(a.dc, -30, u"N0042", 80);
  draw(a.dc, -14, u"N0042", 250);
  draw(a.dc, -30, u"N0042", 80);
  std::vector<std::uint8_t> expected;
  for (const auto& [height, x] : {std::pair{-14, 0}, std::pair{-30, 80}, std::pair{-14, 250}}) {
    Canvas alone(kRunCanvasW, kRunCanvasH);
    draw(alone.dc, height, u"N0042", x);
    std::vector<std::uint8_t> rows = alone.Rows();
    if (expected.empty()) expected = rows;
    for (std::size_t p = 0; p < rows.size(); ++p) expected[p] = std::min(expected[p], rows[p]);
  }
  EXPECT_TRUE(a.Rows() == expected);
  EXPECT_NE(a.Ink().right, -1);
}

}  // namespace
