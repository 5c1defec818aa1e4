// The cab driver's printer-function answers through the driver host, one table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PrinterDrivers/drvcmdscript/tests/CabDriverFixture.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"

namespace cabfunctionstest {

TEST_F(CabDriverTest, PrinterFunctionAnswers) {
  struct Case {
    const char16_t* params;
    int subCode;
    PrnWord parameter;
    PrnWord answer;
  } cases[] = {
      {u"", subcode::Capabilities, 0, 0x81546},
      {u"", subcode::SpeedSteps, 0, 6 * 256 + 2},     // A3/300
      {u"PX4-300", subcode::SpeedSteps, 0, 10 * 256 + 3},
      {u"eos1/203", subcode::DarknessSteps, 0, 30 * 256 + 0},
      {u"", subcode::DefaultFont, 0, 106},
      {u"", subcode::OcrFont, bartype::Ean13, 1},
      {u"", subcode::OcrFont, bartype::Code39, 0},
      {u"", subcode::ScalableFont, 107, 1},
      {u"", subcode::ScalableFont, 101, 0},
      {u"", subcode::CounterDigits, 0, 10},
      {u"", subcode::Capabilities2, 0, 0x40004030},
      {u"A3/300 gm", subcode::Capabilities2, 0, 0x41830},
      {u"", subcode::PrintModeCount, 0, 5},
      {u"", subcode::Alarm, 0, -1},
      {u"A3/300 klh", subcode::MediaGap, 0, 1},
      {u"", subcode::MediaGap, 0, 0},
      {u"XD4", subcode::PageSide, 1, 1},
      {u"A3/300", subcode::PageSide, 1, 0},
      {u"", subcode::DefaultGap, 0, 17},  // 20 dots at 300 dpi
      {u"", 12, 0, 0},                    // a sub-code without an answer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.subCode));
    Params(c.params);
    EXPECT_EQ(Function(c.subCode, c.parameter), c.answer);
  }
  // a scalable font asked last adds white on black
  Params(u"");
  Function(subcode::ScalableFont, 106);
  EXPECT_EQ(Function(subcode::Capabilities), 0x8154E);
}

TEST_F(CabDriverTest, SpeedAndNameAnswers) {
  PrnWord speed[2] = {110, 0};
  EXPECT_EQ(Function(subcode::ReadSpeed, reinterpret_cast<PrnWord>(speed)), 1);
  EXPECT_EQ(speed[0], 0);
  PrnWord index[2] = {15, 0};
  EXPECT_EQ(Function(subcode::SetSpeed, reinterpret_cast<PrnWord>(index)), 1);
  EXPECT_EQ(index[0], 300);
  EXPECT_EQ(FunctionText(subcode::DateField, u"<<dDD.MM>>"), 2);
  EXPECT_EQ(FunctionText(subcode::DateField, u"<<dhh+1>>"), -1);
  // an empty parameter text gives the A3/300: 118 dots per 10 mm, 1084 x 10000 tenths of a millimetre
  Params(u"");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 1084 * 118 / 100);
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 10000 * 118 / 100);
}

TEST_F(CabDriverTest, FieldsBeyondTheTableFail) {
  Params(u"A3/300");
  ASSERT_EQ(Start(), 1);
  for (int i = 0; i < 1500; ++i) ASSERT_EQ(Text({100, 100, 300, 160}, u"x"), 1) << i;
  EXPECT_EQ(Text({100, 100, 300, 160}, u"one too many"), 0);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::JScriptPrinterModel m = Printer(Stream());
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields.size(), 1500u);
}

}  // namespace cabfunctionstest
