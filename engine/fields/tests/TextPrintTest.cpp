// A text field printed through the driver host to copies of the recording fake driver:
// printer text in the printer's code page, TrueType text as a bitmap that tesseract reads,
// the scaling rules of the bitmap, and text turned by a free angle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldText.h"
#include "engine/fields/TextFieldFontCommon.h"
#include "engine/fields/TextFontQuery.h"
#include "engine/label/tests/BoundLabel.h"
#include "platform/gdi/Gdi.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include "engine/fields/tests/TextOcr.h"
#include "platform/gdi/QtBridge.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

// A label bound to the fake driver, which answers sub-code 108 with 0: it prints no
// TrueType font itself. The bitmaps it gets are kept as pictures.
struct PrintLabel : labeltest::BoundLabel {
  PrintLabel() {
    Install("TXT.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"TXT", nullptr), 1);
    label->Record().width = 1000;
    label->Record().height = 600;
    RegisterTextFieldTypes();
    sink().OnCall([this](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_pBitBlt) {
        pictures.push_back(plat::gdi::ImageFromBitmap(FromPrnWord<std::remove_pointer_t<HBITMAP>>(args[2])));
        at.push_back(POINT{LONG(args[0]), LONG(args[1])});
        return PrnWord(refuse ? 0 : 1);
      }
      if (call.code == PRNIO_pText) {
        texts.push_back(call.text);
        return PrnWord(refuse ? 0 : 1);
      }
      return std::nullopt;
    });
    sink().ClearLog();
  }
  CFldText* Field(const std::u16string& content, RECT box, int fontId = 0) {
    auto* f = new CFldText(label.get());
    f->SetFieldName(u"Lot");
    f->SetFieldContent(content.c_str(), nullptr);
    f->Record().box = box;
    f->Text().fontId = std::uint16_t(fontId);
    if (!fontId) Store(f->Text().ttFontName, u"Liberation Sans");
    f->Text().sizeHeight = 0x4000 | 60;
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  int Print(CFldText* f) {
    RECT rect = f->PrinterRectangle();
    return f->Print(nullptr, &rect, 0);
  }
  std::vector<QImage> pictures;
  std::vector<POINT> at;
  std::vector<std::string> texts;
  bool refuse = false;  // the driver answers 0 to the output calls
};

std::string Iconv(const std::string& utf8, const std::string& to) {
  int status = -1;
  std::string out = testsupport::RunCommand(
      "printf %s " + testsupport::ShellQuote(utf8) + " | iconv -f UTF-8 -t " + testsupport::ShellQuote(to), &status);
  EXPECT_EQ(status, 0);
  return out;
}

}  // namespace

TEST(TextPrint, TrueTypeTheDriverCannotPrintGoesAsABitmapThatReadsBack) {
  PrintLabel fx;
  CFldText* f = fx.Field(u"LOT 4711", RECT{100, 100, 600, 200});
  ASSERT_EQ(fx.Print(f), 1);
  ASSERT_EQ(fx.pictures.size(), 1u);
  EXPECT_TRUE(fx.texts.empty());
  const QImage& p = fx.pictures[0];
  EXPECT_EQ(p.width(), 400) << "the printer rectangle at 8 dots a millimetre";
  EXPECT_EQ(p.height(), 80);
  EXPECT_EQ(fx.at[0].x, 80);
  EXPECT_EQ(fx.at[0].y, 80);
  EXPECT_EQ(texttest::Ocr(p), "LOT 4711");
}

// The TrueType question: the face's character set told first, then the face without its
// "::cc" prefix, the inverse flag and the style's two bytes as the driver reads them.
TEST(TextPrint, TheFontQuestionTellsTheCharacterSetThenAsksForTheFace) {
  struct Case {
    std::u16string face;
    char16_t inverse;
    std::uint16_t style;
    PrnWord charset;
    std::string room;  // what the driver reads: the text, its terminator and three bytes
  };
  const Case cases[] = {
      {u"Liberation Sans", 0, 0, 1, std::string("Liberation Sans\0\0\0\0", 19)},
      {u"::A1Arial", 1, 0x1234, 161, std::string("Arial\0\x01\x34\x12", 9)},
      {u"::", 0, 0x1002, 1, std::string("\0\0\x02\x10", 4)},
      {u"::CCOCR-B", 0, 0, 1, std::string("OCR-B\0\0\0\0", 9)},
      {u"::CCWingdings", 0, 0, 1, std::string("Wingdings\0\0\0\0", 13)},
      {u"Deja Vu Sans Mono Long Face Name", 1, 0x0004, 1, std::string("Deja Vu Sans Mono Long Face Name\0\x01\x04\0", 36)},
  };
  PrintLabel fx;
  std::string room;
  fx.sink().OnCall([&](const testsupport::DriverCall& c, PrnWord* args) -> std::optional<PrnWord> {
    if (c.code == PRNIO_GetPrinterName && c.subCode == subcode::TrueTypeFont) {
      const char* at = FromPrnWord<const char>(args[0]);
      room.assign(at, std::strlen(at) + 4);
      return 1;
    }
    return std::nullopt;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face.begin(), c.face.end()));
    fx.sink().ClearLog();
    room.clear();
    EXPECT_EQ(textfont::PrinterCanHandleTTfont(fx.label.get(), {0, c.face, c.inverse, c.style},
                                               textfont::AskingKind::SingleLineText),
              1);
    EXPECT_EQ(fx.sink().Trail(), (std::vector<std::string>{"253", "108"}));
    EXPECT_EQ(fx.sink().Calls()[0].args[0], c.charset);
    EXPECT_EQ(room, c.room);
  }
  fx.sink().ClearLog();
  EXPECT_EQ(textfont::PrinterCanHandleTTfont(fx.label.get(), {5, u"Arial", 0, 0}, textfont::AskingKind::MultiLineText), 1);
  EXPECT_TRUE(fx.sink().Calls().empty()) << "a printer font is not asked about";
}

// A label asks about six times of one face: the driver hears the character set and the
// face again only when another face, a text to print or a new job came between.
TEST(TextPrint, TheFontQuestionIsHeardOnceWhileTheSameFaceIsAsked) {
  PrintLabel fx;
  fx.sink().Answer(subcode::TrueTypeFont, 1);
  const textfont::FieldFont face{0, u"Liberation Sans", 0, 0x1002}, other{0, u"DejaVu Sans", 0, 0x1002};
  RECT box{0, 0, 10, 10};
  struct Step {
    const char* what;
    std::function<void()> before;
    const textfont::FieldFont* asked;
    bool heard;
  };
  const std::vector<Step> steps = {
      {"first", nullptr, &face, true},
      {"again", nullptr, &face, false},
      {"again", nullptr, &face, false},
      {"another face", nullptr, &other, true},
      {"back", nullptr, &face, true},
      {"a text printed", [&] { fx.host.printer.IO_pText(&box, u"TT", 0, 0, 0, 0, 0, 0, 0, 0); }, &face, true},
      {"again", nullptr, &face, false},
      {"a new job", [&] { fx.host.printer.IO_StartPrintLabel(u"COM1:", nullptr, 1, 100, 100, 0, 0, 0, 0); }, &face,
       true},
      {"again", nullptr, &face, false},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    if (st.before) st.before();
    fx.sink().ClearLog();
    EXPECT_EQ(textfont::PrinterCanHandleTTfont(fx.label.get(), *st.asked, textfont::AskingKind::SingleLineText), 1);
    const std::vector<std::string> heard = st.heard ? std::vector<std::string>{"253", "108"} : std::vector<std::string>{};
    EXPECT_EQ(fx.sink().Trail(), heard);
  }
}

// The bitmap is drawn as the view draws: the style codes take no room and are not printed.
TEST(TextPrint, StyleCodesInABitmapReadBack) {
  PrintLabel fx;
  CFldText* f = fx.Field(u"LOT \uE4004711\uE400", RECT{100, 100, 600, 200});
  ASSERT_EQ(fx.Print(f), 1);
  ASSERT_EQ(fx.pictures.size(), 1u);
  EXPECT_EQ(texttest::Ocr(fx.pictures[0]), "LOT 4711");
}

TEST(TextPrint, ShortTextIsStretchedLongAndCentredTextIsNot) {
  struct Case {
    const char* what;
    int percent;  // text length in percent of the box length
    int alignment;
    bool stretched;
  };
  for (const Case c : {Case{"80 of 100", 80, 0, true}, Case{"120 of 100", 120, 0, false},
                       Case{"centred", 80, 1, false}}) {
    SCOPED_TRACE(c.what);
    PrintLabel fx;
    CFldText* f = fx.Field(u"LOT 4711", RECT{0, 0, 10, 100});
    f->Text().sizeWidth = 0x4000 | 20;
    f->Text().alignment = std::uint16_t(c.alignment);
    const SIZE text = f->MeasureText(u"LOT 4711");
    ASSERT_GT(text.cx, 0);
    const int boxLength = text.cx * 100 / c.percent;
    f->Record().box = RECT{100, 100, 100 + boxLength, 100 + text.cy};
    ASSERT_EQ(fx.Print(f), 1);
    ASSERT_EQ(fx.pictures.size(), 1u);
    const auto& r = f->Renderer().LastRendering();
    // width 2 mm is 16 dots; stretched by box / text
    const int expected = c.stretched ? 16 * boxLength / text.cx : 16;
    EXPECT_NEAR(r.width, expected, 1);
    if (c.alignment == 1) {
      EXPECT_NEAR(fx.pictures[0].width(), text.cx * 8 / 10, 2) << "shrunk to the text";
    }
    if (c.stretched) {
      const auto [first, last] = texttest::InkColumns(fx.pictures[0]);
      EXPECT_GT(last - first, fx.pictures[0].width() * 85 / 100) << "the text fills the box";
      EXPECT_EQ(texttest::Ocr(fx.pictures[0]), "LOT 4711");
    }
  }
}

TEST(TextPrint, PrinterFontTextGoesInThePrintersCodePage) {
  for (bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8);
    PrintLabel fx;
    fx.sink().Answer(subcode::CodePage, 1250);
    if (utf8) fx.sink().Answer(subcode::Utf8Font, 1);
    CFldText* f = fx.Field(u"Łódź 12", RECT{100, 100, 600, 200}, 2);
    f->Text().sizeWidth = 302;
    f->Text().sizeHeight = 353;
    ASSERT_EQ(fx.Print(f), 1);
    ASSERT_EQ(fx.texts.size(), 1u);
    EXPECT_TRUE(fx.pictures.empty());
    EXPECT_EQ(fx.texts[0], utf8 ? std::string("Łódź 12") : Iconv("Łódź 12", "CP1250"));
  }
}

TEST(TextPrint, EmptyInverseFieldPrintsAPlainBlank) {
  PrintLabel fx;
  CFldText* f = fx.Field(u"", RECT{100, 100, 600, 200}, 2);
  f->Text().textFlags |= kTxtInverse;
  ASSERT_EQ(fx.Print(f), 1);
  ASSERT_EQ(fx.texts.size(), 1u);
  EXPECT_EQ(fx.texts[0], " ");
  const auto calls = fx.sink().Calls();
  for (const auto& c : calls) {
    if (c.code == PRNIO_pText) {
      EXPECT_EQ(c.args[2] & 0x8000, 0u) << "no inverse bar";
    }
  }
}

// Printing measures and renders the text with other sizes, flags, alignment and box; the
// field's own values come out as they went in, whichever way the text goes.
TEST(TextPrint, MeasuringForPrintLeavesTheFieldsOwnValuesAlone) {
  struct Case {
    const char* what;
    int fontId;
    std::uint16_t alignment;
    std::uint8_t flags;
    const char16_t* content;
  };
  for (const Case c : {Case{"centred TrueType bitmap", 0, 1, 0, u"LOT 4711"},
                       Case{"right-aligned inverse TrueType bitmap", 0, 2, kTxtInverse, u"LOT"},
                       Case{"empty inverse TrueType bitmap", 0, 0, kTxtInverse, u""},
                       Case{"empty inverse printer font", 2, 0, kTxtInverse, u""},
                       Case{"printer font fitted to its box", 2, 0, kTxtFit, u"LOT 4711"},
                       Case{"TrueType fitted to its box", 0, 0, kTxtFit, u"LOT"}}) {
    SCOPED_TRACE(c.what);
    PrintLabel fx;
    CFldText* f = fx.Field(c.content, RECT{100, 100, 600, 200}, c.fontId);
    f->Text().alignment = c.alignment;
    f->Text().textFlags |= c.flags;
    const tagLABEL_TEXT text = f->Text();
    const tagFIELD record = f->Record();
    ASSERT_EQ(fx.Print(f), 1);
    EXPECT_EQ(std::memcmp(&f->Text(), &text, sizeof text), 0);
    EXPECT_EQ(f->Text().textFlags, text.textFlags);
    const RECT& box = f->Record().box;
    EXPECT_TRUE(box.left == record.box.left && box.top == record.box.top && box.right == record.box.right &&
                box.bottom == record.box.bottom);
    EXPECT_EQ(f->Record().rotation, record.rotation);
  }
}

// The driver measures a printer font on a context of the engine's, which it may change: each
// measurement made without a context of the caller's gets one in the state it was made in.
TEST(TextPrint, EachMeasurementGetsAFreshlyMadeContext) {
  PrintLabel fx;
  std::vector<HDC> dcs;
  std::vector<int> mapModes;
  std::vector<COLORREF> colours;
  fx.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
    if (call.code != PRNIO_FieldCharStep) return std::nullopt;
    HDC dc = FromPrnWord<std::remove_pointer_t<HDC>>(args[0]);
    dcs.push_back(dc);
    mapModes.push_back(dc ? GetMapMode(dc) : 0);
    colours.push_back(dc ? GetTextColor(dc) : 0);
    if (dc) {
      SetMapMode(dc, MM_LOMETRIC);
      SetTextColor(dc, 0x123456);
    }
    *FromPrnWord<POINT>(args[5]) = POINT{LONG(std::strlen(FromPrnWord<const char>(args[6]))) * 20, 30};
    return PrnWord(1);
  });
  CFldText* f = fx.Field(u"LOT", RECT{100, 100, 600, 200}, 2);
  const HDC made = CreateCompatibleDC(nullptr);
  const int madeMode = GetMapMode(made);
  const COLORREF madeColour = GetTextColor(made);
  DeleteDC(made);
  // three texts, each measured by the driver once (the same text again is answered as before)
  const std::u16string texts[] = {u"LOT 4711", u"LOT 47110", u"LOT 4711/A"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::u16string& text = texts[i];
    const SIZE size = f->MeasureText(text);
    EXPECT_EQ(size.cx, LONG(text.size()) * 20);
    EXPECT_EQ(size.cy, 30);
    EXPECT_EQ(f->MeasureText(text).cx, size.cx);
  }
  ASSERT_EQ(dcs.size(), 3u);
  for (std::size_t i = 0; i < dcs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(dcs[i], nullptr);
    EXPECT_EQ(mapModes[i], madeMode);
    EXPECT_EQ(colours[i], madeColour);
  }
  // a context of the caller's is handed on as it stands
  const HDC own = CreateCompatibleDC(nullptr);
  SetMapMode(own, MM_HIMETRIC);
  f->MeasureText(u"LOT", own);
  ASSERT_EQ(dcs.size(), 4u);
  EXPECT_EQ(dcs.back(), own);
  EXPECT_EQ(mapModes.back(), MM_HIMETRIC);
  DeleteDC(own);
}

// The driver is asked again for every text whose line (the text without its line breaks)
// differs from the one measured last, and only then: the same line longer by line breaks,
// one of the same length or shorter, or one that a line break makes as long.
TEST(TextPrint, AMeasurementIsKeptForItsLineAlone) {
  PrintLabel fx;
  std::vector<std::string> heard;
  fx.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
    if (call.code != PRNIO_FieldCharStep) return std::nullopt;
    const char* text = FromPrnWord<const char>(args[6]);
    heard.emplace_back(text);
    *FromPrnWord<POINT>(args[5]) = POINT{LONG(std::strlen(text)) * 20 + LONG(heard.size()), 30};
    return PrnWord(1);
  });
  CFldText* f = fx.Field(u"LOT", RECT{100, 100, 600, 200}, 2);
  struct Step {
    std::u16string text;
    const char* asked;  // what the driver hears, or nothing
  };
  const Step steps[] = {{u"LOT 4711", "LOT 4711"}, {u"LOT 4711", nullptr},      {u"LOT\r\n 4711", nullptr},
                        {u"\nLOT 4711\r", nullptr}, {u"LOT 471", "LOT 471"},    {u"LOT 472", "LOT 472"},
                        {u"LOT 472\r", nullptr},     {u"LOT 4720", "LOT 4720"},  {u"LOT\n4720", "LOT4720"},
                        {u"LOT4720", nullptr},       {u"LOT472\r\n0", nullptr}, {u"LOT472\n", "LOT472"}};
  std::vector<std::string> want;
  LONG answer = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::PrintToString(std::string(step.text.begin(), step.text.end())));
    if (step.asked) {
      want.emplace_back(step.asked);
      answer = LONG(std::strlen(step.asked)) * 20 + LONG(want.size());
    }
    EXPECT_EQ(f->MeasureText(step.text).cx, answer);
    EXPECT_EQ(heard, want);
  }
}

TEST(TextPrint, AFailedOutputFailsTheField) {
  PrintLabel fx;
  fx.refuse = true;
  CFldText* tt = fx.Field(u"LOT 4711", RECT{100, 100, 600, 200});
  EXPECT_EQ(fx.Print(tt), 0);
  CFldText* printer = fx.Field(u"LOT 4711", RECT{100, 300, 600, 400}, 2);
  EXPECT_EQ(fx.Print(printer), 0);
}

TEST(TextPrint, FreeAngleTextIsATurnedBitmapOfItsBoundingBox) {
  PrintLabel fx;
  CFldText* f = fx.Field(u"LOT 4711", RECT{300, 200, 600, 300});
  f->SetFreeAngle(30);
  ASSERT_EQ(fx.Print(f), 1);
  ASSERT_EQ(fx.pictures.size(), 1u);
  EXPECT_EQ(std::uint16_t(f->Record().rotation), 0x8078);
  const QImage& p = fx.pictures[0];
  const RECT box = f->Record().box;
  EXPECT_NEAR(p.width(), (box.right - box.left) * 8 / 10, 3) << "the turned rectangle's bounding box";
  EXPECT_NEAR(p.height(), (box.bottom - box.top) * 8 / 10, 3);
  EXPECT_NEAR(fx.at[0].x, box.left * 8 / 10, 2) << "placed in dots, not label units";
  // Turned back, it reads as the text.
  QImage back = p.convertToFormat(QImage::Format_RGB32).transformed(QTransform().rotate(-30), Qt::SmoothTransformation);
  QImage white(back.size(), QImage::Format_RGB32);
  white.fill(Qt::white);
  for (int y = 0; y < back.height(); ++y)
    for (int x = 0; x < back.width(); ++x)
      if (qAlpha(back.pixel(x, y)) == 255) white.setPixel(x, y, back.pixel(x, y));
  EXPECT_EQ(texttest::Ocr(white), "LOT 4711");
}

TEST(TextPrint, LongTurnedTextIsNotCut) {
  PrintLabel fx;
  std::u16string text;
  for (int i = 0; i < 20; ++i) text += u"ABCDEFGHI ";
  // far enough right and down that the turned box starts on the label (the job cuts off
  // what lies left of or above it)
  CFldText* f = fx.Field(text, RECT{1500, 400, 1600, 500});
  f->Text().sizeHeight = 0x4000 | 20;
  const SIZE whole = f->MeasureText(text);
  f->SetFreeAngle(10);
  ASSERT_EQ(fx.Print(f), 1);
  ASSERT_EQ(fx.pictures.size(), 1u);
  const RECT box = f->Record().box;
  EXPECT_GE(box.right - box.left, LONG(whole.cx * std::cos(10 * 3.14159265 / 180)) - 2)
      << "all 200 characters are in the turned box";
  const auto [first, last] = texttest::InkColumns(fx.pictures[0]);
  EXPECT_GT(last - first, fx.pictures[0].width() * 9 / 10);
}

// Whether the printer can make the field for every label of a job (the label sent once
// with a count): each reason sets its bit in the job's serial-check word.
TEST(TextPrint, SerialCheckByDataSource) {
  struct Case {
    const char* what;
    char source;
    int columns;
    int allowMultiUp;
    bool constantData;
    int answer;
    int reasons;
  };
  const Case cases[] = {
      {"fixed printer text", ' ', 1, 1, false, 1, 0},
      {"a database column whose records change", '#', 1, 1, false, 0, 0x200},
      {"a database column that stays the same", '#', 1, 1, true, 1, 0},
      {"two columns without multi-up", ' ', 2, 0, false, 0, 0},
      {"two columns with multi-up", ' ', 2, 1, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintLabel fx;
    CFldText* f = fx.Field(u"LOT 4711", RECT{100, 100, 600, 200}, 102);
    f->Text().dataSource = c.source;
    Store(f->Text().dataName, u"Lot");
    fx.label->Data().printState.constantData = c.constantData ? 1 : 0;
    fx.label->Data().job.serialFlags = 0;
    tagLABEL_NEW record = fx.label->Data().rec;
    record.columns = std::uint8_t(c.columns);
    EXPECT_EQ(f->pCheckSerial(&record, c.allowMultiUp), c.answer);
    EXPECT_EQ(fx.label->Data().job.serialFlags, c.reasons);
  }
}

// A plain text field the printer is to produce by itself is checked as a counter is for its
// font (sub-code 118) and its counter record (sub-code 115).
TEST(TextPrint, PrinterSideCheckAsksFontAndCounterRecordOfAPlainField) {
  const struct {
    int fontRefused, recordRefused, answer, reasons;
  } cases[] = {{0, 0, 1, 0}, {1, 0, 0, 0x1000}, {0, 1, 0, 0x1000}};
  for (const auto& c : cases) {
    PrintLabel fx;
    fx.sink().Answer(subcode::FontNotForCounting, c.fontRefused);
    fx.sink().Answer(subcode::RefusesCounter, c.recordRefused);
    CFldText* f = fx.Field(u"LOT 4711", RECT{100, 100, 600, 200}, 102);
    fx.label->Data().job.serialFlags = 0;
    fx.sink().ClearLog();
    EXPECT_EQ(f->CheckIfPrinterSupportThisTextAutoField(), c.answer);
    EXPECT_EQ(fx.label->Data().job.serialFlags, c.reasons);
    const std::vector<std::string> trail = fx.sink().Trail();
    EXPECT_NE(std::find(trail.begin(), trail.end(), "118"), trail.end());
    EXPECT_NE(std::find(trail.begin(), trail.end(), "115"), trail.end());
  }
}

TEST(TextPrint, SerialCheckOfATrueTypeBitmapWhenBitmapsStopCounting) {
  PrintLabel fx;
  fx.sink().Answer(subcode::BitmapsStopCounting, 1);
  CFldText* f = fx.Field(u"LOT 4711", RECT{100, 100, 600, 200});
  fx.label->Data().job.serialFlags = 0;
  EXPECT_EQ(f->pCheckSerial(&fx.label->Data().rec, 1), 0);
  EXPECT_EQ(fx.label->Data().job.serialFlags, 0x4);
}

TEST(TextPrint, SerialCheckOfDateCodesThePrinterDoesNotFill) {
  PrintLabel fx;
  CFldText* f = fx.Field(u"<<dYYYY>>", RECT{100, 100, 600, 200}, 102);
  // the printer's side of the label expands the date codes as the label does
  fx.host.expand = [&fx](char16_t* text, int capacity, tagLABEL_PRINTER&) {
    return fx.label->ExpandSpecialFields(text, capacity);
  };
  fx.label->Data().job.serialFlags = 0;
  EXPECT_EQ(f->PrinterFillsContentDates(), 0) << "the fake driver prints no date fields";
  EXPECT_EQ(f->pCheckSerial(&fx.label->Data().rec, 1), 0);
  EXPECT_EQ(fx.label->Data().job.serialFlags & 0x10, 0x10);
  EXPECT_EQ(f->CheckIfFieldDataChangesDuringPrint(), 1);
}

// Date codes a printer fills itself: it is asked with the field's text, by the content's
// check and by the printer-side check, whatever room the printer's counter digits ask for.
TEST(TextPrint, SerialCheckAsksThePrinterAboutDateCodesWithTheText) {
  const struct {
    const char* what;
    PrnWord dateAnswer, digits;
    int fills;
  } cases[] = {
      {"the printer fills them", 2, 0, 1},
      {"the printer refuses them", -1, 0, 0},
      {"the printer fills them and counts 400 digits", 2, 400, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrintLabel fx;
    fx.host.expand = [&fx](char16_t* text, int capacity, tagLABEL_PRINTER&) {
      return fx.label->ExpandSpecialFields(text, capacity);
    };
    fx.sink().Answer(subcode::Capabilities, prncap::kPrinterSerial | prncap::kDateFields);
    fx.host.printer.FreeLabelDriver(nullptr);
    ASSERT_EQ(fx.host.printer.LoadLabelDriver(u"TXT", nullptr), 1);
    fx.sink().Answer(subcode::DateField, c.dateAnswer);
    fx.sink().Answer(subcode::CounterDigits, c.digits);
    CFldText* f = fx.Field(u"LOT <<dYYYY>>", RECT{100, 100, 600, 200}, 102);
    fx.label->Data().job.serialFlags = 0;
    fx.sink().ClearLog();
    EXPECT_EQ(f->PrinterFillsContentDates(), c.fills);
    EXPECT_EQ(f->CheckIfPrinterSupportThisTextAutoField(), c.fills);
    EXPECT_EQ(fx.label->Data().job.serialFlags & countingreason::NoDateTimeFields,
              c.fills ? 0 : countingreason::NoDateTimeFields);
    std::vector<std::string> asked;
    for (const testsupport::DriverCall& call : fx.sink().Calls())
      if (call.subCode == subcode::DateField) asked.push_back(call.text);
    EXPECT_EQ(asked, (std::vector<std::string>{"LOT <<dYYYY>>", "LOT <<dYYYY>>"}));
  }
}

// A printer text's date codes, which this driver does not fill, are expanded before the
// text goes and mark the field variable; a text without them goes as it stands, unmarked.
TEST(TextPrint, DateCodesOfAPrinterTextAreExpandedAndMarkTheFieldVariable) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string year = std::to_string(local.tm_year + 1900);
  const struct {
    const char16_t* content;
    std::string sent;
    long variableMarks;
  } cases[] = {{u"LOT 4711", "LOT 4711", 0}, {u"LOT <<dYYYY>>", "LOT " + year, 1}, {u"<<dYYYY>> <<dYYYY>>", year + " " + year, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    PrintLabel fx;
    fx.host.expand = [&fx](char16_t* text, int capacity, tagLABEL_PRINTER&) {
      return fx.label->ExpandSpecialFields(text, capacity);
    };
    CFldText* f = fx.Field(c.content, RECT{100, 100, 600, 200}, 102);
    fx.sink().ClearLog();
    ASSERT_EQ(fx.Print(f), 1);
    ASSERT_EQ(fx.texts.size(), 1u);
    EXPECT_EQ(fx.texts[0], c.sent);
    const std::vector<std::string> trail = fx.sink().Trail();
    EXPECT_EQ(std::count(trail.begin(), trail.end(), std::to_string(subcode::VariableField)), c.variableMarks);
  }
}

// Typed text in a printer font whose format lets its length vary goes to the driver with
// the font record (sub-code 51) first; the driver may rewrite it, and the rewritten text is
// what prints. A fixed-length format ("^^^^") is not handed over.
TEST(TextPrint, TypedPrinterTextTheDriverMayRewrite) {
  for (const char16_t* format : {u"____", u"^^^^"}) {
    PrintLabel fx;
    int handed = 0;
    fx.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::TextRecord && args[0]) {
        ++handed;
        auto* record = FromPrnWord<PRNIO_TEXTRECORD>(args[0]);
        for (char* c = FromPrnWord<char>(record->word[PRNIO_TEXTRECORD::kTextWord]); c && *c; ++c)
          if (*c >= 'a' && *c <= 'z') *c = char(*c - 32);
        return PrnWord(1);
      }
      if (call.code == PRNIO_pText) fx.texts.push_back(call.text);
      return std::nullopt;
    });
    CFldText* f = fx.Field(u"abcd", RECT{100, 100, 600, 200}, 102);
    f->Text().dataSource = '!';
    Store(f->Text().format, format);
    ASSERT_EQ(fx.Print(f), 1);
    ASSERT_EQ(fx.texts.size(), 1u);
    const bool varies = format[0] == u'_';
    EXPECT_EQ(handed, varies ? 1 : 0);
    EXPECT_EQ(fx.texts[0], varies ? "ABCD" : "abcd");
  }
}

// Quarter turns: a TrueType text turns without asking the driver; a printer font's next
// orientation is the driver's. Dropping a free angle measures the box again.
TEST(TextPrint, TurnsAndDroppingAFreeAngle) {
  PrintLabel fx;
  CFldText* tt = fx.Field(u"LOT 4711", RECT{100, 100, 600, 200});
  fx.sink().ClearLog();
  EXPECT_EQ(tt->CalcNewOrientRotate(), 1);
  EXPECT_TRUE(fx.Sent({8}).empty());
  CFldText* printerFont = fx.Field(u"LOT 4711", RECT{100, 300, 600, 400}, 102);
  EXPECT_EQ(printerFont->CalcNewOrientRotate(), 1);
  EXPECT_EQ(fx.Sent({8}).size(), 1u);

  tt->SetFreeAngle(30);
  const RECT before = tt->Record().box;
  tt->unRotateField(1, 180, kFieldText);
  EXPECT_EQ(tt->Record().rotation, 2);
  const SIZE extent = tt->MeasureText(u"LOT 4711");
  const RECT& box = tt->Record().box;
  EXPECT_EQ(box.right - box.left, extent.cx);
  EXPECT_EQ(box.bottom - box.top, extent.cy);
  EXPECT_NEAR((box.left + box.right) / 2, (before.left + before.right) / 2, 1);
}
