// Fitting a line's font to its box ends for any text and box: texts that measure nothing
// (line ends, tabs), a font that stops widening, boxes from none to a million device units.
// The line is measured by the platform's own text measure on a memory context; a line that
// measures nothing or stops widening ends within a few flat steps, and a line that can fit
// ends in its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "engine/label/drawing/FieldTextLine.h"
#include "engine/label/drawing/FontFit.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

namespace {

// A measure that gives up (with a size no box holds) after this many calls, so that a
// fitting that would not end fails the test instead of holding it.
constexpr int kGiveUp = 5000;
// What a fitting of a line that stops widening may take: a few fixed steps and the flat
// steps that end the walk.
constexpr int kMostFlatMeasures = 24;

struct Measured {
  HDC dc = plat::gdi::CreateMemoryDC(96, 96);
  HFONT font = nullptr;
  HGDIOBJ old = nullptr;
  int calls = 0;
  ~Measured() {
    Unselect();
    DeleteDC(dc);
  }
  void Unselect() {
    if (!font) return;
    SelectObject(dc, old);
    DeleteObject(font);
    font = nullptr;
  }
  void Select(const LOGFONTW& lf) {
    Unselect();
    font = CreateFontIndirectW(&lf);
    old = SelectObject(dc, font);
  }
  SIZE Text(const std::u16string& text) {
    SIZE s{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &s);
    return s;
  }
};

LOGFONTW FaceOf(int height) {
  LOGFONTW lf{};
  lf.lfHeight = -height;
  lf.lfWeight = FW_NORMAL;
  const std::u16string face = u"Liberation Sans";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  return lf;
}

TEST(FontFit, TheFittingEndsForAnyTextAndBoxAndALineThatCanFitEndsInItsBox) {
  plat::gdi::EnsureGuiApplication();
  struct Case {
    const char* what;
    std::u16string text;
    int boxLength, boxHeight;
    int printerFont = 0;
    bool flat = false;  // its measure stops growing: nothing to measure, or a font at its widest
  } cases[] = {
      {"a line end alone, as a multi-line column's line leaves it", u"\r", 2000, 40, 0, true},
      {"tabs", u"\t\t\t", 3000, 30},
      {"line ends between words", u"Name\r\n", 2400, 40},
      {"one letter in a very wide box", u"A", 30000, 40, 0, true},
      {"a column name in a box a million units long", u"Name", 1000000, 60, 0, true},
      {"a long text in a small box", u"A long line of column text that runs on and on", 60, 20},
      {"an empty line", u"", 500, 30},
      {"a box of no length", u"Code", 0, 30},
      {"a box of negative length", u"Code", -40, 30},
      {"a box of no height", u"Code", 800, 0},
      {"a printer font without a width", u"Name\r", 2000, 40, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::gdi::EnsureGuiApplication();
    Measured m;
    auto measure = [&](const LOGFONTW& f) {
      ++m.calls;
      if (m.calls > kGiveUp) return SIZE{INT_MAX / 4, 1};
      m.Select(f);
      return m.Text(c.text);
    };
    LOGFONTW lf = FaceOf(20);
    m.Select(lf);
    SIZE size = m.Text(c.text);
    FieldTextLine line;
    line.text = c.text.c_str();
    line.count = int(c.text.size());
    line.printerFont = c.printerFont;
    LOGFONTW selected{};
    fontfit::FitFontToBox(line, c.boxLength, c.boxHeight, lf, size, measure, [&] {
      ++m.calls;
      m.Select(lf);
    });
    EXPECT_LT(m.calls, kGiveUp) << "the fitting did not end";
    if (c.flat) EXPECT_LE(m.calls, kMostFlatMeasures);
    // the font selected at the end is the one returned, and the size is its measure
    if (m.font) GetObjectW(m.font, sizeof selected, &selected);
    EXPECT_EQ(selected.lfWidth, lf.lfWidth);
    EXPECT_EQ(selected.lfHeight, lf.lfHeight);
    const SIZE again = m.Text(c.text);
    EXPECT_EQ(again.cx, size.cx);
    // a line with ink, in a box it can fit, ends inside it
    if (!c.printerFont && c.boxLength >= 1000 && m.Text(c.text).cx > 0) {
      EXPECT_LE(size.cx, c.boxLength);
    }
  }
}

}  // namespace
