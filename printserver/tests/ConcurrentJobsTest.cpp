// Jobs on two printer slots at once while a third client reloads the printer configurations
// (whose port names another program keeps changing between a short and a long one), with
// the print log on. The server (built with the
// sanitizers) answers every job, writes one whole print line per job and stops with status
// 0: no memory fault from a store changed under a running job.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"
#include "testsupport/zpl/ZplPrinterPeer.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;

constexpr int kJobs = 12;

void PrintJobs(int port, int slot, int* printed) {
  FramedClient c(port);
  const std::string s = std::to_string(slot);
  if (c.Request("CREATELABEL job" + s + ".lblu 1 DrvZpl " + s + " 800 500 1 1 0 0 0 0") != "1") return;
  if (c.Request("ADDNEWFIELD 1 10 20 300 80 T 1 Slot" + s) == "-1") return;
  for (int i = 0; i < kJobs; ++i) *printed += c.Execute("PRINT 2") == std::optional<std::string>("1") ? 1 : 0;
}

int Lines(const std::string& text, const std::string& start) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

}  // namespace

TEST(ConcurrentJobs, StoresChangedWhileJobsRunOnTwoSlots) {
  Installation inst;
  const std::filesystem::path data = inst.DataHome() / "orvane";
  const std::string shortPort = (data / "p1.zpl").string();
  const std::string longPort = (data / ("printer-one-" + std::string(120, 'x') + ".zpl")).string();
  inst.SetSlot(1, "DrvZpl", shortPort);
  inst.SetSetting("LogPrint=0", "LogPrint=1");
  auto server = inst.PrintServer();
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));

  int printed0 = 0, printed1 = 0;
  std::thread first(PrintJobs, inst.port, 0, &printed0);
  std::thread second(PrintJobs, inst.port, 1, &printed1);
  FramedClient admin(inst.port);
  for (int i = 0; i < 2 * kJobs; ++i) {
    // another program rewrites slot 1's port, then the configurations are read again
    int status = -1;
    testsupport::RunCommand("/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1], timeout=30); "
                            "c.execute(\\\"update Printers set KeyValue=? where Number='1' and KeyName='Port'\\\", "
                            "(sys.argv[2],)); c.commit()\" " +
                                testsupport::ShellQuote((inst.tmp / "setup" / "Ovn.dbc").string()) + " " +
                                testsupport::ShellQuote(i % 2 ? shortPort : longPort),
                            &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(admin.Execute("LOADCONFIG"), "0");
  }
  first.join();
  second.join();
  EXPECT_EQ(printed0, kJobs);
  EXPECT_EQ(printed1, kJobs);

  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_EQ(server->Wait(std::chrono::seconds(60)), 0);
  const std::string log = enginetest::ReadFile(inst.tmp / "setup" / "print.log");
  EXPECT_EQ(Lines(log, "\"Print\","), 2 * kJobs) << log;
  EXPECT_EQ(Lines(log, "\"Stop\","), 1) << log;
}

// Where the settings let clients change printers, a client moving the port of a slot that a
// job of another client is printing through waits for that job: the change is made once
// the job has let go of the configurations, and other clients are served meanwhile.
TEST(ConcurrentJobs, APortChangeWaitsForTheJobOnItsSlot) {
  std::optional<testsupport::ZplPrinterPeer> deaf(std::in_place);
  deaf->StallAfter(0);
  testsupport::ZplPrinterPeer next;
  Installation inst("", "AllowRemotePrinterChanges=1\r\n");
  inst.SetSlot(1, "DrvZpl", deaf->PortName());
  auto server = inst.PrintServer();
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));

  FramedClient job(inst.port), mover(inst.port), probe(inst.port);
  ASSERT_EQ(job.Request("CREATELABEL deaf.lblu 1 DrvZpl 1 800 500 1 1 0 0 0 0"), "1");
  const std::string line(150, 'x');
  for (int i = 0; i < 4; ++i)
    ASSERT_NE(job.Request("ADDNEWFIELD 1 10 " + std::to_string(100 + 60 * i) + " 700 " + std::to_string(150 + 60 * i) +
                          " T" + std::to_string(i) + " 1 " + line),
              "-1");
  ASSERT_EQ(mover.Request("CREATELABEL mover.lblu 1 DrvZpl 1 800 500 1 1 0 0 0 0"), "1");
  ASSERT_TRUE(job.Send('0', "PRINT 5000"));
  for (int i = 0; i < 600 && deaf->Connections() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(deaf->Connections(), 1);

  ASSERT_TRUE(mover.Send('0', "DEVICE #" + next.PortName()));
  EXPECT_EQ(probe.Request("PRNSTAT", std::chrono::seconds(60)), "READY");
  EXPECT_EQ(probe.Request("GETLABELDIR", std::chrono::seconds(60)), (inst.DataHome() / "orvane").string());
  EXPECT_FALSE(mover.AnswerArrived()) << "the port changed under the running job";

  // the printer goes away: the job ends, and then the port changes
  deaf.reset();
  EXPECT_EQ(job.Answer(std::chrono::seconds(120)).value_or("?").substr(0, 1), "0");
  EXPECT_EQ(mover.Answer(std::chrono::seconds(120)).value_or("?").substr(0, 1), "1");
  EXPECT_EQ(mover.Request("GETLABELPORT", std::chrono::seconds(60)), next.PortName());
  ASSERT_NE(mover.Request("ADDNEWFIELD 1 10 20 300 80 T 1 Moved"), "-1");
  EXPECT_EQ(mover.Execute("PRINT 1", std::chrono::seconds(60)), "1");
  EXPECT_TRUE(next.WaitForConnectionsEnded(1));

  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_EQ(server->Wait(std::chrono::seconds(60)), 0);
}
