// The format's header and print setting by model and job values, printer counters, the
// next label of a job, and a format kept in the printer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PrinterDrivers/drvze4000/tests/Ze4000DriverFixture.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"

namespace {

using namespace std::string_literals;

TEST_F(Ze4000DriverTest, HeaderAndPrintSettingByModel) {
  struct Case {
    const char16_t* params;
    int speed, darkness;
    std::string start;   // what comes before the header
    std::string header;  // the format's header
  } cases[] = {
      {u"55sst(I)", 3, 5, "C00{FD,TEST}{PGI,4,5,1,125,125}", "{FI,TEST,0;6,30,50,0,0,30,1;\r"},
      {u"55sst(I)", 0, 5, "C00{FD,TEST}", "{FI,TEST,0;6,30,50,0,0,30,1;\r"},
      {u"55sst(C)", 3, 12, "C00{FD,TEST}{PGI,6,7,0,1200,1,180,0}", "{FI,TEST,0;6,30,50,0,0,1;\r"},
      {u"ZE4000-52 ns", 20, 4, "{FD,TEST}{PGI,4,4,1,200,200}",
       "{FI,TEST,\x01,30,50,0,0,0,0,0,0,131,2,1,5400,300,2,0,0,0,0\r"},
      {u"ZE4000-KOR", 1, 0, "C00{FD,TEST}", "{FI,TEST,0;15,30,50,0,0,0,0,0,0,131,2,0,5400,300,2,1;\r"},
      {u"53XLC-S", 3, 5, "C00C00<LD,TEST>\r", "1,,0;7,300,500,0,0,300,0,0;\r"},
      {u"53XL80U", 0, 5, "C00C00<PGI,1,5><LD,TEST>\r", "1,,0;7,300,500,0,0,300,0,0;\r"},
      {u"53XL80U", 20, 5, "C00C00<PGI,4,5,1,200,200><LD,TEST>\r", "1,,0;7,300,500,0,0,300,0,0;\r"},
  };
  // heads 1 and 2, two prints a head, one side step, three advances; 540 mm and 30 mm
  const std::int32_t data[2] = {0x3 | (0x12 << 8) | (3 << 16), 5400 | (300 << 16)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    Params(c.params);
    LabelSize(500, 300);
    Function(subcode::ExtraInfo, reinterpret_cast<PrnWord>(data));
    ASSERT_EQ(Job([&] { Text(Box(100, 50, 400, 100), u"ABC"); }, u"TEST.lbl", 1, c.speed, c.darkness), 1);
    const std::string s = Stream();
    const bool angle = c.start.find('<') != std::string::npos;
    EXPECT_EQ(s.substr(0, c.start.size()), c.start) << s;
    const std::size_t header = angle ? s.find(',', s.find("<LI,TEST,") + 9) + 1 : s.find("{FI");
    EXPECT_EQ(s.substr(header, c.header.size()), c.header) << s;
    EXPECT_EQ(Refusals(Printer()), "");
  }
}

TEST_F(Ze4000DriverTest, CounterFieldCountsInThePrinter) {
  Params(u"55sst(I)");
  LabelSize(500, 300);
  const std::int32_t counter[4] = {1, 5, 0, 0};
  ASSERT_EQ(Job([&] {
              Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(counter));
              Function(subcode::FieldMask, reinterpret_cast<PrnWord>(u"    ^^^^"));
              Text(Box(100, 50, 400, 100), u"LOT 0042");
            },
            u"TEST", 3),
            1);
  const std::string s = Stream();
  EXPECT_NE(s.find("C,1,1,42,5,1,4\rT,0100,0092,1,0,2,12,100,0;LOT [|i,1|]\r"), std::string::npos) << s;
  const testsupport::Ze4000PrinterModel m = Printer();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].quantity, 3);
  EXPECT_EQ(m.printed[0].fields.at(0).data, "LOT 0042");
}

TEST_F(Ze4000DriverTest, EachLabelOfAJobIsItsOwnFormat) {
  Params(u"55sst(I)");
  LabelSize(500, 300);
  ASSERT_EQ(Job([&] {
              Text(Box(100, 50, 400, 100), u"one");
              ASSERT_EQ(label.printer.IO_NextLabel(), 1);
              Text(Box(100, 50, 400, 100), u"two");
            }),
            1);
  const testsupport::Ze4000PrinterModel m = Printer();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 2u);
  EXPECT_EQ(m.printed[0].fields.at(0).data, "one");
  EXPECT_EQ(m.printed[1].fields.at(0).data, "two");
}

// A second job without the first pass mark reprints the format the printer holds, in either
// dialect.
TEST_F(Ze4000DriverTest, StoredFormatIsPrintedAgain) {
  struct Case {
    const char16_t* params;
    std::string second;  // the whole second job
  } cases[] = {{u"55sst(I)", "{I,TEST,,2}C20"}, {u"53XL80U", "C00<I,TEST,2>C20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    Params(c.params);
    LabelSize(500, 300);
    ASSERT_EQ(Job([&] { Text(Box(100, 50, 400, 100), u"ABC"); }), 1);
    testsupport::Ze4000PrinterModel printer;
    printer.Feed(Stream());
    Function(subcode::FirstPass, 0);
    Function(subcode::JobDriverText, reinterpret_cast<PrnWord>(u""));
    const std::u16string port(out.begin(), out.end());
    ASSERT_EQ(label.printer.IO_StartPrintLabel(port.c_str(), u"TEST", 2, 0, 0, 0, 0, 0, 0), 1);
    Text(Box(100, 50, 400, 100), u"ABC");
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    EXPECT_EQ(Stream(), c.second);
    printer.Feed(Stream());
    printer.Finish();
    EXPECT_EQ(Refusals(printer), "");
    ASSERT_EQ(printer.printed.size(), 2u);
    EXPECT_EQ(printer.printed[1].quantity, 2);
    EXPECT_EQ(printer.printed[1].fields.at(0).data, "ABC");
    // a printer that holds no format refuses the same stream
    testsupport::Ze4000PrinterModel fresh;
    fresh.Feed(Stream());
    fresh.Finish();
    ASSERT_EQ(fresh.refusals.size(), 1u);
    EXPECT_NE(fresh.refusals[0].find("does not hold"), std::string::npos);
  }
}

TEST_F(Ze4000DriverTest, NoServiceMenuWithoutThePanelModule) {
  // the driver alone in a folder, without the panel that is built beside it
  testsupport::TempFolder driver;
  for (const char* file : {"DrvZe4000.d32", "DrvZe4000.atx"})
    std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / file, driver.path() / file);
  label.printer.FreeLabelDriver(nullptr);
  label.printer.SetDriverFolder(driver.path());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvZe4000", nullptr), 1) << label.printer.LastError();
  DriverMenuValues menu;
  EXPECT_EQ(Function(subcode::AddServiceMenu, DriverWindowWord<IDriverMenu>(&menu)), 0);
  EXPECT_FALSE(menu.Has(250));
  // the driver prints all the same
  Params(u"55sst(I)");
  LabelSize(500, 300);
  EXPECT_EQ(Job([&] { Text(Box(100, 50, 400, 100), u"ABC"); }), 1);
  EXPECT_EQ(Printer().printed.size(), 1u);
  // a file is no printer the service panel could talk to
  EXPECT_EQ(Function(subcode::ServiceDialog), 0);
}

}  // namespace

namespace {

// The extra labels of the job's end: the format the printer now holds printed once more
// with their count, in either dialect.
TEST_F(Ze4000DriverTest, ExtraLabelsAtTheJobsEnd) {
  struct Case {
    const char16_t* params;
    std::string end;
  } cases[] = {{u"55sst(I)", "}\r{I,TEST,,1}C20{I,TEST,,2}C20"}, {u"53XL80U", ">C00<I,TEST,1>C20C00<I,TEST,2>C20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Params(c.params);
    LabelSize(500, 300);
    Function(subcode::FirstPass, 1);
    Function(subcode::JobDriverText, reinterpret_cast<PrnWord>(u""));
    const std::u16string port(out.begin(), out.end());
    ASSERT_EQ(label.printer.IO_StartPrintLabel(port.c_str(), u"TEST", 1, 0, 0, 0, 0, 0, 0), 1);
    Text(Box(100, 50, 400, 100), u"ABC");
    ASSERT_EQ(label.printer.IO_EndPrintLabel(2), 1);
    const std::string s = Stream();
    EXPECT_TRUE(s.ends_with(c.end)) << s;
    const testsupport::Ze4000PrinterModel m = Printer();
    EXPECT_EQ(Refusals(m), "");
    ASSERT_EQ(m.printed.size(), 2u);
    EXPECT_EQ(m.printed[1].quantity, 2);
  }
}

}  // namespace
