// A run turned a quarter either way, drawn again as it stands in transparent mode, is set
// down from its shaping and the turned glyphs' ink; it must give the very pixels of Qt's
// own turned text drawing. The opaque mode, with a background of the canvas's own colour,
// draws through Qt and is the reference.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/detail/DcImpl.h"
#include "platform/gdi/tests/Canvas.h"

namespace {

using plat::gdi::test::Canvas;
using plat::gdi::test::CompareInk;
using plat::gdi::test::SetFace;

constexpr int kTurnedW = 260, kTurnedH = 440;

struct Turned {
  const char16_t* face;
  int height;
  int escapement;
  int weight = FW_NORMAL;
  bool italic = false;
};

struct Spot {
  int x, y;
  UINT align = TA_LEFT | TA_TOP;
  int viewport = 0;  // a mapping of this many thousandths of a device pixel a logical unit
};

// Draws `text` once; `kept` is set when the run was set down from kept glyph ink.
QImage DrawTurned(const Turned& look, const std::u16string& text, const Spot& at, bool opaque, bool* kept = nullptr) {
  Canvas cv(kTurnedW, kTurnedH);
  if (at.viewport) {
    SetMapMode(cv.dc, MM_ANISOTROPIC);
    SetWindowExtEx(cv.dc, 1000, 1000, nullptr);
    SetViewportExtEx(cv.dc, at.viewport, at.viewport, nullptr);
  }
  LOGFONTW lf{};
  lf.lfHeight = look.height;
  lf.lfWeight = look.weight;
  lf.lfItalic = look.italic;
  lf.lfEscapement = lf.lfOrientation = look.escapement;
  SetFace(lf, look.face);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(cv.dc, font);
  SetTextAlign(cv.dc, at.align);
  SetBkMode(cv.dc, opaque ? OPAQUE : TRANSPARENT);
  SetBkColor(cv.dc, RGB(255, 255, 255));
  EXPECT_TRUE(ExtTextOutW(cv.dc, at.x, at.y, 0, nullptr, text.data(), UINT(text.size()), nullptr));
  if (kept) *kept = cv.dc->fontCache && !cv.dc->fontCache->glyphs.empty();
  QImage drawn = cv.bmp->data->img.copy();
  SelectObject(cv.dc, old);
  DeleteObject(font);
  return drawn;
}

// Counter values as a job numbers its labels, with a fixed text before them.
std::vector<std::u16string> TurnedCounterValues() {
  std::vector<std::u16string> values;
  for (int n : {1, 9, 10, 99, 100, 4711, 12345, 99999, 100000, 314159, 999998, 999999}) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "N%06d", n);
    values.emplace_back(digits, digits + std::char_traits<char>::length(digits));
  }
  values.push_back(u"AB-0042 / 7");
  return values;
}

TEST(TurnedRun, QuarterTurnedCountersGiveQtsTextPixels) {
  const Turned looks[] = {
      {u"Arial", -13, 900},           {u"Arial", -28, 2700, FW_BOLD},   {u"DejaVu Sans", -20, 900, FW_NORMAL, true},
      {u"DejaVu Serif", -17, 2700},   {u"Liberation Serif", 25, 900},   {u"Liberation Mono", -11, 2700},
      {u"Liberation Sans", -47, 900}, {u"DejaVu Sans Mono", -60, 2700}, {u"Arial", -66, 900},  // outlines: Qt's
      {u"Arial", -22, 1800},  // half a turn: drawn by Qt both ways
  };
  const Spot spots[] = {
      {120, 430},
      {30, 10, TA_LEFT | TA_BASELINE},
      {130, 220, TA_CENTER | TA_TOP},
      {200, 400, TA_RIGHT | TA_BOTTOM},
      {-20, 460},  // past the edges
      {160, 560, TA_LEFT | TA_TOP, 757},
      {151, 23, TA_CENTER | TA_BASELINE, 613},
  };
  for (const Turned& look : looks) {
    for (const std::u16string& text : TurnedCounterValues()) {
      for (std::size_t k = 0; k < std::size(spots); ++k) {
        Spot at = spots[k];
        // a run turned down starts near the top, one turned up near the bottom
        const int high = at.viewport ? kTurnedH * 1000 / at.viewport : kTurnedH;
        if ((look.escapement == 2700 && at.y > high / 2) || (look.escapement == 900 && at.y < high / 2))
          at.y = high - at.y;
        SCOPED_TRACE(::testing::Message()
                     << std::string(look.face, look.face + std::char_traits<char16_t>::length(look.face)) << " "
                     << look.height << " turn " << look.escapement << " text " << std::string(text.begin(), text.end())
                     << " spot " << k);
        DrawTurned(look, text, at, false);  // shaped apart the second time
        const QImage placed = DrawTurned(look, text, at, false);
        const auto [differ, inked] = CompareInk(placed, DrawTurned(look, text, at, true), RGB(255, 255, 255));
        EXPECT_EQ(differ, 0u);
        if (k == 0 || k == 5) {
          EXPECT_GT(inked, 10u);
        }
      }
    }
  }
}

// The turned runs above take the way they test: the glyphs' ink is taken and kept, where
// half a turn and outline glyphs keep none.
TEST(TurnedRun, QuarterTurnedRunsAreSetDownFromGlyphInk) {
  const struct {
    Turned look;
    bool kept;
  } cases[] = {{{u"Arial", -20, 900}, true},
               {{u"DejaVu Sans", -20, 2700}, true},
               {{u"Arial", -20, 1800}, false},
               {{u"Arial", -66, 900}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.look.height << " turn " << c.look.escapement);
    bool kept = false;
    const Spot at{120, c.look.escapement == 2700 ? 10 : 430};
    DrawTurned(c.look, u"N000123", at, false);
    DrawTurned(c.look, u"N000123", at, false, &kept);
    EXPECT_EQ(kept, c.kept);
  }
}

}  // namespace
