// Print jobs that cannot reach their printer whole, sent to the print server program
// through a real socket client: each answers PRINT with failure, and the printed label
// count (GETPRINTCOUNT) does not move for labels that did not reach the printer whole.
// The same job answers success once the printer is back.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/zpl/ZplPrinterPeer.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;
using printservertest::RunningServer;
namespace fs = std::filesystem;

// A label on a printer slot with a text, a counter text (each label a pass of its own) and
// a barcode of the given type and data (DEFINE1DBARCODE numbering: 9 Code 128, 4 EAN-13).
void MakeLabel(FramedClient& c, int slot, int barType, const std::string& barData, bool counter = true) {
  ASSERT_EQ(c.Request("CREATELABEL fail.lblu 1 DrvZpl " + std::to_string(slot) + " 800 500 1 1 0 0 0 0"), "1");
  ASSERT_NE(c.Request("ADDNEWFIELD 1 10 20 300 80 T 1 Hello"), "-1");
  if (counter) { ASSERT_NE(c.Request("ADDNEWFIELD 3 10 100 300 160 C 1 N0010"), "-1"); }
  ASSERT_NE(c.Request("ADDNEWFIELD 2 10 200 400 300 B 1 - " + barData), "-1");
  ASSERT_EQ(c.Request("DEFINE1DBARCODE B " + std::to_string(barType) + " 80 2 1 0 0 0 0"), "1");
}

struct Outcome {
  std::string answer, printCount;
};

Outcome PrintAndLook(FramedClient& c, int quantity) {
  Outcome o;
  o.answer = c.Execute("PRINT " + std::to_string(quantity)).value_or("(none)");
  o.printCount = c.Request("GETPRINTCOUNT").value_or("(none)");
  return o;
}

struct Case {
  const char* name;
  int slot;                 // 0: the default file port; 1: the case's printer
  int barType;
  const char* barData;
  // Breaks the printer before the job and mends it after; the server's data folder and
  // the peer of slot 1 are given.
  std::function<void(const fs::path& data, testsupport::ZplPrinterPeer& peer)> breakIt, mendIt;
};

}  // namespace

TEST(PrintFailure, JobsThatDoNotReachThePrinterAnswerFailureAndCountNothing) {
  const Case cases[] = {
      {"file port whose folder went away", 0, 9, "ABC123",
       [](const fs::path& data, testsupport::ZplPrinterPeer&) { fs::remove_all(data); },
       [](const fs::path& data, testsupport::ZplPrinterPeer&) { fs::create_directories(data); }},
      {"printer closing after the first label", 1, 9, "ABC123",
       [](const fs::path&, testsupport::ZplPrinterPeer& peer) { peer.CloseAfter(200); }, nullptr},
      {"EAN-13 data of letters", 0, 4, "ABCDEFGHIJKLM", nullptr, nullptr},
      {"EAN-13 data of the wrong length", 0, 4, "12345", nullptr, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    testsupport::ZplPrinterPeer peer;
    Installation inst;
    inst.SetSlot(1, "DrvZpl", peer.PortName());
    RunningServer server(inst);
    FramedClient c(inst.port);
    MakeLabel(c, k.slot, k.barType, k.barData);
    ASSERT_EQ(c.Execute("OPENPRINT"), "1");
    if (k.breakIt) k.breakIt(server.Data(), peer);
    const Outcome failed = PrintAndLook(c, 5);
    EXPECT_EQ(failed.answer, "0");
    EXPECT_EQ(failed.printCount, "0");
    if (!k.mendIt) continue;
    // a failed job blocks PRINT until the cancel is cleared, as a cancelled one does
    k.mendIt(server.Data(), peer);
    ASSERT_EQ(c.Execute("KILLCANCEL"), "1");
    const Outcome printed = PrintAndLook(c, 2);
    EXPECT_EQ(printed.answer, "1");
    EXPECT_EQ(printed.printCount, "2");
  }
}

// An unreachable printer: nothing listens on its port.
TEST(PrintFailure, UnreachablePrinterAnswersFailure) {
  Installation inst;
  inst.SetSlot(1, "DrvZpl", "IP:127.0.0.1:" + std::to_string(enginetest::FreePort()));
  RunningServer server(inst);
  FramedClient c(inst.port);
  MakeLabel(c, 1, 9, "ABC123");
  ASSERT_EQ(c.Execute("OPENPRINT"), "1");
  const Outcome failed = PrintAndLook(c, 3);
  EXPECT_EQ(failed.answer, "0");
  EXPECT_EQ(failed.printCount, "0");
}

// A thousand labels printed are counted.
TEST(PrintFailure, PrintCountCountsPrintedLabels) {
  Installation inst;
  RunningServer server(inst);
  FramedClient c(inst.port);
  MakeLabel(c, 0, 4, "4006381333931", false);
  ASSERT_EQ(c.Execute("OPENPRINT"), "1");
  EXPECT_EQ(c.Execute("PRINT 1000"), "1");
  EXPECT_EQ(c.Execute("PRINT 3"), "1");
  EXPECT_EQ(c.Request("GETPRINTCOUNT"), "1003");
  ASSERT_EQ(c.Execute("REOPENPRINT"), "1");
  EXPECT_EQ(c.Request("GETPRINTCOUNT"), "0");
}

// The reason a job gives its driving program: over the application channel of its
// connection, "PRINTFINISHED" for a job that printed every label, "PRINTFINISHED ABORTED"
// for one that did not reach the printer whole, each before the answer to PRINT.
TEST(PrintFailure, TheDrivingProgramHearsWhetherTheJobFinished) {
  struct NoticeCase {
    const char* name;
    int slot, barType;
    const char* barData;
    std::function<void(testsupport::ZplPrinterPeer&)> breakIt;
    const char *notice, *answer;
  };
  const NoticeCase cases[] = {
      {"a job that prints", 1, 9, "ABC123", nullptr, "PRINTFINISHED", "1"},
      {"printer closing after the first label", 1, 9, "ABC123",
       [](testsupport::ZplPrinterPeer& peer) { peer.CloseAfter(200); }, "PRINTFINISHED ABORTED", "0"},
      {"EAN-13 data of letters", 1, 4, "ABCDEFGHIJKLM", nullptr, "PRINTFINISHED ABORTED", "0"},
      {"unreachable printer", 2, 9, "ABC123", nullptr, "PRINTFINISHED ABORTED", "0"},
  };
  for (const NoticeCase& k : cases) {
    SCOPED_TRACE(k.name);
    testsupport::ZplPrinterPeer peer;
    Installation inst;
    inst.SetSlot(1, "DrvZpl", peer.PortName());
    inst.SetSlot(2, "DrvZpl", "IP:127.0.0.1:" + std::to_string(enginetest::FreePort()));
    RunningServer server(inst);
    FramedClient c(inst.port), channel(inst.port);
    MakeLabel(c, k.slot, k.barType, k.barData);
    const std::optional<std::string> id = c.Request("GETCONNECTID");
    ASSERT_TRUE(id && id->size() > 1 && (*id)[0] == '#');
    ASSERT_TRUE(channel.Send('L', "OPENAPPSESSION" + id->substr(1)));
    ASSERT_EQ(channel.Answer().value_or("").substr(0, 1), "1");
    ASSERT_EQ(c.Execute("CLIENTNAME Driver:Jobs"), "0");
    if (k.breakIt) k.breakIt(peer);
    ASSERT_TRUE(c.Send('0', "PRINT 3"));
    const std::optional<std::string> notice = channel.Answer(std::chrono::seconds(60));
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->substr(0, notice->find('\0')), k.notice);
    ASSERT_TRUE(channel.Send('2', "1"));  // the driving program's answer: done
    const std::optional<std::string> answer = c.Answer(std::chrono::seconds(60));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->substr(0, 1), k.answer);
  }
}
