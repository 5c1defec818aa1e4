// Streams of the DPL driver compared with the language's documented command forms.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PrinterDrivers/drvdpl/tests/DplDriverFixture.h"
#include "platform/gdi/Gdi.h"

namespace {

using namespace std::string_literals;

TEST_F(DplDriverTest, TextInFont101OnAFourInchLabel) {
  Params(u"A-4212");
  ASSERT_EQ(Start(), 1);
  Label([&] { EXPECT_EQ(Text(RECT{100, 200, 400, 300}, u"Orvane", 101), 1); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_NE(s.find("1111000"s + "0284" + "0039" + "Orvane\r\n"), std::string::npos) << s;
  // the job start before it: inch mode, maximum length, gap sensing, module A cleared
  EXPECT_EQ(s.rfind("\x02n\r\n\x02M1200\r\n\x02"s + "c0000\r\n\x02" + "e\r\n\x02qA\r\n", 0), 0u) << s;
  EXPECT_NE(s.find("\x02L\r\nD11\r\n1111000"), std::string::npos) << s;
  EXPECT_EQ(s.substr(s.size() - 10), "Q0001\r\nE\r\n") << s;
}

TEST_F(DplDriverTest, FieldRecordsByRotationAndMultiplier) {
  struct Case {
    int rotation, xValue, yValue, font, sizeValue;
    const char* record;
  } cases[] = {
      // anchor corners: rotation 1 (left, top), 2 (right, top), 3 (right, bottom); the
      // anchor edge moves by 5 % of the box
      {1, 301, 351, 102, 0, "2211000" "0321" "0045"},
      {2, 301, 351, 102, 0, "3211000" "0319" "0157"},
      {3, 301, 351, 102, 0, "4211000" "0282" "0152"},
      {0, 380, 380, 101, 0, "11OO000"},  // y value 380: 'O' both
      {0, 310, 355, 101, 0, "11A5000"},
      {0, 330, 351, 101, 0, "11O1000"},  // x value 325 and above: 24
      {0, 301, 351, 110, 403, "1911004"},  // smooth font: size index + 1
      {0, 301, 351, 110, 0, "1911001"},    // outside 400-409: 1
      {0, 301, 351, 99, 0, "1011000"},     // a font below 100 prints as font 100
      {0, 301, 351, 108, 0, "1711000"},
      // direct sizes (bit 14, label units) of font 101 (13 x 7 dots, gap 2, 8 dots a mm):
      // the nearest magnifications, 2.7 mm across 21.6 dots -> 2, 6.5 mm high 52 dots -> 4
      {0, 0x4000 + 27, 0x4000 + 65, 101, 0, "1124000"},
      {0, 301, 0x4000 + 65, 101, 0, "1114000"},
      {1, 0x4000 + 27, 0x4000 + 65, 101, 0, "2124000"},
      {0, 0x4000 + 1000, 0x4000 + 1000, 101, 0, "11OO000"},  // 100 mm: the largest, 24
      {0, 0x4000 + 1, 0x4000 + 1, 101, 0, "1111000"},        // below one cell: 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Params(u"A-4212");
    ASSERT_EQ(Start(), 1);
    Label([&] { Text(RECT{100, 200, 400, 300}, u"X", c.font, c.xValue, c.yValue, c.rotation, 0, c.sizeValue); });
    label.printer.IO_EndPrintLabel(0);
    EXPECT_NE(Format().find("\r\n"s + c.record), std::string::npos) << Format();
  }
}

TEST_F(DplDriverTest, DateEscapesBecomeClockCodes) {
  struct Case {
    const char16_t* text;
    std::string written;
  } cases[] = {
      {u"<<dDD.MM.20YY>>", "\x02TPQ.EF.RSTU"},
      {u"<<x1>>abc", "abc"},
      {u"<<dhh:mm:ss>>", "\x02TVW:Za:gh"},
      {u"<<dDD+3.MM>>", "\x02TPQ.EF"},
  };
  for (const Case& c : cases) {
    Params(u"A-4212");
    ASSERT_EQ(Start(), 1);
    Label([&] { Text(RECT{100, 200, 400, 300}, c.text, 101); });
    label.printer.IO_EndPrintLabel(0);
    EXPECT_NE(Format().find("0039" + c.written + "\r\n"), std::string::npos) << c.written << "\n" << Format();
  }
}

TEST_F(DplDriverTest, LabelHeaderHeatSpeedAndCut) {
  struct Case {
    const char16_t* params;
    int speed, heat, copies, cut;
    const char* header;  // from "L" to the first field
  } cases[] = {
      {u"A-4212", 0, 0, 1, 0, "\x02L\r\nD11\r\n1"},                    // neither H nor P
      {u"A-4212", 5, 12, 1, 0, "\x02L\r\nD11\r\nH12\r\nPE\r\n1"},       // letter 64 + 0 + 5
      {u"I4206", 3, 0, 1, 0, "\x02L\r\nD11\r\nPE\r\n1"},                // offset 2
      {u"A-4212", 24, 0, 1, 0, "\x02L\r\nD11\r\n1"},                    // above the model's steps
      {u"TT2001", 0, 0, 5, 3, "\x02L\r\nD11\r\nc03\r\nA2\r\nPE\r\n1"},  // default speed 3
      {u"Charlie", 0, 0, 5, 3, "\x02V1\r\n\x02L\r\nD11\r\nc03\r\nPC\r\n1"},  // "V" switch
      {u"A-4212 w2 h3", 0, 0, 300, 150, "\x02L\r\nD23\r\n:0150\r\n1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " " << c.heat);
    Params(c.params);
    ASSERT_EQ(Start(c.copies, 1016, c.speed, c.heat, c.cut), 1);
    Label([&] { Text(RECT{100, 200, 400, 300}, u"X", 101); });
    label.printer.IO_EndPrintLabel(0);
    EXPECT_NE(Stream().find(c.header), std::string::npos) << Stream();
  }
}

TEST_F(DplDriverTest, CopiesZeroPrintsOneLabelNeverTheEndlessQuantity) {
  for (int copies : {0, 1, 12}) {
    Params(u"A-4212");
    ASSERT_EQ(Start(copies), 1);
    Label([&] { Text(RECT{100, 200, 400, 300}, u"X", 101); });
    label.printer.IO_EndPrintLabel(0);
    const std::string s = Stream();
    EXPECT_EQ(s.find("Q9999"), std::string::npos) << s;
    EXPECT_NE(s.find("Q" + std::string(copies == 12 ? "0012" : "0001") + "\r\nE\r\n"), std::string::npos) << s;
  }
}

TEST_F(DplDriverTest, LabelsOfAJobAndBlankLabels) {
  Params(u"A-4212");
  ASSERT_EQ(Start(3), 1);
  Label([&] { Text(RECT{100, 200, 400, 300}, u"one", 101); });
  ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  Label([&] { Text(RECT{100, 200, 400, 300}, u"two", 101); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(2), 1);
  const std::string s = Stream();
  EXPECT_NE(s.find("one\r\nQ0001\r\nE\r\n\x02qA\r\n\x02L\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("two\r\nQ0003\r\nE\r\n\x02L\r\nD11\r\n1011000"), std::string::npos) << s;
  EXPECT_EQ(s.substr(s.size() - 13), " \r\nQ0002\r\nE\r\n") << s;
}

TEST_F(DplDriverTest, BarcodesTheDriverPrints) {
  struct Case {
    int type, selector, module;
    bool readable;
    const char16_t* data;
    std::string written;
  } cases[] = {
      {100, 0, 2, true, u"123", "1I62039" "0282" "0039A123A"},        // Codabar: start and stop
      {101, 1, 2, true, u"ABC", "1A52039" "0282" "0039ABC"},          // Code 39, 2.5 ratio
      {102, 2, 3, false, u"1234", "1d63039" "0282" "0039" "1234"},       // lower case: no text line
      {103, 0, 2, true, u"590123412345", "1F22039" "0282" "0039" "590123412345"},
      {110, 0, 2, true, u"01234565", "1C22039" "0282" "0039" "1234565"},  // UPC-E from the second
      {117, 0, 2, true, u"1234", "1K42039" "0282" "0039" "1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Params(u"A-4212");
    ASSERT_EQ(Start(), 1);
    RECT box{100, 200, 400, 300};
    Label([&] {
      EXPECT_EQ(label.printer.IO_pBarCode(&box, c.type, c.selector, c.module, 100, c.readable, 0, c.data, 0), 1);
    });
    label.printer.IO_EndPrintLabel(0);
    EXPECT_NE(Format().find(c.written + "\r\n"), std::string::npos) << Format();
  }
}

TEST_F(DplDriverTest, Code128ThroughTheEngineEncoding) {
  Params(u"A-4212");
  ASSERT_EQ(Start(), 1);
  RECT box{100, 200, 400, 300};
  Label([&] { EXPECT_EQ(label.printer.IO_pBarCode(&box, 108, 0, 2, 100, 1, 0, u"ORV-12345678", 0), 1); });
  label.printer.IO_EndPrintLabel(0);
  // the engine's shortest form: subset B, then its switch to C (231) for the digits
  EXPECT_NE(Format().find("1E22039" "0282" "0039" "BORV-&D12345678\r\n"), std::string::npos) << Format();
}

TEST_F(DplDriverTest, BarcodesOutsideTheTableAnswerNoAndWriteNothing) {
  // the two-dimensional types, the 2 of 5 variants, ITF-14, Code 32 and the later linear types
  for (int type : {10, 11, 14, 15, 105, 106, 107, 115, 116, 118, 120, 124}) {
    SCOPED_TRACE(type);
    Params(u"A-4212");
    ASSERT_EQ(Start(), 1);
    RECT box{100, 200, 400, 300};
    Label([&] { EXPECT_EQ(label.printer.IO_pBarCode(&box, type, 0, 2, 100, 1, 0, u"DATA123", 0), 0); });
    label.printer.IO_EndPrintLabel(0);
    EXPECT_EQ(Stream().find("DATA123"), std::string::npos) << Stream();
  }
}

TEST_F(DplDriverTest, DataThatWouldEndItsRecordIsRefused) {
  Params(u"A-4212");
  ASSERT_EQ(Start(), 1);
  RECT box{100, 200, 400, 300};
  const std::u16string longCode(301, u'7');
  Label([&] {
    EXPECT_EQ(Text(box, u"A\r\nQ9999", 101), 0);
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 101, 0, 2, 100, 1, 0, u"AB\rC", 0), 0);
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 108, 0, 2, 100, 1, 0, longCode.c_str(), 0), 0);
    // Code 128 takes control characters as its own letters
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 108, 0, 2, 100, 1, 0, u"AB\rC", 0), 1);
  });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  EXPECT_EQ(s.find("Q9999"), std::string::npos) << s;
  EXPECT_EQ(s.find("777777"), std::string::npos) << s;
  EXPECT_NE(s.find("AB"), std::string::npos) << s;
}

TEST_F(DplDriverTest, LineAndBox) {
  Params(u"A-4212");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    RECT line{100, 500, 600, 510};
    EXPECT_EQ(label.printer.IO_pLine(&line, 0, 0), 1);
    RECT box{50, 100, 550, 300};
    EXPECT_EQ(label.printer.IO_pRectangle(&box, 8, 0), 1);
  });
  label.printer.IO_EndPrintLabel(0);
  const std::string f = Format();
  // row c(1016 - 510) = 199, column c(100) = 39; c(501) = 197, c(11) = 4
  EXPECT_NE(f.find("1X11000" "0199" "0039" "l01970004\r\n"), std::string::npos) << f;
  EXPECT_NE(f.find("1X11000" "0282" "0020" "b0197007900030003\r\n"), std::string::npos) << f;
}

TEST_F(DplDriverTest, ReverseTextWritesItsBoxFirst) {
  Params(u"A-4212");
  ASSERT_EQ(Start(), 1);
  Label([&] { Text(RECT{100, 200, 400, 300}, u"R", 101, 301, 351, 0, 0x8000); });
  label.printer.IO_EndPrintLabel(0);
  // margins 15 and 5 around the box as the text has it (its bottom moved up by 5)
  EXPECT_NE(Format().find("1X11000" "0282" "0033" "l01300042\r\n1111000" "0284" "0039" "R\r\n"), std::string::npos)
      << Format();
}

TEST_F(DplDriverTest, NumberingAfterTheField) {
  Params(u"A-4212");
  ASSERT_EQ(Start(), 1);
  const PrnWord record[4] = {3, -2, 0, 0};
  Label([&] {
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(record));
    Text(RECT{100, 200, 400, 300}, u"0100", 101);
  });
  label.printer.IO_EndPrintLabel(0);
  EXPECT_NE(Format().find("0100\r\n-02\r\n^03\r\n"), std::string::npos) << Format();
}

TEST_F(DplDriverTest, PictureCallAnswersYesOnceWritten) {
  Params(u"A-4212");
  std::vector<std::uint8_t> bits(2 * 4, 0);
  HBITMAP bitmap = CreateBitmap(10, 4, 1, 1, bits.data());
  ASSERT_EQ(Start(), 1);
  Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(100, 200, bitmap), 1); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  // downloaded in the scan pass as PCX, recalled by number; the lower edge 4 dots below y
  EXPECT_NE(s.find("\x01" "D\r\n\x02ICPLOGO001\r\x0A\x05\x01\x01"), std::string::npos) << s;
  EXPECT_NE(Format().find("1Y11000" "0319" "0039" "LOGO001\r\n"), std::string::npos) << Format();
  DeleteObject(bitmap);
}

TEST_F(DplDriverTest, HexImagesOnOlderModels) {
  Params(u"TT2001");
  std::vector<std::uint8_t> bits(2 * 3, 0xFF);
  bits[0] = 0x00;  // the top row's first eight pixels black
  HBITMAP bitmap = CreateBitmap(9, 3, 1, 1, bits.data());
  ASSERT_EQ(Start(), 1);
  Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(0, 0, bitmap), 1); });
  label.printer.IO_EndPrintLabel(0);
  // lowest row first; the two white rows as a run
  EXPECT_NE(Stream().find("\x02ICAFLOGO001\r\n80020000\r\n0000FF01\r\n8002FF00\r\nFFFF\r\n\r\n"), std::string::npos)
      << Stream();
  DeleteObject(bitmap);
}

TEST_F(DplDriverTest, PrinterFunctionAnswers) {
  struct Case {
    const char16_t* params;
    int subCode;
    PrnWord parameter;
    PrnWord answer;
  } cases[] = {
      {u"TT2000", subcode::SpeedSteps, 0, 0},
      {u"TT2001", subcode::SpeedSteps, 0, 0x501},
      {u"TT2001", subcode::DarknessSteps, 0, 0x1401},
      // banding (0x10) at all times: the engine keeps the answer it had before any job
      {u"A-4212", subcode::Capabilities, 0, 0x8155E},
      {u"I4206", subcode::Capabilities, 0, 0x8145A},
      {u"TT2001", subcode::DefaultSpeed, 0, 3},
      {u"A-4212", subcode::DefaultFont, 0, 110},
      {u"A-4212", subcode::UpperCaseFont, 106, 1},
      {u"A-4212", subcode::UpperCaseFont, 105, 0},
      {u"A-4212", subcode::DriverAligns, 110, 0},
      {u"A-4212", subcode::DriverAligns, 101, 1},
      {u"A-4212", subcode::Alarm, 0, -1},
      {u"A-4212", subcode::SkipSpeedSteps, 0, 23},
      {u"A-4212 bw", subcode::ColourPrinter, 0, 1},
      {u"A-4212", subcode::ColourPrinter, 0, 0},
      {u"A-4212", subcode::CounterDigits, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subCode);
    Params(c.params);
    EXPECT_EQ(Function(c.subCode, c.parameter), c.answer);
  }
}

TEST_F(DplDriverTest, SmoothFontSizes) {
  Params(u"A-4212");
  PrnWord word = 110;
  EXPECT_EQ(Function(subcode::FontSizeList, reinterpret_cast<PrnWord>(&word)), 10);
  const auto* sizes = reinterpret_cast<const int*>(word);
  EXPECT_EQ(std::vector<int>(sizes, sizes + 10), (std::vector<int>{6, 8, 10, 12, 14, 18, 24, 30, 36, 48}));
  word = 100;
  EXPECT_EQ(Function(subcode::FontSizeList, reinterpret_cast<PrnWord>(&word)), 0);
  EXPECT_EQ(word, 100);
}

TEST_F(DplDriverTest, ModuleNamesItAnswersTo) {
  const std::filesystem::path built = std::filesystem::path(testsupport::BinDir()) / "DrvDpl.d32";
  struct Case {
    const char* file;
    int loads;
    const char* name;
  } cases[] = {{"Datamax.d32", 1, "Datamax"}, {"FARGO.d32", 1, "Fargo"}, {"rfargo.d32", 1, "Rfargo"},
               {"DrvZpl.d32", 0, ""},         {"Datamax2.d32", 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::TempFolder other;
    std::filesystem::copy_file(built, other.path() / c.file);
    testsupport::TestPrinterLabel host;
    host.printer.SetDriverFolder(other.path().string());
    const std::string stem = std::filesystem::path(c.file).stem().string();
    EXPECT_EQ(host.printer.LoadLabelDriver(std::u16string(stem.begin(), stem.end()).c_str(), nullptr), c.loads);
    if (!c.loads) continue;
    char16_t name[100] = {};
    EXPECT_EQ(host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(name), subcode::PrinterName, 100),
              PrnWord(std::strlen(c.name)));
    const std::string expected = c.name;
    EXPECT_EQ(std::u16string(name), std::u16string(expected.begin(), expected.end()));
    host.printer.FreeLabelDriver(nullptr);
  }
}

}  // namespace
