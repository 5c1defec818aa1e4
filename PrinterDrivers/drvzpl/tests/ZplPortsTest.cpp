// The ZPL driver's ports: a spooler queue named as the port prints there as a raw job, a
// word that names no port is refused (no file appears), device names with a colon are
// devices, and a job printed over TCP to a printer peer has no refused command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "testsupport/cups/PrivateCups.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/zpl/ZplRender.h"

namespace {

class ZplPorts : public ZplDriverTest {};

std::string PortsReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ZplPorts, AWordThatNamesNoPortIsRefusedAndNoFileAppears) {
  Params(u"");
  testsupport::TempFolder cwd;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(cwd.path());
  EXPECT_EQ(StartOn(u"NoSuchQueue"), 0);
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

TEST(ZplPortNames, DeviceNamesWithAColonAreDevices) {
  EXPECT_EQ(DeviceNameWithoutColon("COM1:"), "COM1");
  EXPECT_EQ(DeviceNameWithoutColon("LPT1:"), "LPT1");
  EXPECT_EQ(DeviceNameWithoutColon("USB1:"), "USB1");
  EXPECT_EQ(DeviceNameWithoutColon("QUEUE:"), "QUEUE:");
  EXPECT_TRUE(IsKnownPortName("COM1:"));
  EXPECT_TRUE(IsKnownPortName("LPT1:"));
  EXPECT_TRUE(IsKnownPortName("USB1:"));
  EXPECT_TRUE(IsKnownPortName("IP:127.0.0.1:9100"));
  EXPECT_TRUE(IsKnownPortName("/tmp/out.prn"));
  EXPECT_FALSE(IsKnownPortName("out.prn"));
  EXPECT_FALSE(IsKnownPortName(""));
}

class ZplSpooler : public ZplDriverTest {
 protected:
  void SetUp() override {
    ZplDriverTest::SetUp();
    SetPortTableFile(tmp_.path() / "OvnPorts.ini");
    ASSERT_NO_FATAL_FAILURE(cups_.Start());
    ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("zebra_raw"));
  }
  void TearDown() override {
    cups_.Stop();
    SetPortTableFile({});
    ZplDriverTest::TearDown();
  }
  testsupport::TempFolder tmp_;
  testsupport::PrivateCups cups_{tmp_};
};

// The same job to a file and to the queue: the queue's output is the file's, byte for byte.
TEST_F(ZplSpooler, AQueueNamedAsThePortReceivesTheJobByteExact) {
  Params(u"");
  ASSERT_EQ(Start(), 1);
  Label([&] { SampleFields(label); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string expected = Stream();
  ASSERT_EQ(StartOn(u"zebra_raw"), 1) << cups_.Log();
  Label([&] { SampleFields(label); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(cups_.WaitDone("zebra_raw")) << cups_.Log();
  EXPECT_EQ(PortsReadFile(cups_.Output("zebra_raw")), expected);
}

// The printer peer behind the scheduler as a raw queue (its socket backend): the job the
// driver hands the queue named as its port reaches the printer as written, and the printer
// refuses nothing and prints the label.
TEST_F(ZplSpooler, ThePeerBehindARawQueuePrintsTheJobAsWritten) {
  testsupport::ZplPrinterPeer printer;
  ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("zebra_peer", {}, "socket://127.0.0.1:" + std::to_string(printer.Port())));
  Params(u"");
  ASSERT_EQ(Start(), 1);
  Label([&] { SampleFields(label); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string expected = Stream();
  ASSERT_EQ(StartOn(u"zebra_peer"), 1) << cups_.Log();
  Label([&] { SampleFields(label); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(cups_.WaitDone("zebra_peer")) << cups_.Log();
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_TRUE(printer.Received() == expected) << printer.Received() << "\n--- written ---\n" << expected;
  EXPECT_EQ(printer.RefusalText(), "") << printer.Received();
  EXPECT_EQ(printer.Printed().size(), 1u) << printer.Received();
}

// The sample label over TCP to the printer peer: nothing refused, and the format renders
// with its barcodes.
TEST_F(ZplPorts, ASampleJobPrintsOnThePeerWithNoRefusedCommand) {
  Params(u"");
  testsupport::ZplPrinterPeer printer;
  const std::string port = printer.PortName();
  Function(133, 1);
  Function(37, 0);
  ASSERT_EQ(StartOn(std::u16string(port.begin(), port.end())), 1);
  Label([&] { SampleFields(label); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  std::string refused;
  for (const std::string& r : printer.Refusals()) refused += r + "\n";
  EXPECT_TRUE(refused.empty()) << refused << printer.Received();
  ASSERT_EQ(printer.Printed().size(), 1u) << printer.Received();
  const testsupport::ZplRendering r = testsupport::RenderZpl(printer.Printed()[0].renderable, 100, 80, 6);
  ASSERT_TRUE(r.ok) << r.error;
  testsupport::ZxingOptions code128;
  code128.formats = "Code128";
  EXPECT_EQ(testsupport::ReadWithZxing(r.image, code128).text, "ORV-128-A7");
}

}  // namespace
