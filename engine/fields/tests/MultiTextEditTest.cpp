// Editing a multi-line text field: the defaults of a new field, changes handed over between
// selected text fields, external property changes and sizing with the mouse.
#include <gtest/gtest.h>

#include "engine/core/util/FixedText.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldText.h"
#include "engine/label/tests/LabelTestBase.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

struct EditLabel : labeltest::LabelFixture {
  EditLabel() : labeltest::LabelFixture(1000, 500) {
    RegisterMultiLineTextFieldType();
    RegisterTextFieldTypes();
  }
};

}  // namespace

TEST(MultiTextDefaults, NewFieldByTheDriversDefaultFont) {
  struct Case {
    int defaultFont, scalable;
    std::uint16_t height, width, spacing;
    bool points;
  };
  const Case cases[] = {
      // TrueType: max(8, 22 * 500 / 2500) points, MulDiv(8, 254, 72) = 28 tenths
      {0, 0, 0x4000 | 28, 0x4000, 400, true},
      {3, 0, 351, 301, 400, false},
  };
  for (const Case& c : cases) {
    EditLabel fx;
    fx.driver.answers[subcode::DefaultFont] = c.defaultFont;
    fx.driver.answers[subcode::ScalableFont] = c.scalable;
    CFldMultiLineText f(fx.label.get());
    f.AddGeneralIntoEditField(1, nullptr);
    const tagLABEL_MULTITEXT& m = f.MultiText();
    EXPECT_EQ(m.fontId, c.defaultFont);
    EXPECT_EQ(m.heightCode, c.height);
    EXPECT_EQ(m.widthCode, c.width);
    EXPECT_EQ(m.spacingCode, c.spacing);
    EXPECT_EQ((m.flags & kMtSizeInPoints) != 0, c.points);
    EXPECT_TRUE(m.flags & kMtDbDataIsText);
    EXPECT_TRUE(m.flags2 & kMt2ColorsInitialised);
    EXPECT_EQ(m.style, 0x1000);
    EXPECT_EQ(m.dataSource, ' ');
    EXPECT_EQ(std::u16string(View(m.ttFontName)), c.defaultFont ? u"" : u"Arial");
  }
}

TEST(MultiTextHandOver, TextFieldChangesGoToASelectedMultiLineField) {
  EditLabel fx;
  auto* text = new CFldText(fx.label.get());
  fx.label->AddFieldEx(text, 0, 0);
  std::unique_ptr<CField> before(text->CloneField(fx.label.get()));
  auto* multi = new CFldMultiLineText(fx.label.get());
  multi->SetContent(u"first\r\nsecond");
  multi->MultiText().heightCode = 0x4000 | 30;
  multi->MultiText().spacingCode = 405;
  multi->MultiText().flags = kMtDbDataIsText;
  fx.label->AddFieldEx(multi, 0, 0);
  multi->SetFieldSelected(1);
  // the text field gets a new height, style and inverse; its spacing stays
  text->Text().sizeHeight = 0x4000 | 50;
  text->Text().textStyle = 0x1002;
  text->Text().textFlags |= kTxtInverse;
  multi->MoveChangesToOtherSelectedTextField(text, before.get());
  const tagLABEL_MULTITEXT& m = multi->MultiText();
  EXPECT_EQ(m.heightCode, 0x4000 | 50);
  EXPECT_EQ(m.style, 0x1002);
  EXPECT_EQ(m.spacingCode, 405) << "what did not change stays";
  // the font bits go over together (the text field's size is in points); the rest stays
  EXPECT_EQ(m.flags, kMtDbDataIsText | kMtInverse | kMtSizeInPoints);
  EXPECT_EQ(fx.label->DefaultTextBlock(CLabel::kDefaultMultiLineText).size(), sizeof(tagLABEL_MULTITEXT));
  // a field that is not selected takes nothing
  CFldMultiLineText other(fx.label.get());
  other.SetFieldSelected(0);
  other.MultiText().heightCode = 0x4000 | 30;
  other.MoveChangesToOtherSelectedTextField(text, before.get());
  EXPECT_EQ(other.MultiText().heightCode, 0x4000 | 30);
}

TEST(MultiTextHandOver, MultiLineChangesGoToTextAndMultiLineFields) {
  EditLabel fx;
  auto* changed = new CFldMultiLineText(fx.label.get());
  changed->SetContent(u"x");
  fx.label->AddFieldEx(changed, 0, 0);
  std::unique_ptr<CField> before(changed->CloneField(fx.label.get()));
  changed->MultiText().widthCode = 0x4000 | 20;
  changed->MultiText().flags |= kMtSizeInPoints | kMtNaturalWidth;
  Store(changed->MultiText().ttFontName, u"DejaVu Serif");

  auto* text = new CFldText(fx.label.get());
  text->SetFieldContent(u"abc", nullptr);
  fx.label->AddFieldEx(text, 0, 0);
  text->SetFieldSelected(1);
  text->Text().textFlags = 0;
  text->MoveChangesToOtherSelectedTextField(changed, before.get());
  EXPECT_EQ(text->Text().sizeWidth, 0x4000 | 20);
  EXPECT_EQ(text->Text().textFlags, kTxtSizeInPoints) << "the natural width is the multi-line field's own";
  EXPECT_EQ(std::u16string(View(text->Text().ttFontName)), u"DejaVu Serif");

  auto* multi = new CFldMultiLineText(fx.label.get());
  multi->SetContent(u"y");
  fx.label->AddFieldEx(multi, 0, 0);
  multi->SetFieldSelected(1);
  multi->MoveChangesToOtherSelectedTextField(changed, before.get());
  EXPECT_EQ(multi->MultiText().widthCode, 0x4000 | 20);
  EXPECT_TRUE(multi->MultiText().flags & kMtNaturalWidth);
  EXPECT_EQ(std::u16string(View(multi->MultiText().ttFontName)), u"DejaVu Serif");
}

TEST(MultiTextEdit, ExternalPropertiesTurnAPrinterFontIntoTrueType) {
  EditLabel fx;
  CFldMultiLineText f(fx.label.get());
  f.MultiText().fontId = 3;
  f.MultiText().heightCode = 352;
  // height, width, bold, italic, underline, width given, alignment kind, inverse, spacing, line distance
  const int numbers[10] = {-1, 40, 1, 0, 1, 1, 1, 1, 2, 30};
  f.SetTextFieldProperty(-1, u"DejaVu Sans", numbers, nullptr);
  const tagLABEL_MULTITEXT& m = f.MultiText();
  EXPECT_EQ(m.fontId, 0);
  EXPECT_EQ(m.heightCode, 0x4000 | 50);
  EXPECT_EQ(m.widthCode, 0x4000 | 40);
  EXPECT_EQ(m.style, 0x100A);
  EXPECT_EQ(m.alignment, 1);
  EXPECT_EQ(m.flags & (kMtKeepBorders | kMtInverse | kMtFitToBoxWidth | kMtSizeInPoints),
            kMtKeepBorders | kMtInverse | kMtFitToBoxWidth);
  EXPECT_EQ(m.spacingCode, 402);
  EXPECT_EQ(m.lineDistance, 30);
  EXPECT_EQ(std::u16string(View(m.ttFontName)), u"DejaVu Sans");
}

TEST(MultiTextEdit, MouseSizingRules) {
  struct Case {
    char source;
    bool fixedFont, aligned, dbText;
    int lineDistance;
    int ok, dbOk;
  };
  const Case cases[] = {
      {' ', false, false, false, 0, 1, 1},  {'#', true, false, false, 0, 1, 1}, {' ', false, false, false, 20, 0, 1},
      {'#', false, true, true, 0, 1, 0},    {'"', false, true, false, 0, 1, 0},
  };
  EditLabel fx;
  for (const Case& c : cases) {
    CFldMultiLineText f(fx.label.get());
    f.MultiText().dataSource = c.source;
    f.SetPropFontNeverChanges(c.fixedFont);
    f.MultiText().alignment = c.aligned ? 1 : 0;
    f.MultiText().flags = c.dbText ? kMtDbDataIsText : 0;
    f.MultiText().lineDistance = std::uint8_t(c.lineDistance);
    EXPECT_EQ(f.OkToResizeWithMouse(), c.ok) << c.source << c.lineDistance;
    EXPECT_EQ(f.OKtoResizeDBMultiTextField(), c.dbOk) << c.source;
  }
}
