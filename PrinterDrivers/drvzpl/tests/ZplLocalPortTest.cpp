// Jobs on the slow local ports (a COM port mapped to a pseudo-terminal): the progress of
// large graphic downloads and the pause after the job; and the size cap of the "-D" copy.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "platform/gdi/Gdi.h"
#include "platform/serial/PortTable.h"
#include "testsupport/PtyPair.h"
#include "testsupport/host/RecordingHost.h"

namespace {

HBITMAP LocalPortBlackBitmap(int width, int height) {
  std::vector<std::uint8_t> bits(std::size_t((width + 15) / 16 * 2) * height, 0);
  return CreateBitmap(width, height, 1, 1, bits.data());
}

class ZplLocalPort : public ZplDriverTest {
 protected:
  void SetUp() override {
    ZplDriverTest::SetUp();
    tables.Write("OvnPorts.ini", "[devices]\nCOM1=" + pty.TerminalPath() + "\n[ports]\nCOM1:=9600,n,8,1\n");
    plat::serial::SetPortTableFile(tables.path() / "OvnPorts.ini");
    label.gui = &gui;
  }
  void TearDown() override {
    plat::serial::SetPortTableFile({});
    label.gui = nullptr;
    ZplDriverTest::TearDown();
  }
  // One label with the bitmap downloaded in the scan pass, on the port; what the printer
  // side received.
  std::string Job(const std::u16string& port, HBITMAP bitmap) {
    std::string received;
    std::thread reader([&] {
      // until the job's end or a pause in the data
      for (std::string piece; !(piece = pty.Read(1, 3000)).empty();) {
        received += piece;
        if (received.ends_with("^XZ\r\n") && received.find("^PQ") != std::string::npos) break;
      }
    });
    Function(subcode::FirstPass, 1);
    Function(subcode::JobDriverText, 0);
    EXPECT_EQ(StartOn(port), 1);
    Label([&] {
      if (bitmap) {
        EXPECT_EQ(label.printer.IO_pBitBlt(10, 20, bitmap), 1);
      }
    });
    const auto start = std::chrono::steady_clock::now();
    label.printer.IO_EndPrintLabel(0);
    jobEnd = std::chrono::steady_clock::now() - start;
    reader.join();
    return received;
  }
  // The host's bitmap status calls: 33 with the rows, 34 with each row reached, 35 at the end.
  std::vector<std::pair<int, HostWord>> Status() {
    std::vector<std::pair<int, HostWord>> out;
    for (const auto& c : host.Calls()) {
      if (c.code == 33 || c.code == 34 || c.code == 35) out.emplace_back(c.code, c.code == 35 ? 0 : c.words[0]);
    }
    return out;
  }

  testsupport::PtyPair pty;
  testsupport::TempFolder tables;
  testsupport::RecordingHost host;
  CGuiIf gui{testsupport::RecordingHost::Function(), host.UserValue()};
  std::chrono::steady_clock::duration jobEnd{};
};

TEST_F(ZplLocalPort, LargeGraphicsReportTheirProgress) {
  Params(u"");
  HBITMAP tall = LocalPortBlackBitmap(16, 120);
  const std::string stream = Job(u"COM1", tall);
  EXPECT_NE(stream.find("~DGBTMAP001,00240,002,"), std::string::npos) << stream.substr(0, 200);
  EXPECT_NE(stream.find("^XZ"), std::string::npos);
  using Call = std::pair<int, HostWord>;
  std::vector<Call> expected{{33, 120}};
  for (int row = 12; row < 120; row += 12) expected.emplace_back(34, row);
  expected.emplace_back(34, 120);
  expected.emplace_back(35, 0);
  EXPECT_EQ(Status(), expected);
  DeleteObject(tall);
}

TEST_F(ZplLocalPort, SmallGraphicsAndOtherPortsGoQuietly) {
  Params(u"");
  HBITMAP small = LocalPortBlackBitmap(16, 100);  // 100 rows of 2 bytes: not large
  Job(u"COM1", small);
  EXPECT_TRUE(Status().empty());
  HBITMAP wide = LocalPortBlackBitmap(6464, 2);  // 808 row bytes: large
  Job(u"COM1", wide);
  EXPECT_EQ(Status().front(), (std::pair<int, HostWord>{33, 2}));
  host.Clear();
  HBITMAP tall = LocalPortBlackBitmap(16, 120);
  Function(subcode::FirstPass, 1);
  Function(subcode::JobDriverText, 0);
  EXPECT_EQ(Start(), 1);  // a file port is no slow local port
  Label([&] { label.printer.IO_pBitBlt(10, 20, tall); });
  label.printer.IO_EndPrintLabel(0);
  EXPECT_NE(Stream().find("~DGBTMAP001"), std::string::npos);
  EXPECT_TRUE(Status().empty());
  for (HBITMAP b : {small, wide, tall}) DeleteObject(b);
}

TEST_F(ZplLocalPort, OlderModelsPauseAfterAJobOnALocalPort) {
  Params(u"105S6");  // a model that needs the pause
  Job(u"COM1", nullptr);
  EXPECT_GE(jobEnd, std::chrono::milliseconds(1000));
}

// The copy of the "-D" option stops at 16 MiB; the job itself goes on whole.
TEST_F(ZplDriverTest, StreamLogStopsAtItsCap) {
  testsupport::TempFolder tmp;
  const char* old = std::getenv("TMPDIR");
  const std::string oldTmp = old ? old : "";
  setenv("TMPDIR", tmp.path().c_str(), 1);
  const std::size_t cap = std::size_t(16) << 20;
  std::string extra(cap + 4096, 'x');
  for (std::size_t i = 0; i < extra.size(); i += 997) extra[i] = char('a' + i % 26);
  tmp.Write("extra.prn", extra);
  const std::u16string extraPath = (tmp.path() / "extra.prn").u16string();
  Params(u"-d");
  Function(subcode::JobDriverText, reinterpret_cast<PrnWord>(extraPath.c_str()));
  ASSERT_EQ(Start(), 1);
  Label([&] { Text(0, 0, u"AFTER", 100, 301, 351); });
  label.printer.IO_EndPrintLabel(0);
  if (old)
    setenv("TMPDIR", oldTmp.c_str(), 1);
  else
    unsetenv("TMPDIR");

  const std::string stream = Stream();
  ASSERT_GT(stream.size(), cap + 4096);
  EXPECT_NE(stream.find(extra), std::string::npos);
  EXPECT_NE(stream.find("^FDAFTER^FS"), std::string::npos);
  std::vector<std::filesystem::path> logs;
  for (const auto& e : std::filesystem::directory_iterator(tmp.path() / ("orvane-zpl-" + std::to_string(getuid()))))
    logs.push_back(e.path());
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(logs[0]), cap);
  EXPECT_EQ(testsupport::ReadAll(logs[0]), stream.substr(0, cap));
}

}  // namespace
