// Finding fields by name, number and position; names and ids; the default font.
#include <gtest/gtest.h>

#include "engine/core/util/WideText.h"
#include "engine/label/tests/LabelTestBase.h"

using labeltest::LabelFixture;
using testsupport::TestTextField;

TEST(LabelLookup, NumberSignFallsBackToTheNameSearch) {
  LabelFixture fx;
  TestTextField* a = fx.Text(u"Alpha");
  TestTextField* b = fx.Text(u"Beta");
  TestTextField* big = fx.Text(u"#5");
  TestTextField* bare = fx.Text(u"#");
  struct Case {
    const char16_t* name;
    CField* found;
  } cases[] = {
      {u"#0", a},    {u"#1", b},        {u"#5", big},  // 5 is past the four fields
      {u"#", bare},  {u"#-1", nullptr}, {u"#99999999999", nullptr},
      {u"alpha", a}, {u"BETA", b},      {u"gamma", nullptr},
  };
  for (const Case& c : cases) {
    std::u16string n(c.name);
    EXPECT_EQ(fx.label->FindFieldFromName(c.name), c.found) << std::string(n.begin(), n.end());
  }
  EXPECT_EQ(fx.label->FindFieldFromName(nullptr), nullptr);
  // the search leaves the label's own order as it was
  EXPECT_EQ(fx.List().GetFieldTableSortOrder(), CFieldList::kDependOrder);
}

TEST(LabelLookup, NamesDifferingInCaseAreDuplicates) {
  LabelFixture fx;
  TestTextField* f = fx.Text(u"Price");
  ovn::CopyStringW(f->Record().driverId, u"Id7", kFieldIdChars);
  EXPECT_EQ(fx.label->FieldNameAlreadyExists(u"PRICE"), 1);
  EXPECT_EQ(fx.label->FieldNameAlreadyExists(u"Prices"), 0);
  EXPECT_EQ(fx.label->FieldNameAlreadyExists(u""), 0);
  EXPECT_EQ(fx.label->FieldIdAlreadyExists(u"id7"), 1);
  EXPECT_EQ(fx.label->FieldIdAlreadyExists(u""), 0);
  EXPECT_EQ(fx.label->FindFieldFromName(u"pRiCe"), f);
  fx.label->DisplayDuplicateFieldNameError(nullptr, u"Price");
  EXPECT_EQ(fx.hosts.Count('G', guiif::kDisplayErrorMessage), 1);
}

TEST(LabelLookup, LogicalNumbersSkipFieldsNotInUse) {
  LabelFixture fx;
  TestTextField* a = fx.Text(u"A");
  TestTextField* unused = fx.Text(u"U");
  TestTextField* b = fx.Text(u"B");
  unused->Record().valid = 0;
  EXPECT_EQ(fx.label->GetLogicalFieldNoFromArrayPos(a), 0);
  EXPECT_EQ(fx.label->GetLogicalFieldNoFromArrayPos(b), 1);
  EXPECT_EQ(fx.label->GetLogicalFieldNoFromArrayPos(unused), -1);
  EXPECT_EQ(fx.label->GetArrayPosFromLogicalField(1), b);
  EXPECT_EQ(fx.label->GetArrayPosFromLogicalField(2), nullptr);
  EXPECT_EQ(fx.label->GetArrayPosFromLogicalField(-1), nullptr);
  EXPECT_EQ(fx.label->GetNoFields(), 2);
  EXPECT_EQ(fx.label->FindFieldFromFieldNumber(1), nullptr);
  EXPECT_EQ(fx.label->FindFieldFromFieldNumber(2), b);
  EXPECT_EQ(fx.label->FindFieldFromFieldNumber(3), nullptr);
  EXPECT_EQ(fx.label->FindFieldFromFieldNumber(-4), nullptr);
}

TEST(LabelLookup, EnumerationCursorsBelongToTheirCallers) {
  LabelFixture fx;
  fx.Text(u"A");
  fx.Text(u"");
  fx.Text(u"B");
  auto* rect = new testsupport::TestRectField(fx.label.get());
  rect->SetFieldName(u"R");
  fx.label->AddFieldEx(rect, 0, 0);
  FieldNameCursor one, two;
  char16_t name[100];
  ASSERT_EQ(fx.label->EnumFromOtherFieldNames(one, 1, name, 100), 1);
  EXPECT_EQ(std::u16string(name), u"A");
  ASSERT_EQ(fx.label->EnumFromOtherFieldNames(two, 1, name, 100), 1);
  EXPECT_EQ(std::u16string(name), u"A");
  ASSERT_EQ(fx.label->EnumFromOtherFieldNames(one, 0, name, 100), 1);
  EXPECT_EQ(std::u16string(name), u"B");
  EXPECT_EQ(fx.label->EnumFromOtherFieldNames(one, 0, name, 100), 0);
  ASSERT_EQ(fx.label->EnumFromOtherFieldNames(one, 1, name, 100), 1);
  EXPECT_EQ(std::u16string(name), u"A");
  ASSERT_EQ(fx.label->EnumFromOtherFieldNames(two, 0, name, 100), 1);
  EXPECT_EQ(std::u16string(name), u"B");
}

TEST(LabelLookup, DefaultFontOfANewTextField) {
  struct Case {
    int capabilities;
    unsigned short fontNumber, style;
  } cases[] = {{0, 0, 0x1002}, {0x200000, 12, 0}};
  for (const Case& c : cases) {
    LabelFixture fx;
    fx.driver.answers[subcode::Capabilities] = c.capabilities;
    fx.driver.firstPrinterFont = 12;
    unsigned char first = 0;
    unsigned short number = 99, height = 0, width = 0, style = 0, weight = 0;
    char16_t face[32];
    fx.label->GetDefaultFontProperties(first, number, height, width, style, weight, face);
    EXPECT_EQ(number, c.fontNumber);
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(height, 0x402A);
    EXPECT_EQ(width, 0x4011);
    EXPECT_EQ(weight, 400);
    EXPECT_EQ(first, 8);
    EXPECT_EQ(std::u16string(face), u"Arial");
  }
}

TEST(LabelLookup, NoticesToTheView) {
  LabelFixture fx;
  fx.label->UpdateTitle();
  fx.label->EXTEnterEditMode();
  fx.label->DisplayErrorMessageOnScreen(u"x");
  HBITMAP bitmap = nullptr;
  unsigned char a = 1, b = 2;
  fx.label->EditBitmapDithering(bitmap, a, b);
  EXPECT_EQ(fx.hosts.Codes('G'), (std::vector<int>{23, 22, guiif::kDisplayErrorMessage, 17}));
  LabelFixture bare;
  CLabel noView(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(noView.CloseExtProgLabel(0), 0);
  EXPECT_EQ(noView.EditBitmapDithering(bitmap, a, b), 0);
  EXPECT_EQ(noView.GetLabelFieldUnderMouse_SkipLockedFields(POINT{1, 2}, nullptr, 0), nullptr);
}

TEST(LabelLookup, DeletingAllFieldsOfANewLabel) {
  LabelFixture fx;
  fx.Text(u"A");
  fx.List().FldSetFieldSelected(fx.List().FldGetFirstField());
  EXPECT_EQ(fx.label->NewLabelDelete(), 1);
  EXPECT_EQ(fx.List().GetCount(), 0u);
  EXPECT_EQ(fx.label->IsFormatDefined(), 0);
  EXPECT_EQ(std::u16string(fx.label->Extra().dbServer[kLabelServerPair]), u"LabelServer");
  EXPECT_EQ(fx.label->NewLabelDelete(), 1);
}
