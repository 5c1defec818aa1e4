// A multi-line text field drawn on the view: lines read back by tesseract, runs of line
// breaks, height tags on one baseline, lines dropped below a fixed-size box, alignment.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "engine/core/util/FixedText.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
// Qt last
#include "engine/fields/tests/TextOcr.h"
#include "platform/gdi/QtBridge.h"

using fixedtext::Store;

namespace {

bool MlInk(QRgb c) { return qGray(c) < 128; }

// A white colour bitmap in a memory context, one label unit a pixel.
struct MlCanvas {
  MlCanvas(int w, int h) {
    plat::gdi::EnsureGuiApplication();
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~MlCanvas() {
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
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

// Rows with ink grouped into bands (first row, one past the last).
std::vector<std::pair<int, int>> InkBands(const QImage& image) {
  std::vector<std::pair<int, int>> bands;
  bool in = false;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = MlInk(image.pixel(x, y));
    if (ink && !in) bands.emplace_back(y, y + 1);
    if (ink) bands.back().second = y + 1;
    in = ink;
  }
  return bands;
}

// Lowest and highest ink row between two columns.
std::pair<int, int> InkRows(const QImage& image, int x0, int x1) {
  int top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = x0; x < x1; ++x)
      if (MlInk(image.pixel(x, y))) top = std::min(top, y), bottom = std::max(bottom, y);
  return {top, bottom};
}

// Ink columns grouped into runs.
std::vector<std::pair<int, int>> InkRuns(const QImage& image) {
  std::vector<std::pair<int, int>> runs;
  bool in = false;
  for (int x = 0; x < image.width(); ++x) {
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; ++y) ink = MlInk(image.pixel(x, y));
    if (ink && !in) runs.emplace_back(x, x + 1);
    if (ink) runs.back().second = x + 1;
    in = ink;
  }
  return runs;
}

struct MlDrawLabel : labeltest::LabelFixture {
  MlDrawLabel() : labeltest::LabelFixture(2000, 1000) {
    RegisterMultiLineTextFieldType();
    driver.SetColors({0, 0, 0, 255, 255, 255});
  }
  // A TrueType field at (50, 50) whose box is its measured text unless given.
  CFldMultiLineText* Field(const std::u16string& text, int height = 60, RECT box = RECT{}) {
    auto* f = new CFldMultiLineText(label.get());
    tagLABEL_MULTITEXT& m = f->MultiText();
    Store(m.ttFontName, u"Liberation Sans");
    m.fontId = 0;
    m.heightCode = std::uint16_t(0x4000 | height);
    m.widthCode = 0x4000;
    m.style = 0x1000;
    m.spacingCode = 400;
    f->Record().headNumberBK = 1;
    f->SetContent(text);
    if (box.right == 0) {
      SIZE size{};
      f->TABmyFieldCharStep(nullptr, 0, m.widthCode, m.heightCode, m.style, &size, text.c_str(), 400, 0, 0,
                            u"Liberation Sans");
      box = RECT{50, 50, 50 + size.cx, 50 + size.cy};
    }
    f->Record().box = box;
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  QImage Drawn(CFldMultiLineText* f, int w = 900, int h = 500) {
    MlCanvas canvas(w, h);
    f->PaintDrawMultiTextField(canvas.dc, nullptr);
    return canvas.Image();
  }
};

}  // namespace

TEST(MultiLineDraw, LinesReadBackAndRunsOfBreaksCountOnce) {
  MlDrawLabel fx;
  CFldMultiLineText* f = fx.Field(u"LOT 4711\r\n\r\nBEST 2027\r\nNET 500 G");
  const QImage image = fx.Drawn(f);
  const auto bands = InkBands(image);
  ASSERT_EQ(bands.size(), 3u);
  const char* expected[] = {"LOT 4711", "BEST 2027", "NET 500 G"};
  for (std::size_t i = 0; i < bands.size(); ++i) {
    SCOPED_TRACE(i);
    const QImage line = image.copy(0, bands[i].first - 4, image.width(), bands[i].second - bands[i].first + 8);
    EXPECT_EQ(texttest::Ocr(line), expected[i]);
  }
  // The three lines fill the measured box, which has no room for an empty fourth.
  EXPECT_LE(bands.back().second, f->Record().box.bottom + 1);
  EXPECT_GE(bands.front().first, f->Record().box.top);
}

// Drawn in a box handed in, the text stands in that box and the field keeps its own.
TEST(MultiLineDraw, DrawnInAGivenBoxLeavesTheFieldsBox) {
  MlDrawLabel fx;
  CFldMultiLineText* f = fx.Field(u"LOT 4711");
  const RECT own = f->Record().box;
  const RECT given{own.left + 300, own.top + 200, own.right + 300, own.bottom + 200};
  MlCanvas canvas(900, 500);
  f->PaintDrawMultiTextField(canvas.dc, &given);
  const QImage image = canvas.Image();
  const auto runs = InkRuns(image);
  const auto bands = InkBands(image);
  ASSERT_FALSE(runs.empty());
  ASSERT_FALSE(bands.empty());
  EXPECT_GE(runs.front().first, given.left);
  EXPECT_LE(runs.back().second, given.right + 1);
  EXPECT_GE(bands.front().first, given.top);
  EXPECT_LE(bands.back().second, given.bottom + 1);
  const RECT after = f->Record().box;
  EXPECT_EQ(after.left, own.left);
  EXPECT_EQ(after.top, own.top);
  EXPECT_EQ(after.right, own.right);
  EXPECT_EQ(after.bottom, own.bottom);
}

TEST(MultiLineDraw, TagsDrawAsStylesAndHeightsOnOneBaseline) {
  MlDrawLabel fx;
  CFldMultiLineText* f = fx.Field(u"HH<h12>HH</h>HH", 100);
  const QImage image = fx.Drawn(f);
  const auto runs = InkRuns(image);
  ASSERT_EQ(runs.size(), 6u);
  const auto big = InkRows(image, runs[0].first, runs[1].second);
  const auto small = InkRows(image, runs[2].first, runs[3].second);
  const auto after = InkRows(image, runs[4].first, runs[5].second);
  EXPECT_NEAR(small.second, big.second, 1) << "one baseline";
  EXPECT_NEAR(after.second, big.second, 1);
  EXPECT_EQ(after.first, big.first) << "the height tag ended";
  // 12 points is 42 tenths of a millimetre against the field's 100.
  const double ratio = double(small.second - small.first + 1) / double(big.second - big.first + 1);
  EXPECT_NEAR(ratio, 0.42, 0.05);
  // Bold between its tags: the middle word's strokes are thicker than the plain ones.
  CFldMultiLineText* g = fx.Field(u"IIII <b>IIII</b> IIII", 100, RECT{50, 300, 850, 420});
  const QImage styled = fx.Drawn(g);
  const auto strokes = InkRuns(styled);
  ASSERT_EQ(strokes.size(), 12u);
  EXPECT_GT(strokes[5].second - strokes[5].first, strokes[0].second - strokes[0].first);
  EXPECT_EQ(strokes[11].second - strokes[11].first, strokes[0].second - strokes[0].first);
}

TEST(MultiLineDraw, BadHeightTagsShowAsText) {
  MlDrawLabel fx;
  CFldMultiLineText* f = fx.Field(u"AB<h0>CD");
  const QImage image = fx.Drawn(f);
  EXPECT_EQ(texttest::Ocr(image), "AB<h0>CD");
}

TEST(MultiLineDraw, FixedFontSizeDropsLinesBelowTheBox) {
  MlDrawLabel fx;
  CFldMultiLineText* f = fx.Field(u"ONE\r\nTWO\r\nTHREE");
  const int lineDepth = (f->Record().box.bottom - f->Record().box.top) / 3;
  f->Record().box.bottom = f->Record().box.top + lineDepth + 2;
  f->MultiText().flags3 |= kMt3FontSizeFixed;
  const QImage image = fx.Drawn(f);
  const auto bands = InkBands(image);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(texttest::Ocr(image.copy(0, bands[0].first - 4, image.width(), lineDepth + 8)), "ONE");
}

TEST(MultiLineDraw, AlignmentPlacesEachLineInTheBox) {
  struct Case {
    int alignment;
    const char* what;
  };
  for (const Case c : {Case{1, "centre"}, Case{2, "far edge"}}) {
    SCOPED_TRACE(c.what);
    MlDrawLabel fx;
    CFldMultiLineText* f = fx.Field(u"WIDE LINE\r\nI", 60, RECT{50, 50, 650, 250});
    f->MultiText().alignment = std::uint16_t(c.alignment);
    const QImage image = fx.Drawn(f);
    const auto bands = InkBands(image);
    ASSERT_EQ(bands.size(), 2u);
    for (const auto& band : bands) {
      const auto [first, last] =
          texttest::InkColumns(image.copy(0, band.first, image.width(), band.second - band.first));
      if (c.alignment == 1)
        EXPECT_NEAR((first + last) / 2, 350, 6);
      else
        EXPECT_NEAR(last, 650, 8);
    }
  }
}

// Last tab sections that would overflow the box all start where the widest ends at its edge.
TEST(MultiLineDraw, OverflowingLastTabSectionsShareOneStart) {
  MlDrawLabel fx;
  CFldMultiLineText* f = fx.Field(u"A\tWWWWWW\r\nA\tIII", 60, RECT{50, 50, 470, 250});
  f->MultiText().tabStops = 1u << 3;  // stop 4: MulDiv(3, 77, 32) = 7 full stops in
  SIZE widest{}, stop{};
  f->MultiLineTFieldCharStep(nullptr, 0, 0x4000, 0x4000 | 60, 0x1000, &widest, u"WWWWWW", 400, 0, u"Liberation Sans");
  f->MultiLineTFieldCharStep(nullptr, 0, 0x4000, 0x4000 | 60, 0x1000, &stop, std::u16string(7, u'.').c_str(), 400, 0,
                             u"Liberation Sans");
  ASSERT_GT(stop.cx + widest.cx, 420) << "the widest last section would overflow";
  const QImage image = fx.Drawn(f);
  const auto bands = InkBands(image);
  ASSERT_EQ(bands.size(), 2u);
  auto runsOf = [&](std::pair<int, int> band) {
    return InkRuns(image.copy(0, band.first, image.width(), band.second - band.first));
  };
  // Where the last section starts: the ink after the widest gap of the line.
  auto lastSectionStart = [&](const std::vector<std::pair<int, int>>& runs) {
    std::size_t after = 1;
    for (std::size_t i = 1; i < runs.size(); ++i)
      if (runs[i].first - runs[i - 1].second > runs[after].first - runs[after - 1].second) after = i;
    return runs[after].first;
  };
  const auto first = runsOf(bands[0]), second = runsOf(bands[1]);
  ASSERT_GE(first.size(), 2u);
  ASSERT_GE(second.size(), 2u);
  // the W's end at the box edge, and the I's start where the W's start
  EXPECT_NEAR(first.back().second, 470, 6);
  EXPECT_NEAR(lastSectionStart(second), lastSectionStart(first), 6);
  EXPECT_LT(lastSectionStart(first), 50 + stop.cx) << "moved back from the stop";
}

// Turned fields: the lines start at the turned box's corner and follow each other across
// it; turned back, the picture reads as the unturned one.
TEST(MultiLineDraw, TurnedFieldsReadBackTurnedBack) {
  for (int rotation : {1, 2, 3}) {
    SCOPED_TRACE(rotation);
    MlDrawLabel fx;
    const std::u16string text = u"LOT 4711\r\nBEST 2027";
    CFldMultiLineText* f = fx.Field(text, 80);
    const RECT flat = f->Record().box;
    const int along = flat.right - flat.left, across = flat.bottom - flat.top;
    f->Record().rotation = std::int16_t(rotation);
    f->Record().box = (rotation & 1) ? RECT{50, 50, 50 + across, 50 + along} : RECT{50, 50, 50 + along, 50 + across};
    QImage image = fx.Drawn(f, 600, 600);
    image = image.transformed(QTransform().rotate(-90.0 * rotation)).convertToFormat(QImage::Format_RGB32);
    const auto bands = InkBands(image);
    ASSERT_EQ(bands.size(), 2u);
    const char* expected[] = {"LOT 4711", "BEST 2027"};
    for (std::size_t i = 0; i < bands.size(); ++i) {
      // within the picture: a copy past its edge would add black rows
      const int top = std::max(0, bands[i].first - 4), bottom = std::min(image.height(), bands[i].second + 4);
      EXPECT_EQ(texttest::Ocr(image.copy(0, top, image.width(), bottom - top)), expected[i]);
    }
    // all ink inside the turned box
    const QImage drawn = fx.Drawn(f, 600, 600);
    const auto [first, last] = texttest::InkColumns(drawn);
    EXPECT_GE(first, f->Record().box.left - 1);
    EXPECT_LE(last, f->Record().box.right + 1);
  }
}
