// A text field drawn on the label view: the inline style codes cut the text into runs
// drawn in their own styles (compared by pixels with the runs drawn by hand, and with the
// widths QFontMetrics gives), the strike-through line, highlighted characters, the digits 6
// and 9 underlined, mirrored and turned text.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTransform>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/util/FixedText.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/core/setup/SetupData.h"
#include "engine/fields/TextFieldFontCommon.h"
#include "engine/fields/tests/TextFieldTestBase.h"
#include "engine/fields/tests/TextOcr.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"

using fixedtext::Store;

namespace {

constexpr int kDrawHeight = 60;  // tenths of a millimetre, drawn one unit a pixel

// A white colour bitmap in a memory context, one label unit a pixel.
struct DrawCanvas {
  explicit DrawCanvas(int w = 700, int h = 220) : width(w), height(h) {
    plat::gdi::EnsureGuiApplication();
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~DrawCanvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  QImage Image() {
    SelectObject(dc, old);
    QImage image = plat::gdi::ImageFromBitmap(bitmap).convertToFormat(QImage::Format_RGB32);
    SelectObject(dc, bitmap);
    return image;
  }
  int width, height;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

bool DrawInk(QRgb c) { return qGray(c) < 128; }

// Pixels whose ink differs between the two pictures, the second moved by up to `shift`
// pixels each way, at the best such move.
long DrawDiff(const QImage& a, const QImage& b, int shift = 2) {
  long best = -1;
  for (int dy = -shift; dy <= shift; ++dy)
    for (int dx = -shift; dx <= shift; ++dx) {
      long n = 0;
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
          const int bx = x + dx, by = y + dy;
          const bool other = bx >= 0 && by >= 0 && bx < b.width() && by < b.height() && DrawInk(b.pixel(bx, by));
          n += DrawInk(a.pixel(x, y)) != other;
        }
      if (best < 0 || n < best) best = n;
    }
  return best;
}

long DrawInkCount(const QImage& a) {
  long n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += DrawInk(a.pixel(x, y));
  return n;
}

// One run drawn by hand: its text and style word.
struct HandRun {
  std::u16string text;
  int style;
};

// The runs drawn one after the other with TextOutW in fonts made for their styles, each
// starting where the one before ended.
QImage DrawByHand(CLabel* label, const std::vector<HandRun>& runs, POINT at) {
  DrawCanvas canvas;
  CTTfont tt(label, nullptr);
  int x = at.x;
  for (const HandRun& r : runs) {
    HFONT font = tt.ttFieldFont(u"Liberation Sans", 0x4000, 0x4000 | kDrawHeight, WORD(r.style), 0, 0, 0, true);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOutW(canvas.dc, x, at.y, reinterpret_cast<const WCHAR*>(r.text.c_str()), int(r.text.size()));
    SIZE s{};
    GetTextExtentPoint32W(canvas.dc, reinterpret_cast<const WCHAR*>(r.text.c_str()), int(r.text.size()), &s);
    x += s.cx;
    SelectObject(canvas.dc, old);
    DeleteObject(font);
  }
  return canvas.Image();
}

struct DrawLabel : texttest::TextLabel {
  // Black and white: entry 0 is the text's black.
  DrawLabel() : texttest::TextLabel(2000, 1000) { driver.SetColors({0, 0, 0, 255, 255, 255}); }
  // A field whose box is the measured extent of its text at (50, 50).
  CFldText* Field(const std::u16string& text) {
    CFldText* f = Add(u"Drawn", text);
    Store(f->Text().ttFontName, u"Liberation Sans");
    f->Text().fontId = 0;
    f->Text().sizeHeight = 0x4000 | kDrawHeight;
    f->Text().sizeWidth = 0x4000;
    f->Text().textStyle = 0x1000;
    const SIZE extent = f->MeasureText(text);
    f->Record().box = RECT{50, 50, 50 + extent.cx, 50 + extent.cy};
    return f;
  }
  QImage Drawn(CFldText* f) {
    DrawCanvas canvas;
    f->Draw(canvas.dc, 0);
    return canvas.Image();
  }
};

}  // namespace

// Each case: the field's text, the runs as they must look, and the runs as a reader of
// another table of codes would draw them.
TEST(TextDraw, InlineCodesDrawRunsInTheirStyles) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<HandRun> right, wrong;
  };
  const std::vector<Case> cases = {
      {"U+E400 bold", u"AB\uE400CD", {{u"AB", 0x1000}, {u"CD", 0x1002}}, {{u"ABCD", 0x1000}}},
      {"11 italic", u"AB\x0B" u"CD", {{u"AB", 0x1000}, {u"CD", 0x1004}}, {{u"ABCD", 0x1000}}},
      {"U+E401 italic", u"AB\uE401CD", {{u"AB", 0x1000}, {u"CD", 0x1004}}, {{u"ABCD", 0x1000}}},
      {"14 ends bold", u"\uE400AB\x0E" u"CD", {{u"AB", 0x1002}, {u"CD", 0x1000}}, {{u"ABCD", 0x1002}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawLabel fx;
    CFldText* f = fx.Field(c.text);
    const QImage drawn = fx.Drawn(f);
    const QImage right = DrawByHand(fx.label.get(), c.right, POINT{50, 50});
    const QImage wrong = DrawByHand(fx.label.get(), c.wrong, POINT{50, 50});
    const long ink = DrawInkCount(right);
    ASSERT_GT(ink, 500);
    const long near = DrawDiff(drawn, right), far = DrawDiff(drawn, wrong);
    EXPECT_LT(near, ink / 10) << "drawn as the runs by hand";
    EXPECT_GT(far, near * 3 / 2) << "not as the other table would draw it";
  }
}

// How far the ink of the columns from x0 on leans right: the mean column of its top third
// less that of its bottom third.
double DrawSlant(const QImage& a, int x0) {
  int top = a.height(), bottom = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = x0; x < a.width(); ++x)
      if (DrawInk(a.pixel(x, y))) top = std::min(top, y), bottom = std::max(bottom, y);
  const int third = (bottom - top + 1) / 3;
  auto mean = [&](int from, int to) {
    double sum = 0;
    long n = 0;
    for (int y = from; y < to; ++y)
      for (int x = x0; x < a.width(); ++x)
        if (DrawInk(a.pixel(x, y))) sum += x, ++n;
    return n ? sum / double(n) : 0.0;
  };
  return mean(top, top + third) - mean(bottom + 1 - third, bottom + 1);
}

// A tab, once the italic code of drawing, is text: what follows it stays upright.
TEST(TextDraw, TabDoesNotToggleItalic) {
  DrawLabel fx;
  const QImage tab = fx.Drawn(fx.Field(u"AB\tOO"));
  DrawLabel italic;
  const QImage slanted = italic.Drawn(italic.Field(u"AB\x0BOO"));
  // The Os stand right of where "AB" ends.
  const int x0 = int(fx.Field(u"AB")->Record().box.right) + 2;
  EXPECT_LT(std::abs(DrawSlant(tab, x0)), 2.0) << "upright after the tab";
  EXPECT_GT(DrawSlant(slanted, x0), 4.0) << "italic after code 11";
}

// The box measured for a text with codes is the box its drawing fills, and its length is
// the sum of the runs' widths QFontMetrics gives.
TEST(TextDraw, MeasuredBoxIsTheDrawnText) {
  DrawLabel fx;
  const std::u16string text = u"Lot\uE400 4711\uE400 A";
  CFldText* f = fx.Field(text);
  const RECT box = f->Record().box;
  QFont plain(QStringLiteral("Liberation Sans"));
  plain.setPixelSize(kDrawHeight);
  plain.setKerning(false);
  QFont bold = plain;
  bold.setBold(true);
  const double expected = QFontMetricsF(plain).horizontalAdvance(QStringLiteral("Lot")) +
                          QFontMetricsF(bold).horizontalAdvance(QStringLiteral(" 4711")) +
                          QFontMetricsF(plain).horizontalAdvance(QStringLiteral(" A"));
  EXPECT_NEAR(box.right - box.left, expected, 3);
  const QImage drawn = fx.Drawn(f);
  const auto [first, last] = texttest::InkColumns(drawn);
  EXPECT_GE(first, box.left);
  EXPECT_LE(last, box.right + 1) << "the ink ends inside the measured box";
  EXPECT_GT(last, box.right - 8) << "and fills it";
}

TEST(TextDraw, StrikeThroughLineIsEightPercentOfTheDepth) {
  DrawLabel fx;
  CFldText* f = fx.Field(u"AB");
  f->Text().layoutFlags |= kLayNoAutoSize;  // the text stays at its size in the long box
  f->Record().box = RECT{50, 50, 450, 90};
  f->SetStrikeThrough(1);
  const QImage drawn = fx.Drawn(f);
  // Past the text, the line alone: MulDiv(40, 8, 100) = 3 pixels, at the middle less half.
  int dark = 0, top = -1;
  for (int y = 40; y < 100; ++y)
    if (DrawInk(drawn.pixel(400, y))) {
      ++dark;
      if (top < 0) top = y;
    }
  EXPECT_EQ(dark, 3);
  EXPECT_NEAR(top, 70 - 1 - 1, 1);
  EXPECT_FALSE(DrawInk(drawn.pixel(460, 70))) << "edge to edge of the box only";
}

TEST(TextDraw, HighlightedCharactersAndUnderlinedSixesAndNines) {
  DrawLabel fx;
  CFldText* f = fx.Field(u"1691");
  f->HiLiteField(1, 1, 2);
  const QImage drawn = fx.Drawn(f);
  const RECT box = f->Record().box;
  // White on blue behind the second and third characters only.
  int blueLeft = -1, blueRight = -1;
  for (int x = box.left; x < box.right; ++x)
    if (drawn.pixel(x, (box.top + box.bottom) / 2) == qRgb(0, 0, 255) ||
        drawn.pixel(x, box.top + 3) == qRgb(0, 0, 255)) {
      if (blueLeft < 0) blueLeft = x;
      blueRight = x;
    }
  ASSERT_GE(blueLeft, 0) << "a highlight is drawn";
  QFont plain(QStringLiteral("Liberation Sans"));
  plain.setPixelSize(kDrawHeight);
  const double one = QFontMetricsF(plain).horizontalAdvance(QStringLiteral("1"));
  EXPECT_NEAR(blueLeft, box.left + one, 3);
  EXPECT_NEAR(blueRight, box.right - one, 3);

  DrawLabel under;
  CFldText* g = under.Field(u"1691");
  g->Text().styleFlags |= kStyUnderline69;
  const QImage lined = under.Drawn(g);
  const QImage plainDrawn = under.Drawn(under.Field(u"1691"));
  // The underline: the row with the most ink where the plain drawing has none.
  int row = -1, most = 0;
  for (int y = 50; y < 50 + 80; ++y) {
    int n = 0;
    bool plainInk = false;
    for (int x = 0; x < lined.width(); ++x) {
      n += DrawInk(lined.pixel(x, y));
      plainInk = plainInk || DrawInk(plainDrawn.pixel(x, y));
    }
    if (!plainInk && n > most) most = n, row = y;
  }
  ASSERT_GE(row, 0) << "an underline is drawn";
  int left = 10000, right = -1;
  for (int x = 0; x < lined.width(); ++x)
    if (DrawInk(lined.pixel(x, row))) left = std::min(left, x), right = std::max(right, x);
  EXPECT_NEAR(left, box.left + one, 3) << "not under the first 1";
  EXPECT_NEAR(right, box.right - one, 3) << "nor under the last";
}

TEST(TextDraw, TurnedTextOnTheViewReadsBack) {
  DrawLabel fx;
  CFldText* f = fx.Field(u"LOT 4711");
  f->Record().box = RECT{150, 40, 450, 200};
  f->SetFreeAngle(30);
  DrawCanvas canvas;
  f->Draw(canvas.dc, 0);
  QImage back = canvas.Image().transformed(QTransform().rotate(-30), Qt::SmoothTransformation);
  QImage white(back.size(), QImage::Format_RGB32);
  white.fill(Qt::white);
  for (int y = 0; y < back.height(); ++y)
    for (int x = 0; x < back.width(); ++x)
      if (qAlpha(back.pixel(x, y)) == 255) white.setPixel(x, y, back.pixel(x, y));
  EXPECT_EQ(texttest::Ocr(white, 1), "LOT 4711");
}

// Where mirrored fields are enabled, a mirrored field shows its text flipped in its box.
TEST(TextDraw, MirroredFieldShowsItsTextFlipped) {
  CSetupData setup;
  setup.Data().EnableMirror = 1;
  DrawLabel fx;
  fx.label = std::make_unique<CLabel>(new CGuiIf(testsupport::RecordingHost::Function(), fx.hosts.guiHost.UserValue()),
                                      &fx.hosts.app, nullptr, &setup);
  fx.label->SetDriver(&fx.driver);
  fx.label->Record().width = 2000;
  fx.label->Record().height = 1000;
  fx.label->Data().formatDefined = 1;
  CFldText* f = fx.Field(u"LOT 47");
  const QImage plain = fx.Drawn(f);
  f->Text().styleFlags |= kStyMirror;
  const QImage mirrored = fx.Drawn(f);
  const RECT box = f->Record().box;
  // The plain drawing flipped within the box.
  QImage flipped(plain.size(), QImage::Format_RGB32);
  flipped.fill(Qt::white);
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) flipped.setPixel(box.left + box.right - 1 - x, y, plain.pixel(x, y));
  const long ink = DrawInkCount(plain);
  ASSERT_GT(ink, 500);
  EXPECT_LT(DrawDiff(mirrored, flipped), ink / 10) << "the text flipped in its box";
  EXPECT_GT(DrawDiff(mirrored, plain), ink / 2) << "not as it reads";
  fx.label.reset();
}

// A number field (a name beginning with "#") shows without its leading zeros, as it
// prints, its box following the shorter text.
TEST(TextDraw, NumberFieldShowsWithoutLeadingZeros) {
  const struct {
    const char16_t* content;
    const char16_t* shown;
  } cases[] = {{u"000042", u"42"}, {u"0000.50", u"0.50"}, {u"0000", u"0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shown, c.shown + std::char_traits<char16_t>::length(c.shown)));
    DrawLabel fx;
    CFldText* number = fx.Field(c.content);
    number->SetFieldName(u"#Qty");
    const RECT box = number->Record().box;
    const QImage drawn = fx.Drawn(number);
    EXPECT_EQ(number->Record().box.right, box.right) << "the box changes for the drawing only";
    DrawLabel plain;
    const QImage expected = plain.Drawn(plain.Field(c.shown));
    ASSERT_GT(DrawInkCount(expected), 100);
    EXPECT_LT(DrawDiff(drawn, expected, 1), DrawInkCount(expected) / 20);
  }
}

// While a text field draws its text the label's drawing state says so, and says when the
// text goes into a bitmap of its own; both marks are gone afterwards.
TEST(TextDraw, DrawingStateIsMarkedWhileTheTextIsDrawn) {
  DrawLabel fx;
  CFldText* f = fx.Field(u"LOT 4711");
  std::vector<std::pair<int, int>> seen;
  fx.driver.handlers[1] = [&](char16_t*, std::intptr_t) {
    seen.emplace_back(fx.label->Drawing().drawingText, fx.label->Drawing().drawingIntoBitmap);
    return 0;
  };
  auto saw = [&](std::pair<int, int> state) { return std::find(seen.begin(), seen.end(), state) != seen.end(); };
  fx.Drawn(f);
  EXPECT_TRUE(saw({1, 0})) << "drawing on the view";
  EXPECT_FALSE(saw({1, 1}));
  EXPECT_EQ(fx.label->Drawing().drawingText, 0);
  seen.clear();
  RECT rect = f->Record().box;
  HBITMAP bitmap = f->Renderer().RenderToBitmap(&rect, u"LOT 4711", u"Liberation Sans", 1, nullptr);
  ASSERT_NE(bitmap, nullptr);
  DeleteObject(bitmap);
  EXPECT_TRUE(saw({1, 1})) << "drawing into the field's bitmap";
  EXPECT_EQ(fx.label->Drawing().drawingText, 0);
  EXPECT_EQ(fx.label->Drawing().drawingIntoBitmap, 0);
}

// A mirrored transparent field on a colour printer is shown as a colour picture that leaves
// its background out, so what lies under the box shows through; an opaque one's mirrored
// picture covers the box.
TEST(TextDraw, MirroredTransparentFieldOnAColourPrinterLeavesItsBackgroundOut) {
  CSetupData setup;
  setup.Data().EnableMirror = 1;
  for (int transparent : {1, 0}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    DrawLabel fx;
    fx.label = std::make_unique<CLabel>(
        new CGuiIf(testsupport::RecordingHost::Function(), fx.hosts.guiHost.UserValue()), &fx.hosts.app, nullptr,
        &setup);
    fx.label->SetDriver(&fx.driver);
    fx.label->Record().width = 2000;
    fx.label->Record().height = 1000;
    fx.label->Data().formatDefined = 1;
    fx.driver.answers[subcode::ColourPrinter] = 1;  // a colour printer
    CFldText* f = fx.Field(u"LOT 47");
    f->Text().styleFlags |= kStyMirror;
    if (transparent) f->Text().optionFlags |= kOptTransparent;
    f->SetPrinterHeadNumberBK(1);  // white
    DrawCanvas canvas;
    const COLORREF under = RGB(250, 240, 10);
    HBRUSH yellow = CreateSolidBrush(under);
    RECT all{0, 0, canvas.width, canvas.height};
    FillRect(canvas.dc, &all, yellow);
    DeleteObject(yellow);
    f->Draw(canvas.dc, 0);
    const QImage drawn = canvas.Image();
    const RECT box = f->Record().box;
    long yellowInBox = 0, whiteInBox = 0, ink = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) {
        const QRgb c = drawn.pixel(x, y);
        yellowInBox += c == qRgb(250, 240, 10);
        whiteInBox += c == qRgb(255, 255, 255);
        ink += DrawInk(c);
      }
    const long area = long(box.right - box.left) * (box.bottom - box.top);
    EXPECT_GT(ink, area / 20) << "the text is shown";
    if (transparent) {
      EXPECT_GT(yellowInBox, area / 2) << "the background is left out";
      EXPECT_EQ(whiteInBox, 0);
    } else {
      EXPECT_GT(whiteInBox, area / 2) << "the picture covers the box";
    }
    // The text reads mirrored: flipped back within the box it is the plain text.
    QImage back(drawn.size(), QImage::Format_RGB32);
    back.fill(Qt::white);
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x)
        if (DrawInk(drawn.pixel(x, y))) back.setPixel(box.left + box.right - 1 - x, y, qRgb(0, 0, 0));
    EXPECT_EQ(texttest::Ocr(back.copy(box.left - 10, box.top - 10, box.right - box.left + 20,
                                      box.bottom - box.top + 20)),
              "LOT 47");
    fx.label.reset();
  }
}

// The size code inside a field: U+E403 and a character s measure and draw what follows at
// width 0x4000 + s and height 0x4000, up to the next U+E403, which brings the field's size
// back; neither the codes nor s take any space. A field of the font's own width (as here)
// keeps the font's width for every part, as its text is measured.
TEST(TextDraw, SizeCodeInsideAFieldChangesTheSizeOfItsPart) {
  DrawLabel fx;
  const std::u16string text = u"AB\uE4032CD\uE403EF";
  CFldText* f = fx.Field(text);
  const RECT box = f->Record().box;
  // The parts measured on their own.
  HDC dc = CreateCompatibleDC(nullptr);
  CTTfont tt(fx.label.get(), nullptr);
  auto measure = [&](const std::u16string& part, WORD width, WORD height) {
    SIZE s{};
    tt.ttFieldCharStep(dc, u"Liberation Sans", width, height, 0x1000, &s, part, 400, 0, true);
    return s;
  };
  const SIZE ab = measure(u"AB", 0x4000, 0x4000 | kDrawHeight);
  const SIZE cd = measure(u"CD", 0x4000 | 50, 0x4000);
  const SIZE ef = measure(u"EF", 0x4000, 0x4000 | kDrawHeight);
  DeleteDC(dc);
  ASSERT_GT(cd.cx, 0);
  ASSERT_NE(cd.cy, ab.cy) << "the part between the codes has a size of its own";
  EXPECT_NEAR(box.right - box.left, ab.cx + cd.cx + ef.cx, 2) << "the box holds the three parts";
  EXPECT_EQ(box.bottom - box.top, std::max({ab.cy, cd.cy, ef.cy}));
  // Drawn: "EF" stands after the other two parts, at the field's own size.
  const QImage drawn = fx.Drawn(f);
  DrawLabel plainFx;
  CFldText* plain = plainFx.Field(u"EF");
  plain->Record().box.left += ab.cx + cd.cx;
  plain->Record().box.right += ab.cx + cd.cx;
  const QImage plainEf = plainFx.Drawn(plain);
  const QImage efDrawn = drawn.copy(box.left + ab.cx + cd.cx, 0, ef.cx, drawn.height());
  const QImage efAlone = plainEf.copy(box.left + ab.cx + cd.cx, 0, ef.cx, plainEf.height());
  ASSERT_GT(DrawInkCount(efAlone), 100);
  EXPECT_LT(DrawDiff(efDrawn, efAlone, 2), DrawInkCount(efAlone) / 10) << "the field's size again after the code";
  const auto [first, last] = texttest::InkColumns(drawn);
  EXPECT_LE(last, box.right + 1) << "the codes take no space";
  EXPECT_GT(last, box.right - 8);
}
