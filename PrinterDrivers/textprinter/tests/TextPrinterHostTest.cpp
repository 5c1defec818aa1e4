// The test driver on the text-printer layer loaded by the engine's driver host from a
// temporary driver folder, printing a two-field label to a loopback network printer, to a
// COM port mapped to a pseudo-terminal and to a raw queue of a private spooler: the three
// streams are one golden.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "platform/serial/PortTable.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/PtyPair.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/cups/PrivateCups.h"
#include "testsupport/driver/TestPrinterLabel.h"

namespace {

constexpr char kGolden[] =
    "SETUP 4 9\nJOB twofield\nT 100,50 R0 F101 ORVANE \xC5" "ngstr\xF6m\nB 100,200 K0 ORV-4711\nPRINT 1\n";

class TextPrinterHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // the driver and the transport it binds from its own folder
    const std::filesystem::path built = testsupport::ProgramDir() + "/textdriver/DrvTextTest.d32";
    std::filesystem::copy_file(built, drivers_ / "DrvTextTest.d32");
    std::filesystem::copy_file(testsupport::BinDir() + "/SockHub.so", drivers_ / "SockHub.so");
    label_.printer.SetDriverFolder(drivers_.path());
    ASSERT_EQ(label_.printer.LoadLabelDriver(u"DrvTextTest", nullptr), 1) << label_.printer.LastError();
  }
  void TearDown() override { label_.printer.FreeLabelDriver(nullptr); }

  int PrintTwoFields(const std::u16string& port) {
    label_.printer.IO_GetPrinterName(1, subcode::FirstPass, 0);
    if (label_.printer.IO_StartPrintLabel(port.c_str(), u"twofield", 1, 0, 0, 0, 4, 9, 1) != 1) return 0;
    RECT text{100, 50, 400, 90};
    label_.printer.IO_pText(&text, u"ORVANE \u00C5ngstr\u00F6m", 1561, 0, 301, 351, 101, 0, 402, 0);
    RECT code{100, 200, 400, 300};
    label_.printer.IO_pBarCode(&code, 108, 201, 302, 100, 0, 0, u"ORV-4711", 0);
    return label_.printer.IO_EndPrintLabel(0);
  }

  testsupport::TempFolder drivers_;
  testsupport::TestPrinterLabel label_;
};

TEST_F(TextPrinterHost, TheSameStreamReachesANetworkPrinterASerialLineAndARawQueue) {
  testsupport::LoopbackCapture network;
  const std::string address = "IP:127.0.0.1:" + std::to_string(network.Port());
  ASSERT_EQ(PrintTwoFields(std::u16string(address.begin(), address.end())), 1);
  EXPECT_EQ(network.WaitFor(sizeof kGolden - 1), kGolden);

  testsupport::TempFolder tables;
  testsupport::PtyPair pty;
  tables.Write("OvnPorts.ini", "[devices]\nCOM3=" + pty.TerminalPath() + "\n[ports]\nCOM3:=9600,n,8,1\n");
  plat::serial::SetPortTableFile(tables.path() / "OvnPorts.ini");
  std::string serial;
  std::thread reader([&] {
    for (std::string piece; serial.size() < sizeof kGolden - 1 && !(piece = pty.Read(1, 5000)).empty();)
      serial += piece;
  });
  EXPECT_EQ(PrintTwoFields(u"COM3"), 1);
  reader.join();
  plat::serial::SetPortTableFile({});
  EXPECT_EQ(serial, kGolden);

  testsupport::TempFolder spool;
  testsupport::PrivateCups cups(spool);
  SetPortTableFile(spool / "OvnPorts.ini");
  ASSERT_NO_FATAL_FAILURE(cups.Start());
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("text_raw"));
  EXPECT_EQ(PrintTwoFields(u"text_raw"), 1);
  ASSERT_TRUE(cups.WaitDone("text_raw")) << cups.Log();
  EXPECT_EQ(testsupport::ReadAll(cups.Output("text_raw")), kGolden);
  cups.Stop();
  SetPortTableFile({});
}

}  // namespace
