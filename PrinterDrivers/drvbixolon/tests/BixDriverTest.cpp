// The driver loaded by the engine's driver host, writing to a file port: the field commands
// of one label as a golden table, templates with FLASH, the parameter words and the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PrinterDrivers/drvbixolon/tests/BixDriverFixture.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"

namespace bixdrivertest {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
std::string Starting(const std::vector<std::string>& lines, const std::string& head) {
  for (const std::string& l : lines)
    if (l.rfind(head, 0) == 0) return l;
  return "";
}
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(BixDriverTest, FieldCommandsOfOneLabel) {
  struct Case {
    const char* name;
    std::function<void(BixDriverTest&)> field;
    const char* head;  // the command line that starts so
    const char* tail;  // ends so
  } cases[] = {
      {"counter text", [](BixDriverTest& t) {
         t.Counter(-2);
         t.Pattern(u"N^^^");
         t.Text({100, 100, 300, 150}, u"N001");
       }, "T", ",'N'C0"},
      {"counter command", [](BixDriverTest& t) {
         t.Counter(-2);
         t.Pattern(u"N^^^");
         t.Text({100, 100, 300, 150}, u"N001");
       }, "AC", "AC0,3,-2,'001'"},
      {"Code 39", [](BixDriverTest& t) { t.Barcode({50, 50, 400, 150}, bartype::Code39, u"ABC"); }, "B1", ",'*ABC*'"},
      {"Codabar digits", [](BixDriverTest& t) { t.Barcode({50, 50, 400, 150}, bartype::Codabar, u"123"); }, "B1",
       ",'A123A'"},
      {"Codabar letters", [](BixDriverTest& t) { t.Barcode({50, 50, 400, 150}, bartype::Codabar, u"A12B"); }, "B1",
       ",'A12B'"},
      {"EAN-13 readable", [](BixDriverTest& t) {
         t.Barcode({100, 50, 400, 150}, bartype::Ean13, u"400638133393", 3, 0, 100, 1);
       }, "B1119,", ""},
      {"wide by ratio", [](BixDriverTest& t) { t.Barcode({50, 50, 400, 150}, bartype::Code93, u"ABC", 4, 1); },
       "B150,50,4,4,10,", ""},
      {"QR Code", [](BixDriverTest& t) { t.Barcode({60, 70, 300, 300}, 15, u"QR data", 4, 0, 100, 0, 0, 0x0300); },
       "B260,70,Q,1,H,4,0,'QR data'", ""},
      {"MaxiCode nine digits", [](BixDriverTest& t) {
         t.Barcode({60, 70, 300, 300}, 14, u"1 1 2 123456789 840 1 ABC");
       }, "B260,70,M,2,'001,840,12345,6789,ABC'", ""},
      {"MaxiCode five digits", [](BixDriverTest& t) { t.Barcode({60, 70, 300, 300}, 14, u"1 1 2 12345 840 1 ABC"); },
       "B2", ",'001,840,12345,0000,ABC'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Params(u"SLP-D420");
    ASSERT_EQ(Start(), 1);
    c.field(*this);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::vector<std::string> lines = Lines();
    const std::string line = Starting(lines, c.head);
    EXPECT_TRUE(EndsWith(line, c.tail)) << line;
    EXPECT_EQ(Refused(Printer()), "");
    std::filesystem::remove(out);
  }
}

// What the printer cannot take fails its field (the engine prints it otherwise) rather than
// going out broken or with an undefined type.
TEST_F(BixDriverTest, FieldsThePrinterCannotTakeFail) {
  Params(u"SLP-D420");
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Text({100, 100, 300, 150}, u"it's"), 0);
  EXPECT_EQ(Text({100, 100, 300, 150}, u"two\rlines"), 0);
  EXPECT_EQ(Text({100, 100, 300, 150}, u"Japanese font", 133), 0);
  EXPECT_EQ(Barcode({50, 50, 400, 150}, bartype::Itf14, u"1234567890123"), 0);
  EXPECT_EQ(Barcode({50, 50, 400, 150}, bartype::Code39, u"A'B"), 0);
  for (int i = 0; i < 800; ++i) ASSERT_EQ(Text({10, 10, 100, 40}, u"x", 100), 1);
  EXPECT_EQ(Text({10, 10, 100, 40}, u"the 801st", 100), 0);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::SlcsPrinterModel m = Printer();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields.size(), 800u);
}

TEST_F(BixDriverTest, CopiesZeroWritesNoPrintCommand) {
  Params(u"SLP-D420");
  ASSERT_EQ(Start(0), 1);
  Text({100, 100, 300, 150}, u"None");
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  EXPECT_EQ(Starting(Lines(), "P"), "");
}

TEST_F(BixDriverTest, TemplateWithFlashAndPlainWithout) {
  for (bool flash : {true, false}) {
    SCOPED_TRACE(flash);
    Params(flash ? u"SLP-D420 FLASH" : u"SLP-D420");
    ASSERT_EQ(Start(), 1);
    Variable(u"Lot");
    Pattern(u"AB___");
    ASSERT_EQ(Text({100, 100, 300, 150}, u"AB123"), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::vector<std::string> lines = Lines();
    const std::string text = Starting(lines, "T1");
    if (flash) {
      const std::vector<std::string> expected = {"TD*", "TS'Orvtpl'", "SV01,3,N", text, "TE", "TR'Orvtpl'", "?",
                                                 "123", "P1"};
      auto at = std::find(lines.begin(), lines.end(), "TD*");
      ASSERT_NE(at, lines.end());
      EXPECT_EQ(std::vector<std::string>(at, lines.end()), expected);
      EXPECT_TRUE(EndsWith(text, ",'AB'V01")) << text;
    } else {
      EXPECT_TRUE(EndsWith(text, ",'AB123'")) << text;
      EXPECT_FALSE(Has(lines, "TS'Orvtpl'"));
    }
    const testsupport::SlcsPrinterModel m = Printer();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    ASSERT_EQ(m.printed[0].fields.size(), 1u);
    EXPECT_EQ(m.printed[0].fields[0].data, "AB123");
    std::filesystem::remove(out);
  }
}

// Past ten counters or 99 variables the printer has no more: the labels go out whole, each
// with its own values, rather than reprinting the first label's.
TEST_F(BixDriverTest, PastThePrintersLimitsLabelsGoOutWhole) {
  struct Case {
    int fields;
    bool counters;
  } cases[] = {{11, true}, {100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    Params(u"SLP-D420 FLASH");
    ASSERT_EQ(Start(), 1);
    for (int label = 0; label < 2; ++label) {
      for (int i = 0; i < c.fields; ++i) {
        const std::string value = std::to_string(label * 1000 + i + 100);
        const std::u16string text(value.begin(), value.end());
        if (c.counters) {
          Counter(1);
          Pattern(u"^^^^");
        } else {
          Variable(u"V");
          Pattern(u"____");
        }
        ASSERT_EQ(Text({10, 10 + 5 * (i % 100), 300, 40 + 5 * (i % 100)}, text.c_str(), 100), 1);
      }
      if (label == 0) {
        ASSERT_EQ(this->label.printer.IO_NextLabel(), 1);
      }
    }
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const testsupport::SlcsPrinterModel m = Printer();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 2u);
    EXPECT_TRUE(m.templates.empty());
    ASSERT_EQ(m.printed[1].fields.size(), std::size_t(c.fields));
    EXPECT_EQ(m.printed[1].fields.back().data, std::to_string(1000 + c.fields - 1 + 100));
    std::filesystem::remove(out);
  }
}

TEST_F(BixDriverTest, SetUpCommandsOfAJob) {
  Params(u"SLP-T400C ct9");
  Function(subcode::Sensor, 1);
  Function(subcode::Adjust1, 30);  // 3 mm
  Function(subcode::MediaType, 1);
  Function(subcode::CountryCode, 6);
  ASSERT_EQ(Start(1, 800, 640, 3, 10, 2), 1);
  Text({100, 100, 300, 150}, u"Set-up");
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::vector<std::string> lines = Lines();
  const std::vector<std::string> setup = {"CB", "SB0", "SS2", "SD9", "SW640", "SL800,24,G", "STt", "SM0,0", "SOT",
                                          "CS9,0"};
  ASSERT_GE(lines.size(), setup.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + std::ptrdiff_t(setup.size())), setup);
  EXPECT_TRUE(Has(lines, "CUTy,2"));
  EXPECT_EQ(Refused(Printer()), "");
}

TEST_F(BixDriverTest, ParametersAndAnswers) {
  Params(u"");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 832);
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 2432);
  EXPECT_EQ(Function(subcode::RfidSupport), 0);
  Params(u"SLP-D420 DB");
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 1216);
  Params(u"DB SLP-D420");
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 2432);
  Params(u"slp-d420c rf");
  EXPECT_EQ(Function(subcode::RfidSupport), 1);
  EXPECT_EQ(Function(subcode::Capabilities) & 2, 2);  // the cutter
  EXPECT_EQ(Function(subcode::SpeedSteps), 6 * 256 + 1);
  struct Speed {
    const char* params;
    PrnWord in, up;
  } speeds[] = {{"SLP-D220", 0, 0}, {"SLP-D220", 1, 3}, {"SLP-D220", 4, 6}, {"SLP-D223", 1, 3}};
  for (const Speed& s : speeds) {
    SCOPED_TRACE(s.in);
    const std::string p = s.params;
    Params(std::u16string(p.begin(), p.end()));
    PrnWord v = s.in;
    Function(subcode::SetSpeed, reinterpret_cast<PrnWord>(&v));
    EXPECT_EQ(v, s.up);
  }
}

TEST_F(BixDriverTest, RfidTagCommandsWithTheLabel) {
  struct Case {
    const char16_t* params;
    const char* data;
    int protect;
    PrnWord answer;
    std::vector<std::string> rfid;
  } cases[] = {
      {u"SLP-TX400 RF", "3034257BF7194E4000001A85", 0, 1, {">RFW,H,4,12,'3034257BF7194E4000001A85'"}},
      {u"SLP-TX400 RF", "ABCD", 3, 1,
       {">RFZ,'00000000,00000000,00000000,00000000'", ">RFUL", ">RFW,H,4,2,'ABCD'", ">RFLK"}},
      // an odd count of digits or a character that is no hex digit is refused, not cut
      {u"SLP-TX400 RF", "ABC", 0, 0, {}},
      {u"SLP-TX400 RF", "30G4", 0, 0, {}},
      {u"SLP-TX400", "ABCD", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Params(c.params);
    ASSERT_EQ(Start(), 1);
    PRNIO_RFIDENCODE record{};
    record.hexData = 1;
    record.writeProtect = std::uint8_t(c.protect);
    record.data = reinterpret_cast<PrnWord>(c.data);
    EXPECT_EQ(Function(subcode::RfidEncode, reinterpret_cast<PrnWord>(&record)), c.answer);
    Text({100, 100, 300, 150}, u"Tagged");
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const testsupport::SlcsPrinterModel m = Printer();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    EXPECT_EQ(m.printed[0].rfid, c.rfid);
    std::filesystem::remove(out);
  }
}

TEST_F(BixDriverTest, RfidDefaultsAndRanges) {
  Params(u"SLP-TX400 RF");
  PRNIO_RFIDENCODE record{};
  record.writeProtect = 3;
  PrnWord block[3] = {reinterpret_cast<PrnWord>(&record), 6, 0};
  EXPECT_EQ(Function(subcode::RfidPrePass, reinterpret_cast<PrnWord>(block)), 1);
  EXPECT_EQ(record.tagType, 48);
  EXPECT_EQ(record.writeProtect, 0);
  EXPECT_EQ(record.options[0], 3);
  EXPECT_EQ(record.options[1], 2);
  EXPECT_EQ(record.options[2], 15);
  block[1] = 9;  // before a label with an RFID field
  EXPECT_EQ(Function(subcode::RfidPrePass, reinterpret_cast<PrnWord>(block)), 0);
  block[1] = 1;
  EXPECT_EQ(Function(subcode::RfidPrePass, reinterpret_cast<PrnWord>(block)), 5);
  EXPECT_EQ(Function(subcode::RfidBlockSize), 2);
  Params(u"SLP-TX400");
  EXPECT_EQ(Function(subcode::RfidPrePass, reinterpret_cast<PrnWord>(block)), 0);
}

}  // namespace bixdrivertest
