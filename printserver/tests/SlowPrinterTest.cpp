// Long jobs through the print server program to printers on loopback that read at their
// own pace: a printer that reads slowly gets the whole job and the job succeeds; one that
// stops reading, or resets in the middle of a series, fails the job within the port's
// write time-out, and the print count holds exactly the labels the printer took.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"
#include "testsupport/zpl/ZplPrinterPeer.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;
using Clock = std::chrono::steady_clock;

// The write time-out of the installation's network ports, short for the tests.
constexpr int kSlowJobWriteTimeoutMs = 3000;
constexpr int kSlowJobLabels = 60;

struct SlowJob {
  explicit SlowJob(testsupport::ZplPrinterPeer& printer) {
    inst.UseOwnModules("[SockHub]\r\nSendTimeoutMs=" + std::to_string(kSlowJobWriteTimeoutMs) + "\r\n");
    inst.SetSlot(1, "DrvZpl", printer.PortName());
    server = inst.PrintServer();
    EXPECT_TRUE(server->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));
    client = std::make_unique<FramedClient>(inst.port);
    // a counter makes each label a pass of its own: a series on one connection
    EXPECT_EQ(client->Request("CREATELABEL slow.lblu 1 DrvZpl 1 800 500 1 1 0 0 0 0"), "1");
    EXPECT_NE(client->Request("ADDNEWFIELD 3 10 20 200 60 C 1 N0001"), "-1");
    EXPECT_NE(client->Request("ADDNEWFIELD 1 10 80 200 120 T 1 Slow"), "-1");
    EXPECT_EQ(client->Execute("OPENPRINT"), "1");
  }
  ~SlowJob() {
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(std::chrono::seconds(60)), 0);
  }
  std::string Print() { return client->Execute("PRINT " + std::to_string(kSlowJobLabels), std::chrono::seconds(300)).value_or("(none)"); }
  std::string Count() { return client->Request("GETPRINTCOUNT").value_or("(none)"); }
  Installation inst;
  std::unique_ptr<testsupport::ChildProcess> server;
  std::unique_ptr<FramedClient> client;
};

// The labels whose format arrived whole: a quantity command and the format's end line
// after it.
int WholeZplLabels(const std::string& stream) {
  int n = 0;
  for (std::size_t at = stream.find("^PQ"); at != std::string::npos; at = stream.find("^PQ", at + 3)) {
    if (stream.find("^XZ\r\n", at) == std::string::npos) break;
    ++n;
  }
  return n;
}

double SlowJobSeconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

// At 2 kB/s the job takes longer than any fixed wait would grant its close.
TEST(SlowPrinter, APrinterThatReadsSlowlyGetsTheWholeJobAndItSucceeds) {
  testsupport::ZplPrinterPeer printer;
  printer.ReadAtMost(2048);
  SlowJob job(printer);
  EXPECT_EQ(job.Print(), "1");
  EXPECT_EQ(job.Count(), std::to_string(kSlowJobLabels));
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(printer.Connections(), 1);
  EXPECT_EQ(WholeZplLabels(printer.Received()), kSlowJobLabels);
  EXPECT_GT(printer.Received().size(), 16000u) << "more than 8 s of reading at that pace";
  EXPECT_EQ(printer.RefusalText(), "");
}

// The printer takes a few labels and reads no more: the job fails once the printer has
// taken nothing for the write time-out, and counts the labels it took. Those it took it
// still reads; the rest never reaches it.
TEST(SlowPrinter, APrinterThatStopsReadingFailsTheJobAndCountsWhatItTook) {
  testsupport::ZplPrinterPeer printer;
  printer.StallAfter(3000);
  SlowJob job(printer);
  const auto start = Clock::now();
  EXPECT_EQ(job.Print(), "0");
  // bounded for a loaded sanitizer build: the write time-out and the job's own time
  EXPECT_LT(SlowJobSeconds(start), 60.0);
  const std::string count = job.Count();
  printer.Resume();
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  const int took = WholeZplLabels(printer.Received());
  EXPECT_GE(took, 1);
  EXPECT_LT(took, kSlowJobLabels);
  EXPECT_EQ(count, std::to_string(took)) << printer.Received().size() << " bytes taken";
}

// The printer resets in the middle of the series kept on one connection: the labels it
// had taken count, not none.
TEST(SlowPrinter, APrinterThatResetsInASeriesCountsTheLabelsItTook) {
  testsupport::ZplPrinterPeer printer;
  printer.CloseAfter(6000);
  SlowJob job(printer);
  EXPECT_EQ(job.Print(), "0");
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  const std::string read = printer.Received();
  const int readLabels = WholeZplLabels(read);
  ASSERT_GE(readLabels, 2);
  // the bytes that waited unread when it closed were taken from the sender too
  const std::size_t perLabel = read.size() / std::size_t(readLabels);
  const int upTo = readLabels + int(printer.UnreadAtCue() / perLabel) + 1;
  const int counted = std::stoi(job.Count());
  EXPECT_GE(counted, readLabels);
  EXPECT_LE(counted, upTo);
  EXPECT_LT(counted, kSlowJobLabels);
}
