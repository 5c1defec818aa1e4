// A multi-line text field printed through the driver host to the recording fake driver:
// TrueType text the driver cannot print as one bitmap that tesseract reads, printer text as
// one call per line and tab section between the field's open and close, tags kept as text
// for printer fonts and removed for TrueType text the driver prints, trimming to a
// fixed-size box, and alignment left to the driver.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/fields/tests/TextFieldTestBase.h"
#include "engine/label/tests/BoundLabel.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include "engine/fields/tests/TextOcr.h"
#include "platform/gdi/QtBridge.h"

using fixedtext::Store;

namespace {

constexpr int kCharStep = 20, kCharDepth = 30;  // what the fake driver measures a printer font with

struct MlPrintLabel : labeltest::BoundLabel {
  MlPrintLabel() {
    Install("TXT.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"TXT", nullptr), 1);
    label->Record().width = 1000;
    label->Record().height = 600;
    RegisterMultiLineTextFieldType();
    sink().OnCall([this](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_pBitBlt) {
        pictures.push_back(plat::gdi::ImageFromBitmap(FromPrnWord<std::remove_pointer_t<HBITMAP>>(args[2])));
        return PrnWord(1);
      }
      if (call.code == PRNIO_pText) {
        texts.push_back(call.text);
        rects.push_back(*FromPrnWord<RECT>(args[0]));
        return PrnWord(1);
      }
      if (call.code == PRNIO_FieldCharStep) {
        const std::string text = FromPrnWord<const char>(args[6]);
        *FromPrnWord<POINT>(args[5]) = POINT{LONG(text.size()) * kCharStep, kCharDepth};
        return PrnWord(1);
      }
      return std::nullopt;
    });
    sink().ClearLog();
  }
  CFldMultiLineText* Field(const std::u16string& text, RECT box, int font = 0) {
    auto* f = new CFldMultiLineText(label.get());
    tagLABEL_MULTITEXT& m = f->MultiText();
    m.fontId = std::uint16_t(font);
    if (!font) Store(m.ttFontName, u"Liberation Sans");
    m.heightCode = font ? 351 : 0x4000 | 60;
    m.widthCode = font ? 301 : 0x4000;
    m.style = 0x1000;
    m.spacingCode = 400;
    m.dataSource = ' ';
    f->SetContent(text);
    f->Record().box = box;
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  int Print(CFldMultiLineText* f) {
    const RECT& b = f->Record().box;
    RECT rect{b.left * 8 / 10, b.top * 8 / 10, b.right * 8 / 10, b.bottom * 8 / 10};
    return f->Print(nullptr, &rect, 0);
  }
  // The open, text and close calls of the trail.
  std::vector<std::string> TextTrail() {
    std::vector<std::string> out;
    for (const std::string& t : sink().Trail())
      if (t == "131" || t == "132" || t == "19" || t == "c15") out.push_back(t);
    return out;
  }
  std::vector<QImage> pictures;
  std::vector<std::string> texts;
  std::vector<RECT> rects;
};

// Answers every column with one value, or fails with a code.
struct MlPrintColumn : IDatabaseValues {
  MlPrintColumn(CLabel& l, std::u16string v, int code) : label(l), value(std::move(v)), answer(code) {
    label.DbValues().SetSource(this);
  }
  ~MlPrintColumn() override { label.DbValues().SetSource(nullptr); }
  int RequestDataFromDBserver(CLabel&, int, const char16_t*, std::u16string& out) override {
    out = value;
    return answer;
  }
  void DisplayDatabaseError(CLabel&, void*, int, int code, const char16_t*) override { shown = code; }
  CLabel& label;
  std::u16string value;
  int answer, shown = 0;
};

std::vector<std::pair<int, int>> MlPrintBands(const QImage& image) {
  std::vector<std::pair<int, int>> bands;
  bool in = false;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
    if (ink && !in) bands.emplace_back(y, y + 1);
    if (ink) bands.back().second = y + 1;
    in = ink;
  }
  return bands;
}

}  // namespace

TEST(MultiLinePrint, TrueTypeTheDriverCannotPrintGoesAsOneBitmap) {
  MlPrintLabel fx;
  CFldMultiLineText* f = fx.Field(u"LOT 4711\r\n\r\nBEST 2027", RECT{100, 100, 600, 250});
  SIZE size{};
  f->TABmyFieldCharStep(nullptr, 0, 0x4000, 0x4000 | 60, 0x1000, &size, u"LOT 4711\r\nBEST 2027", 400, 0, 0,
                        u"Liberation Sans");
  f->Record().box.bottom = 100 + size.cy;
  const RECT printer{80, 80, 480, 80 + size.cy * 8 / 10};
  ASSERT_EQ(fx.Print(f), 1);
  EXPECT_EQ(fx.TextTrail(), (std::vector<std::string>{"19"}));
  ASSERT_EQ(fx.pictures.size(), 1u);
  const QImage& p = fx.pictures[0];
  // 5 % wider and 3 % taller than the printer rectangle, one dot added before scaling
  EXPECT_EQ(p.width(), plat::MulDiv(printer.right - printer.left + 1, 105, 100));
  EXPECT_EQ(p.height(), plat::MulDiv(printer.bottom - printer.top + 1, 103, 100));
  const auto bands = MlPrintBands(p);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(texttest::Ocr(p.copy(0, bands[0].first - 3, p.width(), bands[0].second - bands[0].first + 6)), "LOT 4711");
  EXPECT_EQ(texttest::Ocr(p.copy(0, bands[1].first - 3, p.width(), bands[1].second - bands[1].first + 6)), "BEST 2027");
}

TEST(MultiLinePrint, PrinterFontSendsOneCallPerLineAndTabSection) {
  MlPrintLabel fx;
  CFldMultiLineText* f = fx.Field(u"A\tB\r\nC\tD\r\nE\tF", RECT{100, 100, 600, 300}, 102);
  f->MultiText().tabStops = 0x6;  // stops 2 and 3: two and five full stops in
  ASSERT_EQ(fx.Print(f), 1);
  EXPECT_EQ(fx.TextTrail(), (std::vector<std::string>{"131", "c15", "c15", "c15", "c15", "c15", "c15", "132"}));
  EXPECT_EQ(fx.texts, (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
  ASSERT_EQ(fx.rects.size(), 6u);
  for (int line = 0; line < 3; ++line) {
    SCOPED_TRACE(line);
    const RECT& first = fx.rects[std::size_t(line) * 2];
    const RECT& second = fx.rects[std::size_t(line) * 2 + 1];
    // lines step by the height of "X" (30, 24 dots); B starts at the width of ".." (40, 32 dots)
    EXPECT_EQ(first.top, 80 + line * 24);
    EXPECT_EQ(first.bottom, first.top + 24);
    EXPECT_EQ(first.left, 80);
    EXPECT_EQ(first.right, 80 + 16);
    EXPECT_EQ(second.left, 80 + 32);
    EXPECT_EQ(second.right, 80 + 32 + 16);
  }
}

TEST(MultiLinePrint, TagsArePrinterTextButLeaveTrueTypeTextTheDriverPrints) {
  {
    MlPrintLabel fx;
    CFldMultiLineText* f = fx.Field(u"<b>A</b>\r\n<h12>B</h>", RECT{100, 100, 600, 300}, 102);
    ASSERT_EQ(fx.Print(f), 1);
    EXPECT_EQ(fx.texts, (std::vector<std::string>{"<b>A</b>", "<h12>B</h>"}));
  }
  {
    MlPrintLabel fx;
    fx.sink().Answer(subcode::TrueTypeFont, 1);  // the driver prints the TrueType font
    CFldMultiLineText* f = fx.Field(u"<b>LOT</b> 1\r\n<h12>B</h><h0>", RECT{100, 100, 600, 300});
    ASSERT_EQ(fx.Print(f), 1);
    EXPECT_TRUE(fx.pictures.empty());
    EXPECT_EQ(fx.texts, (std::vector<std::string>{"LOT 1", "B<h0>"}));
  }
}

TEST(MultiLinePrint, FixedFontSizeSendsWhatFitsTheBox) {
  MlPrintLabel fx;
  std::u16string text;
  for (int i = 0; i < 10; ++i) text += u"L" + std::u16string(1, char16_t(u'0' + i)) + u"\r\n";
  CFldMultiLineText* f = fx.Field(text, RECT{100, 100, 600, 100 + 3 * kCharDepth}, 102);
  f->MultiText().flags3 |= kMt3FontSizeFixed;
  ASSERT_EQ(fx.Print(f), 1);
  EXPECT_EQ(fx.texts, (std::vector<std::string>{"L0", "L1", "L2"}));
}

TEST(MultiLinePrint, TrimmingKeepsALastCharacterOverflowingByLessThanAQuarter) {
  struct Case {
    const char* what;
    int boxWidth;
    std::u16string kept;
  };
  // "ABCD" measures 80; its last character 20.
  const std::vector<Case> cases = {
      {"fits", 80, u"ABCD\r\nEF"},
      {"over by 4", 76, u"ABCD\r\nEF"},
      {"over by 6", 74, u"ABC\r\nEF"},
      {"over by 25", 55, u"AB\r\nEF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MlPrintLabel fx;
    CFldMultiLineText* f = fx.Field(u"", RECT{0, 0, 10, 10}, 102);
    const RECT box{0, 0, c.boxWidth, 2 * kCharDepth};
    std::u16string out;
    f->TrimDataSentToPrinter(nullptr, &box, out, u"ABCD\r\nEF", 102, 301, 351, 0x1000, 400, 0, 0, nullptr);
    EXPECT_EQ(out, c.kept);
  }
}

TEST(MultiLinePrint, AlignedLinesEndAtTheBoxEdge) {
  for (int driverAligns : {1, 2}) {
    SCOPED_TRACE(driverAligns);
    MlPrintLabel fx;
    fx.sink().Answer(subcode::DriverAligns, PrnWord(driverAligns));
    CFldMultiLineText* f = fx.Field(u"AB\r\nABCD", RECT{100, 100, 500, 200}, 102);
    f->MultiText().alignment = 2;
    ASSERT_EQ(fx.Print(f), 1);
    ASSERT_EQ(fx.rects.size(), 2u);
    EXPECT_EQ(fx.rects[0].right, 400);
    EXPECT_EQ(fx.rects[0].left, 400 - 32);
    EXPECT_EQ(fx.rects[1].right, 400);
    EXPECT_EQ(fx.rects[1].left, 400 - 64);
    EXPECT_EQ(fx.rects[0].top, 80);
  }
}

TEST(MultiLinePrint, DatabaseFieldPrintsTheValueItFetches) {
  struct Case {
    const char* what;
    std::u16string value;
    int answer;
    int printed;
    std::vector<std::string> texts;
    int shown;
  };
  const std::vector<Case> cases = {
      {"a value of two lines", u"LOT 1\r\nQTY 2", 1, 1, {"LOT 1", "QTY 2"}, 0},
      {"an empty value", u"", 1, 0, {}, 0},
      {"a failed request", u"", -3, 0, {}, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MlPrintLabel fx;
    MlPrintColumn column(*fx.label, c.value, c.answer);
    CFldMultiLineText* f = fx.Field(u"OLD", RECT{100, 100, 300, 130}, 102);
    f->MultiText().dataSource = '#';
    f->MultiText().flags |= kMtDbDataIsText;
    Store(f->MultiText().dbFieldName, u"Lot");
    EXPECT_EQ(fx.Print(f), c.printed);
    EXPECT_EQ(fx.texts, c.texts);
    EXPECT_EQ(column.shown, c.shown);
    EXPECT_EQ(f->IsDatabaseError(), c.answer < 0 ? 1 : 0);
    if (c.printed) {
      EXPECT_TRUE(f->Content().starts_with(c.value));
      EXPECT_EQ(f->Record().box.bottom - f->Record().box.top, 2 * kCharDepth) << "the box follows the value";
    }
  }
}

TEST(MultiLinePrint, InverseBitmapIsWhiteTextOnBlack) {
  MlPrintLabel fx;
  CFldMultiLineText* f = fx.Field(u"BATCH 42", RECT{100, 100, 600, 180});
  f->MultiText().flags |= kMtInverse;
  ASSERT_EQ(fx.Print(f), 1);
  ASSERT_EQ(fx.pictures.size(), 1u);
  QImage p = fx.pictures[0].convertToFormat(QImage::Format_RGB32);
  long dark = 0;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) dark += qGray(p.pixel(x, y)) < 128;
  EXPECT_GT(dark * 2, long(p.width()) * p.height()) << "mostly black";
  p.invertPixels();
  EXPECT_EQ(texttest::Ocr(p), "BATCH 42");
}

// The bitmap is drawn with codes fitted to the box and the lines are measured for their
// alignment; the field's own settings and record stay byte for byte as they were.
TEST(MultiLinePrint, PrintingLeavesTheFieldAsItWas) {
  struct Case {
    const char* what;
    int font;
    std::uint16_t alignment;
  } cases[] = {{"TrueType as one fitted bitmap", 0, 0}, {"centred printer font lines", 2, 1}};
  using texttest::BytesOf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MlPrintLabel fx;
    CFldMultiLineText* f = fx.Field(u"LOT 4711\r\nBEST 2027", RECT{100, 100, 600, 250}, c.font);
    f->MultiText().alignment = c.alignment;
    const std::vector<unsigned char> settings = BytesOf(f->MultiText()), record = BytesOf(f->Record());
    ASSERT_EQ(fx.Print(f), 1);
    EXPECT_FALSE(fx.pictures.empty() && fx.texts.empty()) << "something was printed";
    EXPECT_EQ(BytesOf(f->MultiText()), settings);
    EXPECT_EQ(BytesOf(f->Record()), record);
  }
}
