// Jobs over TCP to the EZPL printer peer, as a user prints: positions in tenths of a
// millimetre become the dots of the model's resolution, a stored form serves a job of
// several labels, and a printer that goes away in the middle of a job fails it.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvezpl/tests/EzplDriverFixture.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "testsupport/driver/ModalBoxCanceller.h"
#include "testsupport/ezpl/EzplPrinterPeer.h"
#include "platform/WinMath.h"

namespace ezplprinterpeertest {

class EzplPrinterPeerTest : public EzplDriverTest {
 public:
  std::u16string PortOf(const testsupport::EzplPrinterPeer& peer) {
    const std::string port = peer.PortName();
    return std::u16string(port.begin(), port.end());
  }
  RECT Dots(RECT units) {
    RECT dots{};
    label.printer.IO_ActualToPrinter(&dots, &units);
    return dots;
  }
};

TEST_F(EzplPrinterPeerTest, PositionsAndSizesAtTheModelsResolution) {
  struct Case {
    const char16_t* params;
    int factor;  // dots per 10 mm
  } cases[] = {{u"GX4200i nv", 80}, {u"GX4300i nv", 118}, {u"GX4600i nv", 236}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    testsupport::EzplPrinterPeer peer;
    Params(c.params);
    const RECT page = Dots({0, 0, 800, 600});
    ASSERT_EQ(Start(2, page.bottom, page.right, 0, 0, 0, true, PortOf(peer)), 1);
    ASSERT_EQ(Text(Dots({100, 200, 400, 300}), u"ORVANE"), 1);
    ASSERT_EQ(Barcode(Dots({100, 400, 500, 500}), bartype::Code39, u"ORV-2026", 1, 3, 100), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    const testsupport::EzplPrinterModel model = peer.Model();
    ASSERT_EQ(model.printed.size(), 1u);
    const testsupport::EzplPrintedLabel& printed = model.printed[0];
    EXPECT_EQ(printed.copies, 2);
    EXPECT_EQ(printed.widthMm, 80);
    EXPECT_EQ(printed.lengthMm, 60);
    ASSERT_EQ(printed.fields.size(), 2u);
    EXPECT_EQ(printed.fields[0].x, plat::MulDiv(100, c.factor, 100));
    EXPECT_EQ(printed.fields[0].y, plat::MulDiv(200, c.factor, 100));
    EXPECT_EQ(printed.fields[0].data, "ORVANE");
    EXPECT_EQ(printed.fields[1].x, plat::MulDiv(100, c.factor, 100));
    EXPECT_EQ(printed.fields[1].y, plat::MulDiv(400, c.factor, 100));
    EXPECT_EQ(printed.fields[1].values[2], plat::MulDiv(100, c.factor, 100));  // the bar height
    EXPECT_EQ(printed.fields[1].data, "ORV-2026");
  }
}

TEST_F(EzplPrinterPeerTest, AStoredFormServesTheLabelsOfAJob) {
  testsupport::EzplPrinterPeer peer;
  Params(u"GX4200i");
  ASSERT_EQ(Start(1, 800, 640, 0, 0, 0, true, PortOf(peer)), 1);
  const char16_t* values[] = {u"LOT-1", u"LOT-22", u"LOT-333"};
  for (int i = 0; i < 3; ++i) {
    Variable(u"LOT");
    ASSERT_EQ(Text({100, 100, 600, 200}, values[i]), 1);
    ASSERT_EQ(Text({100, 300, 600, 400}, u"Fixed text"), 1);
    if (i < 2) ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  }
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  EXPECT_EQ(peer.RefusalText(), "");
  const testsupport::EzplPrinterModel model = peer.Model();
  ASSERT_EQ(model.forms.count("Sam"), 1u);
  ASSERT_EQ(model.printed.size(), 3u);
  const char* data[] = {"LOT-1", "LOT-22", "LOT-333"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(model.printed[std::size_t(i)].fields.size(), 2u);
    EXPECT_EQ(model.printed[std::size_t(i)].form, "Sam");
    EXPECT_EQ(model.printed[std::size_t(i)].fields[0].data, data[i]);
    EXPECT_EQ(model.printed[std::size_t(i)].fields[1].data, "Fixed text");
  }
}

TEST_F(EzplPrinterPeerTest, APrinterThatGoesAwayFailsTheJob) {
  testsupport::ModalBoxCanceller boxes("CRITICALERROR");  // the write-error question, with a screen
  testsupport::EzplPrinterPeer peer;
  Params(u"GX4200i nv");
  peer.ResetAfter(64);
  ASSERT_EQ(Start(1, 800, 640, 0, 0, 0, true, PortOf(peer)), 1);
  auto printLabel = [&] {
    for (int line = 0; line < 20; ++line) Text({100, 10 + 40 * line, 900, 40 + 40 * line}, u"A line of text");
  };
  printLabel();
  label.printer.IO_NextLabel();
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  printLabel();
  EXPECT_EQ(label.printer.IO_NextLabel(), 0);  // the write fell short: the job knows
  printLabel();
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  EXPECT_LE(peer.Received().size(), 64u);
}

}  // namespace ezplprinterpeertest
