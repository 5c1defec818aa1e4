// Jobs through the driver host to a file port: the job header and the field definitions of a
// first label, the replacements of a later label of the same layout, the amount and the cut,
// all read back by the JScript printer model.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvcmdscript/tests/CabDriverFixture.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"

namespace cabjobtest {

using namespace std::string_literals;

TEST_F(CabDriverTest, JobHeaderAndTextDefinition) {
  Params(u"A3/300");
  Function(subcode::MediaType, 1);  // thermal transfer
  Function(subcode::Adjust1, 30);   // a gap of 3 mm
  ASSERT_EQ(Start(true, 2, 600, 800, 4, 12), 1);
  ASSERT_EQ(Text({118, 236, 472, 300}, u"Hello"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string expected =
      "J\r\n"
      "H 100,2,T,R0\r\n"
      "S l1;0,0,50.8,53.8,67.8\r\n"
      "T:TEXT1;10.0,24.1,0,-1,x1,y1;Hello\r\n"
      "A 2\r\n"s;
  EXPECT_EQ(Stream(), expected);
  const testsupport::JScriptPrinterModel m = Printer(Stream());
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].amount, 2);
  // millimetres with one decimal: within a dot at 300 dpi
  EXPECT_NEAR(m.Dots(m.printed[0].length), 600, 1);
  EXPECT_NEAR(m.Dots(m.printed[0].width), 800, 1);
  ASSERT_EQ(m.printed[0].fields.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].x, 118);
  EXPECT_EQ(m.printed[0].fields[0].y, 284);  // the baseline, a quarter of the height above the bottom
  EXPECT_EQ(m.printed[0].fields[0].text, "Hello");
}

TEST_F(CabDriverTest, HeaderOptions) {
  struct Case {
    const char16_t* params;
    int mediaType, ribbon, printMode, sensing;
    bool upsideDown, continuous;
    std::string lines;  // between J and S
  } cases[] = {
      {u"A3/300", 2, 0, 0, 0, false, false, "H 100,2,D\r\n"},
      {u"A3/300", 1, 1, 0, 0, false, false, "H 100,2,T,R1\r\n"},
      {u"A3/300 pet 12 sb", 0, 0, 1, 0, true, false, "H 100,2\r\nO R\r\nO C10\r\nO S\r\nO T\r\n"},
      {u"A3/300 deb 15", 0, 0, 5, 0, false, false, "H 100,2,5\r\nO F\r\nO P\r\n"},
      {u"A3/300", 0, 0, 2, 0, false, false, "H 100,2\r\nP\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Params(c.params);
    Function(subcode::MediaType, PrnWord(c.mediaType));
    Function(subcode::RibbonSaverSwitch, PrnWord(c.ribbon));
    Function(subcode::PrintMode, PrnWord(c.printMode));
    Function(subcode::PrintUpsideDown, c.upsideDown ? 1 : 0);
    ASSERT_EQ(Start(), 1);
    Text({100, 100, 300, 160}, u"X");
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    EXPECT_EQ(s.substr(3, c.lines.size()), c.lines);
    EXPECT_EQ(Refused(Printer(s)), "");
  }
}

TEST_F(CabDriverTest, LaterLabelOfTheLayoutReplacesOnlyItsVariableField) {
  Params(u"A3/300 v");
  ASSERT_EQ(Start(true), 1);
  Function(subcode::VariableField, reinterpret_cast<PrnWord>(u"LOT"));
  ASSERT_EQ(Text({100, 100, 400, 160}, u"LOT-1"), 1);
  ASSERT_EQ(Text({100, 300, 400, 360}, u"Fixed"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string first = Stream();
  ASSERT_EQ(Start(false), 1);
  Function(subcode::VariableField, reinterpret_cast<PrnWord>(u"LOT"));
  ASSERT_EQ(Text({100, 100, 400, 160}, u"LOT-22"), 1);
  EXPECT_EQ(Text({100, 300, 400, 360}, u"Fixed"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string second = Stream();
  EXPECT_EQ(second, "R TEXT1;LOT-22\r\nA 1\r\n");
  // the printer keeps the format between the jobs
  testsupport::JScriptPrinterModel m;
  m.Feed(first);
  m.Finish();
  m.Feed(second);
  m.Finish();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 2u);
  EXPECT_EQ(m.printed[1].fields[0].text, "LOT-22");
  EXPECT_EQ(m.printed[1].fields[1].text, "Fixed");
}

TEST_F(CabDriverTest, AmountAndCut) {
  struct Case {
    const char16_t* params;
    int copies, cut;
    std::string tail;
  } cases[] = {
      {u"A3/300", 0, 0, "A\r\n"},
      {u"A3/300", 3, 2, "C 2\r\nA 3\r\n"},
      {u"A3/300 pe", 3, 2, "C p\r\nA 3\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    Params(c.params);
    ASSERT_EQ(Start(true, c.copies, 600, 800, 4, 12, c.cut), 1);
    Text({100, 100, 300, 160}, u"X");
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    EXPECT_TRUE(s.ends_with(c.tail)) << s;
    const testsupport::JScriptPrinterModel m = Printer(s);
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    EXPECT_EQ(m.printed[0].amount, c.copies);
  }
}

TEST_F(CabDriverTest, MetricUnitsAndCutAtStart) {
  Params(u"A3/300");
  int pointer = 1;
  Function(subcode::NewCommand, reinterpret_cast<PrnWord>(&pointer));
  Function(subcode::CutAtStart, reinterpret_cast<PrnWord>(&pointer));
  ASSERT_EQ(Start(true, 1, 600, 800, 4, 12, 1), 1);
  Text({100, 100, 300, 160}, u"X");
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_TRUE(s.starts_with("m m\r\nJ\r\n")) << s;
  EXPECT_TRUE(s.ends_with("C s\r\nC 1\r\nA 1\r\n")) << s;
  const testsupport::JScriptPrinterModel m = Printer(s);
  EXPECT_EQ(Refused(m), "");
  EXPECT_TRUE(m.metric);
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].cut, "1");
}

TEST_F(CabDriverTest, FieldNamesFromTheLabel) {
  Params(u"A3/300");
  ASSERT_EQ(Start(), 1);
  FunctionText(subcode::FieldName, u"ArticleNumberField");
  Text({100, 100, 300, 160}, u"4711");
  RECT line{50, 400, 650, 404};
  label.printer.IO_pLine(&line, 0, 0);
  RECT box{50, 450, 650, 550};
  label.printer.IO_pRectangle(&box, 3, 0);
  ASSERT_EQ(Barcode({100, 200, 500, 300}, bartype::Code128, u"ORV-2026"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::JScriptPrinterModel m = Printer(Stream());
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 4u);
  EXPECT_EQ(m.printed[0].fields[0].name, "ArticleNum");
  EXPECT_EQ(m.printed[0].fields[1].command, 'G');
  EXPECT_EQ(m.printed[0].fields[1].x, 50);
  EXPECT_EQ(m.printed[0].fields[1].y, 402);  // the middle of the line's height
  EXPECT_EQ(m.printed[0].fields[2].command, 'G');
  EXPECT_EQ(m.printed[0].fields[3].name, "BAR1");
  EXPECT_EQ(m.printed[0].fields[3].text, "ORV-2026");
}

}  // namespace cabjobtest
