// The spooler driver's module names and printer-function answers, through the driver host.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/drvwindows/tests/WinDriverFixture.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "platform/gdi/GdiTypes.h"

namespace {

TEST_F(WinDriverTest, LoadsOnlyUnderItsModelNames) {
  ASSERT_EQ(loaded, 1);
  for (const char16_t* name : {u"RDRVWINDOWS", u"2DrvWindows", u"3DrvWindows", u"4DrvWindows", u"DrvPlastic"}) {
    Load(name);
    EXPECT_EQ(loaded, 1) << std::string(name, name + std::char_traits<char16_t>::length(name));
  }
  Load(u"DrvWindowz");
  EXPECT_NE(loaded, 1);
}

TEST_F(WinDriverTest, NameCapabilitiesAndFixedAnswers) {
  ASSERT_EQ(loaded, 1);
  char16_t name[64] = {};
  EXPECT_EQ(label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(name), subcode::PrinterName, 100), 10);
  EXPECT_EQ(std::u16string(name), u"DRVWINDOWS");
  EXPECT_EQ(Function(subcode::Capabilities), 0x188000);
  EXPECT_TRUE(Function(subcode::Capabilities) & prncap::kWindowsPrinter);
  EXPECT_EQ(Function(subcode::LargestSpacing), 100);
  EXPECT_EQ(Function(subcode::Alarm), -1);
  EXPECT_EQ(Function(subcode::Query20), 1);
  EXPECT_EQ(Function(subcode::NextBand), 0);  // no device context
  EXPECT_EQ(Function(subcode::SpeedSteps), 0);  // no row: 0
  EXPECT_EQ(Function(subcode::MagStripeSupport), 0);
  EXPECT_EQ(Function(subcode::MagStripeEncode), 0);
}

TEST_F(WinDriverTest, HostRecordAnswersBySingleImageMode) {
  ASSERT_EQ(loaded, 1);
  PrnWord record[16] = {128, 0};
  Params(u"c def k");
  EXPECT_EQ(Function(subcode::Capabilities2, reinterpret_cast<PrnWord>(record)), 0x40A00);
  Params(u"c def k sb");
  EXPECT_EQ(Function(subcode::Capabilities2, reinterpret_cast<PrnWord>(record)), 0x41A00);
}

TEST_F(WinDriverTest, ColourModeAndTable) {
  ASSERT_EQ(loaded, 1);
  PrnWord record[2] = {};
  Params(u"b def");
  EXPECT_EQ(Function(subcode::ColourPrinter), 0);
  EXPECT_EQ(Function(subcode::Palette, reinterpret_cast<PrnWord>(record)), 0);
  Params(u"c def");
  EXPECT_EQ(Function(subcode::ColourPrinter), 1);
  EXPECT_EQ(Function(subcode::Palette, reinterpret_cast<PrnWord>(record)), 232);
  const auto* table = reinterpret_cast<const std::uint32_t*>(record[0]);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[2], 0xFF0000u);  // blue
}

TEST_F(WinDriverTest, TooLongTextsAreRefused) {
  ASSERT_EQ(loaded, 1);
  EXPECT_EQ(Params(u"c def"), 1);
  EXPECT_EQ(Params(std::u16string(60, u'c')), 0);
  EXPECT_EQ(Function(subcode::ColourPrinter), 1);  // the previous text stays
  EXPECT_EQ(Port(std::u16string(259, u'p')), 1);
  EXPECT_EQ(Port(std::u16string(260, u'p')), 0);
}

TEST_F(WinDriverTest, RotationCorrectionUntilTheFontsAreKnown) {
  ASSERT_EQ(loaded, 1);
  Params(u"b def k");
  EXPECT_EQ(Function(subcode::RotationCorrection, (1 << 16) | 2), -2);
  EXPECT_EQ(Function(subcode::RotationCorrection, (3 << 16) | 1), -1);
  EXPECT_EQ(Function(subcode::RotationCorrection, (2 << 16) | 2), 0);  // not a text field
  EXPECT_EQ(Function(subcode::RotationCorrection, (1 << 16) | 0), 0);
}

TEST_F(WinDriverTest, KeywordListAndOrigins) {
  ASSERT_EQ(loaded, 1);
  PrnWord record[2] = {};
  EXPECT_EQ(Function(subcode::ParameterWords, reinterpret_cast<PrnWord>(record)), 1);
  const auto* words = reinterpret_cast<const char* const*>(record[0]);
  ASSERT_NE(words, nullptr);
  EXPECT_STREQ(words[2], "nodef");
  EXPECT_STREQ(words[22], "");
  RECT box{10, 20, 110, 220};
  const int expect[4][2] = {{10, 20}, {110, 20}, {110, 220}, {10, 220}};
  for (int rotation = 0; rotation < 4; ++rotation) {
    int x = -1, y = -1;
    label.printer.IO_GetPrintOrigin(0, rotation, &box, &x, &y);
    EXPECT_EQ(x, expect[rotation][0]);
    EXPECT_EQ(y, expect[rotation][1]);
  }
}

}  // namespace
