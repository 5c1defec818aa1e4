// The layout of multi-line text: font tags to internal marks, lines and runs of line
// breaks, tab stops, height tags and the measuring of whole texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fields/MultiLineLayout.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/WinMath.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

using mlayout::CMultiLineLayout;
using mlayout::MultiLineSettings;

namespace {

constexpr int kLayoutHeight = 60;  // 0.1 mm

// One-character strings, so that expected texts can be joined with +. In the cases below a height
// mark is followed by one character whose code is the height in tenths of a millimetre; the mark
// that ends a height has no such character.
const std::u16string kBold(1, mlayout::kMarkBold), kItalic(1, mlayout::kMarkItalic), kUnder(1, mlayout::kMarkUnderline),
    kHeight(1, mlayout::kMarkHeight);

// Makes marks readable in failure messages by writing codes outside printable ASCII as numbers. A
// height value can itself be printable: 25 shows as [25], but 42 shows as an asterisk and 32 as a
// space.
std::string Shown(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c >= 0x20 && c < 0x7F)
      out += char(c);
    else
      out += "[" + std::to_string(int(c)) + "]";
  }
  return out;
}

MultiLineSettings TrueTypeSettings() {
  MultiLineSettings s;
  s.font = 0;
  s.ttName = u"Liberation Sans";
  s.heightCode = 0x4000 | kLayoutHeight;
  s.widthCode = 0x4000;
  s.style = 0x1000;
  s.spacingCode = 400;
  return s;
}

// Only measures text, so the memory context gets no bitmap. The GUI application has to exist
// before the context is created.
struct LayoutLabel : labeltest::LabelFixture {
  LayoutLabel() : labeltest::LabelFixture(1000, 600) {
    plat::gdi::EnsureGuiApplication();
    dc = CreateCompatibleDC(nullptr);
  }
  ~LayoutLabel() { DeleteDC(dc); }
  // Gives the width and height of one run in the given settings, the yardstick for the expected
  // values below. Each call starts from a fresh RunState, so no style or height carries over from
  // an earlier measurement.
  SIZE Piece(const MultiLineSettings& s, const std::u16string& text) {
    CMultiLineLayout layout(label.get(), nullptr, s);
    mlayout::RunState state = s.StartState();
    return layout.MeasurePiece(dc, text, state);
  }
  SIZE Text(const MultiLineSettings& s, const std::u16string& text) {
    CMultiLineLayout layout(label.get(), nullptr, s);
    return layout.MeasureTaggedText(dc, text);
  }
  HDC dc;
};

}  // namespace

TEST(MultiLineLayout, FontTagsBecomeMarks) {
  struct Case {
    const char* what;
    std::u16string text, marks, removed;
  };
  const std::u16string h12 = kHeight + char16_t(42);  // MulDiv(12, 254, 72)
  const std::u16string h7 = kHeight + char16_t(25);   // MulDiv(7, 254, 72) = 24.69
  // The same mark opens and closes bold, italic and underline. A malformed tag stays as text in
  // both results, and scanning goes on inside it: in <h<h9>x the first <h is kept, then <h9> is
  // taken as a tag with 9 * 254 / 72 = 31.75, rounded to 32.
  const std::vector<Case> cases = {
      {"bold both ways", u"<b>AB</b>C", kBold + u"AB" + kBold + u"C", u"ABC"},
      {"italic and underline", u"<i>A</i><u>B</u>", kItalic + u"A" + kItalic + kUnder + u"B" + kUnder, u"AB"},
      {"height 12", u"A<h12>W</h>B", u"A" + h12 + u"W" + kHeight + u"B", u"AWB"},
      {"height rounds as MulDiv", u"<h7>x", h7 + u"x", u"x"},
      {"end of height alone", u"</h>", kHeight, u""},
      {"height without digits", u"<h>x", u"<h>x", u"<h>x"},
      {"height 0", u"<h0>x", u"<h0>x", u"<h0>x"},
      {"letter among digits", u"<h1a2>x", u"<h1a2>x", u"<h1a2>x"},
      {"height without its >", u"<h12", u"<h12", u"<h12"},
      {"upper case is text", u"<B>x</B>", u"<B>x</B>", u"<B>x</B>"},
      {"height after a bad one", u"<h<h9>x", u"<h" + kHeight + char16_t(32) + u"x", u"<hx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Shown(mlayout::MakeInternalFontTags(c.text)), Shown(c.marks));
    EXPECT_EQ(Shown(mlayout::RemoveFontTagsFromText(c.text)), Shown(c.removed));
  }
  EXPECT_TRUE(mlayout::TagFoundInString(u"a" + kBold, mlayout::kMarkBold));
  EXPECT_FALSE(mlayout::TagFoundInString(u"a" + kBold, mlayout::kMarkItalic));
}

TEST(MultiLineLayout, RunsOfLineBreaksEndOneLine) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  // A carriage return ends a line and line feeds vanish, so a run of breaks ends one line only. A
  // space between two breaks is a line of its own, a leading break leaves an empty first line, and
  // a trailing break adds none.
  const std::vector<Case> cases = {
      {"two breaks", u"A\r\n\r\nB", {u"A", u"B"}},
      {"a space between the breaks", u"A\r\n \r\nB", {u"A", u" ", u"B"}},
      {"line feeds alone are dropped", u"A\nB", {u"AB"}},
      {"mixed run", u"A\r\r\n\n\rB\r\n", {u"A", u"B"}},
      {"leading break", u"\r\nA", {u"", u"A"}},
      {"empty", u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(mlayout::SplitLines(c.text), c.lines);
  }
}

TEST(MultiLineLayout, TabsGoToTheFirstStopPastTheLineSoFar) {
  LayoutLabel fx;
  const MultiLineSettings plain = TrueTypeSettings();
  const int dots2 = fx.Piece(plain, u"..").cx, dots5 = fx.Piece(plain, u".....").cx;
  const int c = fx.Piece(plain, u"C").cx;
  struct Case {
    const char* what;
    std::uint32_t stops;
    std::u16string before;
    int expected;  // where C starts
  };
  // Bit k of stops sets stop k + 1, which lies MulDiv(k, 77, 32) full stops in. 0x6 therefore sets
  // stop 2 at 77 / 32 = 2.4, rounded to 2 full stops, and stop 3 at 154 / 32 = 4.8, rounded to 5.
  // Stop 1 lies at 0, which no text before the tab can fall short of, so the tab becomes a space.
  const std::vector<Case> cases = {
      {"no stops: a space", 0, u"ab", fx.Piece(plain, u"ab ").cx},
      {"stop 1 only: a space", 1, u"ab", fx.Piece(plain, u"ab ").cx},
      {"narrow: stop 2", 0x6, u"ii", dots2},
      {"wider: stop 3", 0x6, u"ab", dots5},
      {"wider than both: a space", 0x6, u"MM", fx.Piece(plain, u"MM ").cx},
  };
  // The cases hold only if the font's widths fall in this order around the two stops; another font
  // stops the test here instead of giving misleading failures.
  ASSERT_LT(fx.Piece(plain, u"ii").cx, dots2);
  ASSERT_GT(fx.Piece(plain, u"ab").cx, dots2);
  ASSERT_LT(fx.Piece(plain, u"ab").cx, dots5);
  ASSERT_GT(fx.Piece(plain, u"MM").cx, dots5);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    MultiLineSettings s = plain;
    s.tabStops = k.stops;
    CMultiLineLayout layout(fx.label.get(), nullptr, s);
    mlayout::RunState state = s.StartState();
    const auto laid = layout.LayOutLine(fx.dc, k.before + u"\tC", state);
    // The tab divides the line into two sections even where it is laid out as a space.
    ASSERT_EQ(laid.sections.size(), 2u);
    EXPECT_EQ(laid.sections[1].offset, k.expected);
    EXPECT_EQ(laid.size.cx, k.expected + c);
    // Measuring the whole text must give the same width as laying out the line.
    EXPECT_EQ(fx.Text(s, k.before + u"\tC").cx, k.expected + c);
  }
  // Stop positions: MulDiv(k, 77, 32) full stops.
  CMultiLineLayout layout(fx.label.get(), nullptr, plain);
  // The index counts from 0, so 3 is stop 4: 231 / 32 = 7.2 gives 7 full stops. Index 31 gives
  // 2387 / 32 = 74.6, rounded up to 75.
  EXPECT_EQ(layout.TabStop(fx.dc, 0).cx, 0);
  EXPECT_EQ(layout.TabStop(fx.dc, 3).cx, fx.Piece(plain, u".......").cx);
  EXPECT_EQ(layout.TabStop(fx.dc, 31).cx, fx.Piece(plain, std::u16string(75, u'.')).cx);
}

TEST(MultiLineLayout, TextSizeCountsLinesAndHeights) {
  LayoutLabel fx;
  const MultiLineSettings s = TrueTypeSettings();
  const SIZE a = fx.Piece(s, u"A"), wide = fx.Piece(s, u"WWWW");
  // The widest line sets the width, while the heights of the lines add up.
  EXPECT_EQ(fx.Text(s, u"A\r\n\r\nWWWW").cx, wide.cx);
  EXPECT_EQ(fx.Text(s, u"A\r\n\r\nWWWW").cy, a.cy + wide.cy) << "two lines";
  EXPECT_EQ(fx.Text(s, u"A\r\n \r\nWWWW").cy, a.cy + fx.Piece(s, u" ").cy + wide.cy) << "three lines";

  // A 12-point height: the word is measured 4.2 mm high, the rest at the field's height.
  MultiLineSettings at42 = s;
  at42.heightCode = 0x4000 | 42;
  const SIZE small = fx.Piece(at42, u"W");
  EXPECT_EQ(fx.Text(s, u"<h12>W</h>A").cx, small.cx + a.cx);
  // The tallest run sets the height of a line, so the small W does not lower it. With the W alone,
  // the line shrinks to the height of the tag and the field's own height plays no part.
  EXPECT_EQ(fx.Text(s, u"<h12>W</h>A").cy, a.cy);
  EXPECT_EQ(fx.Text(s, u"<h12>W</h>").cy, small.cy);
  EXPECT_LT(small.cy, a.cy);
  // An invalid height tag is text.
  EXPECT_EQ(fx.Text(s, u"<h0>W").cx, fx.Piece(s, u"<h0>W").cx);
  // Bold runs are wider than plain ones; the tags take no room.
  MultiLineSettings bold = s;
  bold.style = 0x1002;
  // The closing mark switches bold off again, so A is expected at its plain width.
  EXPECT_EQ(fx.Text(s, u"<b>WW</b>A").cx, fx.Piece(bold, u"WW").cx + a.cx);
  // A field style of bold is switched off where the text has bold marks: they alone decide.
  EXPECT_EQ(fx.Text(bold, u"<b>WW</b>A").cx, fx.Piece(bold, u"WW").cx + a.cx);
}
