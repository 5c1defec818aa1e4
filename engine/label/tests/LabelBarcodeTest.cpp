// The label's barcode measures and the records it fills for drivers, against the test
// driver and the barcode module.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/barcode/BarCheck.h"
#include "engine/label/barcode/BarRecord.h"
#include "engine/label/printer/DriverForms.h"
#include "engine/label/content/LabelVariable.h"
#include "engine/label/tests/LabelTestBase.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"

namespace {

tagLABEL_BARCODE Code39(const std::u16string& content) {
  tagLABEL_BARCODE bar{};
  bar.displayFlags = kDispHumanReadable;
  bar.counterFlags = 0x40;
  bar.barType = 101;  // Code 39
  bar.barHeight = 150;
  bar.moduleWidth = 303;
  bar.ratio = kRatio3to1;
  bar.options = 0x11;
  bar.upcCheckDigitPos = 3;
  bar.upcNumberSystemPos = 4;
  std::copy(content.begin(), content.end(), bar.content);
  const std::u16string mask = u"*\u00E9*";
  std::copy(mask.begin(), mask.end(), bar.format);
  return bar;
}

int Keep(CLabel& label, tagLABEL_BARCODE& bar) {
  return label.GetPrinterName(reinterpret_cast<char16_t*>(&bar), subcode::BarcodeRecord, 0);
}

}  // namespace

TEST(LabelBarcode, TheRecordIsKeptAndTheDriverGetsItsOlderForm) {
  labeltest::LabelFixture f;
  tagOLD_LABEL_BARCODE seen{};
  f.driver.handlers[subcode::BarcodeRecord] = [&](char16_t* buffer, std::intptr_t) {
    std::memcpy(&seen, buffer, sizeof seen);
    return 1;
  };
  EXPECT_EQ(f.label->GetCurrentBarcode(), nullptr);
  tagLABEL_BARCODE bar = Code39(std::u16string(60, u'7'));
  EXPECT_EQ(Keep(*f.label, bar), 1);
  ASSERT_NE(f.label->GetCurrentBarcode(), nullptr);
  EXPECT_EQ(std::memcmp(f.label->GetCurrentBarcode(), &bar, sizeof bar), 0);
  bar.barType = 107;  // the kept record is a copy
  EXPECT_EQ(f.label->GetCurrentBarcode()->barType, 101);

  const auto* bytes = reinterpret_cast<const unsigned char*>(&seen);
  EXPECT_EQ(bytes[173] | (bytes[174] << 8), 101);
  EXPECT_EQ(seen.displayFlags, kDispHumanReadable);
  EXPECT_EQ(seen.counterFlags, 0x40);
  EXPECT_EQ(std::string(seen.content), std::string(49, '7'));  // at most 49 characters
  EXPECT_EQ(std::string(seen.format), "*\xE9*");                // ANSI
  EXPECT_EQ(int(seen.moduleWidth), 303);
  EXPECT_EQ(seen.options, 0x11);
  EXPECT_EQ(seen.upcCheckDigitPos, 3);
  EXPECT_EQ(seen.upcNumberSystemPos, 4);
}

TEST(LabelBarcode, WidthWithoutTheDriverMeasuresTheCurrentRecord) {
  labeltest::LabelFixture f;
  // No record yet: nothing to measure with.
  EXPECT_EQ(f.label->GetBarCodeWidth(0, 201, 305, 101, u"ABC123", 0), 0);
  EXPECT_EQ(f.label->MyCalcBarcodeLength(101, 0, 25, 9, u"ABC123", 0, 0, 0, 0, 0), 0);
  tagLABEL_BARCODE bar = Code39(u"ABC123");
  bar.upcCheckDigitPos = bar.upcNumberSystemPos = 0;
  Keep(*f.label, bar);
  struct Case {
    int ratio, module, tenths, dots;
  } cases[] = {{201, 305, 25, 9}, {202, 304, 20, 6}, {200, 306, 30, 12}, {203, 302, 30, 3}};
  for (const Case& k : cases) {
    const int expected = OVBar_CalcBarcodeLength(OVBAR_CODE39, k.tenths, k.dots, "ABC123", 1, 0, 0, 0);
    ASSERT_GT(expected, 0);
    EXPECT_EQ(f.label->GetBarCodeWidth(0, k.ratio, k.module, 101, u"ABC123", 0), expected) << k.ratio;
  }
  // Symbologies of their own modules have no size while those are not bound; without a
  // driver nothing is kept.
  EXPECT_EQ(f.label->MyCalcBarcodeLength(122, 0, 25, 9, u"1234", 0, 0, 0, 0, 0), 0);
  labeltest::LabelFixture none;
  none.label->SetDriver(nullptr);
  EXPECT_EQ(Keep(*none.label, bar), 0);
  EXPECT_EQ(none.label->GetCurrentBarcode(), nullptr);
}

TEST(LabelBarcode, OperatorVariableInThePrintersCodePage) {
  labeltest::LabelFixture f;
  tagLABEL_PRINTERVARIABLE v{};
  const std::u16string prompt = u"Prix \u20AC", sample = u"\u0141\u00F3d\u017A";
  std::copy(prompt.begin(), prompt.end(), v.prompt);
  std::copy(sample.begin(), sample.end(), v.sample);
  v.setting16[0] = 3;
  v.setting16[1] = 40;
  v.setting8[0] = 1;
  v.setting8[1] = 2;
  tagOPERATOR_VARIABLE* out = f.label->ConvertOperatorVariableToMultibyte(&v);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(std::string(out->prompt), "Prix \x80");  // 1252 when no code page is set
  EXPECT_EQ(out->setting16[0], 3);
  EXPECT_EQ(out->setting16[1], 40);
  EXPECT_EQ(out->setting8[0], 1);
  EXPECT_EQ(out->setting8[1], 2);
  f.label->Data().codePage = 1250;
  out = f.label->ConvertOperatorVariableToMultibyte(&v);
  EXPECT_EQ(std::string(out->sample), "\xA3\xF3" "d\x9F");
  // Texts of 100 characters keep 99 and their terminator.
  std::fill(std::begin(v.prompt), std::end(v.prompt), u'x');
  out = f.label->ConvertOperatorVariableToMultibyte(&v);
  EXPECT_EQ(std::string(out->prompt), std::string(99, 'x'));
}

TEST(LabelBarcode, VariableNameToTheDriver) {
  labeltest::LabelFixture f;
  std::u16string told;
  f.driver.handlers[subcode::VariableName] = [&](char16_t* buffer, std::intptr_t) {
    told = buffer;
    return 1;
  };
  char16_t value[50] = u"unchanged";
  EXPECT_EQ(f.label->SendVariableNameAndGlobalToDriver(u"Batch", 0, value, 50), 0);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(std::u16string(value), u"unchanged");

  f.label->Variables().push_back(new CLabelVariable(u"Batch", new CLabelVariable_FixedText(u"L-42")));
  auto* global = new CLabelVariable(u"Shift", new CLabelVariable_FixedText(u"Night"));
  global->GetCommonVariable()->SetGlobal(1);
  f.label->Variables().push_back(global);
  EXPECT_EQ(f.label->SendVariableNameAndGlobalToDriver(u"Batch", 0, value, 50), 1);
  EXPECT_EQ(told, u"0Batch");
  EXPECT_EQ(std::u16string(value), u"L-42");
  EXPECT_EQ(f.label->SendVariableNameAndGlobalToDriver(u"Shift", 1, value, 3), 1);
  EXPECT_EQ(told, u"1Shift");
  EXPECT_EQ(std::u16string(value), u"Ni");  // cut to the caller's size
}
