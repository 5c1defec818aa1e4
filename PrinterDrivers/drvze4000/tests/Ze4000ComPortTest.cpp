// A job on a COM port mapped to a pseudo-terminal, where the driver pauses between the
// stop, the memory format and the print command: the printer side reads the whole stream.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PrinterDrivers/drvze4000/tests/Ze4000DriverFixture.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "platform/gdi/Gdi.h"
#include "platform/serial/PortTable.h"
#include "testsupport/PtyPair.h"
#include "testsupport/host/RecordingHost.h"

namespace {

class Ze4000ComPort : public Ze4000DriverTest {
 protected:
  void SetUp() override {
    Ze4000DriverTest::SetUp();
    tables.Write("OvnPorts.ini", "[devices]\nCOM1=" + pty.TerminalPath() + "\n[ports]\nCOM1:=9600,n,8,1\n");
    plat::serial::SetPortTableFile(tables.path() / "OvnPorts.ini");
  }
  void TearDown() override {
    plat::serial::SetPortTableFile({});
    Ze4000DriverTest::TearDown();
  }
  // The job on COM1 as the printer side reads it, up to the stream's `end`.
  std::string ComJob(const std::function<void()>& fields, const char* end) {
    std::string received;
    std::thread reader([&] {
      // until the job's end, or the bound of a loaded machine
      for (std::string piece; !(piece = pty.Read(1, 10000)).empty();) {
        received += piece;
        if (received.ends_with(end)) break;
      }
    });
    const std::string port = "COM1";
    EXPECT_EQ(Job(fields, u"TEST", 1, 0, 0, &port), 1);
    reader.join();
    return received;
  }
  testsupport::TempFolder tables;
  testsupport::PtyPair pty;
};

TEST_F(Ze4000ComPort, AngleJobWithItsPausesArrivesWhole) {
  struct Case {
    const char16_t* params;
    const char* end;  // how the stream ends
  } cases[] = {{u"53XL80U", "<I,TEST,1>C20"}, {u"55sst(I)", "{I,TEST,,1}C20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Params(c.params);
    LabelSize(500, 300);
    const std::string received = ComJob([&] { Text(Box(100, 50, 400, 100), u"ABC", 101); }, c.end);
    testsupport::Ze4000PrinterModel m;
    m.Feed(received);
    m.Finish();
    EXPECT_EQ(Refusals(m), "") << received;
    ASSERT_EQ(m.printed.size(), 1u) << received;
    EXPECT_EQ(m.printed[0].fields.at(0).data, "ABC");
  }
}

// A picture higher than 100 rows on a local port shows its progress in the engine: its
// rows, then a step each tenth of them, then the end; the same picture to a file shows none.
TEST_F(Ze4000ComPort, ALargePictureShowsItsProgressOnALocalPort) {
  struct Case {
    const char16_t* params;
    const char* end;
  } cases[] = {{u"55sst(I)", "{I,TEST,,1}C20"}, {u"53XL80U", "<I,TEST,1>C20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Params(c.params);
    LabelSize(500, 300);
    testsupport::RecordingHost host;
    CGuiIf gui(testsupport::RecordingHost::Function(), host.UserValue());
    label.gui = &gui;
    std::vector<std::uint8_t> bits(2 * 150, 0);  // 16 x 150 dots, black
    HBITMAP picture = CreateBitmap(16, 150, 1, 1, bits.data());
    const std::string received =
        ComJob([&] { EXPECT_EQ(label.printer.IO_pBitBlt(Dots(50), Dots(20), picture), 1); }, c.end);
    std::vector<HostWord> starts, steps;
    int ends = 0;
    for (const testsupport::HostCall& call : host.Calls()) {
      if (call.code == guiif::kStartBitmapPrintStatus) starts.push_back(call.words[0]);
      if (call.code == guiif::kUpdateBitmapPrintStatus) steps.push_back(call.words[0]);
      if (call.code == guiif::kEndBitmapPrintStatus) ++ends;
    }
    EXPECT_EQ(starts, std::vector<HostWord>{150});
    std::vector<HostWord> tenths;
    for (HostWord row = 15; row <= 150; row += 15) tenths.push_back(row);
    EXPECT_EQ(steps, tenths);
    EXPECT_EQ(ends, 1);
    testsupport::Ze4000PrinterModel m;
    m.Feed(received);
    m.Finish();
    EXPECT_EQ(Refusals(m), "") << received;
    EXPECT_EQ(m.printed.size(), 1u);

    // to a file the bytes go at once: no progress
    testsupport::RecordingHost quiet;
    CGuiIf quietGui(testsupport::RecordingHost::Function(), quiet.UserValue());
    label.gui = &quietGui;
    ASSERT_EQ(Job([&] { EXPECT_EQ(label.printer.IO_pBitBlt(Dots(50), Dots(20), picture), 1); }), 1);
    for (const testsupport::HostCall& call : quiet.Calls()) {
      EXPECT_NE(call.code, guiif::kStartBitmapPrintStatus);
      EXPECT_NE(call.code, guiif::kUpdateBitmapPrintStatus);
    }
    label.gui = nullptr;
    DeleteObject(picture);
  }
}

}  // namespace
