// Receipt pages through the driver host: the page's commands as a golden and as npos splits
// them, the copies and cuts, the print area, the text sizes, the barcodes and the fields the
// printer cannot print.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PrinterDrivers/drvreceipt/tests/ReceiptDriverFixture.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "testsupport/escpos/EscPosPrinterPeer.h"
#include "testsupport/escpos/NposSplit.h"

namespace receiptdrivertest {

constexpr int ESC = 27, GS = 29, FF = 12;

TEST_F(ReceiptDriverTest, ALabelIsOnePageAtAbsolutePositions) {
  Params(u"tm90");
  ASSERT_EQ(Start(), 1);
  ASSERT_EQ(Text({20, 30, 200, 60}, u"Hello"), 1);
  ASSERT_EQ(Barcode({20, 100, 300, 200}, bartype::Code39, u"AB12"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string want =
      ReceiptBytes({ESC, 'L', GS, 'P', 203, 203, ESC, 'W', 0, 0, 0, 0, 0x30, 2, 0x90, 1}) +
      ReceiptBytes({ESC, 'T', '0', GS, '$', 51, 0, ESC, '$', 20, 0, ESC, '!', 0, GS, '!', 0}) + "Hello" +
      ReceiptBytes({ESC, 'T', '0', GS, '$', 180, 0, ESC, '$', 20, 0, GS, 'w', 2, GS, 'h', 80, GS, 'f', 0, GS, 'H', 2,
                    GS, 'k', 'E', 4}) +
      "AB12" + ReceiptBytes({FF});
  EXPECT_EQ(Stream(), want);
  const testsupport::EscPosPrinterModel m = Printer();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].areaWidth, 560);
  EXPECT_EQ(m.printed[0].areaHeight, 400);
  ASSERT_EQ(m.printed[0].texts.size(), 1u);
  EXPECT_EQ(m.printed[0].texts[0].x, 20);
  EXPECT_EQ(m.printed[0].texts[0].baseline, 30 + 21);
  ASSERT_EQ(m.printed[0].barcodes.size(), 1u);
  EXPECT_EQ(m.printed[0].barcodes[0].baseline, 100 + 80);  // its bottom: the top and 10 mm
  EXPECT_EQ(m.printed[0].barcodes[0].data, "AB12");

  // npos splits the stream into the same commands the model reads
  const testsupport::NposSplitting split = testsupport::SplitWithNpos(Stream());
  ASSERT_TRUE(split.ok) << split.error;
  std::vector<std::string> npos, model;
  for (const testsupport::NposCommand& c : split.commands)
    if (c.name == "ESC" || c.name == "GS") npos.push_back(c.name + " " + c.fn);
  for (const std::string& c : m.commands)
    if (c != "text" && c != "FF") model.push_back(c);
  EXPECT_EQ(npos, model);
  std::size_t covered = 0;
  for (const testsupport::NposCommand& c : split.commands) covered += c.length;
  EXPECT_EQ(covered, Stream().size());
}

TEST_F(ReceiptDriverTest, TurnedTextsStartFromTheirCorner) {
  struct Case {
    const char16_t* params;
    int rotation;
    bool upsideDown;
    int direction, x, baseline;
  } cases[] = {
      {u"tm90", 1, false, 3, 30, 21 + 560 - 200},
      {u"tm90", 2, false, 2, 560 - 200, 21 + 400 - 60},
      {u"tm90", 3, false, 1, 400 - 60, 21 + 20},
      {u"tm90", 0, true, 2, 20, 21 + 30},  // turned over: the same place read the other way
      {u"cbm1000", 1, false, 3, 21 + 30, 21 + 576 - 21 - 200},
      {u"cbm1000", 2, false, 2, 576 - 200, 21 + 400 - 60 - 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    Params(c.params);
    Function(subcode::PrintUpsideDown, c.upsideDown ? 1 : 0);
    ASSERT_EQ(Start(1, 0, 400, 576), 1);
    ASSERT_EQ(Text({20, 30, 200, 60}, u"Turned", 100, 301, 351, c.rotation), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const testsupport::EscPosPrinterModel m = Printer();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    ASSERT_EQ(m.printed[0].texts.size(), 1u);
    EXPECT_EQ(m.printed[0].texts[0].direction, c.direction);
    EXPECT_EQ(m.printed[0].texts[0].x, c.x);
    EXPECT_EQ(m.printed[0].texts[0].baseline, c.baseline);
  }
}

TEST_F(ReceiptDriverTest, CopiesAndCuts) {
  struct Case {
    const char16_t* params;
    int copies, cut;
    std::string tail;
    std::vector<int> cutsAfter;
  } cases[] = {
      {u"tm90", 3, 2, ReceiptBytes({ESC, FF, ESC, FF, GS, 'V', 'B', 0, FF, GS, 'V', 'B', 0}), {2, 3}},
      {u"tm90", 1, 0, ReceiptBytes({'x', FF}), {}},
      {u"cbm1000", 2, 1, ReceiptBytes({ESC, FF, GS, 'V', 'B', 0, FF, GS, 'V', 'B', 0}), {1, 2}},
      {u"spp-r310", 2, 1, ReceiptBytes({'x', ESC, FF, FF}), {}},  // no cutter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies);
    Params(c.params);
    ASSERT_EQ(Start(c.copies, c.cut), 1);
    ASSERT_EQ(Text({20, 30, 200, 60}, u"x"), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string stream = Stream();
    ASSERT_GE(stream.size(), c.tail.size());
    EXPECT_EQ(stream.substr(stream.size() - c.tail.size()), c.tail);
    const testsupport::EscPosPrinterModel m = Printer();
    EXPECT_EQ(Refused(m), "");
    EXPECT_EQ(int(m.printed.size()), c.copies);
    EXPECT_EQ(m.cutsAfter, c.cutsAfter);
  }
}

TEST_F(ReceiptDriverTest, PrintAreaAndModels) {
  Params(u"cbm1000");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 576);
  ASSERT_EQ(Start(1, 0, 1000, 576), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  EXPECT_EQ(Stream().substr(6, 10), ReceiptBytes({ESC, 'W', 0, 0, 0, 0, 0x40, 2, 0xA8, 3}));  // 576 x 936

  Params(u"SPP-R310 ds");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 576);
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 26208);
  char16_t name[64];
  std::vector<int> fonts;
  for (int i = 0; i < 12; ++i) {
    const int font = label.printer.IO_PrinterEnumFonts(name, 64, i);
    if (!font) break;
    fonts.push_back(font);
  }
  EXPECT_EQ(fonts.size(), 10u);
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), 109), fonts.end());  // the second table's font C
  ASSERT_EQ(Start(1, 0, 1000, 576), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  EXPECT_EQ(Stream().substr(16, 3), ReceiptBytes({ESC, 'G', 1}));  // double strike
  const testsupport::EscPosPrinterModel m = Printer();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].areaHeight, 1000);
  EXPECT_TRUE(m.printed[0].doubleStrike);
}

TEST_F(ReceiptDriverTest, TextSizesOfTheFonts) {
  struct Case {
    int font, xCode, yCode;
    int factors;  // the GS ! byte, or -1 for none
    int mode;     // ESC !
  } cases[] = {
      {102, 303, 351, 0x50, 0},  // double width: 3 x 2
      {102, 305, 351, -1, 0},    // 10 is beyond 8
      {101, 301, 352, 0x01, 1},  // font B
      {107, 302, 352, 0x33, 0},  // double width and height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    Params(u"tm90");
    ASSERT_EQ(Start(), 1);
    ASSERT_EQ(Text({20, 30, 200, 60}, u"x", c.font, c.xCode, c.yCode), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const testsupport::EscPosPrinterModel m = Printer();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    ASSERT_EQ(m.printed[0].texts.size(), 1u);
    const testsupport::EscPosText& t = m.printed[0].texts[0];
    EXPECT_EQ(t.mode, c.mode);
    if (c.factors >= 0) {
      EXPECT_EQ(t.widthFactor, (c.factors >> 4) + 1);
      EXPECT_EQ(t.heightFactor, (c.factors & 15) + 1);
    } else {
      EXPECT_EQ(Stream().find(ReceiptBytes({GS, '!'})), std::string::npos);
    }
  }
  // the screen font of the empty cell and of a font outside the table is the first entry's
  Params(u"tm90");
  POINT first{}, empty{}, outside{};
  label.printer.IO_FieldCharStep(0, 100, 301, 351, 0, &first, u"AB", 400);
  label.printer.IO_FieldCharStep(0, 105, 301, 351, 0, &empty, u"AB", 400);
  label.printer.IO_FieldCharStep(0, 140, 301, 351, 0, &outside, u"AB", 400);
  EXPECT_EQ(first.x, 2 * 12 * 100 / 80);
  EXPECT_EQ(outside.x, first.x);
  EXPECT_NE(label.printer.IO_FieldFont(0, u"", 105, 301, 351, 0, 0, 400), PrnWord(0));
  (void)empty;
}

TEST_F(ReceiptDriverTest, BarcodesThePrinterTakesAndThoseItCannot) {
  Params(u"tm90");
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Barcode({20, 30, 300, 130}, bartype::UpcE, u"123456"), 1);
  EXPECT_EQ(Barcode({20, 150, 300, 250}, bartype::Code128, u"A{B"), 1);
  EXPECT_EQ(Barcode({20, 270, 300, 370}, bartype::Msi, u"1234"), 0);        // no letter: refused
  EXPECT_EQ(Barcode({20, 270, 300, 370}, bartype::Pharmacode, u"12"), 0);   // never Code 39
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::EscPosPrinterModel m = Printer();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].barcodes.size(), 2u);
  EXPECT_EQ(m.printed[0].barcodes[0].letter, 'B');
  EXPECT_EQ(m.printed[0].barcodes[0].data, "012345000065");
  EXPECT_EQ(m.printed[0].barcodes[1].letter, 'I');
  EXPECT_EQ(m.printed[0].barcodes[1].data, "{BA{{B");
}

TEST_F(ReceiptDriverTest, LabelsOfAJobOverTcp) {
  testsupport::EscPosPrinterPeer peer;
  Params(u"tm90");
  const std::string port = peer.PortName();
  ASSERT_EQ(Start(1, 0, 400, 560, std::u16string(port.begin(), port.end())), 1);
  const char16_t* values[] = {u"Ticket 1", u"Ticket 22"};
  for (int i = 0; i < 2; ++i) {
    Function(subcode::VariableField, reinterpret_cast<PrnWord>(u"NAME"));
    ASSERT_EQ(Text({20, 30, 300, 60}, values[i]), 1);
    ASSERT_EQ(Text({20, 100, 300, 130}, u"Fixed"), 1);
    if (i == 0) ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  }
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  EXPECT_EQ(peer.RefusalText(), "");
  const testsupport::EscPosPrinterModel m = peer.Model();
  ASSERT_EQ(m.printed.size(), 2u);
  ASSERT_EQ(m.printed[1].texts.size(), 2u);
  EXPECT_EQ(m.printed[0].texts[0].text, "Ticket 1");
  EXPECT_EQ(m.printed[1].texts[0].text, "Ticket 22");
  EXPECT_EQ(m.printed[1].texts[1].text, "Fixed");
}

}  // namespace receiptdrivertest
