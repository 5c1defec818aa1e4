// The TEC driver loaded through the driver host: its answers, the framing and size lines of
// each family, a whole label read by the printer model, barcodes and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PrinterDrivers/drvtoshiba/tests/TecDriverFixture.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/zint/ZintReference.h"

namespace tecdrivertest {

using namespace std::string_literals;

TEST_F(TecDriverTest, Answers) {
  struct Case {
    const char16_t* params;
    int subCode;
    PrnWord parameter, answer;
  } cases[] = {
      {u"B-EX4T1_203", subcode::PrinterName, 0, 3},
      {u"B-EX4T1_203", subcode::Capabilities, 0, 0x8347E},
      {u"B-30", subcode::Capabilities, 0, 0x83476},
      {u"B-65", subcode::Capabilities, 0, 0x83436},
      {u"B-EX4T1_203", subcode::SpeedSteps, 0, 0x501},
      {u"b-sx4", subcode::DarknessSteps, 0, 0x1501},
      {u"B-EX4T1_203", subcode::PrintOffset, 500, 0},  // the model does not centre
      {u"B-602", subcode::PrintOffset, 1000, 300},
      {u"B-452", subcode::DefaultSpeed, 0, 2},
      {u"B-EX4T1_203", subcode::Capabilities2, 0, 26},
      {u"B-602", subcode::Capabilities2, 0, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.subCode));
    Params(c.params);
    EXPECT_EQ(Function(c.subCode, c.parameter), c.answer);
  }
  Params(u"b-sx4");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 1040);
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 2730);
}

TEST_F(TecDriverTest, FontList) {
  Params(u"B-602");
  std::vector<int> fonts;
  char16_t name[64];
  for (int index = 0, font = 0; (font = label.printer.IO_PrinterEnumFonts(name, 64, index)) != 0 && index < 40; ++index)
    fonts.push_back(font);
  std::sort(fonts.begin(), fonts.end());
  // every font of table A once, the placeholder left out
  EXPECT_EQ(fonts, std::vector<int>({100, 101, 102, 103, 104, 106, 107, 108, 109}));
}

TEST_F(TecDriverTest, SizeLineAndFraming) {
  struct Case {
    const char16_t* params;
    std::string expected;
  } cases[] = {
      {u"B-EX4T1_203", "\x1b" "D1000,0500,1000\n\0\r\n"s},
      {u"B-EX4T1_203 BBC", "{D1000,0500,1000|}\r\n"s},
      {u"B-402", "\x1b" "D1000\n\x1b" "E0000\n\0\r\n\x1bLW;0500\n\0\r\n"s},
      {u"B-602", "\x1b" "D1000\n\x1b" "E0000,1\n\0\r\n\x1bLW;0500\n\0\r\n"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.params, c.params + std::char_traits<char16_t>::length(c.params)));
    Params(c.params);
    ASSERT_EQ(Start(), 1);
    Label([&] { Text({100, 100, 300, 150}, u"A"); });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    EXPECT_EQ(Stream().substr(0, c.expected.size()), c.expected);
  }
}

TEST_F(TecDriverTest, ThreePassesLinkFormatAndData) {
  Params(u"B-EX4T1_203");
  ASSERT_EQ(Start(2), 1);
  std::vector<std::vector<bool>> ink;
  HBITMAP bitmap = TecTestPicture(20, 12, &ink);
  std::vector<PrnWord> passes;
  for (int pass = 0; pass < 4; ++pass) {
    passes.push_back(Function(subcode::NextBand));
    if (pass == 3) break;
    EXPECT_EQ(Text({100, 100, 400, 150}, u"Hello"), 1);
    RECT r{100, 300, 500, 450};
    EXPECT_EQ(label.printer.IO_pBarCode(&r, bartype::Code128, 0, 2, 100, 0, 0, u"ABC123", 0), 1);
    label.printer.IO_pBitBlt(200, 600, bitmap);
  }
  EXPECT_EQ(passes, std::vector<PrnWord>({1, 1, 1, 0}));
  ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  Label([&] { Text({100, 100, 400, 150}, u"World"); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  DeleteObject(bitmap);
  const testsupport::TecPrinterModel m = Printer();
  ASSERT_TRUE(m.refusals.empty()) << Refused(m);
  ASSERT_EQ(m.printed.size(), 2u);
  // the next label issues one, the job's end the copies
  EXPECT_EQ(m.printed[0].copies, 1);
  EXPECT_EQ(m.printed[1].copies, 2);
  const testsupport::TecPrintedLabel& first = m.printed[0];
  ASSERT_EQ(first.fields.size(), 2u);
  EXPECT_EQ(first.fields[0].command, "PC");
  EXPECT_EQ(first.fields[0].number, 1);
  EXPECT_EQ(first.fields[0].data, "Hello");
  EXPECT_EQ(first.fields[0].x, 100);
  EXPECT_EQ(first.fields[0].y, 145);  // the baseline: bottom less a tenth of the height
  EXPECT_EQ(first.fields[1].command, "XB");
  EXPECT_EQ(first.fields[1].number, 1);
  EXPECT_EQ(first.fields[1].data, "ABC123");
  ASSERT_EQ(first.pictures.size(), 1u);
  EXPECT_EQ(first.pictures[0].ink, ink);
  EXPECT_EQ(m.printed[1].fields[0].data, "World");
  EXPECT_EQ(m.pitch, 1000);
  EXPECT_EQ(m.width, 500);
}

TEST_F(TecDriverTest, EanWithAddOn) {
  Params(u"B-EX4T1_203");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    FunctionText(subcode::AddonData, u"12345");
    RECT r{100, 300, 500, 450};
    label.printer.IO_pBarCode(&r, bartype::Ean13, 0, 2, 100, 0, 0, u"4006381333931", 0);
  });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::TecPrinterModel m = Printer();
  ASSERT_TRUE(m.refusals.empty()) << Refused(m);
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].parameters[2], "8");  // EAN-13 with five digits
  EXPECT_EQ(m.printed[0].fields[0].data, "40063813339312345");
}

TEST_F(TecDriverTest, PictureOffTheByteKeepsItsRightEdge) {
  Params(u"B-EX4T1_203");
  ASSERT_EQ(Start(), 1);
  std::vector<std::vector<bool>> ink;
  HBITMAP bitmap = TecTestPicture(16, 10, &ink);
  // 0.3 mm: 2 dots at 8 dots/mm, not on a byte
  Label([&] { label.printer.IO_pBitBlt(3, 0, bitmap); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  DeleteObject(bitmap);
  const testsupport::TecPrinterModel m = Printer();
  ASSERT_TRUE(m.refusals.empty()) << Refused(m);
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].pictures.size(), 1u);
  const testsupport::TecPicture& p = m.printed[0].pictures[0];
  ASSERT_EQ(p.width, 18);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(p.ink[std::size_t(y)][std::size_t(x + 2)], ink[std::size_t(y)][std::size_t(x)]);
}

TEST_F(TecDriverTest, NibbleRowsOnFamilyOne) {
  Params(u"B-602");
  ASSERT_EQ(Start(), 1);
  std::vector<std::vector<bool>> ink;
  HBITMAP bitmap = TecTestPicture(16, 10, &ink);
  Label([&] { label.printer.IO_pBitBlt(0, 0, bitmap); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  DeleteObject(bitmap);
  const testsupport::TecPrinterModel m = Printer(1);
  ASSERT_TRUE(m.refusals.empty()) << Refused(m);
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].pictures.size(), 1u);
  EXPECT_EQ(m.printed[0].pictures[0].ink, ink);
}

TEST_F(TecDriverTest, FieldsThatCannotGoOut) {
  Params(u"B-EX4T1_203");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    EXPECT_EQ(Text({100, 100, 400, 150}, u"two\nlines"), 0);  // would end the command
    EXPECT_EQ(Text({100, 100, 400, 150}, u"x", 130), 0);      // no such font
    RECT r{100, 300, 500, 450};
    EXPECT_EQ(label.printer.IO_pBarCode(&r, bartype::Pharmacode, 0, 2, 100, 0, 0, u"123", 0), 0);
  });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::TecPrinterModel m = Printer();
  EXPECT_TRUE(m.refusals.empty()) << Refused(m);
}

TEST_F(TecDriverTest, IssueAndDarkness) {
  struct Case {
    const char16_t* params;
    int darkness;
    std::string darknessLine, issue;
  } cases[] = {
      {u"B-EX4T1_203", 12, "AY;+02,0", "XS;I,0001,0000C3000"},
      {u"B-SX4", 5, "AY;-05,0", "XS;I,0001,0000C3000"},
      {u"B-602", 40, "AY;I09", "XS;IC,001,001,0000C2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.darknessLine);
    Params(c.params);
    ASSERT_EQ(Start(1, 1000, 500, 0, c.darkness), 1);
    Label([&] { Text({100, 100, 300, 150}, u"A"); });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    EXPECT_NE(s.find(c.darknessLine), std::string::npos) << s;
    EXPECT_NE(s.find(c.issue), std::string::npos) << s;
  }
}

}  // namespace tecdrivertest

namespace tecdrivertest {

// The readable line of Code 128 is a text field of a resident font, on every family.
TEST_F(TecDriverTest, Code128ReadableLine) {
  struct Case {
    const char16_t* params;
    int family;
  } cases[] = {{u"B-EX4T1_203", 3}, {u"B-602", 1}, {u"B-402", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    Params(c.params);
    ASSERT_EQ(Start(), 1);
    Label([&] {
      RECT r{100, 300, 500, 450};
      EXPECT_EQ(label.printer.IO_pBarCode(&r, bartype::Code128, 0, 2, 100, 1, 0, u"A>1", 0), 1);
    });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const testsupport::TecPrinterModel m = Printer(c.family);
    ASSERT_TRUE(m.refusals.empty()) << Refused(m);
    ASSERT_EQ(m.printed.size(), 1u);
    ASSERT_EQ(m.printed[0].fields.size(), 2u);
    const testsupport::TecPrintedField& text = m.printed[0].fields[0];
    const testsupport::TecPrintedField& bars = m.printed[0].fields[1];
    EXPECT_EQ(text.command, "PC");
    EXPECT_EQ(text.data, "A>1");
    // under the bars (the rectangle's top and the bar height), on family 3 at its baseline
    EXPECT_EQ(text.y, c.family == 3 ? 445 : 400);
    // the bars: the engine's symbol in the ">" notation on family 3, start B and ">" as ">0"
    EXPECT_EQ(bars.data, "A>1");
    if (c.family == 3) {
      EXPECT_NE(Stream().find("RB01;>6A>01"), std::string::npos) << Stream();
    }
  }
}

TEST_F(TecDriverTest, BraceEndInDataFailsTheField) {
  Params(u"B-EX4T1_203 BBC");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    EXPECT_EQ(Text({100, 100, 400, 150}, u"a|}b"), 0);
    EXPECT_EQ(Text({100, 200, 400, 250}, u"a|b"), 1);
  });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::TecPrinterModel m = Printer(3, true);
  ASSERT_TRUE(m.refusals.empty()) << Refused(m);
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].data, "a|b");
}

}  // namespace tecdrivertest

namespace tecdrivertest {

// White on black needs something to print: an empty reversed text is a blank in black.
TEST_F(TecDriverTest, ReversedTexts) {
  Params(u"B-EX4T1_203");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    EXPECT_EQ(Text({100, 100, 400, 150}, u"", 100, 301, 351, 0, 0x8000), 1);
    EXPECT_EQ(Text({100, 200, 400, 250}, u"X", 100, 301, 351, 0, 0x8000), 1);
  });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::TecPrinterModel m = Printer();
  ASSERT_TRUE(m.refusals.empty()) << Refused(m);
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 2u);
  EXPECT_EQ(m.printed[0].fields[0].data, " ");
  EXPECT_EQ(m.printed[0].fields[0].parameters[7], "B");
  EXPECT_EQ(m.printed[0].fields[1].data, "X");
  EXPECT_EQ(m.printed[0].fields[1].parameters[7], "W");
}

}  // namespace tecdrivertest

namespace tecdrivertest {

TEST_F(TecDriverTest, ListsAndMenus) {
  auto texts = [&](int subCode) {
    DriverListValues list;
    Function(subCode, DriverWindowWord(static_cast<IDriverList*>(&list)));
    std::vector<std::u16string> out;
    for (const auto& e : list.entries) out.push_back(e.text);
    return out;
  };
  Params(u"B-EV4D-GS");  // direct thermal only
  EXPECT_EQ(texts(subcode::MediaTypeList), std::vector<std::u16string>({u" ", u"Direct Thermal"}));
  EXPECT_EQ(texts(subcode::PrintModeList), std::vector<std::u16string>({u" ", u"Batch mode", u"Strip mode"}));
  Params(u"B-602");
  EXPECT_EQ(texts(subcode::MediaTypeList), std::vector<std::u16string>({u" ", u"Direct Thermal", u"Thermal Transfer"}));
  EXPECT_TRUE(texts(subcode::PrintModeList).empty());
  EXPECT_EQ(texts(subcode::SensorList).size(), 4u);
  // the narrow-bar menu: items 304 to 300 + the model's count
  DriverMenuValues menu;
  for (int id = 301; id <= 325; ++id) {
    menu.Append(id, u"w");
    EnableDriverMenuItem(DriverWindowWord(static_cast<IDriverMenu*>(&menu)), id, false);
  }
  PRNIO_MENUVALUE record{DriverWindowWord(static_cast<IDriverMenu*>(&menu)), bartype::Code39};
  Params(u"B-EX4T1_203");
  EXPECT_EQ(Function(subcode::WidthMenu, reinterpret_cast<PrnWord>(&record)), 1);
  std::vector<int> enabled;
  for (const auto& item : menu.items)
    if (item.enabled) enabled.push_back(item.id);
  EXPECT_EQ(enabled, std::vector<int>({301, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315}));
}

}  // namespace tecdrivertest

namespace tecdrivertest {

TEST_F(TecDriverTest, PrintOriginIsTheRotatedCorner) {
  struct Case {
    int rotation, x, y;
  } cases[] = {{0, 10, 20}, {1, 110, 20}, {2, 110, 70}, {3, 10, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    RECT box{10, 20, 110, 70};
    int x = -1, y = -1;
    label.printer.IO_GetPrintOrigin(10, c.rotation, &box, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

}  // namespace tecdrivertest

namespace tecdrivertest {

// The proportional outline font starts outside the field's rotated corner by a share of
// its height (its width when turned a quarter), more on the TPCL printers.
TEST_F(TecDriverTest, ProportionalOutlineOriginMovesOutwards) {
  struct Case {
    const char16_t* params;
    int font, rotation, x, y;
  } cases[] = {
      {u"B-EX4T1_203", 109, 0, 10, 12},  {u"B-EX4T1_203", 109, 1, 126, 20}, {u"B-EX4T1_203", 109, 2, 110, 78},
      {u"B-EX4T1_203", 109, 3, -6, 70},  {u"B-602", 109, 0, 10, 17},        {u"B-602", 109, 1, 116, 20},
      {u"B-EX4T1_203", 100, 0, 10, 20},  {u"B-EX4T1_203", 108, 1, 110, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.font << " turned " << c.rotation);
    Params(c.params);
    Function(subcode::ScalableFont, PrnWord(c.font));
    RECT box{10, 20, 110, 70};
    int x = -1, y = -1;
    label.printer.IO_GetPrintOrigin(1, c.rotation, &box, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

// The labels the job adds at its end are cut like the others unless the print pass's job
// value asks otherwise.
TEST_F(TecDriverTest, ExtraLabelsAtTheEndLeaveTheCutOutWhenTheJobSaysSo) {
  for (const int jobValue : {0, 1}) {
    SCOPED_TRACE(jobValue);
    Params(u"B-EX4T1_203");
    tagPRINTERINFO info{};
    info.tag = kPrinterInfoTag;
    info.jobValue = jobValue;
    Function(subcode::SetupPrinterInfo, reinterpret_cast<PrnWord>(&info));
    ASSERT_EQ(Start(3, 1000, 500, 0, 0, 2), 1);
    Label([&] { Text({100, 100, 300, 150}, u"A"); });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(2), 1);
    const testsupport::TecPrinterModel m = Printer();
    ASSERT_TRUE(m.refusals.empty()) << Refused(m);
    ASSERT_EQ(m.printed.size(), 2u);
    EXPECT_EQ(m.printed[0].copies, 3);
    EXPECT_EQ(m.printed[0].cutInterval, 2);
    EXPECT_EQ(m.printed[1].copies, 2);
    EXPECT_EQ(m.printed[1].cutInterval, jobValue ? 0 : 2);
  }
}

// With its readable line, Code 128 is as high as its bars and the measured height of an
// "X" in the font that line takes for the narrow bar.
TEST_F(TecDriverTest, Code128ReadableHeightIsTheMeasuredX) {
  struct Case {
    const char16_t* params;
    int narrowCode, font, xCode, yCode;
  } cases[] = {
      {u"B-EX4T1_203", 301, 104, 301, 351}, {u"B-EX4T1_203", 302, 100, 301, 351},
      {u"B-EX4T1_203", 306, 100, 304, 352}, {u"B-602", 304, 100, 301, 351},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.narrowCode);
    Params(c.params);
    tagOLD_LABEL_BARCODE record{};
    record.barType = bartype::Code128;
    Function(subcode::BarcodeRecord, reinterpret_cast<PrnWord>(&record));
    POINT x{};
    label.printer.IO_FieldCharStep(0, c.font, c.xCode, c.yCode, 0, &x, u"X", 400);
    ASSERT_GT(x.y, 0);
    EXPECT_EQ(label.printer.IO_GetBarCodeHeight(150, c.narrowCode, 1), 150 + x.y);
    EXPECT_EQ(label.printer.IO_GetBarCodeHeight(150, c.narrowCode, 0), 150);
  }
}

}  // namespace tecdrivertest

namespace tecdrivertest {

// EAN and UPC-A on a TPCL printer go without their check digit, which the printer attaches:
// the symbol carries the digit zint computes for the same number, add-on or not.
TEST_F(TecDriverTest, PrintersCheckDigitsAreZints) {
  struct Case {
    int type, symbology;
    std::string number, addOn;
  } cases[] = {
      {bartype::Ean13, 13, "400638133393", ""},  {bartype::Ean13, 13, "978014300723", ""},
      {bartype::Ean13, 13, "590123412345", "12"}, {bartype::Ean13, 13, "000000000000", "54321"},
      {bartype::Ean8, 13, "9638507", ""},         {bartype::Ean8, 13, "5512345", ""},
      {bartype::UpcA, 34, "03600029145", ""},     {bartype::UpcA, 34, "12345678901", ""},
  };
  Params(u"B-EX4T1_203");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    testsupport::ZintOptions options;
    options.symbology = c.symbology;
    const testsupport::ZintSymbol zint = testsupport::EncodeWithZint(options, c.number);
    ASSERT_TRUE(zint.Ok()) << zint.error;
    std::string digits;
    for (char ch : zint.text)
      if (ch >= '0' && ch <= '9') digits += ch;
    ASSERT_EQ(digits.size(), c.number.size() + 1);  // the check digit after the number
    ASSERT_EQ(Start(), 1);
    // the designer hands the number over with a check digit; the printer makes its own
    const std::u16string data(digits.begin(), digits.end());
    Label([&] {
      if (!c.addOn.empty()) FunctionText(subcode::AddonData, std::u16string(c.addOn.begin(), c.addOn.end()).c_str());
      RECT r{100, 300, 500, 450};
      EXPECT_EQ(label.printer.IO_pBarCode(&r, c.type, 0, 2, 100, 0, 0, data.c_str(), 0), 1);
    });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const testsupport::TecPrinterModel m = Printer();
    ASSERT_TRUE(m.refusals.empty()) << Refused(m);
    ASSERT_EQ(m.printed.size(), 1u);
    ASSERT_EQ(m.printed[0].fields.size(), 1u);
    EXPECT_EQ(m.printed[0].fields[0].data, c.number + c.addOn);  // sent without the check digit
    EXPECT_EQ(m.printed[0].fields[0].symbol, digits + c.addOn);
  }
}

}  // namespace tecdrivertest
