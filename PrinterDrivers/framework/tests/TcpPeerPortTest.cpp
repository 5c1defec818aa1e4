// TCP ports against a printer peer that stalls, reads slowly, never reads or resets: a
// retry goes on at the first byte the printer did not take, the close waits while the
// printer reads, and a close that loses bytes fails the job within the write time-out
// (short here: the transport's settings beside it) and tells which labels the printer took.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SockHubEntries.h"
#include "platform/runtime/ThreadStop.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/zpl/ZplPrinterPeer.h"

namespace {

constexpr int kPeerWriteTimeoutMs = 2000;

class TcpPeerPort : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_symlink(std::filesystem::path(testsupport::BinDir()) / "SockHub.so",
                                    modules / "SockHub.so");
    SetWriteTimeout(kPeerWriteTimeoutMs);
    ASSERT_TRUE(LoadSockHub(modules.path()));
  }
  void TearDown() override { ResetSockHubEntries(); }
  // Ports opened from now on have this write time-out.
  void SetWriteTimeout(int ms) {
    modules.Write("OvnRoot.ini", "[SockHub]\r\nSendTimeoutMs=" + std::to_string(ms) + "\r\n");
  }
  testsupport::TempFolder modules;
  testsupport::ZplPrinterPeer printer;
};

std::string PeerStream(std::size_t size) {
  std::string data(size, 0);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>('A' + (i * 7 + i / 4093) % 26);
  return data;
}

testsupport::ZplPrinterPeer* gStallingPeer = nullptr;
std::atomic<int> gPeerRetries{0};
// The write-error question: the printer reads again, and the write is retried.
int PeerResumeAndRetry(const char*, PORT_RECORD*) {
  ++gPeerRetries;
  gStallingPeer->Resume();
  return 1;
}

TEST_F(TcpPeerPort, RetryAfterAStallResumesAtTheFirstUntakenByte) {
  const std::string data = PeerStream(8 << 20);
  PORT_RECORD* port = PortOpenDefault(printer.PortName().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  gStallingPeer = &printer;
  gPeerRetries = 0;
  PortSetErrorHandler(port, &PeerResumeAndRetry, nullptr);
  printer.StallAfter(1000000);
  // the user's stop while the printer takes nothing: the piece in progress breaks off
  std::thread stop([&] {
    while (printer.Received().size() < 1000000) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PortSetAbortFlag(port, 1);
  });
  const int written = PortWriteRaw(port, data.data(), int(data.size()));
  stop.join();
  EXPECT_EQ(written, int(data.size()));
  EXPECT_EQ(gPeerRetries, 1);
  int ok = 0;
  EXPECT_EQ(PortFinishJobChecked(port, &ok), nullptr);
  EXPECT_EQ(ok, 1);
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  const std::string got = printer.Received();
  ASSERT_EQ(got.size(), data.size());
  EXPECT_TRUE(got == data) << "the stream differs from the job";
}

// Labels of 1000 bytes each, marked as the engine marks them.
void WriteMarkedLabels(PORT_RECORD* port, int labels) {
  const std::string label = PeerStream(1000);
  for (int i = 0; i < labels; ++i) {
    ASSERT_EQ(PortBufferWrite(port, label.data(), int(label.size())), int(label.size()));
    PortNoteLabelEnd(port);
    PortBufferWrite(port, "\r\n", 2);  // after the label's end: not needed to have it
    PortMarkLabels(port, 1);
  }
}

// More than the connection's buffers hold, to a printer that takes a few labels and
// stops: the write goes into the buffers, the close fails within the write time-out, and
// the labels counted are those the printer took (which it reads once it reads again).
TEST_F(TcpPeerPort, APrinterThatStopsReadingFailsTheCloseAndCountsTheLabelsItTook) {
  printer.StallAfter(3500);
  PORT_RECORD* port = PortOpenDefault(printer.PortName().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  WriteMarkedLabels(port, 100);
  int ok = 1, taken = -1;
  EXPECT_EQ(PortFinishJobCounted(port, &ok, &taken), nullptr);
  EXPECT_EQ(ok, 0);
  printer.Resume();
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  const std::size_t took = printer.Received().size();
  EXPECT_GE(took, 3500u);
  EXPECT_LT(took, 100u * 1002u);
  EXPECT_EQ(taken, int((took + 2) / 1002)) << took << " bytes taken";
}

// A printer that reads slowly takes longer than the write time-out for the whole job: the
// close waits while it reads, and every label counts. (At this pace its small buffer
// opens every half second or so, well inside the time-out.)
TEST_F(TcpPeerPort, TheCloseWaitsForAPrinterThatReadsSlowly) {
  constexpr int kBytesPerSecond = 16384;
  printer.ReadAtMost(kBytesPerSecond);
  PORT_RECORD* port = PortOpenDefault(printer.PortName().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  WriteMarkedLabels(port, 100);
  static_assert(100 * 1002 * 1000 / kBytesPerSecond > 2 * kPeerWriteTimeoutMs, "reading lasts over twice the time-out");
  int ok = 0, taken = -1;
  EXPECT_EQ(PortFinishJobCounted(port, &ok, &taken), nullptr);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(taken, 100);
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(printer.Received().size(), 100u * 1002u);
}

// While the close of one job waits on its printer, a job to another printer opens, prints
// and closes; the first ends well once its printer reads again.
TEST_F(TcpPeerPort, AJobToAnotherPrinterGoesOnWhileACloseWaits) {
  SetWriteTimeout(120000);  // the waiting close ends only when the test lets it
  printer.StallAfter(3500);
  PORT_RECORD* waiting = PortOpenDefault(printer.PortName().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(waiting);
  WriteMarkedLabels(waiting, 40);
  std::atomic<bool> closing{false}, closed{false};
  int ok = 0, taken = -1;
  std::thread closer([&] {
    closing = true;
    PortFinishJobCounted(waiting, &ok, &taken);
    closed = true;
  });
  while (!closing) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // into the close's wait
  testsupport::ZplPrinterPeer other;
  PORT_RECORD* port = PortOpenDefault(other.PortName().c_str(), "other", 0, nullptr, 0);
  EXPECT_TRUE(port);
  if (port) {
    EXPECT_EQ(PortWriteRaw(port, "^XA^XZ", 6), 6);
    int otherOk = 0;
    EXPECT_EQ(PortFinishJobChecked(port, &otherOk), nullptr);
    EXPECT_EQ(otherOk, 1);
  }
  EXPECT_FALSE(closed) << "the other job waited for the first one's close";
  printer.Resume();
  closer.join();
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(taken, 40);
  ASSERT_TRUE(other.WaitForConnectionsEnded(1));
  EXPECT_EQ(other.Received(), "^XA^XZ");
}

// The bytes fit in the connection's buffers: the printer's side took every one, and a
// printer that keeps the connection open has its job.
TEST_F(TcpPeerPort, APrinterThatTookEveryByteHasTheJobThoughItKeepsTheConnection) {
  printer.StallAfter(0);
  PORT_RECORD* port = PortOpenDefault(printer.PortName().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  const std::string data = PeerStream(2000);
  ASSERT_EQ(PortWriteRaw(port, data.data(), int(data.size())), int(data.size()));
  int ok = 0;
  EXPECT_EQ(PortFinishJobChecked(port, &ok), nullptr);
  EXPECT_EQ(ok, 1);
}

// A job stopped while its printer never reads: the close does not wait for the printer,
// so a server's stop returns at once.
TEST_F(TcpPeerPort, AnAbortedJobToAPrinterThatNeverReadsClosesAtOnce) {
  printer.StallAfter(0);
  PORT_RECORD* port = PortOpenDefault(printer.PortName().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  const std::string data = PeerStream(2000);
  ASSERT_EQ(PortWriteRaw(port, data.data(), int(data.size())), int(data.size()));
  PortSetAbortFlag(port, 1);
  const auto start = std::chrono::steady_clock::now();
  int ok = 1;
  EXPECT_EQ(PortFinishJobChecked(port, &ok), nullptr);
  EXPECT_EQ(ok, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

int gQuestions = 0;
std::chrono::steady_clock::time_point gAskedAt;
int PeerCancel(const char*, PORT_RECORD*) {
  ++gQuestions;
  gAskedAt = std::chrono::steady_clock::now();
  return 0;
}

// A printer that stops reading in the middle of a large job: the write fails within
// seconds into the write-error question, and Cancel fails the port.
TEST_F(TcpPeerPort, APrinterThatStopsReadingFailsTheWriteWithinSeconds) {
  const std::string data = PeerStream(8 << 20);  // more than the socket buffers hold
  printer.StallAfter(100000);
  PORT_RECORD* port = PortOpenDefault(printer.PortName().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  gQuestions = 0;
  PortSetErrorHandler(port, &PeerCancel, nullptr);
  const auto start = std::chrono::steady_clock::now();
  const int written = PortWriteRaw(port, data.data(), int(data.size()));
  EXPECT_LT(written, int(data.size()));
  EXPECT_EQ(gQuestions, 1);
  EXPECT_LT(gAskedAt - start, std::chrono::seconds(14));
  EXPECT_EQ(PortInError(port), 1);
  printer.Resume();
  int ok = 1;
  PortFinishJobChecked(port, &ok);
  EXPECT_EQ(ok, 0);
}

// A job stopped from another thread (a server that stops) while its write waits on a
// printer that never reads: the write gives up at once without asking, and the close does
// not wait for the printer; a port opened after the stop does not connect.
TEST_F(TcpPeerPort, AStopRaisedForTheJobsThreadEndsItsWaitsAtOnce) {
  const std::string data = PeerStream(8 << 20);
  printer.StallAfter(0);
  plat::StopSignal stop;
  plat::ThreadStopScope scope(stop);
  PORT_RECORD* port = PortOpenDefault(printer.PortName().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  gQuestions = 0;
  PortSetErrorHandler(port, &PeerCancel, nullptr);
  std::chrono::steady_clock::time_point raised;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    raised = std::chrono::steady_clock::now();
    stop.Raise();
  });
  const int written = PortWriteRaw(port, data.data(), int(data.size()));
  const auto returned = std::chrono::steady_clock::now();
  stopper.join();
  EXPECT_LT(written, int(data.size()));
  EXPECT_LT(returned - raised, std::chrono::seconds(2));
  EXPECT_EQ(gQuestions, 0);
  EXPECT_EQ(PortInError(port), 1);
  int ok = 1;
  EXPECT_EQ(PortFinishJobChecked(port, &ok), nullptr);
  EXPECT_EQ(ok, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - returned, std::chrono::seconds(1));
  EXPECT_EQ(PortOpenDefault(printer.PortName().c_str(), "job", 0, nullptr, 0), nullptr);
}

TEST_F(TcpPeerPort, AResetAtTheCloseFailsTheJob) {
  const std::string data = PeerStream(3000);
  printer.ResetAfter(1000);
  PORT_RECORD* port = PortOpenDefault(printer.PortName().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  PortWriteRaw(port, data.data(), int(data.size()));
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  int ok = 1;
  EXPECT_EQ(PortFinishJobChecked(port, &ok), nullptr);
  EXPECT_EQ(ok, 0);
}

TEST_F(TcpPeerPort, ACleanCloseSucceeds) {
  PORT_RECORD* port = PortOpenDefault(printer.PortName().c_str(), "job", 0, nullptr, 0);
  ASSERT_TRUE(port);
  ASSERT_EQ(PortWriteRaw(port, "^XA^XZ", 6), 6);
  int ok = 0;
  EXPECT_EQ(PortFinishJobChecked(port, &ok), nullptr);
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(printer.Refusals().empty());
}

}  // namespace
