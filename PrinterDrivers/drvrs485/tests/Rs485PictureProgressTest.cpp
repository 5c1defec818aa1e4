// The progress of a large picture as the engine is told of it (its start with the rows, a
// step each tenth of them, its end) while the rows go to the tests' labeller through the
// engine's driver host: on COM1 (a pseudo-terminal) and over the network, plain and
// run-length coded; a file port shows none. White rows send nothing but count as done.
#include <string>
#include <vector>

#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "engine/core/hostif/GuiIf.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/driver/SerialPortJob.h"
#include "testsupport/etipack/LabellerTcpPeer.h"
#include "testsupport/host/RecordingHost.h"

namespace rs485pictureprogresstest {

constexpr int kHead = 832;  // model F
constexpr int kX = 8, kY = 9;

// A diagonal and a block in the upper half: the lower half of a tall picture is white.
bool Ink(int width, int rows, int x, int y) { return x == y || (x < width / 3 && y < rows / 2); }

HBITMAP Picture(int width, int rows) {
  const int stride = (width + 15) / 16 * 2;
  std::vector<unsigned char> bits(std::size_t(stride * rows), 0xFF);  // set bits white
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (Ink(width, rows, x, y)) bits[std::size_t(y * stride + x / 8)] &= static_cast<unsigned char>(~(0x80 >> (x % 8)));
  return CreateBitmap(width, rows, 1, 1, bits.data());
}

int WrongDots(const testsupport::LabellerLabel& l, int width, int rows) {
  int wrong = 0;
  for (int y = 0; y < kY + rows + 2; ++y)
    for (int x = 0; x < kHead; ++x) {
      const bool inside = x >= kX && x < kX + width && y >= kY && y < kY + rows;
      if (l.Black(x, y, kHead) != (inside && Ink(width, rows, x - kX, y - kY))) ++wrong;
    }
  return wrong;
}

class Rs485PictureProgressTest : public Rs485DriverTest {};

TEST_F(Rs485PictureProgressTest, TheEngineSeesTheRowsOfALargePictureGoOut) {
  enum class Port { kLine, kNetwork, kFile };
  testsupport::LabellerTcpPeer tcp;
  const std::string number = std::to_string(tcp.Port());
  const std::u16string network = u"IP:127.0.0.1:" + std::u16string(number.begin(), number.end());
  const std::string file = (tables.path() / "Pictures.prn").string();
  for (const char16_t* settings : {u"nd F", u"nd F RLE"}) {
    for (const testsupport::PictureProgressCase& c : testsupport::PictureProgressCases()) {
      // the shared cases' other port is a file here; the network shows the serial line's progress
      for (const Port kind : c.serial ? std::vector<Port>{Port::kLine, Port::kNetwork} : std::vector<Port>{Port::kFile}) {
        const std::u16string port = kind == Port::kLine      ? u"COM1"
                                    : kind == Port::kNetwork ? network
                                                             : std::u16string(file.begin(), file.end());
        SCOPED_TRACE(testing::Message() << c.name << (kind == Port::kNetwork ? " over the network " : " ")
                                        << (std::u16string(settings).find(u"RLE") != std::u16string::npos ? "RLE" : "plain"));
        Setup(settings, port);
        peer.Change([](testsupport::LabellerModel& m) { m.printed.clear(); });
        tcp.Change([](testsupport::LabellerModel& m) { m.printed.clear(); });
        testsupport::RecordingHost host;
        CGuiIf gui(testsupport::RecordingHost::Function(), host.UserValue());
        label.gui = &gui;
        HBITMAP picture = Picture(c.width, c.rows);
        Function(subcode::PaperSize, PrnWord(500));
        ASSERT_EQ(label.printer.IO_StartPrintLabel(port.c_str(), u"/labels/Pictures.lbl", 1, 500, 400, 0, 0, 0, 0), 1);
        EXPECT_EQ(label.printer.IO_pBitBlt(kX, kY, picture), 1);
        EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
        label.gui = nullptr;
        DeleteObject(picture);
        EXPECT_EQ(testsupport::PictureProgressOf(host), testsupport::ExpectedProgress(c));
        if (kind == Port::kFile) continue;
        testsupport::SharedLabeller& labeller = kind == Port::kLine ? static_cast<testsupport::SharedLabeller&>(peer) : tcp;
        ASSERT_TRUE(labeller.WaitForPrinted(1));
        const testsupport::LabellerModel m = labeller.Model();
        EXPECT_EQ(Refused(m), "");
        ASSERT_EQ(m.printed.size(), 1u);
        EXPECT_EQ(WrongDots(m.printed[0], c.width, c.rows), 0);
      }
    }
  }
}

}  // namespace rs485pictureprogresstest
