// The older port layer talking to a device played from a script, on a serial line and on
// a loopback connection: paced replies, silence, NAK, and the listener's cues.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/SockHubEntries.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/portrec/PortRec.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/device/ScriptedDevice.h"

namespace {

using testsupport::ScriptedDevice;

// Reads until `count` bytes came, within a bound for a loaded machine (the device is a
// Python program that may be slow to start).
std::string ReadAnswer(PortRec* r, std::size_t count) {
  std::string got;
  for (int i = 0; i < 6000 && got.size() < count; ++i) {
    char buffer[64];
    const int n = PortRecRead(r, buffer, static_cast<int>(std::min(sizeof buffer, count - got.size())));
    if (n > 0)
      got.append(buffer, static_cast<std::size_t>(n));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return got;
}

constexpr const char* kStatusScript = R"({"steps": [
  {"expect": "~HS\r"}, {"reply": "OK\r", "pace_ms": 20},
  {"silence_ms": 200},
  {"expect": "^XA^XZ"}, {"nak": true}]})";

TEST(ScriptedDevicePeer, SerialLineWithPacedReplySilenceAndNak) {
  ScriptedDevice device(ScriptedDevice::Line::Pty, kStatusScript);
  testsupport::TempFolder tmp;
  tmp.Write("OvnPorts.ini", "[devices]\nCOM4=" + device.Pty().TerminalPath() + "\n[ports]\nCOM4:=19200,n,8,1\n");
  SetPortTableFile(tmp / "OvnPorts.ini");
  PortRec* r = PortRecOpenDefault("COM4", "job", 0, nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(PortRecWriteDirect(r, "~HS\r", 4), 4u);
  EXPECT_EQ(ReadAnswer(r, 3), "OK\r");
  EXPECT_EQ(PortRecWriteDirect(r, "^XA^XZ", 6), 6u);
  EXPECT_EQ(ReadAnswer(r, 1), "\x15");
  EXPECT_EQ(device.Result(), "ok");
  PortRecClose(r);
  SetPortTableFile({});
}

class ScriptedTcpDevice : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadSockHub(testsupport::BinDir())); }
  void TearDown() override { ResetSockHubEntries(); }
};

TEST_F(ScriptedTcpDevice, RepliesAndTheListenersCloseCue) {
  ScriptedDevice device(ScriptedDevice::Line::Tcp, R"({"steps": [{"expect": "PING"}, {"reply": "PONG"}]})");
  PortRec* r = PortRecOpenDefault(device.Listener().PortName().c_str(), "job", 0, nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(PortRecWriteDirect(r, "PING", 4), 4u);
  EXPECT_EQ(ReadAnswer(r, 4), "PONG");
  EXPECT_EQ(device.Result(), "ok");

  device.Listener().CloseAfter(8);  // the device goes away after four more bytes (of the connection's 8)
  volatile int abortFlag = 0;
  PortRecInstallErrorDialog(r, &abortFlag);
  HostAnswerTable answers({{"CRITICALERROR", 0}});
  // the connection's buffers may take a first write whole; a later one fails
  std::string more(200000, 'x');
  std::size_t written = more.size();
  for (int i = 0; i < 100 && written == more.size(); ++i) written = PortRecWriteDirect(r, more.data(), more.size());
  EXPECT_LT(written, more.size());
  EXPECT_EQ(answers.AskedSoFar().size(), 1u);
  EXPECT_EQ(abortFlag, 1);
  EXPECT_EQ(device.Listener().Received().substr(0, 8), "PINGxxxx");
  PortRecClose(r);
}

TEST_F(ScriptedTcpDevice, AnUnexpectedByteFailsTheScript) {
  ScriptedDevice device(ScriptedDevice::Line::Tcp,
                        R"({"timeout_ms": 2000, "steps": [{"expect_hex": "1b41"}, {"reply": "never"}]})");
  PortRec* r = PortRecOpenDefault(device.Listener().PortName().c_str(), "job", 0, nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(PortRecWriteDirect(r, "\x1b" "B", 2), 2u);
  EXPECT_EQ(device.Result(), "step 1: expected 1b41, got 1b42");
  PortRecClose(r);
}

}  // namespace
