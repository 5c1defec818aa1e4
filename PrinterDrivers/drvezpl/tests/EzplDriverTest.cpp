// Jobs through the driver host to a file port: the set-up lines, stored forms recalled with
// their values, whole labels, the field commands, and the fields the printer cannot take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/drvezpl/tests/EzplDriverFixture.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"

namespace ezpldrivertest {

using Lines = std::vector<std::string>;

Lines After(const Lines& lines, const std::string& first) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == first) return Lines(lines.begin() + std::ptrdiff_t(i), lines.end());
  return {};
}

TEST_F(EzplDriverTest, SetUpLinesInOrderWithTheJobsValues) {
  Params(u"GX4200i cb");
  Function(subcode::Sensor, 1);
  Function(subcode::MediaType, 1);
  Function(subcode::PrintMode, 1);
  Function(subcode::Adjust1, 30);  // the gap: 3 mm
  ASSERT_EQ(Start(1, 800, 640, 4, 10), 1);
  ASSERT_EQ(Text({80, 80, 400, 160}, u"Set-up"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const Lines lines = Commands();
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 9),
            (Lines{"~S,BUFCLR", "~MDEL", "^S4", "^H9", "^W80", "^G1", "^AT", "^Q100,3", "^O1"}));
  const testsupport::EzplPrinterModel m = Printer();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].lengthMm, 100);
  EXPECT_EQ(m.printed[0].widthMm, 80);
  EXPECT_EQ(m.printed[0].gapMm, 3);
}

TEST_F(EzplDriverTest, SpeedOutsideTheModelsRangeAndDarknessOutsideItsStepsAreLeftOut) {
  Params(u"GX4600i");
  Function(subcode::Sensor, 3);  // printer configured
  ASSERT_EQ(Start(1, 800, 640, 9, 21), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const Lines lines = Commands();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
            (Lines{"~MDEL", "^W" + std::to_string(640 * 100 / 236 / 10), "^Q" + std::to_string(800 * 100 / 236 / 10) + ",0",
                   "^O0"}));
}

// Three labels of a stored form: a counter, a variable, a fixed text and a variable barcode.
class EzplFormJobTest : public EzplDriverTest {
 public:
  void Fields(const char16_t* number, const char16_t* fruit, const char16_t* code) {
    Counter(u"No ^^^^", 1);
    ASSERT_EQ(Text({80, 80, 400, 160}, number), 1);
    Variable(u"FRUIT");
    ASSERT_EQ(Text({80, 200, 400, 280}, fruit), 1);
    ASSERT_EQ(Text({80, 320, 400, 400}, u"Fixed"), 1);
    Variable(u"CODE");
    ASSERT_EQ(Barcode({80, 420, 400, 520}, bartype::Code39, code, 1, 2, 100), 1);
  }
};

TEST_F(EzplFormJobTest, StoredFormThenOnlyTheValues) {
  Params(u"GX4200i");
  ASSERT_EQ(Start(3), 1);
  Fields(u"No 0042", u"Apples", u"A-1");
  ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  Fields(u"No 0043", u"Pears", u"B-2");
  ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  Fields(u"No 0044", u"Plums", u"C-3");
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const Lines lines = After(Commands(), "^FSam");
  const Lines want{"^FSam",
                   "^L",
                   "C0,0042,+1",
                   "V00,54,FRUIT",
                   "V01,54,CODE",
                   "AC,80,80,1,1,0,0,No ^C0",
                   "AC,80,200,1,1,0,0,^V00",
                   "AC,80,320,1,1,0,0,Fixed",
                   "BA,80,420,2,5,80,0,1,^V01",
                   "E",
                   "^KSam",
                   "0042",
                   "Apples",
                   "A-1",
                   "E",
                   "^KSam",
                   "0043",
                   "Pears",
                   "B-2",
                   "E",
                   "^KSam",
                   "0044",
                   "Plums",
                   "C-3",
                   "E",
                   "~P2"};
  EXPECT_EQ(lines, want);
  const testsupport::EzplPrinterModel m = Printer();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 4u);
  EXPECT_EQ(m.printed[1].fields[1].data, "Pears");
  EXPECT_EQ(m.printed[2].fields[0].data, "No 0044");
  EXPECT_EQ(m.printed[2].fields[3].data, "C-3");
  EXPECT_EQ(m.printed[3].copies, 2);  // the last label three times in all
  EXPECT_EQ(m.printed[3].fields[1].data, "Plums");
}

TEST_F(EzplFormJobTest, ANewJobOfTheSameFormRecallsItAtOnce) {
  Params(u"GX4200i");
  ASSERT_EQ(Start(1), 1);
  Fields(u"No 0001", u"Kiwis", u"K-1");
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_EQ(Start(1, 800, 640, 0, 0, 0, false), 1);
  Fields(u"No 0002", u"Limes", u"L-2");
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  EXPECT_EQ(Commands(), (Lines{"^KSam", "0002", "Limes", "L-2", "E"}));
}

TEST_F(EzplFormJobTest, WithNvEveryLabelIsSentWhole) {
  Params(u"GX4200i nv");
  ASSERT_EQ(Start(1, 800, 640, 0, 0, 1), 1);
  Fields(u"No 0042", u"Apples", u"A-1");
  ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  Fields(u"No 0043", u"Pears", u"B-2");
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const Lines lines = After(Commands(), "^P1");
  const Lines label1{"^P1", "^D1", "^L", "C0,0042,+1", "AC,80,80,1,1,0,0,No ^C0", "AC,80,200,1,1,0,0,Apples",
                     "AC,80,320,1,1,0,0,Fixed", "BA,80,420,2,5,80,0,1,A-1", "E"};
  const Lines label2{"^P1", "^D1", "^L", "C0,0043,+1", "AC,80,80,1,1,0,0,No ^C0", "AC,80,200,1,1,0,0,Pears",
                     "AC,80,320,1,1,0,0,Fixed", "BA,80,420,2,5,80,0,1,B-2", "E"};
  Lines want = label1;
  want.insert(want.end(), label2.begin(), label2.end());
  EXPECT_EQ(lines, want);
  const testsupport::EzplPrinterModel m = Printer();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 2u);
  EXPECT_EQ(m.printed[1].fields[0].data, "No 0043");
  EXPECT_TRUE(m.forms.empty());
}

// The field commands, one label each, with "NV" so that every field is written.
TEST_F(EzplDriverTest, FieldCommandsGolden) {
  struct Case {
    const char* what;
    int type;
    const char16_t* data;
    const char16_t* addOn;
    int ratio;
    const char* line;
  } cases[] = {
      {"Code 39 wide bar by ratio 1", bartype::Code39, u"1234", nullptr, 1, "BA,80,80,2,5,80,0,1,1234"},
      {"Interleaved 2 of 5 by ratio 2", bartype::Interleaved25, u"1234", nullptr, 2, "BN,80,80,2,4,80,0,1,1234"},
      {"Code 93 narrow", bartype::Code93, u"AB12", nullptr, 0, "BP,80,80,2,2,80,0,1,AB12"},
      {"EAN-13 with five add-on digits", bartype::Ean13, u"590123412345", u"12345", 0,
       "BG,80,80,2,2,80,0,1,59012341234512345"},
      {"EAN-8 with two", bartype::Ean8, u"9638507", u"12", 0, "BC,80,80,2,2,80,0,1,963850712"},
      {"UPC-E plain", bartype::UpcE, u"123456", nullptr, 0, "BK,80,80,2,2,80,0,1,123456"},
      {"Codabar given its start and stop", bartype::Codabar, u"1234", nullptr, 0, "BO,80,80,2,6,80,0,1,A1234A"},
      {"Codabar with its own", bartype::Codabar, u"b1234c", nullptr, 0, "BO,80,80,2,6,80,0,1,b1234c"},
      {"Code 128 with an ampersand", bartype::Code128, u"A&B", nullptr, 0, "BQ2,80,80,2,2,80,0,1,BA&&B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Params(u"GX4200i nv");
    ASSERT_EQ(Start(), 1);
    if (c.addOn) FunctionText(subcode::AddonData, c.addOn);
    ASSERT_EQ(Barcode({80, 80, 400, 180}, c.type, c.data, c.ratio, 2, 100), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const Lines lines = After(Commands(), "^L");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], c.line);
    const testsupport::EzplPrinterModel m = Printer();
    EXPECT_EQ(Refused(m), "");
  }
}

TEST_F(EzplDriverTest, TextsLinesAndBoxesAtTheirCorners) {
  Params(u"GX4200i nv");
  ASSERT_EQ(Start(), 1);
  ASSERT_EQ(Text({100, 50, 300, 90}, u"Turned", 138, 302, 353, 1, 403), 1);
  ASSERT_EQ(Text({100, 150, 300, 190}, u"Upside", 130, 301, 351, 2), 1);
  ASSERT_EQ(Text({100, 250, 300, 290}, u"Left", 137, 301, 351, 3), 1);
  RECT line{10, 20, 600, 24};
  ASSERT_EQ(label.printer.IO_pLine(&line, 0, 0), 1);
  RECT box{10, 400, 210, 500};
  ASSERT_EQ(label.printer.IO_pRectangle(&box, 4, 0), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  EXPECT_EQ(After(Commands(), "^L"),
            (Lines{"^L", "AI,300,50,2,3,3,1,Turned", "AA,300,190,1,1,0,2,Upside", "AH,100,290,1,1,0,3,Left",
                   "Lo,10,20,600,24", "Lo,10,400,210,404", "Lo,206,400,210,500", "Lo,10,496,210,500",
                   "Lo,10,400,14,500", "E"}));
  const testsupport::EzplPrinterModel m = Printer();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].lines.size(), 5u);
}

TEST_F(EzplDriverTest, FieldsThePrinterCannotTakeFailAndAreNotWritten) {
  Params(u"GX4200i nv");
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Text({80, 80, 400, 160}, u"font", 100), 0);      // not a resident font
  EXPECT_EQ(Text({80, 80, 400, 160}, u"two\rlines"), 0);     // a line end in the data
  EXPECT_EQ(Barcode({80, 80, 400, 180}, bartype::Msi, u"1234"), 0);  // no command for the type
  EXPECT_EQ(Text({80, 80, 400, 160}, u"kept"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  EXPECT_EQ(After(Commands(), "^L"), (Lines{"^L", "AC,80,80,1,1,0,0,kept", "E"}));
}

TEST_F(EzplDriverTest, ALabelWithMoreFieldsThanTheItemTableFailsTheJob) {
  Params(u"GX4200i nv");
  ASSERT_EQ(Start(), 1);
  int taken = 0;
  for (int i = 0; i < 801; ++i) taken += Text({80, 80, 400, 160}, u"x");
  EXPECT_EQ(taken, 800);
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  EXPECT_TRUE(Printer().printed.empty());
}

TEST_F(EzplDriverTest, AnAbortedJobPrintsNothingMore) {
  Params(u"GX4200i");
  ASSERT_EQ(Start(3), 1);
  ASSERT_EQ(Text({80, 80, 400, 160}, u"stop"), 1);
  Function(subcode::AbortOutput);
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  EXPECT_TRUE(Printer().printed.empty());
}

}  // namespace ezpldrivertest
