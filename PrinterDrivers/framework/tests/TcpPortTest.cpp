#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SockHubEntries.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/TestPaths.h"

namespace {

// The ports bind the transport from the program folder, as a driver does from its own.
class TcpPortTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadSockHub(testsupport::BinDir())); }
  void TearDown() override { ResetSockHubEntries(); }
  std::string Name() const { return "IP:127.0.0.1:" + std::to_string(capture_.Port()); }

  testsupport::LoopbackCapture capture_;
};

std::vector<int> gTcpNotices;
int RecordTcpNotice(int code, PrnWord) {
  gTcpNotices.push_back(code);
  return 1;
}

std::string Pattern(std::size_t size) {
  std::string data(size, 0);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 13 + i / 251);
  return data;
}

TEST_F(TcpPortTest, StreamArrivesWholeInPieces) {
  PORT_RECORD* port = PortOpenDefault(Name().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  EXPECT_EQ(PortGetType(port), PORT_Tcp);
  const std::string data = Pattern(100 * 1024);  // more than three pieces of 32,767 bytes
  EXPECT_EQ(PortCreateOutputBuffer(port, 4096), 1);
  EXPECT_EQ(PortBufferWrite(port, data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
  EXPECT_EQ(PortFinishJob(port), nullptr);
  EXPECT_EQ(capture_.WaitFor(data.size()), data);
}

TEST_F(TcpPortTest, AnswersComeBackThroughTheRing) {
  PORT_RECORD* port = PortOpenDefault(Name().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  ASSERT_EQ(PortWriteRaw(port, "~HS", 3), 3);
  ASSERT_EQ(capture_.WaitFor(3), "~HS");
  ASSERT_TRUE(capture_.Send("status"));
  for (int i = 0; i < 400 && PortBytesWaiting(port) < 6; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(PortBytesWaiting(port), 6);
  char buf[8] = {};
  EXPECT_EQ(PortReadData(port, buf, 4), 4);
  EXPECT_EQ(PortReadData(port, buf + 4, 4), 2);
  EXPECT_STREQ(buf, "status");
  PortRelease(port);
}

TEST_F(TcpPortTest, PrinterGoneHalfWayCancelsAndFailsTheJob) {
  gTcpNotices.clear();
  PORT_RECORD* port = PortOpenDefault(Name().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  PortSetCallback(port, &RecordTcpNotice);
  const std::string data = Pattern(100 * 1024);
  capture_.CloseAfter(50 * 1024);
  ASSERT_EQ(PortWriteRaw(port, data.data(), 50 * 1024), 50 * 1024);
  capture_.WaitFor(data.size());
  ASSERT_TRUE(capture_.PeerClosed());
  // without a screen the write-error question answers Cancel
  EXPECT_LT(PortWriteRaw(port, data.data() + 50 * 1024, 50 * 1024), 50 * 1024);
  EXPECT_EQ(PortInError(port), 1);
  EXPECT_EQ(gTcpNotices, std::vector<int>{SRV_PrintError});
  PortSetHostRecord(1, port);
  EXPECT_EQ(PortFinishJob(port), nullptr);  // never kept as a success
}

TEST_F(TcpPortTest, NoListenerNoPort) {
  EXPECT_EQ(PortOpenDefault("IP:127.0.0.1:1", "job", 0, nullptr, 0), nullptr);
  ResetSockHubEntries();
  EXPECT_EQ(PortOpenDefault(Name().c_str(), "job", 0, nullptr, 0), nullptr);  // no transport
}

}  // namespace
