// Jobs over TCP to the TEC printer peer, as a user prints: positions in tenths of a
// millimetre and pictures in the dots of the model's resolution, a job of several labels,
// and a printer that goes away in the middle of a job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/drvtoshiba/tests/TecDriverFixture.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/tec/TecPrinterPeer.h"

namespace tecprinterpeertest {

class TecPrinterPeerTest : public TecDriverTest {
 public:
  int StartOn(const testsupport::TecPrinterPeer& peer, int copies = 1) {
    Function(subcode::PaperSize, PrnWord(1000 | (800 << 16)));
    FunctionText(subcode::JobDriverText, u"");
    const std::string port = peer.PortName();
    return label.printer.IO_StartPrintLabel(std::u16string(port.begin(), port.end()).c_str(), u"/labels/Peer.lbl",
                                            copies, 1000, 800, 0, 0, 0, 0);
  }
};

TEST_F(TecPrinterPeerTest, PositionsAndPicturesAtTheModelsResolution) {
  struct Case {
    const char16_t* params;
    int factor;  // dots per 10 mm
  } cases[] = {{u"B-EX4T1_203", 80}, {u"B-SA4TM_300", 118}, {u"B-EX4T1_305", 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    testsupport::TecPrinterPeer peer;
    Params(c.params);
    ASSERT_EQ(StartOn(peer, 3), 1);
    // sub-code 19: a picture's size in the model's dots
    RECT area{600, 100, 700, 150};
    Function(subcode::BitmapRect, reinterpret_cast<PrnWord>(&area));
    const int w = area.right - area.left, h = area.bottom - area.top;
    EXPECT_EQ(w, 100 * c.factor / 100);
    const int rowBytes = (w + 15) / 16 * 2;
    std::vector<std::uint8_t> bits(std::size_t(rowBytes * h), 0x00);  // all ink
    HBITMAP picture = CreateBitmap(w, h, 1, 1, bits.data());
    Label([&] {
      EXPECT_EQ(Text({100, 200, 400, 300}, u"ORVANE", 113, 302, 352), 1);
      RECT code{100, 400, 500, 500};
      EXPECT_EQ(label.printer.IO_pBarCode(&code, bartype::Code39, 0, 2, 100, 0, 0, u"ORV-2026", 0), 1);
      RECT line{20, 20, 980, 24};
      label.printer.IO_pLine(&line, 0, 0);
      label.printer.IO_pBitBlt(600, 100, picture);
    });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    DeleteObject(picture);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    const testsupport::TecPrinterModel model = peer.Model();
    ASSERT_EQ(model.printed.size(), 1u);
    const testsupport::TecPrintedLabel& printed = model.printed[0];
    EXPECT_EQ(printed.copies, 3);
    EXPECT_EQ(printed.length, 1000);
    EXPECT_EQ(printed.width, 800);
    ASSERT_EQ(printed.fields.size(), 2u);
    EXPECT_EQ(printed.fields[0].x, 100);
    EXPECT_EQ(printed.fields[0].y, 290);
    EXPECT_EQ(printed.fields[0].data, "ORVANE");
    EXPECT_EQ(printed.fields[1].x, 100);
    EXPECT_EQ(printed.fields[1].y, 400);
    EXPECT_EQ(printed.fields[1].data, "ORV-2026");
    ASSERT_EQ(printed.areas.size(), 2u);  // the line: its area cleared, then drawn
    ASSERT_EQ(printed.pictures.size(), 1u);
    EXPECT_EQ(printed.pictures[0].x, 600);
    EXPECT_EQ(printed.pictures[0].rows, h);
    const int shift = 600 * c.factor / 100 % 8;
    EXPECT_EQ(printed.pictures[0].width, w + shift);
  }
}

TEST_F(TecPrinterPeerTest, JobOfSeveralLabels) {
  testsupport::TecPrinterPeer peer;
  Params(u"B-EX4T1_203");
  ASSERT_EQ(StartOn(peer), 1);
  const char16_t* values[] = {u"LOT-1", u"LOT-22", u"LOT-333"};
  for (int i = 0; i < 3; ++i) {
    Label([&] {
      Text({100, 100, 600, 200}, values[i]);
      Text({100, 300, 600, 400}, u"Fixed text");
    });
    if (i < 2) {
      ASSERT_EQ(label.printer.IO_NextLabel(), 1);
    }
  }
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  EXPECT_EQ(peer.RefusalText(), "");
  const testsupport::TecPrinterModel model = peer.Model();
  ASSERT_EQ(model.printed.size(), 3u);
  const char* data[] = {"LOT-1", "LOT-22", "LOT-333"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(model.printed[std::size_t(i)].fields.size(), 2u);
    EXPECT_EQ(model.printed[std::size_t(i)].fields[0].data, data[i]);
    EXPECT_EQ(model.printed[std::size_t(i)].fields[1].data, "Fixed text");
  }
}

TEST_F(TecPrinterPeerTest, APrinterThatGoesAwayFailsTheJob) {
  testsupport::TecPrinterPeer peer;
  Params(u"B-EX4T1_203");
  peer.ResetAfter(64);
  ASSERT_EQ(StartOn(peer), 1);
  auto printLabel = [&] {
    Label([&] {
      for (int line = 0; line < 20; ++line) Text({100, 10 + 40 * line, 900, 40 + 40 * line}, u"A line of text");
    });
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

}  // namespace tecprinterpeertest
