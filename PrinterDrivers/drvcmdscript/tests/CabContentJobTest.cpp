// Field contents through the driver host as the printer model reads them: its own date and
// counter placeholders filled at the injected instant, barcode contents, and data that would
// act as commands.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvcmdscript/tests/CabDriverFixture.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "platform/trace/Clock.h"
#include "testsupport/LocalTime.h"
#include "testsupport/TempFolder.h"

namespace cabcontentjobtest {

// The date Python gives for the instant moved by some days, in a strftime format.
std::string PythonDate(int year, int month, int day, int days, const char* format) {
  const std::string script = "import datetime,sys\n"
                             "d=datetime.date(int(sys.argv[1]),int(sys.argv[2]),int(sys.argv[3]))"
                             "+datetime.timedelta(days=int(sys.argv[4]))\n"
                             "print(d.strftime(sys.argv[5]))\n";
  int status = -1;
  const std::string out = testsupport::RunCommand("/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " " +
                                                      std::to_string(year) + " " + std::to_string(month) + " " +
                                                      std::to_string(day) + " " + std::to_string(days) + " " +
                                                      testsupport::ShellQuote(format),
                                                  &status);
  return status == 0 ? out.substr(0, out.find_last_not_of('\n') + 1) : "python failed";
}

TEST_F(CabDriverTest, DatePlaceholdersAsThePrinterFillsThem) {
  const plat::ScopedClock clock(testsupport::LocalTimePoint(2026, 12, 29, 13, 45));
  Params(u"A3/300");
  ASSERT_EQ(Start(), 1);
  ASSERT_EQ(Text({100, 100, 400, 160}, u"<<dDD+5.MM>>"), 1);
  ASSERT_EQ(Text({100, 200, 400, 260}, u"Packed <<dDD.MM.YYYY>>"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_NE(s.find(";[DAY02:+05,+00,+00].[MONTH02:+05,+00,+00]\r\n"), std::string::npos) << s;
  const testsupport::JScriptPrinterModel m = Printer(s);
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].text, PythonDate(2026, 12, 29, 5, "%d.%m"));
  EXPECT_EQ(m.printed[0].fields[1].text, "Packed " + PythonDate(2026, 12, 29, 0, "%d.%m.%Y"));
}

TEST_F(CabDriverTest, TimeWithAnOffsetIsTheEnginesToExpand) {
  label.expand = [](char16_t* text, int capacity, tagLABEL_PRINTER&) {
    std::u16string t(text);
    const std::u16string placeholder = u"<<dhh+1:mm>>";
    if (const std::size_t at = t.find(placeholder); at != std::u16string::npos) t.replace(at, placeholder.size(), u"14:45");
    if (int(t.size()) >= capacity) return 0;
    std::copy(t.begin(), t.end(), text);
    text[t.size()] = 0;
    return 1;
  };
  Params(u"A3/300");
  ASSERT_EQ(Start(), 1);
  ASSERT_EQ(Text({100, 100, 400, 160}, u"<<dhh+1:mm>>"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_EQ(s.find("[H024"), std::string::npos);
  const testsupport::JScriptPrinterModel m = Printer(s);
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].text, "14:45");
}

TEST_F(CabDriverTest, CounterPlaceholderCountsOnThePrinter) {
  Params(u"A3/300");
  ASSERT_EQ(Start(true, 3), 1);
  PrnWord notice[4] = {1, 1, 0, 0};
  Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(notice));
  FunctionText(subcode::FieldMask, u"XXXX^^^");
  ASSERT_EQ(Text({100, 100, 400, 160}, u"No. 007"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_NE(s.find(";No. [SER:7,1,1][D:3,0]\r\n"), std::string::npos) << s;
  testsupport::JScriptPrinterModel m = Printer(s);
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].text, "No. 007");
  // the format printed again counts on from the three labels
  m.Feed("A 1\r\n");
  m.Finish();
  ASSERT_EQ(m.printed.size(), 2u);
  EXPECT_EQ(m.printed[1].fields[0].text, "No. 010");
}

TEST_F(CabDriverTest, BarcodeContents) {
  struct Case {
    int type;
    bool readable;
    std::u16string data;
    std::string typeName, content;
    int rotation = 0, degrees = 0, x = 100, y = 100;
  } cases[] = {
      {bartype::Code39, false, u"ABC-1", "code39", "ABC-1"},
      {bartype::Code39, true, u"ABC-1", "CODE39", "ABC-1"},
      {bartype::Codabar, false, u"123", "codabar", "A123A"},
      {bartype::Codabar, false, u"B123D", "codabar", "B123D"},
      {bartype::Ean13, false, u"400638133393", "ean13", "400638133393"},
      // the readable line's leading digit stands before the first bar, where the printer's
      // origin is: the box's corner where reading starts moves a 13th of the box's run (400
      // dots across, 200 down) towards its far end
      {bartype::Ean13, true, u"400638133393", "EAN13", "400638133393", 0, 0, 100 + 31, 100},
      {bartype::Ean13, true, u"400638133393", "EAN13", "400638133393", 1, 270, 500, 100 + 15},
      {bartype::Ean13, true, u"400638133393", "EAN13", "400638133393", 2, 180, 500 - 31, 300},
      {bartype::Ean13, true, u"400638133393", "EAN13", "400638133393", 3, 90, 100, 300 - 15},
      {bartype::Ean128, false, u"\u00AA10ABC\u00AA3710", "ean128", "10ABC\x1D" "3710"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeName + " " + c.content + " " + std::to_string(c.rotation));
    Params(u"A3/300");
    ASSERT_EQ(Start(), 1);
    ASSERT_EQ(Barcode({100, 100, 500, 300}, c.type, c.data.c_str(), c.readable, 3, 100, c.rotation), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const testsupport::JScriptPrinterModel m = Printer(Stream());
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    ASSERT_EQ(m.printed[0].fields.size(), 1u);
    const testsupport::JScriptPrintedField& f = m.printed[0].fields[0];
    EXPECT_EQ(f.parameters[2], std::to_string(c.degrees));
    EXPECT_EQ(f.parameters[3], c.typeName);
    EXPECT_EQ(f.text, c.content);
    // a dot either way from the tenths of a millimetre the command carries
    EXPECT_NEAR(f.x, c.x, 1);
    EXPECT_NEAR(f.y, c.y, 1);
  }
}

TEST_F(CabDriverTest, DataThatWouldActAsCommandsIsNotSent) {
  const char16_t* contents[] = {u"a;b", u"one\r\nA 99", u"[DAY02]"};
  for (const char16_t* content : contents) {
    Params(u"A3/300");
    ASSERT_EQ(Start(), 1);
    // refused: the engine draws the field as a picture instead
    EXPECT_EQ(Text({100, 100, 400, 160}, content), 0);
    EXPECT_EQ(Barcode({100, 200, 500, 300}, bartype::Code128, content), 0);
    ASSERT_EQ(Text({100, 300, 400, 360}, u"Safe"), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const testsupport::JScriptPrinterModel m = Printer(Stream());
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    EXPECT_EQ(m.printed[0].amount, 1);
    ASSERT_EQ(m.printed[0].fields.size(), 1u);
    EXPECT_EQ(m.printed[0].fields[0].text, "Safe");
  }
}

}  // namespace cabcontentjobtest
