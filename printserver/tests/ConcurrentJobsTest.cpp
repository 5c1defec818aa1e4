// Jobs on two printer slots at once while a third client reloads the printer configurations
// (whose port names another program keeps changing between a short and a long one), with
// the print log on. The server (built with the
// sanitizers) answers every job, writes one whole print line per job and stops with status
// 0: no memory fault from a store changed under a running job.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"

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
