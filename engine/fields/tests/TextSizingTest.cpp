// How a text field's box follows the label, the mouse and its turns, and the font line of
// its status display.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/TextFieldFontCommon.h"
#include "engine/fields/tests/TextFieldTestBase.h"
#include "platform/WinMath.h"
#include "platform/event/Beep.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

// Gives the tests a label of 1000 by 600 tenths of a millimetre and text fields with a known font,
// then changes content, turn, box or point size and checks which of font and box gives way to the
// other. Expected sizes mostly come from measuring the same field, so they hold for whatever
// metrics the font has. A measurement uses the field's present font and size, which is why its
// place before or after the tested call matters. The status line tests instead set up the driver's
// answers and read the text that results.
struct SizingLabel : texttest::TextLabel {
  SizingLabel() : texttest::TextLabel(1000, 600) {}
  // Overwrites the font, size and style that Add left, so that tests start alike. textFlags is not
  // touched; tests that need fit set it on the returned field.
  CFldText* Field(const std::u16string& text, int height = 60) {
    CFldText* f = Add(u"Sized", text);
    Store(f->Text().ttFontName, u"Liberation Sans");
    f->Text().fontId = 0;
    f->Text().sizeHeight = std::uint16_t(0x4000 | height);
    f->Text().sizeWidth = 0x4000;
    f->Text().textStyle = 0x1000;
    return f;
  }
};

// Converts points to tenths of a millimetre: 72 points are one inch, which is 254 tenths. 20
// points are 70.6 tenths and round to 71.
int Tenths(int points) { return plat::MulDiv(points, 254, 72); }

}  // namespace

// A left-aligned text whose box follows it, too long for a 100 mm label, gets three
// quarters of the size at which it would fit.
TEST(TextSizing, TextLongerThanTheLabelShrinksToThreeQuarters) {
  SizingLabel fx;
  const std::u16string text = u"A TEXT MUCH LONGER THAN THE LABEL IS WIDE";
  CFldText* f = fx.Field(text);
  const SIZE natural = f->MeasureText(text);
  ASSERT_GT(natural.cx, 1000);
  ASSERT_EQ(f->ResizeModifiedTextField(0, text.c_str(), 0), 1);
  const RECT& box = f->Record().box;
  // about three quarters of the label (sizes are whole tenths of a millimetre)
  EXPECT_GT(box.right - box.left, 700);
  EXPECT_LT(box.right - box.left, 800);
  // The two roundings have to be made in the method's order, first to the size that fits and then
  // to three quarters of it. With a natural length of 1200, 60 would become 50 and then 38, from
  // 37.5.
  EXPECT_EQ(f->Text().sizeHeight, std::uint16_t(0x4000 | plat::MulDiv(plat::MulDiv(60, 1000, natural.cx), 3, 4)));
}

TEST(TextSizing, LargestFontForADepth) {
  SizingLabel fx;
  CFldText* f = fx.Field(u"x");
  EXPECT_EQ(f->CalcMaxFontFromHeight(RECT{0, 0, 200, 10}), 0) << "2.8 points is too small";
  const int points = f->CalcMaxFontFromHeight(RECT{0, 0, 200, 100});
  ASSERT_GT(points, 3);
  f->Text().sizeHeight = std::uint16_t(0x4000 | Tenths(points));
  EXPECT_LE(f->MeasureText(u"x").cy, 100);
  // The size tried here is two points larger and not one, so an answer one point below the true
  // limit would still pass.
  f->Text().sizeHeight = std::uint16_t(0x4000 | Tenths(points + 2));
  EXPECT_GT(f->MeasureText(u"x").cy, 100) << "the largest that fits";
}

TEST(TextSizing, DepthFromAPointSizeByTurn) {
  SizingLabel fx;
  CFldText* f = fx.Field(u"x");
  f->Text().sizeHeight = std::uint16_t(0x4000 | Tenths(20));
  const int depth = f->MeasureText(u"x").cy;
  struct Case {
    int turns;
    RECT expected;
  };
  const RECT box{100, 100, 400, 500};
  // The side at the top of the text stays and the opposite one moves, so the turn decides which
  // coordinate is rewritten: bottom, left, top, then right. The extent is not turned with the box,
  // and its cy is the depth in the four cases.
  for (const Case& c : {Case{0, RECT{100, 100, 400, 100 + depth}}, Case{1, RECT{400 - depth, 100, 400, 500}},
                        Case{2, RECT{100, 500 - depth, 400, 500}}, Case{3, RECT{100, 100, 100 + depth, 500}}}) {
    SCOPED_TRACE(c.turns);
    f->Record().rotation = std::int16_t(c.turns);
    RECT b = box;
    SIZE extent{0, 0};
    f->SetFieldRectangleFromPointSize(20, &b, &extent);
    EXPECT_EQ(b.left, c.expected.left);
    EXPECT_EQ(b.top, c.expected.top);
    EXPECT_EQ(b.right, c.expected.right);
    EXPECT_EQ(b.bottom, c.expected.bottom);
    EXPECT_EQ(extent.cy, depth);
  }
}

TEST(TextSizing, MouseSizing) {
  {
    SCOPED_TRACE("the font follows a box that follows the text");
    SizingLabel fx;
    CFldText* f = fx.Field(u"LOT 4711");
    f->Text().sizeWidth = 0x4000 | 20;
    const SIZE before = f->MeasureText(u"LOT 4711");
    // The mouse box is exactly twice the measured text in both directions, so the sizes must
    // double from 20 to 40 and from 60 to 120. The call then writes the newly measured extent back
    // into the box.
    RECT box{100, 100, 100 + 2 * before.cx, 100 + 2 * before.cy};
    f->FieldSizeWithMouse_Exit(0, &box, 2 * before.cx, before.cx, 2 * before.cy, before.cy);
    EXPECT_EQ(f->Text().sizeWidth, 0x4000 | 40);
    EXPECT_EQ(f->Text().sizeHeight, 0x4000 | 120);
    EXPECT_EQ(f->Text().textFlags & kTxtSizeInPoints, 0) << "no longer a size in points";
    const SIZE after = f->MeasureText(u"LOT 4711");
    EXPECT_EQ(box.right - box.left, after.cx);
    EXPECT_EQ(box.bottom - box.top, after.cy);
  }
  {
    SCOPED_TRACE("a fixed font keeps the mouse box");
    SizingLabel fx;
    CFldText* f = fx.Field(u"LOT 4711");
    f->SetPropFontNeverChanges(1);
    RECT box{10, 20, 333, 444};
    f->FieldSizeWithMouse_Exit(0, &box, 323, 100, 424, 50);
    EXPECT_EQ(box.right, 333);
    EXPECT_EQ(box.bottom, 444);
    EXPECT_EQ(f->Text().sizeHeight, 0x4000 | 60);
  }
  {
    SCOPED_TRACE("fitted text sized from the largest font of the box");
    SizingLabel fx;
    CFldText* f = fx.Field(u"LOT 4711", 40);
    f->Text().textFlags |= kTxtFit;
    f->Text().fitTextFlags = 0x08;
    RECT box{100, 100, 600, 300};
    f->FieldSizeWithMouse_Exit(0, &box, 500, 400, 200, 100);
    // The mouse box is written out again because the call has already changed the variable: its
    // 500 by 200 came back as 501 by 201.
    const int largest = f->CalcMaxFontFromHeight(RECT{100, 100, 600, 300});
    EXPECT_EQ(f->Text().maxFont, largest) << "larger than the field's own 11 points";
    EXPECT_EQ(box.right - box.left, 501);
    EXPECT_EQ(box.bottom - box.top, 201);
  }
}

TEST(TextSizing, TurnsAndFreeAngles) {
  SizingLabel fx;
  CFldText* f = fx.Field(u"LOT 4711");
  f->Record().box = RECT{100, 100, 700, 200};
  f->Record().rotation = 1;
  f->PostHandleAfterFieldRotated();
  const SIZE extent = f->MeasureText(u"LOT 4711");
  EXPECT_EQ(f->Record().box.right - f->Record().box.left, extent.cy) << "measured again across the turn";
  EXPECT_EQ(f->Record().box.bottom - f->Record().box.top, extent.cx);

  CFldText* printerFont = fx.Field(u"LOT 4711");
  printerFont->Text().fontId = 2;
  printerFont->Record().box = RECT{50, 60, 500, 300};
  printerFont->SetFreeAngle(30);
  // Measured before the resize for the expected box. The sides are inclusive here, hence the - 1:
  // a text 200 long starting at 50 would end at 249.
  const SIZE measured = printerFont->MeasureText(u"LOT 4711");
  printerFont->ResizeIfOneDegreeRotation();
  EXPECT_EQ(printerFont->Record().rotation, 0) << "a printer font loses its free angle";
  EXPECT_EQ(printerFont->Record().box.left, 50);
  EXPECT_EQ(printerFont->Record().box.right, 50 + measured.cx - 1);
  EXPECT_EQ(printerFont->Record().box.bottom, 60 + measured.cy - 1);

  CFldText* turned = fx.Field(u"LOT 4711");
  turned->Record().box = RECT{50, 60, 500, 300};
  turned->SetFreeAngle(30);
  turned->ResizeIfOneDegreeRotation();
  EXPECT_EQ(turned->FreeAngle(), 30);
  EXPECT_NE(turned->FieldGetRotateObject(), nullptr);
  EXPECT_EQ(turned->Record().box.left, 50) << "the turned box keeps its corner";
  EXPECT_EQ(turned->Record().box.top, 60);
}

// The font line: the font, " - " and its size as the kind of font gives it.
TEST(TextSizing, FontStatusText) {
  struct Case {
    const char* what;
    int font;
    std::map<int, int> answers;
    std::uint8_t textFlags;
    std::uint16_t width, height, interspace;
    int points;
    std::u16string expected;
  };
  // Heights are tenths of a millimetre, so 45 shows as 4.5, or in points as 45 * 72 / 254 = 12.8,
  // rounded to 13; 100 gives 28 in the same way. The answers map a driver sub-code to its reply
  // and so choose the kind of printer font. With none of them, 302 and 353 are read as
  // magnifications above 300 and 350, which gives 2,3.
  const std::vector<Case> cases = {
      {"TrueType in millimetres", 0, {}, 0, 0x4000, 0x4000 | 45, 400, 0, u"Liberation Sans - 4.5 "},
      {"TrueType in points", 0, {}, kTxtSizeInPoints, 0x4000, 0x4000 | 45, 400, 0, u"Liberation Sans - 13 "},
      {"vector font", 2, {{10, 1}}, 0, 0x4000, 0x4000 | 123, 400, 0, u" - 12.3 "},
      {"vector font in points", 2, {{10, 1}}, kTxtSizeInPoints, 0x4000, 0x4000 | 123, 400, 0, u""},
      {"point sizes", 2, {{229, 1}}, 0, 0x4000, 0x4000 | 45, 400, 18, u" - 18 "},
      {"sized by height", 2, {{134, 1}}, 0, 0x4000, 0x4000 | 100, 400, 0, u" - 28 "},
      {"magnification without a table", 2, {}, 0, 302, 353, 400, 0, u": 2,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SizingLabel fx;
    fx.driver.firstPrinterFont = 2;
    fx.driver.answers = c.answers;
    CFldText* f = fx.Field(u"LOT");
    f->Text().fontId = std::uint16_t(c.font);
    f->Text().textFlags = c.textFlags;
    f->Text().sizeWidth = c.width;
    f->Text().sizeHeight = c.height;
    f->Text().charInterspace = c.interspace;
    f->Text().printerFontPoints = c.points;
    const std::u16string got = f->Renderer().GetFontStatusText();
    if (c.expected.starts_with(u":"))
      EXPECT_EQ(got, u" - " + c.expected);  // the label of a magnification pair has no text here
    else
      EXPECT_EQ(got, c.expected);
  }
}

TEST(TextSizing, FontStatusTextFromTheDriversSizeTable) {
  static const std::int16_t tenths[] = {15, 25, 40};
  static const std::uint8_t points[] = {6, 8, 10};
  for (bool wide : {true, false}) {
    SCOPED_TRACE(wide);
    SizingLabel fx;
    fx.driver.firstPrinterFont = 3;
    // Sub-code 49 uses one word both ways: it brings the font number and takes back the address of
    // the size table. The sign of the result tells the kind of entry, negative for 16-bit tenths
    // of a millimetre and positive for 8-bit points, and its amount is the count. Interspace 402
    // picks index 2, which is 40 or 10; 403 is past the three entries.
    fx.driver.handlers[49] = [wide](char16_t*, std::intptr_t parameter) {
      auto* word = reinterpret_cast<std::intptr_t*>(parameter);
      if (*word != 3) return 0;
      *word = wide ? reinterpret_cast<std::intptr_t>(tenths) : reinterpret_cast<std::intptr_t>(points);
      return wide ? -3 : 3;
    };
    CFldText* f = fx.Field(u"LOT");
    f->Text().fontId = 3;
    f->Text().charInterspace = 402;
    EXPECT_EQ(f->Renderer().GetFontStatusText(), wide ? u" - 4.0 " : u" - 10 ");
    f->Text().charInterspace = 403;
    EXPECT_EQ(f->Renderer().GetFontStatusText(), u"") << "outside the table: no size";
  }
}

TEST(TextSizing, StatusWindowGetsTheFontLine) {
  SizingLabel fx;
  CFldText* f = fx.Field(u"LOT");
  // Creating the field may already have sent notices, and those must not be taken for the start or
  // end of the update.
  fx.hosts.notices.clear();
  f->UpdateStatusWindow();
  const std::vector<int> codes = fx.hosts.Codes('A');
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), 44);
  EXPECT_EQ(codes[codes.size() - 2], 45);
  EXPECT_EQ(codes.back(), 46);
}

TEST(TextSizing, NewContentOfAFittedTextTakesItsDepthFromTheLargestFont) {
  SizingLabel fx;
  CFldText* f = fx.Field(u"LOT");
  f->Text().textFlags |= kTxtFit;
  f->Text().fitTextFlags = 0x04;
  f->Text().maxFont = 20;
  f->Record().box = RECT{100, 100, 700, 160};
  ASSERT_EQ(f->ResizeModifiedTextField(0, u"LOT 4711", 0), 1);
  // Set after the resize, purely to measure the depth that 20 points give. Done earlier, it would
  // change the font the tested call starts from.
  f->Text().sizeHeight = std::uint16_t(0x4000 | Tenths(20));
  const int depth = f->MeasureText(u"x").cy;
  EXPECT_EQ(f->Record().box.bottom - f->Record().box.top, depth);
  EXPECT_EQ(f->Record().box.right - f->Record().box.left, 600) << "the length stays";
}

// A printer font's driver may rewrite the new text; rewritten to nothing, it is refused.
TEST(TextSizing, NewContentTheDriverEmptiesIsRefused) {
  SizingLabel fx;
  fx.driver.handlers[51] = [](char16_t*, std::intptr_t parameter) {
    auto* record = reinterpret_cast<PRNIO_TEXTRECORD*>(parameter);
    if (auto* text = FromPrnWord<char16_t>(record->word[PRNIO_TEXTRECORD::kTextWord])) text[0] = 0;
    return 1;
  };
  CFldText* f = fx.Field(u"LOT");
  f->Text().fontId = 2;
  const RECT before = f->Record().box;
  std::vector<UINT> beeps;
  plat::SetBeepSound([&](UINT type) { beeps.push_back(type); });
  EXPECT_EQ(f->ResizeModifiedTextField(0, u"4711", 0), 0);
  // The sound function refers to the local vector, so it has to be taken out before the test ends.
  // The check above is an EXPECT, which lets a failure still reach this line.
  plat::SetBeepSound(nullptr);
  EXPECT_EQ(f->Record().box.right, before.right) << "the box is left as it was";
  EXPECT_EQ(beeps, std::vector<UINT>{0}) << "with the warning sound";
}

// New content of a field reaches the fields built from it: their formats grow with the
// content and their contents follow. A field built from others passes nothing on here.
TEST(TextSizing, NewContentUpdatesTheDependentFields) {
  SizingLabel fx;
  CFldText* source = fx.Field(u"AB");
  CFldText* copy = fx.Add(u"Copy", u"AB");
  copy->Text().dataSource = '"';
  // The name differs from the field's own Sized in case, and the link must still be found.
  Store(copy->Text().dataName, u"SIZED");
  Store(copy->Text().format, u"**");
  CFldText* further = fx.Add(u"Further", u"AB");
  further->Text().dataSource = '"';
  Store(further->Text().dataName, u"COPY");
  Store(further->Text().format, u"**");
  ASSERT_EQ(source->ResizeModifiedTextField(0, u"ABCD", 0), 1);
  EXPECT_EQ(View(copy->Text().format), u"****") << "the format follows the longer content";
  EXPECT_EQ(View(copy->Text().content), u"ABCD");
  // Copied after the first change, which may itself have reached this field; the comparison is
  // about the second change alone.
  const std::u16string furtherBefore(View(further->Text().content));
  ASSERT_EQ(copy->ResizeModifiedTextField(0, u"QQQQQQ", 0), 1);
  EXPECT_EQ(View(further->Text().content), furtherBefore) << "a from-other field passes nothing on here";
}

// A text is measured as it stands only when its expansion would leave it so: no terminator
// in it and no date code ("<<d"), wherever they stand, and no formatting rule that applies
// (this label has no setup data to apply one).
TEST(TextSizing, ATextIsMeasuredAsItStandsOnlyWhenItsExpansionKeepsIt) {
  SizingLabel fx;
  CFldText* f = fx.Field(u"x");
  // The near misses have a space after <<, a single <, a capital D, or end right after <<, where
  // no further character may be read. In <<<d the code starts at the second character, so a search
  // must not skip past it. The strings with a terminator inside give their length, as they would
  // otherwise end at it.
  const struct {
    std::u16string text;
    bool keeps;
  } cases[] = {{u"", true},
               {u"Item number 17", true},
               {u"<< d <d <<D <", true},
               {u"a<<", true},
               {u"<<d", false},
               {u"Item <<dDD>>", false},
               {u"<<<d", false},
               {u"Item\r\n<<dYY", false},
               {std::u16string(u"Item\0", 5), false},
               {std::u16string(u"\0Item", 5), false},
               {std::u16string(u"It\0<<d", 6), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text.begin(), c.text.end())));
    EXPECT_EQ(f->ExpansionKeeps(c.text), c.keeps);
    if (c.keeps) {
      EXPECT_EQ(f->ExpandedContent(c.text, 600), c.text);
    }
  }
  Store(f->Text().formattingRule, u"Money");
  EXPECT_TRUE(f->ExpansionKeeps(u"12.5"));
  EXPECT_EQ(f->ExpandedContent(u"12.5", 600), u"12.5");
}
