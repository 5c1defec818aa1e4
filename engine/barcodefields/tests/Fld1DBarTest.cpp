// The linear barcode field base: defaults, stored forms through the field, the field error
// for data that cannot be used, source values and HIBC variable parts.
#include <gtest/gtest.h>

#include <zint.h>

#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/BarText.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/barcodefields/tests/TestBarField.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/tests/FaceAgreement.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/text/Codepage.h"
#include "testsupport/zint/ZintReference.h"
#include "testsupport/TextConvert.h"

using namespace bartypes;

namespace {

using barcodetest::TestBar;

using namespace testsupport::text;

}  // namespace

TEST(Fld1DBar, DefaultsAndNames) {
  labeltest::LabelFixture wide(800, 600);
  TestBar a(wide.label.get());
  EXPECT_EQ(a.Record().box.right, 200);
  EXPECT_EQ(a.Record().fieldType, kFieldBarcode);
  EXPECT_EQ(a.GetFieldDataType(), ' ');
  labeltest::LabelFixture small(400, 300);
  TestBar b(small.label.get());
  EXPECT_EQ(b.Record().box.bottom, 75);

  char16_t name[kFieldNameChars];
  a.AddAutomaticFieldName(name);
  EXPECT_EQ(std::u16string(name), u"1DBar_Fld001");
  auto* taken = new TestBar(wide.label.get());
  taken->SetFieldName(u"1DBar_Fld001");
  wide.label->AddFieldEx(taken, 0, 0);
  a.AddAutomaticFieldName(name);
  EXPECT_EQ(std::u16string(name), u"1DBar_Fld002");

  EXPECT_EQ(a.SetFieldContent(std::u16string(301, u'1').c_str(), nullptr), 0) << "refused, not cut";
  EXPECT_EQ(a.SetFieldContent(u"ABC", u"\\\\\\"), 1);
  EXPECT_EQ(std::u16string(a.GetFieldContent()), u"ABC");
  EXPECT_EQ(a.EnumSupportedDataTypes(-1), ' ');
  EXPECT_EQ(a.EnumSupportedDataTypes('#'), '$');
  EXPECT_EQ(a.EnumSupportedDataTypes('$'), 0);
}

TEST(Fld1DBar, StoredFormsThroughTheField) {
  labeltest::LabelFixture fx;
  TestBar a(fx.label.get(), true);
  a.SetFieldName(u"Counter1");
  a.SetBarType(kCode128);
  a.Bar().step = -5;
  a.Bar().printAsBitmap = 1;
  a.SetMirrorField(1, 0);
  a.SetFieldContent(std::u16string(60, u'9').c_str(), nullptr);
  long length = 0;
  plat::GlobalHolder text(a.GetFieldDescriptionToText(&length));
  ASSERT_TRUE(text.get());
  std::string block(static_cast<const char*>(plat::GlobalLock(text.get())), std::size_t(length));
  plat::GlobalUnlock(text.get());
  EXPECT_EQ(block.rfind("FIELD(AUTOBAR)", 0), 0u);
  TestBar b(fx.label.get(), true);
  ASSERT_EQ(b.SetFieldDescriptionFromText(block.c_str()), 1);
  EXPECT_EQ(b.Bar().step, -5);
  EXPECT_TRUE(b.IsMirrorField());
  EXPECT_EQ(std::u16string(b.FieldName()), u"Counter1");

  std::uint8_t entry[fieldfile::kEntryBytes] = {};
  std::vector<std::uint8_t> longData = a.CopyBarFieldIntoFileFormat(entry, plat::CP_UTF8);
  ASSERT_FALSE(longData.empty());
  EXPECT_EQ(fieldfile::EntryLongDataLength(entry), longData.size());
  TestBar c(fx.label.get(), true);
  c.CopyBardataFromFileformatToInternal(entry, longData.data(), longData.size(), plat::CP_UTF8, false);
  EXPECT_EQ(std::u16string(c.GetFieldContent()), std::u16string(60, u'9'));
  EXPECT_EQ(c.Bar().step, -5);
  EXPECT_EQ(std::u16string(c.FieldName()), u"Counter1");
}

// The properties by id through the field's property face: a counter barcode read from the
// text answers as the one written; a barcode that does not count has no counter properties.
TEST(Fld1DBar, TheFaceAnswersAsTheTextsLines) {
  labeltest::LabelFixture fx;
  for (bool counter : {false, true}) {
    SCOPED_TRACE(counter);
    TestBar a(fx.label.get(), counter);
    a.SetBarType(kCode128);
    const int step = a.Bar().step;
    const std::pair<int, int> set[] = {{bartext::kPropBarHumanReadable, 1}, {bartext::kPropBarHeight, 77},
                                       {bartext::kPropBarRatio, 2}, {proptext::kPropCntStepSize, -4},
                                       {proptext::kPropCntSetCounting, 1}, {proptext::kPropCntGlobalCounter, 1}};
    for (const auto& [id, value] : set) {
      proptext::PropValue v;
      v.number = value;
      const bool counterLine = id >= proptext::kPropCntStepSize && id <= proptext::kPropCntCounterType;
      EXPECT_EQ(a.SetProperty(id, v), counter || !counterLine ? 1 : 0) << id;
    }
    EXPECT_EQ(a.Bar().barHeight, 77);
    EXPECT_EQ(a.Bar().step, counter ? -4 : step);
    proptext::PropValue v;
    EXPECT_EQ(a.GetProperty(bartext::kPropBarFontSizePt, v), 0);
    long length = 0;
    plat::GlobalHolder text(a.GetFieldDescriptionToText(&length));
    ASSERT_TRUE(text.get());
    std::string block(static_cast<const char*>(plat::GlobalLock(text.get())), std::size_t(length));
    plat::GlobalUnlock(text.get());
    TestBar b(fx.label.get(), counter);
    ASSERT_EQ(b.SetFieldDescriptionFromText(block.c_str()), 1);
    facetest::ExpectSameProperties(b, a, bartext::kPropBarInverse, bartext::kPropBarLogData);
    facetest::ExpectSameProperties(b, a, proptext::kPropCntStepSize, proptext::kPropCntCounterType);
  }
}

TEST(Fld1DBar, DataThatCannotBeUsedIsAFieldError) {
  labeltest::LabelFixture fx;
  TestBar f(fx.label.get());
  f.SetBarType(kEan13);
  f.Bar().includeCheckDigit = 1;
  f.SetFieldContent(u"123", nullptr);
  fx.hosts.notices.clear();
  EXPECT_EQ(f.FixupContent().fault, barcheck::Fault::kWrongLength);
  EXPECT_EQ(std::u16string(f.GetFieldContent()), u"123") << "not padded into another number";
  EXPECT_EQ(f.LastFault().fault, barcheck::Fault::kWrongLength);
  f.FixupContent();
  EXPECT_EQ(fx.hosts.Count('A', appif::kShowFieldMessage), 1) << "reported once";

  f.SetFieldContent(u"400638133393", nullptr);
  EXPECT_TRUE(f.FixupContent().ok());
  EXPECT_EQ(std::u16string(f.GetFieldContent()), u"4006381333931");
  EXPECT_TRUE(f.LastFault().ok());

  f.SetBarType(kCode128);
  f.SetFieldContent(u"\u4E2D", nullptr);
  EXPECT_EQ(f.FixupContent().fault, barcheck::Fault::kOutsideCodePage);
  EXPECT_EQ(std::u16string(f.GetFieldContent()), u"\u4E2D");

  // An MSI check digit that cannot be made keeps the content and fails.
  f.SetBarType(kMsi);
  f.Bar().options = barcheck::kOptMsiMod11;
  f.SetFieldContent(u"60", nullptr);
  fx.hosts.notices.clear();
  EXPECT_EQ(f.AutomaticCalcCheckDigits(), 0);
  EXPECT_EQ(std::u16string(f.GetFieldContent()), u"60");
  EXPECT_EQ(f.LastFault().fault, barcheck::Fault::kNoCheckDigit);
  EXPECT_EQ(fx.hosts.Count('A', appif::kShowFieldMessage), 1) << "the MSI text";
}

TEST(Fld1DBar, SourceValues) {
  labeltest::LabelFixture fx;
  TestBar f(fx.label.get());
  f.SetBarType(kCode128);
  EXPECT_TRUE(f.ApplySourceValue(u"AB\u001DCD\r\n").ok());
  EXPECT_EQ(std::u16string(f.GetFieldContent()), u"AB\u00AACD");
  f.SetBarType(kInterleaved25);
  f.Bar().options = barcheck::kOptI25InsertZero;
  EXPECT_TRUE(f.ApplySourceValue(u"123").ok());
  EXPECT_EQ(std::u16string(f.GetFieldContent()), u"0123");
  f.Bar().includeCheckDigit = 1;
  f.Bar().options = 0;
  EXPECT_TRUE(f.ApplySourceValue(u"1234566").ok());
  EXPECT_EQ(std::u16string(f.GetFieldContent()), u"12345663") << "a check place appended and filled";
  EXPECT_EQ(f.ApplySourceValue(std::u16string(400, u'1')).fault, barcheck::Fault::kTooLong);
}

// A print-time answer is formatted in the field's own symbology, whatever a composer set
// on the label last: a GS1-128 concatenation keeps its "01" and its AI 240 part.
TEST(Fld1DBar, HibcAnswersFollowTheFieldsOwnSymbology) {
  labeltest::LabelFixture fx;
  TestBar f(fx.label.get());
  f.SetBarType(kEan128);
  f.Bar().hibcFlags = kHibcData | kHibcPriSec;  // EAN form, concatenated
  tagHIBC_EAN& e = f.HibcRecord().ean;
  std::u16string_view parts[] = {u"01", u"234567890123", u"240", u"ABC"};
  std::copy(parts[0].begin(), parts[0].end(), e.AI);
  e.packageIndicator = u'1';
  std::copy(parts[1].begin(), parts[1].end(), e.manufacturer);
  std::copy(parts[2].begin(), parts[2].end(), e.AI2);
  std::copy(parts[3].begin(), parts[3].end(), e.lot);
  e.variableMask = 0x20;
  fx.label->Hibc().SetSymbology(kCode39);  // a composer's last call, for another field
  f.PutVariableFieldData(0, 1, u"XYZ9");
  EXPECT_EQ(N(f.GetFieldContent()), "0112345678901231240XYZ9");
  std::u16string mask, data;
  fx.label->Hibc().sGetFormatHIBC(f.HibcRecord(), hibc::kEanForm, hibc::kConcatenated, mask, data);
  EXPECT_EQ(data, u"") << "the composer's setting is back: no AI 240 part outside the GS1 form";
}

TEST(Fld1DBar, HibcVariablePartsRebuildTheContent) {
  labeltest::LabelFixture fx;
  TestBar f(fx.label.get());
  f.SetBarType(kCode39);
  f.Bar().hibcFlags = kHibcData | kHibcLicForm | kHibcPriSec;
  f.SetFieldContent(u"+A123BJC5D6E71/$$3230101LOT14", nullptr);
  EXPECT_EQ(f.IsVariableField(), 0) << "no part marked variable";
  f.HibcRecord().lic.variableMask = 0x20;
  ASSERT_EQ(f.IsVariableField(), 1);
  char16_t name[kFieldNameChars], data[kBarTextChars], mask[kBarTextChars];
  int empty = -1;
  ASSERT_EQ(f.GetVariableFieldData(0, name, data, mask, &empty), 1);
  EXPECT_EQ(std::u16string(name), u"Lot");
  EXPECT_EQ(std::u16string(data), u"LOT1");
  EXPECT_EQ(f.GetVarFieldMaxDataLength(0), 13);
  f.PutVariableFieldData(0, 1, u"NEW9");
  testsupport::ZintSymbol z =
      testsupport::EncodeWithZint({.symbology = BARCODE_HIBC_39}, "A123BJC5D6E71/$$3230101NEW9");
  ASSERT_TRUE(z.Ok());
  EXPECT_EQ(N(f.GetFieldContent()), z.text.substr(1, z.text.size() - 2));
}
