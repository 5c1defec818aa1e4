// Jobs over TCP to the JScript printer peer, as a user prints: positions and label sizes in
// the dots of the model's resolution, a job of several labels, two sessions printing at once,
// and a printer that goes away.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PrinterDrivers/drvcmdscript/tests/CabDriverFixture.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "testsupport/jscript/JScriptPrinterPeer.h"

namespace cabprinterpeertest {

TEST_F(CabDriverTest, PositionsAtTheModelsResolution) {
  struct Case {
    const char16_t* params;
    int factor;
  } cases[] = {{u"A3/200", 80}, {u"A3/300", 118}, {u"A4/600", 236}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    testsupport::JScriptPrinterPeer peer(c.factor);
    Params(c.params);
    // a label of 60 x 80 mm and fields at 10 mm and 20 mm, in the model's dots
    const int length = 60 * c.factor / 10, width = 80 * c.factor / 10, ten = c.factor;
    ASSERT_EQ(StartOn(peer.PortName(), true, 2, length, width), 1);
    ASSERT_EQ(Barcode({ten, 2 * ten, 4 * ten, 3 * ten}, bartype::Code39, u"ORV-2026"), 1);
    RECT line{ten, 4 * ten, 5 * ten, 4 * ten + 4};
    label.printer.IO_pLine(&line, 0, 0);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    const testsupport::JScriptPrinterModel m = peer.Model();
    ASSERT_EQ(m.printed.size(), 1u);
    const testsupport::JScriptPrintedLabel& l = m.printed[0];
    EXPECT_EQ(l.amount, 2);
    EXPECT_NEAR(m.Dots(l.length), length, 1);
    EXPECT_NEAR(m.Dots(l.width), width, 1);
    ASSERT_EQ(l.fields.size(), 2u);
    EXPECT_EQ(l.fields[0].x, ten);
    EXPECT_EQ(l.fields[0].y, 2 * ten);
    EXPECT_EQ(l.fields[0].text, "ORV-2026");
    EXPECT_EQ(l.fields[1].x, ten);
    EXPECT_EQ(l.fields[1].y, 4 * ten + 2);
  }
}

TEST_F(CabDriverTest, JobOfSeveralLabels) {
  testsupport::JScriptPrinterPeer peer;
  Params(u"A3/300");
  ASSERT_EQ(StartOn(peer.PortName()), 1);
  const char16_t* values[] = {u"LOT-1", u"LOT-22", u"LOT-333"};
  for (int i = 0; i < 3; ++i) {
    Text({100, 100, 600, 160}, values[i]);
    Text({100, 300, 600, 360}, u"Fixed text");
    if (i < 2) {
      ASSERT_EQ(label.printer.IO_NextLabel(), 1);
    }
  }
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  EXPECT_EQ(peer.RefusalText(), "");
  const testsupport::JScriptPrinterModel m = peer.Model();
  ASSERT_EQ(m.printed.size(), 3u);
  const char* data[] = {"LOT-1", "LOT-22", "LOT-333"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(m.printed[std::size_t(i)].fields.size(), 2u);
    EXPECT_EQ(m.printed[std::size_t(i)].fields[0].text, data[i]);
    EXPECT_EQ(m.printed[std::size_t(i)].fields[1].text, "Fixed text");
  }
}

// Two labels with the driver loaded each: their sessions print in turns, each to its printer.
TEST_F(CabDriverTest, TwoSessionsKeepTheirFieldsApart) {
  testsupport::TestPrinterLabel other;
  other.printer.SetDriverFolder(testsupport::BinDir());
  ASSERT_EQ(other.printer.LoadLabelDriver(u"DrvCmdScript", nullptr), 1);
  testsupport::JScriptPrinterPeer first, second;
  Params(u"A3/300");
  other.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(u"A3/300"), subcode::DriverParameters, 0);
  ASSERT_EQ(StartOn(first.PortName()), 1);
  other.printer.IO_GetPrinterName(1, subcode::FirstPass, 0);
  other.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(u""), subcode::JobDriverText, 0);
  other.printer.IO_GetPrinterName(PrnWord(600 | (800 << 16)), subcode::PaperSize, 0);
  const std::string port = second.PortName();
  ASSERT_EQ(other.printer.IO_StartPrintLabel(std::u16string(port.begin(), port.end()).c_str(), u"/labels/Other.lbl", 1,
                                             600, 800, 0, 4, 12, 0),
            1);
  for (int i = 0; i < 3; ++i) {
    RECT a{100, 100 + 100 * i, 500, 160 + 100 * i}, b{200, 100 + 100 * i, 600, 160 + 100 * i};
    const std::u16string one = u"first " + std::u16string(1, char16_t('0' + i)), two = u"second " + std::u16string(1, char16_t('0' + i));
    ASSERT_EQ(label.printer.IO_pText(&a, one.c_str(), 0, 0, 301, 351, 100, 0, 400, 0), 1);
    ASSERT_EQ(other.printer.IO_pText(&b, two.c_str(), 0, 0, 301, 351, 100, 0, 400, 0), 1);
  }
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_EQ(other.printer.IO_EndPrintLabel(0), 1);
  other.printer.FreeLabelDriver(nullptr);
  ASSERT_TRUE(first.WaitForConnectionsEnded(1));
  ASSERT_TRUE(second.WaitForConnectionsEnded(1));
  EXPECT_EQ(first.RefusalText(), "");
  EXPECT_EQ(second.RefusalText(), "");
  const testsupport::JScriptPrinterModel a = first.Model(), b = second.Model();
  ASSERT_EQ(a.printed.size(), 1u);
  ASSERT_EQ(b.printed.size(), 1u);
  ASSERT_EQ(a.printed[0].fields.size(), 3u);
  ASSERT_EQ(b.printed[0].fields.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.printed[0].fields[std::size_t(i)].text, "first " + std::to_string(i));
    EXPECT_EQ(b.printed[0].fields[std::size_t(i)].text, "second " + std::to_string(i));
    EXPECT_NEAR(b.printed[0].fields[std::size_t(i)].x, 200, 1);  // tenths of a millimetre
  }
}

TEST_F(CabDriverTest, APrinterThatGoesAwayFailsTheJob) {
  testsupport::JScriptPrinterPeer peer;
  Params(u"A3/300");
  peer.ResetAfter(64);
  ASSERT_EQ(StartOn(peer.PortName()), 1);
  for (int line = 0; line < 20; ++line) Text({100, 10 + 25 * line, 700, 35 + 25 * line}, u"A line of text");
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
}

// A job stopped halfway: what was sent prints, the printer is told to cancel what it holds,
// and the stopped label goes nowhere.
TEST_F(CabDriverTest, AStoppedJobCancelsOnThePrinter) {
  testsupport::JScriptPrinterPeer peer;
  Params(u"A3/300");
  ASSERT_EQ(StartOn(peer.PortName()), 1);
  Text({100, 100, 600, 160}, u"First label");
  ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  Text({100, 100, 600, 160}, u"Second label");
  Function(subcode::AbortOutput);
  label.printer.IO_EndPrintLabel(0);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  EXPECT_EQ(peer.RefusalText(), "");
  const testsupport::JScriptPrinterModel m = peer.Model();
  EXPECT_EQ(m.cancels, 1);
  ASSERT_FALSE(m.commands.empty());
  EXPECT_EQ(m.commands.back(), "ESC t");
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].text, "First label");
}

}  // namespace cabprinterpeertest
