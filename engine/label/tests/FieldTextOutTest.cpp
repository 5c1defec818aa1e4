// A field's text and bitmaps drawn offscreen: colours, highlighted runs, the digits 6 and
// 9 underlined, inline style codes, and lines fitted into their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/label/drawing/FieldTextLine.h"
#include "engine/label/drawing/InlineTextOut.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

namespace {

using testsupport::TestTextField;

constexpr COLORREF kWhite = 0xFFFFFF;

struct FixedField : TestTextField {
  using TestTextField::TestTextField;
  int GetPropTextFontNeverChanges() override { return 1; }
};

// A white colour bitmap in a memory context, one unit a pixel.
struct Canvas {
  Canvas(int w = 600, int h = 200) : width(w), height(h) {
    plat::gdi::EnsureGuiApplication();
    dc = plat::gdi::CreateMemoryDC(96, 96);
    HDC screen = GetDC(nullptr);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y) & 0xFFFFFF; }
  // The smallest rectangle around every pixel that is not white; empty when none.
  RECT Ink() const {
    RECT r{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y) != kWhite) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x);
          r.bottom = std::max<LONG>(r.bottom, y);
        }
    return r;
  }
  int width, height;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

LOGFONTW Font(int height, int weight = FW_NORMAL) {
  LOGFONTW lf{};
  lf.lfHeight = -height;
  lf.lfWeight = weight;
  const std::u16string face = u"Liberation Sans";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  return lf;
}

struct Selected {
  Selected(HDC dc, const LOGFONTW& lf) : dc(dc), font(CreateFontIndirectW(&lf)), old(SelectObject(dc, font)) {}
  ~Selected() {
    SelectObject(dc, old);
    DeleteObject(font);
  }
  HDC dc;
  HFONT font;
  HGDIOBJ old;
};

int Width(HDC dc, const std::u16string& text) {
  SIZE s{};
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &s);
  return s.cx;
}

}  // namespace

TEST(FieldTextColors, ColoursOfTheContext) {
  labeltest::LabelFixture f;
  auto* field = f.Text(u"T");
  field->Record().colorMarker = CField::kRgbColorMarker;
  field->Record().foreColor = 0x0000FF;
  Canvas c;
  struct Case {
    int inverse, grey;
    COLORREF background, wantBack, wantText;
  } cases[] = {
      {0, 0, 0x00FF00, 0x00FF00, 0x0000FF},
      {0, 0, 0x0000FF, 0xFFFF00, 0x0000FF},  // a background like the text is inverted
      {1, 0, 0x00FF00, 0x0000FF, 0x00FF00},  // inverse swaps them
      {0, 1, 0x00FF00, kWhite, 0xC0C0C0},    // grey: window background, light grey text
  };
  for (const Case& k : cases) {
    field->SetTextColorsEx(c.dc, k.inverse, k.grey, k.background);
    EXPECT_EQ(GetBkColor(c.dc) & 0xFFFFFF, k.wantBack) << k.inverse << k.grey;
    EXPECT_EQ(GetTextColor(c.dc) & 0xFFFFFF, k.wantText) << k.inverse << k.grey;
  }
  // White on white paper shows on screen, and stays white while printing.
  field->Record().foreColor = kWhite;
  field->SetTextColors(c.dc, 0, 0);
  EXPECT_EQ(GetTextColor(c.dc) & 0xFFFFFF, 0x7F7F7Fu);
  f.label->Data().printing = 1;
  field->SetTextColors(c.dc, 0, 0);
  EXPECT_EQ(GetTextColor(c.dc) & 0xFFFFFF, kWhite);
}

TEST(FieldTextColors, BitmapIntoTheBoxAndHatchWithout) {
  labeltest::LabelFixture f;
  auto* field = f.Text(u"T");
  Canvas c(200, 100);
  // A 2 x 1 colour bitmap: red left, blue right, stretched into 40 x 20.
  HDC screen = GetDC(nullptr);
  auto make = [&] {
    HBITMAP b = CreateCompatibleBitmap(screen, 2, 1);
    HDC m = CreateCompatibleDC(c.dc);
    HGDIOBJ o = SelectObject(m, b);
    SetPixel(m, 0, 0, RGB(255, 0, 0));
    SetPixel(m, 1, 0, RGB(0, 0, 255));
    SelectObject(m, o);
    DeleteDC(m);
    return b;
  };
  RECT dest{10, 10, 50, 30};
  field->DrawLabelObjectFromBitmap(c.dc, make(), &dest, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(c.At(15, 20), COLORREF(RGB(255, 0, 0)));
  EXPECT_EQ(c.At(45, 20), COLORREF(RGB(0, 0, 255)));
  RECT mirrored{60, 10, 100, 30};
  field->DrawLabelObjectFromBitmap(c.dc, make(), &mirrored, nullptr, 0, 0, 0, 1);
  EXPECT_EQ(c.At(65, 20), COLORREF(RGB(0, 0, 255)));
  EXPECT_EQ(c.At(95, 20), COLORREF(RGB(255, 0, 0)));
  // The source starts at its second column: blue all over.
  RECT skipped{110, 10, 150, 30}, from{1, 0, 0, 0};
  field->DrawLabelObjectFromBitmap(c.dc, make(), &skipped, &from, 0, 0, 0, 0);
  EXPECT_EQ(c.At(115, 20), COLORREF(RGB(0, 0, 255)));
  ReleaseDC(nullptr, screen);
  // No bitmap: a black hatch, vertical lines for an even style.
  RECT hatch{10, 50, 60, 90};
  field->DrawLabelObjectFromBitmap(c.dc, nullptr, &hatch, nullptr, 0, 2, 0, 0);
  int blackColumns = 0;
  for (int x = 10; x < 60; ++x) blackColumns += c.At(x, 60) == 0 && c.At(x, 80) == 0;
  EXPECT_GT(blackColumns, 0);
  int blackInRow = 0;
  for (int x = 10; x < 60; ++x) blackInRow += c.At(x, 70) == 0;
  EXPECT_LT(blackInRow, 50);  // lines, not a fill
}

TEST(FieldTextRuns, HighlightRunsRestoreTheColoursBefore) {
  labeltest::LabelFixture f;
  auto* field = f.Text(u"T");
  Canvas c;
  Selected font(c.dc, Font(40));
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(0, 255, 0));
  SetTextColor(c.dc, 0);
  const BYTE codes[] = {0, 0, 5, 5, 0};
  const std::u16string text = u"iiiii";
  const int w = Width(c.dc, u"i");
  ASSERT_TRUE(field->HiliteExtTextOut(c.dc, 10, 10, 0, nullptr, text.c_str(), 5, nullptr, codes));
  // Backgrounds at the top of each character cell: green, blue (default highlight), green.
  EXPECT_EQ(c.At(10 + w / 2, 12), COLORREF(RGB(0, 255, 0)));
  EXPECT_EQ(c.At(10 + 2 * w + w / 2, 12), 0xFF0000u);
  EXPECT_EQ(c.At(10 + 4 * w + w / 2, 12), COLORREF(RGB(0, 255, 0)));
  EXPECT_EQ(GetBkColor(c.dc) & 0xFFFFFF, COLORREF(RGB(0, 255, 0)));
}

TEST(FieldTextRuns, OnlySixAndNineUnderlined) {
  labeltest::LabelFixture f;
  auto* field = f.Text(u"T");
  Canvas c;
  Selected font(c.dc, Font(40));
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, 0);
  const std::u16string text = u"1691";
  ASSERT_TRUE(field->MyExtTextOut(c.dc, 10, 10, 0, nullptr, text.c_str(), 4, nullptr, 1, nullptr));
  const int w = Width(c.dc, u"1");
  // An underline is a row of ink below the digits: look for one under each character.
  auto underlined = [&](int index) {
    for (int y = 10 + 38; y < 10 + 48; ++y) {
      int run = 0;
      for (int x = 10 + index * w + 2; x < 10 + (index + 1) * w - 2; ++x) run += c.At(x, y) != kWhite;
      if (run >= w - 5) return true;
    }
    return false;
  };
  EXPECT_FALSE(underlined(0));
  EXPECT_TRUE(underlined(1));
  EXPECT_TRUE(underlined(2));
  EXPECT_FALSE(underlined(3));
}

TEST(FieldTextRuns, InlineCodesDrawThePartsInTheirStyles) {
  Canvas a, b;
  SetBkMode(a.dc, TRANSPARENT);
  SetBkMode(b.dc, TRANSPARENT);
  {
    Selected font(a.dc, Font(40));
    const std::u16string text = u"A\uE400B\uE400C";
    std::vector<int> advances(text.size());
    inlinestyle::OwnWidths(a.dc, text, advances.data());
    EXPECT_EQ(advances[1], 0);
    EXPECT_EQ(advances[3], 0);
    inlinestyle::DrawLine(a.dc, 10, 10, 0, nullptr, text, advances.data(), 1, 0);
  }
  // The same, drawn part by part by hand.
  int x = 10;
  for (auto [part, weight] : {std::pair{u"A", FW_NORMAL}, std::pair{u"B", FW_BOLD}, std::pair{u"C", FW_NORMAL}}) {
    Selected font(b.dc, Font(40, weight));
    const std::u16string one = part;
    TextOutW(b.dc, x, 10, one.c_str(), 1);
    x += Width(b.dc, one);
  }
  int different = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x2 = 0; x2 < a.width; ++x2) different += a.At(x2, y) != b.At(x2, y);
  EXPECT_EQ(different, 0);
}

// A size change (U+E403 and a width in tenths of a millimetre) is drawn at its own size
// under the mapping's scale: 12 points high and the given width, like the measure.
TEST(FieldTextRuns, InlineSizeChangeDrawnAtItsOwnSize) {
  const std::u16string text = u"A\uE403\u0032B\uE403C";
  Canvas a, b, c;
  for (Canvas* k : {&a, &b, &c}) SetBkMode(k->dc, TRANSPARENT);
  {
    inlinestyle::SizeScaleScope scale(inlinestyle::SizeScale{0.5, 0.5});
    Selected font(a.dc, Font(40));
    std::vector<int> advances(text.size());
    inlinestyle::OwnWidths(a.dc, text, advances.data());
    EXPECT_EQ(advances[1] + advances[2] + advances[4], 0);
    inlinestyle::DrawLine(a.dc, 10, 10, 0, nullptr, text, advances.data(), 1, 0);
    // measured as drawn
    int sum = 0;
    for (int v : advances) sum += v;
    EXPECT_EQ(inlinestyle::MeasureLine(a.dc, text, 400).cx, sum);
  }
  LOGFONTW changed = Font(21);  // 12 points are 42.3 tenths, 21 units at half a unit per tenth
  changed.lfWidth = 25;          // 50 tenths
  int x = 10;
  for (auto [part, lf] : {std::pair{u"A", Font(40)}, std::pair{u"B", changed}, std::pair{u"C", Font(40)}}) {
    Selected font(b.dc, lf);
    const std::u16string one = part;
    TextOutW(b.dc, x, 10, one.c_str(), 1);
    x += Width(b.dc, one);
  }
  int different = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x2 = 0; x2 < a.width; ++x2) different += a.At(x2, y) != b.At(x2, y);
  EXPECT_EQ(different, 0);
  // Without a scale in force the change keeps the line's font.
  {
    Selected font(c.dc, Font(40));
    EXPECT_EQ(inlinestyle::MeasureLine(c.dc, text, 400).cx, inlinestyle::MeasureLine(c.dc, u"A", 400).cx +
                                                                 inlinestyle::MeasureLine(c.dc, u"B", 400).cx +
                                                                 inlinestyle::MeasureLine(c.dc, u"C", 400).cx);
  }
}

TEST(FieldTextOut, InkStaysInsideTheBox) {
  labeltest::LabelFixture f;
  struct Case {
    RECT box;
    std::u16string text;
    int height;
  } cases[] = {
      {{20, 20, 300, 80}, u"Orvane", 40},
      {{20, 20, 120, 60}, u"A long text in a small box", 40},
      {{20, 20, 580, 60}, u"Hi", 20},
      {{20, 20, 200, 180}, u"Tall", 12},
      {{20, 20, 400, 70}, u"Bold\uE400 part\uE400 plain", 30},
  };
  for (const Case& k : cases) {
    auto* field = f.Text(u"");
    Canvas c;
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, 0);
    const LOGFONTW lf = Font(k.height);
    FieldTextLine line;
    line.box = k.box;
    line.x = k.box.left;
    line.y = k.box.top;
    line.text = k.text.c_str();
    line.count = int(k.text.size());
    line.font = &lf;
    field->FieldTextOutCommon(c.dc, line);
    const RECT ink = c.Ink();
    ASSERT_GE(ink.right, 0) << "nothing drawn";
    EXPECT_GE(ink.left, k.box.left);
    EXPECT_GE(ink.top, k.box.top);
    EXPECT_LT(ink.right, k.box.right);
    EXPECT_LT(ink.bottom, k.box.bottom);
    EXPECT_EQ(field->IsTextScalingCached(), 1);
  }
}

TEST(FieldTextOut, AFixedSizeTextKeepsALastCharacterOverflowingByUpTo30Percent) {
  labeltest::LabelFixture f;
  auto* field = new FixedField(f.label.get(), u"F");
  f.label->AddFieldEx(field, 0, 0);
  const LOGFONTW lf = Font(40);
  int whole = 0, first = 0, last = 0;
  {
    Canvas probe;
    Selected font(probe.dc, lf);
    whole = inlinestyle::MeasureLine(probe.dc, u"AW", 400).cx;
    first = Width(probe.dc, u"A");
    last = Width(probe.dc, u"W");
  }
  const std::u16string text = u"AW";
  auto inkRight = [&](int boxWidth) {
    Canvas c;
    SetBkMode(c.dc, TRANSPARENT);
    FieldTextLine line;
    line.box = RECT{10, 10, 10 + boxWidth, 60};
    line.x = 10;
    line.y = 10;
    line.text = text.c_str();
    line.count = 2;
    line.font = &lf;
    field->FieldTextOutCommon(c.dc, line);
    return c.Ink().right;
  };
  const int keep = whole - last * 3 / 10;
  EXPECT_GT(inkRight(keep), 10 + first);       // W drawn
  EXPECT_LE(inkRight(keep - 1), 10 + first);   // one unit less room drops it
  EXPECT_EQ(inkRight(first * 6 / 10), -1);     // a single A that does not fit: nothing
}

TEST(FieldTextOut, ItalicTextMeasuresAQuarterOfItsLastCharacterLonger) {
  labeltest::LabelFixture f;
  auto* field = f.Text(u"T");
  Canvas c;
  Selected font(c.dc, Font(40));
  SIZE plain{}, italic{};
  const std::u16string text = u"AB";
  field->CalcLengthOfText(c.dc, 0, 0, text.c_str(), 2, nullptr, &plain, 0, 0);
  field->CalcLengthOfText(c.dc, 0, 0, text.c_str(), 2, nullptr, &italic, 0, 0x1004);
  EXPECT_EQ(italic.cx - plain.cx, Width(c.dc, u"B") / 4);
  SIZE smallest{10000, 5};
  field->CalcLengthOfText(c.dc, 0, 1, text.c_str(), 2, &smallest, &plain, 1, 0);
  EXPECT_EQ(smallest.cx, plain.cx);
  EXPECT_EQ(smallest.cy, 5);
}

TEST(FieldTextOut, LargestFontThatFits) {
  labeltest::LabelFixture f;
  auto* field = f.Text(u"T");
  Canvas c;
  const std::u16string text = u"Fit";
  LOGFONTW lf = Font(10);
  HFONT made = nullptr;
  HGDIOBJ old = nullptr;
  int fitted = -1;
  // Room for everything: the largest height, not a fitted one.
  SIZE s = field->FindLargestFontThatFits(c.dc, text.c_str(), 3, 500, 200, &lf, &made, &old, 30, &fitted);
  EXPECT_EQ(fitted, 0);
  EXPECT_EQ(lf.lfHeight, -30);
  EXPECT_LT(s.cx, 500);
  SelectObject(c.dc, old);
  DeleteObject(made);
  // A box 40 high: the last height whose text is still lower than 40.
  lf = Font(10);
  s = field->FindLargestFontThatFits(c.dc, text.c_str(), 3, 500, 40, &lf, &made, &old, 100, &fitted);
  EXPECT_EQ(fitted, 1);
  EXPECT_LT(s.cy, 40);
  LOGFONTW bigger = lf;
  bigger.lfHeight -= 1;
  {
    Selected next(c.dc, bigger);
    EXPECT_GE(inlinestyle::MeasureLine(c.dc, text, 400).cy, 40);
  }
  SelectObject(c.dc, old);
  DeleteObject(made);
}

TEST(FieldTextOut, BitmapNamesForThePrinter) {
  labeltest::LabelFixture f;
  f.Text(u"A");
  f.Text(u"B");
  f.Text(u"C");
  f.Text(u"D");
  auto* unnamed = f.Text(u"");
  const int number = f.label->GetInternalFieldNummber(unnamed);
  EXPECT_EQ(unnamed->BitmapNameForPrinter(u"A"), u"_Field" + [&] {
    const std::string n = std::to_string(number);
    return std::u16string(n.begin(), n.end());
  }() + u"_A");
  auto* named = f.Text(u"Price");
  EXPECT_EQ(named->BitmapNameForPrinter(u"A"), u"Price");
}

TEST(FieldTextOut, TheCachedScalingHoldsOnlyForTheSameTextBoxAndFont) {
  labeltest::LabelFixture f;
  auto* field = f.Text(u"T");
  const LOGFONTW lf = Font(40);
  auto draw = [&](const std::u16string& text, RECT box) {
    Canvas c;
    SetBkMode(c.dc, TRANSPARENT);
    FieldTextLine line;
    line.box = box;
    line.x = box.left;
    line.y = box.top;
    line.text = text.c_str();
    line.count = int(text.size());
    line.font = &lf;
    field->FieldTextOutCommon(c.dc, line);
    return c.Ink();
  };
  const RECT wide{10, 10, 500, 70};
  const RECT first = draw(u"Short", wide);
  EXPECT_EQ(field->IsTextScalingCached(), 1);
  // A longer text in the same box is fitted again, not drawn with the short one's font.
  const RECT longer = draw(u"A much longer text than before", wide);
  EXPECT_LT(longer.right, wide.right);
  // A smaller box too.
  const RECT small{10, 10, 200, 40};
  const RECT shrunk = draw(u"Short", small);
  EXPECT_LT(shrunk.right, small.right);
  EXPECT_LT(shrunk.bottom, small.bottom);
  EXPECT_GT(first.right, shrunk.right);
}
