// Tickets over TCP to the FGL printer peer, as a user prints: positions in tenths of a
// millimetre become dots at the model's resolution, the magnetic configuration is sent once
// per port and number, and the printer keeps it across jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <string>

#include "PrinterDrivers/drvfgl/tests/FglDriverFixture.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/fgl/FglPrinterPeer.h"
#include "testsupport/host/RecordingHost.h"

namespace fglprinterpeertest {

class FglPrinterPeerTest : public FglDriverTest {
 public:
  RECT Dots(RECT units) {
    RECT out{};
    label.printer.IO_ActualToPrinter(&out, &units);
    return out;
  }
  int MagneticField(const char* track1, const char* track2, bool hex1 = false) {
    PRNIO_MAGSTRIPE record{};
    record.enabled[0] = 1;
    record.enabled[1] = 1;
    record.hexFormat[0] = hex1 ? 1 : 0;
    record.track[0] = reinterpret_cast<PrnWord>(track1);
    record.track[1] = reinterpret_cast<PrnWord>(track2);
    record.track[2] = reinterpret_cast<PrnWord>("");
    return int(Function(subcode::MagStripeEncode, reinterpret_cast<PrnWord>(&record)));
  }
};

TEST_F(FglPrinterPeerTest, PositionsInDotsAtTheModelsResolution) {
  struct Case {
    const char16_t* params;
    int per100;
  } cases[] = {{u"Lemur-203", 80}, {u"Lemur-300", 120}, {u"Lemur-600", 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.per100);
    testsupport::FglPrinterPeer peer;
    Params(c.params);
    ASSERT_EQ(StartOn(peer.PortName(), 2), 1);
    RECT text = Dots({100, 50, 400, 150});
    EXPECT_EQ(Text(text, u"GATE 7", 113, 302, 352), 1);
    RECT code = Dots({100, 200, 500, 300});
    EXPECT_EQ(label.printer.IO_pBarCode(&code, bartype::Code39, 0, 2, 100, 1, 0, u"ORV-2026", 0), 1);
    RECT box = Dots({20, 20, 980, 480});
    EXPECT_EQ(label.printer.IO_pRectangle(&box, 2, 0), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    const testsupport::FglPrinterModel m = peer.Model();
    ASSERT_EQ(m.tickets.size(), 2u);
    const testsupport::FglTicket& t = m.tickets[1];
    ASSERT_EQ(t.texts.size(), 1u);
    EXPECT_EQ(t.texts[0].row, 50 * c.per100 / 100);
    EXPECT_EQ(t.texts[0].column, 100 * c.per100 / 100);
    EXPECT_EQ(t.texts[0].font, 6);
    EXPECT_EQ(t.texts[0].text, "GATE 7");
    ASSERT_EQ(t.barcodes.size(), 1u);
    EXPECT_EQ(t.barcodes[0].data, "*ORV-2026*");
    EXPECT_EQ(t.barcodes[0].row, 200 * c.per100 / 100);
    EXPECT_EQ(t.barcodes[0].height, 100 * c.per100 / 100 / 8 * 8);
    EXPECT_TRUE(t.barcodes[0].interpretation);
    ASSERT_EQ(t.boxes.size(), 1u);
    EXPECT_EQ(t.boxes[0].width, 960 * c.per100 / 100 + 1);
    EXPECT_EQ(t.boxes[0].height, 460 * c.per100 / 100 + 1);
  }
}

TEST_F(FglPrinterPeerTest, TheMagneticConfigurationGoesOncePerPortAndNumber) {
  testsupport::FglPrinterPeer peer;
  testsupport::FglPrinterPeer other;
  Params(u"Lemur-203 m m-ah");
  struct Job {
    testsupport::FglPrinterPeer* peer;
    bool hex1;
    int configs;  // ef commands the peer received after the job
  } jobs[] = {{&peer, false, 1}, {&peer, false, 1}, {&peer, true, 2}, {&other, true, 1}, {&peer, true, 3}};
  int ended[2] = {0, 0};
  for (const Job& j : jobs) {
    ASSERT_EQ(StartOn(j.peer->PortName()), 1);
    EXPECT_EQ(MagneticField(j.hex1 ? "00A100" : "ORVANE", "1234", j.hex1), 1);
    EXPECT_EQ(Text({10, 10, 100, 40}, u"CARD"), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const int which = j.peer == &peer ? 0 : 1;
    ASSERT_TRUE(j.peer->WaitForConnectionsEnded(++ended[which]));
    EXPECT_EQ(j.peer->RefusalText(), "");
    const testsupport::FglPrinterModel m = j.peer->Model();
    EXPECT_EQ(int(m.configsReceived.size()), j.configs);
    const testsupport::FglTicket& t = m.tickets.back();
    ASSERT_EQ(t.magnetic.size(), 1u);
    EXPECT_EQ(t.magnetic[0].config, j.hex1 ? 6 : 1);
    EXPECT_EQ(t.magnetic[0].tracks[0], j.hex1 ? "58z" : "ORVANEz");
    EXPECT_EQ(t.magnetic[0].tracks[1], "1234z");
    EXPECT_EQ(t.magnetic[0].tracks[2], "");
  }
}

TEST_F(FglPrinterPeerTest, AsciiTracksInTheIsoLayoutWithoutBothForms) {
  testsupport::FglPrinterPeer peer;
  Params(u"Lemur-203 m m-hex");
  ASSERT_EQ(StartOn(peer.PortName()), 1);
  EXPECT_EQ(MagneticField("", "123"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  const testsupport::FglPrinterModel m = peer.Model();
  EXPECT_TRUE(m.configsReceived.empty());
  ASSERT_EQ(m.tickets.size(), 1u);
  ASSERT_EQ(m.tickets[0].magnetic.size(), 1u);
  // the ISO streams A3F160 and D4119F90, each half's bits reversed
  EXPECT_EQ(m.tickets[0].magnetic[0].tracks[0], "5CF860z");
  EXPECT_EQ(m.tickets[0].magnetic[0].tracks[1], "B2889F90z");
}

}  // namespace fglprinterpeertest

namespace fglprinterpeertest {

// A large picture to a network printer shows its progress: the start with the data's size,
// a step for each piece (a tenth of a PCX image, a band of the binary form) and the end.
TEST_F(FglPrinterPeerTest, ALargePictureShowsItsProgress) {
  struct Case {
    const char16_t* params;
    int steps;
  } cases[] = {{u"Lemur-203 g-pcx", 10}, {u"Lemur-203", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    testsupport::RecordingHost host;
    CGuiIf gui(testsupport::RecordingHost::Function(), host.UserValue());
    label.gui = &gui;
    Params(c.params);
    // a pattern the run-length form does not shrink
    const int width = 400, rows = 40, rowBytes = 50;
    std::vector<std::uint8_t> bits(std::size_t(rowBytes * rows), 0xFF);
    std::vector<std::vector<bool>> ink(rows, std::vector<bool>(width, false));
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < width; ++x)
        if ((x * 7 + y * 3) % 5 == 0) {
          bits[std::size_t(y * rowBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
          ink[std::size_t(y)][std::size_t(x)] = true;
        }
    HBITMAP picture = CreateBitmap(width, rows, 1, 1, bits.data());
    testsupport::FglPrinterPeer peer;
    ASSERT_EQ(StartOn(peer.PortName()), 1);
    EXPECT_EQ(label.printer.IO_pBitBlt(20, 30, picture), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    DeleteObject(picture);
    label.gui = nullptr;
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    HostWord size = 0, sent = 0;
    int starts = 0, ends = 0, steps = 0;
    for (const testsupport::HostCall& call : host.Calls()) {
      if (call.code == guiif::kStartBitmapPrintStatus) {
        ++starts;
        size = call.words[0];
      }
      if (call.code == guiif::kUpdateBitmapPrintStatus) {
        ++steps;
        sent += call.words[0];
      }
      if (call.code == guiif::kEndBitmapPrintStatus) ++ends;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_GE(steps, c.steps);
    EXPECT_EQ(sent, size);
    const testsupport::FglPrinterModel m = peer.Model();
    ASSERT_EQ(m.tickets.size(), 1u);
    EXPECT_EQ(m.tickets[0].ink.size(), [&] {
      std::size_t n = 0;
      for (const auto& row : ink) n += std::size_t(std::count(row.begin(), row.end(), true));
      return n;
    }());
  }
}

}  // namespace fglprinterpeertest

namespace fglprinterpeertest {

// The symbols the printer model draws from what it received, read back by zxing-cpp and zbar.
TEST_F(FglPrinterPeerTest, BarcodesReadBack) {
  struct Case {
    int type;
    const char16_t* data;
    int ratio;
    const char* text;
    const char* zbarName;
    const char* zxingText = nullptr;  // zxing-cpp leaves out Codabar's start and stop
  } cases[] = {{bartype::Code39, u"ORV-2026", 0, "ORV-2026", "CODE-39"},
               {bartype::Code39, u"TICKET 7", 1, "TICKET 7", "CODE-39"},
               {bartype::Interleaved25, u"12345670", 0, "12345670", "I2/5"},
               {bartype::Interleaved25, u"004217", 1, "004217", "I2/5"},
               {bartype::Codabar, u"12345", 0, "A12345A", "Codabar", "12345"},
               {bartype::Codabar, u"B907D", 1, "B907D", "Codabar", "907"},
               {bartype::Ean13, u"4006381333931", 0, "4006381333931", "EAN-13"},
               {bartype::UpcA, u"036000291452", 0, "036000291452", "UPC-A"},
               {bartype::Ean8, u"96385074", 0, "96385074", "EAN-8"},
               {bartype::Code128, u"Orvane-42", 0, "Orvane-42", "CODE-128"}};
  Params(u"Lemur-203");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testsupport::FglPrinterPeer peer;
    ASSERT_EQ(StartOn(peer.PortName()), 1);
    RECT code = Dots({100, 100, 600, 200});
    EXPECT_EQ(label.printer.IO_pBarCode(&code, c.type, c.ratio, 2, 100, 0, 0, c.data, 0), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    const testsupport::FglPrinterModel m = peer.Model();
    ASSERT_EQ(m.tickets.size(), 1u);
    ASSERT_EQ(m.tickets[0].barcodes.size(), 1u);
    const std::vector<bool> bars = testsupport::FglBarDots(m.tickets[0].barcodes[0]);
    ASSERT_FALSE(bars.empty());
    const int quiet = 40, height = m.tickets[0].barcodes[0].height;
    testsupport::GreyImage image(int(bars.size()) + 2 * quiet, height + 2 * quiet);
    for (int y = quiet; y < quiet + height; ++y)
      for (std::size_t x = 0; x < bars.size(); ++x)
        if (bars[x]) image.at(quiet + int(x), y) = 0;
    const testsupport::Decoded zxing = testsupport::ReadWithZxing(image);
    EXPECT_TRUE(zxing.ok) << zxing.error;
    EXPECT_EQ(zxing.text, c.zxingText ? c.zxingText : c.text);
    const testsupport::Decoded zbar = testsupport::ReadWithZbar(image);
    EXPECT_TRUE(zbar.ok) << zbar.error;
    EXPECT_EQ(zbar.format, c.zbarName);
    EXPECT_EQ(zbar.text, c.text);
  }
}

}  // namespace fglprinterpeertest
