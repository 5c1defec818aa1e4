// Long jobs through the print server program to printers on loopback that read at their
// own pace: a printer that reads slowly gets the whole job and the job succeeds; one that
// stops reading, or resets in the middle of a series, fails the job within the port's
// write time-out, and the print count holds exactly the labels the printer took. While a
// job waits on a printer that does not read, the status of that printer's labels says so.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/zpl/ZplPrinterPeer.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;
using Clock = std::chrono::steady_clock;

// The write time-out of the installation's network ports, short for the tests. A printer
// that reads 2 kB/s through a small buffer takes up to 3 s between the openings of its
// buffer: the time-out leaves room above that.
constexpr int kSlowJobWriteTimeoutMs = 8000;
constexpr int kSlowJobLabels = 60;
// The slowly read job's labels: enough bytes that their reading outlasts twice the write
// time-out, the fixed text's picture going with the first label only.
constexpr int kSlowReadLabels = 90;
constexpr std::size_t kSlowPrinterBytesPerSecond = 2048;

struct SlowJob {
  // `counterStart`: the four-digit counter's first value
  explicit SlowJob(testsupport::ZplPrinterPeer& printer, int writeTimeoutMs = kSlowJobWriteTimeoutMs,
                   const std::string& counterStart = "0001") {
    inst.UseOwnModules("[SockHub]\r\nSendTimeoutMs=" + std::to_string(writeTimeoutMs) + "\r\n");
    inst.SetSlot(1, "DrvZpl", printer.PortName());
    server = inst.PrintServer();
    EXPECT_TRUE(server->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));
    client = std::make_unique<FramedClient>(inst.port);
    // a counter makes each label a pass of its own: a series on one connection
    EXPECT_EQ(client->Request("CREATELABEL slow.lblu 1 DrvZpl 1 800 500 1 1 0 0 0 0"), "1");
    EXPECT_NE(client->Request("ADDNEWFIELD 3 10 20 200 60 C 1 N" + counterStart), "-1");
    EXPECT_NE(client->Request("ADDNEWFIELD 1 10 80 200 120 T 1 Slow"), "-1");
    EXPECT_EQ(client->Execute("OPENPRINT"), "1");
  }
  ~SlowJob() {
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(std::chrono::seconds(60)), 0);
  }
  std::string Print(int labels = kSlowJobLabels) {
    return client->Execute("PRINT " + std::to_string(labels), std::chrono::seconds(300)).value_or("(none)");
  }
  std::string Count() { return client->Request("GETPRINTCOUNT").value_or("(none)"); }
  Installation inst;
  std::unique_ptr<testsupport::ChildProcess> server;
  std::unique_ptr<FramedClient> client;
};

// The labels whose format arrived whole.
int WholeZplLabels(const std::string& stream) { return int(testsupport::ZplPrintedFormatEnds(stream).size()); }

double SlowJobSeconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

// At 2 kB/s the job takes longer than any fixed wait would grant its close: its reading
// lasts more than twice the write time-out.
TEST(SlowPrinter, APrinterThatReadsSlowlyGetsTheWholeJobAndItSucceeds) {
  testsupport::ZplPrinterPeer printer;
  printer.ReadAtMost(kSlowPrinterBytesPerSecond);
  SlowJob job(printer);
  EXPECT_EQ(job.Print(kSlowReadLabels), "1");
  EXPECT_EQ(job.Count(), std::to_string(kSlowReadLabels));
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(printer.Connections(), 1);
  EXPECT_EQ(WholeZplLabels(printer.Received()), kSlowReadLabels);
  EXPECT_GT(printer.Received().size(), 2 * kSlowPrinterBytesPerSecond * kSlowJobWriteTimeoutMs / 1000);
  EXPECT_EQ(printer.RefusalText(), "");
}

// The printer takes a few labels and reads no more: the job fails once the printer has
// taken nothing for the write time-out, and counts the labels it took. Those it took it
// still reads; the rest never reaches it.
TEST(SlowPrinter, APrinterThatStopsReadingFailsTheJobAndCountsWhatItTook) {
  testsupport::ZplPrinterPeer printer;
  printer.StallAfter(3000);
  SlowJob job(printer);
  // the job ends while the printer still reads nothing
  EXPECT_EQ(job.Print(), "0");
  const std::string count = job.Count();
  printer.Resume();
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  const int took = WholeZplLabels(printer.Received());
  EXPECT_GE(took, 1);
  EXPECT_LT(took, kSlowJobLabels);
  EXPECT_EQ(count, std::to_string(took)) << printer.Received().size() << " bytes taken";
}

// A field that cannot print stops the job (the counter passes its four digits), while a
// slow printer has not yet read the labels before it: those labels are whole, so they all
// reach the printer and are the ones counted, none dropped with the job's stop.
TEST(SlowPrinter, ALabelHeldBackLetsTheWholeLabelsBeforeItReachASlowPrinter) {
  testsupport::ZplPrinterPeer printer;
  printer.ReadAtMost(kSlowPrinterBytesPerSecond);
  const int whole = 10000 - 9901;
  SlowJob job(printer, kSlowJobWriteTimeoutMs, "9901");
  EXPECT_EQ(job.Print(whole + 10), "0");
  EXPECT_EQ(job.Count(), std::to_string(whole));
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(WholeZplLabels(printer.Received()), whole);
  // more than the printer's buffers hold: the job's stop came before it had read them
  EXPECT_GT(printer.Received().size(), 2 * kSlowPrinterBytesPerSecond * kSlowJobWriteTimeoutMs / 1000);
  EXPECT_EQ(printer.RefusalText(), "");
}

// The printer goes away in the middle of the series kept on one connection, closing it
// or resetting it: the labels it had taken count, not none.
TEST(SlowPrinter, APrinterThatResetsInASeriesCountsTheLabelsItTook) {
  const struct {
    const char* name;
    void (testsupport::ZplPrinterPeer::*cue)(std::size_t);
  } cases[] = {{"close", &testsupport::ZplPrinterPeer::CloseAfter},
               {"reset", &testsupport::ZplPrinterPeer::ResetAfter}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    testsupport::ZplPrinterPeer printer;
    (printer.*k.cue)(6000);
    SlowJob job(printer);
    EXPECT_EQ(job.Print(), "0");
    ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
    const std::string read = printer.Received();
    const std::vector<std::size_t> ends = testsupport::ZplPrintedFormatEnds(read);
    ASSERT_GE(ends.size(), 3u);
    // the bytes that waited unread when it went were taken from the sender too: at most
    // as many labels end in them and the read rest as the shortest label fits
    std::size_t shortest = read.size();
    for (std::size_t i = 1; i < ends.size(); ++i) shortest = std::min(shortest, ends[i] - ends[i - 1]);
    const std::size_t after = read.size() - ends.back() + printer.UnreadAtCue();
    const int counted = std::stoi(job.Count());
    EXPECT_GE(counted, int(ends.size()));
    EXPECT_LE(counted, int(ends.size() + after / shortest));
    EXPECT_LT(counted, kSlowJobLabels);
  }
}

// While the job waits on a printer that stopped reading, a status request of a label on
// that printer answers OFFLINE (after half the write time-out), one on another printer
// READY; the printer reads again before the time-out, the job ends well and the status is
// READY again.
TEST(SlowPrinter, TheStatusSaysWhenTheLabelsPrinterDoesNotRead) {
  testsupport::ZplPrinterPeer printer;
  printer.StallAfter(3000);
  SlowJob job(printer, 20000);
  FramedClient same(job.inst.port), other(job.inst.port);
  ASSERT_EQ(same.Request("CREATELABEL same.lblu 1 DrvZpl 1 800 500 1 1 0 0 0 0"), "1");
  ASSERT_EQ(other.Request("CREATELABEL other.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
  EXPECT_EQ(same.Request("PRNSTAT"), "READY");
  ASSERT_TRUE(job.client->Send('0', "PRINT " + std::to_string(kSlowJobLabels)));
  std::string status;
  const auto start = Clock::now();
  while (status != "OFFLINE" && SlowJobSeconds(start) < 60) {
    status = same.Request("PRNSTAT").value_or("(none)");
    if (status != "OFFLINE") std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(status, "OFFLINE");
  EXPECT_EQ(other.Request("PRNSTAT"), "READY");
  printer.Resume();
  EXPECT_EQ(job.client->Answer(std::chrono::seconds(120)).value_or("(none)").substr(0, 1), "1");
  EXPECT_EQ(job.Count(), std::to_string(kSlowJobLabels));
  EXPECT_EQ(same.Request("PRNSTAT"), "READY");
}
