// Text field changes from outside its property sheet: an external program's quick settings,
// font changes carried over to other selected text fields (and the label's default block for
// new fields), the SDK's common values, and which way the mouse may size the box.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/tests/TextFieldTestBase.h"
#include "engine/label/model/SdkCommon.h"
#include "engine/label/control/SrvExtProg.h"
#include "platform/gdi/Gdi.h"

using fixedtext::Store;
using fixedtext::View;
using texttest::TextLabel;

namespace {

// Builds a small label, sets a text field's block directly, makes one call on it and compares
// block and box with expected values. A QuickCall row is one external command: the members down to
// box are the starting font and the arguments, those from fontId on are what must be read back.
// Sizes carry the mark 0x4000 beside the number. Where a printer font is involved, a handler
// registered under a sub-code answers for the driver, and it has to be in place before the call
// that asks it.
struct QuickCall {
  const char* what;
  int fontBefore;  // 0 TrueType, else a printer font number
  int rotation;
  const char16_t* ttName;
  // In the rows a height or width of -1 passes no size, while a style counts as set when its
  // number is not 0. Bold adds 2, italic 4 and underline 8 to the base 0x1000, so bold 1 with
  // underline -1 gives 0x100A. Interspace is an offset from 400: 5 is stored as 405 and -2 as 398.
  int numbers[10];  // height, width, bold, italic, underline, fit, alignment, inverse, interspace, unused
  // A side of -1 keeps the field's present side; a field fresh from the fixture has 100, 100, 400,
  // 160. When a height is given, the depth is measured from the font instead: 40 gives 54, so a
  // top of 20 ends at 74.
  RECT box;
  // expected
  int fontId;
  int height, width;
  int style;
  bool fit, inverse, points;
  int alignment, interspace;
  RECT result;
};

}  // namespace

TEST(TextQuickSettings, ExternalProgramSettingsAsOneTable) {
  // The quarter turn row gives a right edge of 300 and a height of 40, so the left edge becomes
  // 300 - 54 = 246. The fourth row asks for sides at 900 and 700 on an 800 by 600 label, and they
  // stop at 799 and 599, the last positions inside.
  const QuickCall calls[] = {
      {"a TrueType name turns a printer font into TrueType of height 50", 3, -1, u"Liberation Sans",
       {-1, -1, 0, 0, 0, 0, -1, -1, 0, 0}, RECT{-1, -1, -1, -1},
       0, 0x4000 | 50, 0x4000, 0x1000, false, false, true, 0, 400, RECT{100, 100, 400, 160}},
      {"sizes, styles, fit, centre, inverse and box; -1 counts as a style", 0, -1, nullptr,
       {40, 20, 1, 0, -1, 1, 1, 1, 5, 0}, RECT{10, 20, -1, -1},
       0, 0x4000 | 40, 0x4000 | 20, 0x100A, true, true, false, 1, 405, RECT{10, 20, 400, 74}},
      {"a quarter turn measures the depth from the right edge", 0, 1, nullptr,
       {40, -1, 0, 0, 0, 0, 2, 0, -2, 0}, RECT{-1, -1, 300, -1},
       0, 0x4000 | 40, 0x4000, 0x1000, false, false, true, 2, 398, RECT{246, 100, 300, 160}},
      {"the box stays inside the label", 0, -1, nullptr,
       {-1, -1, 0, 0, 0, 0, 7, 2, 0, 0}, RECT{700, 500, 900, 700},
       0, 0x4000 | 0, 0x4000, 0x1000, false, false, true, 0, 400, RECT{700, 500, 799, 599}},
      {"fit is for TrueType only", 4, -1, nullptr,
       {30, 10, 0, 1, 0, 1, -1, -1, 0, 0}, RECT{-1, -1, -1, -1},
       4, 0x4000 | 30, 0x4000 | 10, 0x1004, false, false, false, 0, 400, RECT{100, 100, 400, 141}},  // 40.5 rounds up
  };
  for (const QuickCall& c : calls) {
    TextLabel fx(800, 600);
    CFldText* f = fx.Add(u"Quick", u"LOT 4711");
    f->Text().fontId = std::uint16_t(c.fontBefore);
    // Printer font rows start with magnification sizes and no TrueType name. The first row passes
    // no sizes, so the change to TrueType itself has to replace them, by 50 for the height and the
    // bare mark for the width.
    if (c.fontBefore) {
      f->Text().sizeHeight = 350 + 2;
      f->Text().sizeWidth = 300 + 2;
      f->Text().ttFontName[0] = 0;
    } else {
      f->Text().sizeHeight = 0x4000;  // the "box stays inside" row keeps it
    }
    // through the label's handler of the external program's text field command
    const int* n = c.numbers;
    fx.label->SrvExtProg().ExtHandleTextFieldCommand(u"Quick", c.rotation, c.ttName, n[0], n[1], n[2], n[3], n[4],
                                                     n[5], n[6], n[7], n[8], n[9], c.box);
    const tagLABEL_TEXT& t = f->Text();
    SCOPED_TRACE(c.what);
    EXPECT_EQ(t.fontId, c.fontId);
    EXPECT_EQ(t.sizeHeight, c.height);
    EXPECT_EQ(t.sizeWidth, c.width);
    EXPECT_EQ(t.textStyle, c.style);
    EXPECT_EQ((t.textFlags & kTxtFit) != 0, c.fit);
    EXPECT_EQ((t.textFlags & kTxtInverse) != 0, c.inverse);
    EXPECT_EQ((t.textFlags & kTxtSizeInPoints) != 0, c.points);
    EXPECT_EQ(t.alignment, c.alignment);
    EXPECT_EQ(t.charInterspace, c.interspace);
    const RECT& b = f->Record().box;
    EXPECT_EQ((std::array<LONG, 4>{b.left, b.top, b.right, b.bottom}),
              (std::array<LONG, 4>{c.result.left, c.result.top, c.result.right, c.result.bottom}));
    if (c.ttName) {
      EXPECT_EQ(std::u16string(View(t.ttFontName)), c.ttName);
    }
    if (c.rotation != -1) {
      EXPECT_EQ(f->Record().rotation, c.rotation);
    }
  }
}

TEST(TextQuickSettings, ThePrinterAdjustsMarkedPrinterFontSizes) {
  TextLabel fx;
  CFldText* f = fx.Add(u"Quick", u"X");
  f->Text().fontId = 5;
  f->Text().ttFontName[0] = 0;
  // Sub-code 18 lets the driver replace the sizes in place: the block arrives with the font number
  // in its third element and goes back with the width first and the height second. The requested
  // 10 and 30 must give way to 12 and 33.
  fx.driver.handlers[18] = [](char16_t*, std::intptr_t p) {
    auto* block = reinterpret_cast<std::int32_t*>(p);
    EXPECT_EQ(block[2], 5) << "the font number";
    block[0] = 0x4000 | 12;
    block[1] = 0x4000 | 33;
    return 1;
  };
  const int numbers[10] = {30, 10, 0, 0, 0, 0, -1, -1, 0, 0};
  const RECT keep{-1, -1, -1, -1};
  f->SetTextFieldProperty(-1, nullptr, numbers, &keep);
  EXPECT_EQ(f->Text().sizeWidth, 0x4000 | 12);
  EXPECT_EQ(f->Text().sizeHeight, 0x4000 | 33);
}

TEST(TextCommonValues, DatabaseColumnAndSecondDatabase) {
  TextLabel fx;
  CFldText* f = fx.Add(u"Article", u"4711");
  tagSDK_COMMON common;
  f->GetSDKcommonValues(&common);
  EXPECT_EQ(common.dataType, ' ');
  EXPECT_EQ(std::u16string(common.name), u"Article");
  EXPECT_EQ(std::u16string(common.content), u"4711");
  EXPECT_EQ(std::u16string(common.column), u"");

  f->Text().dataSource = '#';
  Store(f->Text().dataName, u"ArticleNo");
  for (const int database : {1, 2}) {
    f->Text().databaseNumber = std::uint8_t(database);
    f->GetSDKcommonValues(&common);
    EXPECT_EQ(common.dataType, '#');
    EXPECT_EQ(std::u16string(common.column), u"ArticleNo");
    EXPECT_EQ(common.secondDatabase, database > 1 ? 1 : 0);
  }
  // dataName still holds ArticleNo and the structure still holds the column of the previous call,
  // so an empty result shows that the source is checked and the old column cleared.
  f->Text().dataSource = '"';
  f->GetSDKcommonValues(&common);
  EXPECT_EQ(std::u16string(common.column), u"") << "a column only for database fields";
}

TEST(TextSelectedChanges, FontChangesGoToTheOtherSelectedTextFields) {
  TextLabel fx;
  CFldText* changed = fx.Add(u"Changed", u"AAAA");
  CFldText* other = fx.Add(u"Other", u"BB");
  CFldText* unselected = fx.Add(u"Unselected", u"CC");
  for (CFldText* f : {changed, other, unselected}) Store(f->Text().ttFontName, u"Liberation Sans");
  // This mark shares textFlags with the inverse mark that is about to be carried over, so the
  // receiver has to merge bits and cannot take the whole byte from the changed field.
  other->Text().textFlags |= kTxtFromDatabase;
  other->Text().alignment = 1;
  other->SetFieldSelected(1);
  // The clone has to be taken before the edits below, because it is the old state that is handed
  // over beside the changed field.
  std::unique_ptr<CField> before(changed->CloneField(fx.label.get()));
  const std::uint16_t unselectedHeight = unselected->Text().sizeHeight;

  changed->Text().sizeHeight = 0x4000 | 80;
  changed->Text().textStyle = 0x1002;
  changed->Text().textFlags = std::uint8_t(changed->Text().textFlags | kTxtInverse);
  Store(changed->Text().ttFontName, u"DejaVu Serif");
  changed->Text().alignment = 2;  // not a font setting: stays where it is
  // Both fields get the same call; the selection is tested inside the method, so a caller need not
  // sort the fields first.
  for (CFldText* f : {other, unselected}) f->MoveChangesToOtherSelectedTextField(changed, before.get());

  EXPECT_EQ(other->Text().sizeHeight, 0x4000 | 80);
  EXPECT_EQ(other->Text().textStyle, 0x1002);
  EXPECT_EQ(std::u16string(View(other->Text().ttFontName)), u"DejaVu Serif");
  EXPECT_TRUE(other->Text().textFlags & kTxtInverse);
  EXPECT_TRUE(other->Text().textFlags & kTxtFromDatabase) << "the receiver keeps its own database mark";
  EXPECT_EQ(other->Text().alignment, 1);
  EXPECT_EQ(other->Record().box.bottom - other->Record().box.top, other->MeasureText(u"BB").cy)
      << "measured again in the new font";
  EXPECT_EQ(unselected->Text().sizeHeight, unselectedHeight) << "only selected fields take the changes";
  EXPECT_EQ(std::u16string(View(unselected->Text().ttFontName)), u"Liberation Sans");

  // A new text field of the label starts from the receiver's block, fixed and empty.
  CFldText made(fx.label.get());
  EXPECT_EQ(made.Text().sizeHeight, 0x4000 | 80);
  EXPECT_EQ(std::u16string(View(made.Text().ttFontName)), u"DejaVu Serif");
  EXPECT_EQ(made.Text().dataSource, ' ');
  EXPECT_EQ(made.Text().content[0], 0);
  EXPECT_EQ(made.Text().format[0], 0);
}

TEST(TextMouseSizing, WhichDirectionsTheMouseMaySize) {
  struct Row {
    int alignment;
    bool fit;
    int fitFlags;
    bool noAutoSize;
    int turns;
    // The call may clear the direction across the text: vertical for 0 and 2 quarter turns,
    // horizontal for 1 and 3. The direction along the text stays 1 in the whole table.
    int horizontal, vertical;  // after the call, both given as 1
  };
  const Row rows[] = {
      {0, false, 0, false, 0, 1, 1},   // left, no fit: both stay
      {0, true, 0, false, 0, 1, 0},    // left with fit, without the ratio bits
      {0, true, 0x0C, false, 0, 1, 1}, // left with fit keeping the ratio
      {0, true, 0x04, false, 1, 0, 1}, // turned: the other direction
      {1, false, 0, false, 0, 1, 0},   // centred without fit
      {2, true, 0x0C, false, 2, 1, 1}, // right, fit keeping the ratio, automatically sized
      {2, true, 0x0C, true, 3, 0, 1},  // not automatically sized
      {0, false, 0, true, 0, 1, 1},    // left and not automatically sized, without fit
  };
  TextLabel fx;
  CFldText* f = fx.Add(u"Sized", u"X");
  for (const Row& r : rows) {
    f->Text().alignment = std::uint16_t(r.alignment);
    f->Text().textFlags = r.fit ? kTxtFit : 0;
    f->Text().fitTextFlags = std::uint8_t(r.fitFlags);
    f->Text().layoutFlags = r.noAutoSize ? kLayNoAutoSize : 0;
    f->Record().rotation = std::int16_t(r.turns);
    int horizontal = 1, vertical = 1;
    f->FieldSizeWithMouse_GetFixedRatioAndSizeDirection(&horizontal, &vertical);
    EXPECT_EQ(horizontal, r.horizontal) << r.alignment << r.fit << r.fitFlags << r.noAutoSize << r.turns;
    EXPECT_EQ(vertical, r.vertical) << r.alignment << r.fit << r.fitFlags << r.noAutoSize << r.turns;
  }
}

TEST(TextMouseSizing, TheBoxGrowsToIncludeALongerText) {
  TextLabel fx;
  CFldText* f = fx.Add(u"Wide", u"A much longer text than the box");
  Store(f->Text().ttFontName, u"Liberation Sans");
  f->Text().sizeHeight = 0x4000 | 40;
  const LONG length = f->MeasureText(u"A much longer text than the box").cx;
  ASSERT_GT(length, 200);
  struct Row {
    int alignment, turns;
    RECT box, expected;
  };
  // The aligned end of the text stays put. Right-aligned text keeps its right side at 400
  // unturned, its bottom at 400 after one turn, its left at 300 after two and its top at 300 after
  // three. Centred text keeps its middle at 350, and adding the full length to the left side keeps
  // an odd length whole: 301 gives 200 to 501.
  const Row rows[] = {
      {1, 0, RECT{300, 100, 400, 150}, RECT{350 - length / 2, 100, 350 - length / 2 + length, 150}},
      {2, 0, RECT{300, 100, 400, 150}, RECT{400 - length, 100, 400, 150}},
      {2, 1, RECT{100, 300, 150, 400}, RECT{100, 400 - length, 150, 400}},
      {2, 2, RECT{300, 100, 400, 150}, RECT{300, 100, 300 + length, 150}},
      {2, 3, RECT{100, 300, 150, 400}, RECT{100, 300, 150, 300 + length}},
  };
  for (const Row& r : rows) {
    f->Text().alignment = std::uint16_t(r.alignment);
    f->Record().rotation = std::int16_t(r.turns);
    f->Record().box = r.box;
    EXPECT_EQ(f->AdjustFieldRectangeToIncludeText(nullptr), 1);
    const RECT& b = f->Record().box;
    EXPECT_EQ((std::array<LONG, 4>{b.left, b.top, b.right, b.bottom}),
              (std::array<LONG, 4>{r.expected.left, r.expected.top, r.expected.right, r.expected.bottom}))
        << r.alignment << " " << r.turns;
  }
  // A left-aligned, automatically sized field and a box long enough stay as they are.
  f->Text().alignment = 0;
  f->Record().rotation = 0;
  // Ten units are far too short for the text, so the 0 returned here comes from the alignment and
  // not from the box.
  f->Record().box = RECT{0, 0, 10, 10};
  EXPECT_EQ(f->AdjustFieldRectangeToIncludeText(nullptr), 0);
  f->Text().alignment = 1;
  f->Record().box = RECT{0, 0, length + 50, 60};
  EXPECT_EQ(f->AdjustFieldRectangeToIncludeText(nullptr), 0);
}

// A printer font's driver may rewrite the text (sub-code 51) before it is drawn, measured
// for a new content, or measured after a refresh from other fields.
TEST(TextDriverRewrite, DrawResizeAndRefreshLetTheDriverRewriteTheText) {
  TextLabel fx;
  std::vector<std::u16string> handed;
  std::u16string replacement;
  bool rewrite = false;
  fx.driver.handlers[51] = [&](char16_t*, std::intptr_t p) {
    // Numbers under 0x10000 are not the address of a record, so they have to be turned away before
    // the record is read.
    if (p < 0x10000) return 0;  // the text output's own question about the font
    auto* record = reinterpret_cast<PRNIO_TEXTRECORD*>(p);
    EXPECT_EQ(record->word[PRNIO_TEXTRECORD::kFontWord], 2u) << "the font number";
    char16_t* text = FromPrnWord<char16_t>(record->word[PRNIO_TEXTRECORD::kTextWord]);
    handed.emplace_back(text);
    // The extra element is the terminator. With an empty replacement it is the one character
    // written, and that alone empties the text.
    if (rewrite) std::copy(replacement.c_str(), replacement.c_str() + replacement.size() + 1, text);
    return 1;
  };
  // Picks out four sub-codes in the order they were called and empties the log, so that the next
  // use sees just the calls made since.
  auto subCodes = [&] {
    std::vector<int> out;
    for (const auto& call : fx.driver.calls)
      if (call.first == 93 || call.first == 85 || call.first == 128 || call.first == 51) out.push_back(call.first);
    fx.driver.calls.clear();
    return out;
  };
  CFldText* f = fx.Add(u"Printer", u"abc");
  f->Text().fontId = 2;
  f->Text().ttFontName[0] = 0;
  f->Text().sizeWidth = 302;
  f->Text().sizeHeight = 353;

  // Drawing on the screen.
  HDC dc = CreateCompatibleDC(nullptr);
  fx.driver.calls.clear();
  f->Draw(dc, 0);
  DeleteDC(dc);
  const std::vector<int> drawn = subCodes();
  // The first four calls are compared and later ones left open; the size check keeps begin() + 4
  // inside the list.
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(std::vector<int>(drawn.begin(), drawn.begin() + 4), (std::vector<int>{93, 85, 128, 51}));
  ASSERT_FALSE(handed.empty());
  EXPECT_EQ(handed.back(), u"abc");

  // A new content: a driver that leaves nothing of it refuses the content.
  rewrite = true;
  replacement = u"";
  const RECT before = f->Record().box;
  EXPECT_EQ(f->ResizeModifiedTextField(0, u"xyz", 0), 0);
  EXPECT_EQ(handed.back(), u"xyz");
  EXPECT_EQ(f->Record().box.right, before.right) << "the box stays";
  EXPECT_EQ(subCodes(), (std::vector<int>{85, 128, 51})) << "no colour for measuring";
  // Without this the refresh below would also have its text emptied by the driver.
  rewrite = false;

  // A refresh from another field.
  CFldText* source = fx.Add(u"Src", u"4711");
  (void)source;
  // The field now takes its content from the field Src. The format's stars take its characters one
  // by one behind the fixed L, so 4711 becomes L4711.
  f->Text().dataSource = '"';
  Store(f->Text().dataName, u"Src");
  Store(f->Text().format, u"L****");
  handed.clear();
  f->RefreshField(nullptr);
  EXPECT_EQ(std::u16string(View(f->Text().content)), u"L4711");
  ASSERT_FALSE(handed.empty());
  EXPECT_EQ(handed.back(), u"L4711") << "the built text goes to the driver before it is measured";
}
