// The print server program under a storm of 500 connections (ServerStorm.h): a probe
// client of another peer asks for the print status throughout and every request of it is
// answered; in the optimized build the server's memory stays under a bound meanwhile and
// comes back near where it started once the storm's clients have gone (a sanitizer build
// keeps freed memory, so there only the answers are judged). Afterwards a fresh client is
// served, prints, and the server stops cleanly.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/ServerStorm.h"

namespace {

using namespace std::chrono_literals;
using enginetest::Installation;
using printservertest::FramedClient;
using printservertest::ResidentBytes;
using printservertest::ServerStorm;

// Whether the process runs with AddressSanitizer, which holds freed memory back.
bool KeepsFreedMemory(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libasan") != std::string::npos) return true;
  return false;
}

// What the server may hold at most during the storm: what it starts with (about 40 MiB),
// the storm's 8 partial messages of the largest request (16 MiB each, within the partial
// message budget), the replies queued for the 5 clients that ask for pictures and read none
// (16 MiB each at most before they are closed), and the sessions and their pictures.
constexpr std::size_t kStormBound = std::size_t(400) << 20;

// The highest resident memory of a process while the object lives, read continually.
class HighestResident {
 public:
  explicit HighestResident(pid_t pid)
      : reader_([this, pid] {
          while (!stop_.load()) {
            highest_ = std::max(highest_.load(), ResidentBytes(pid));
            std::this_thread::sleep_for(20ms);
          }
        }) {}
  ~HighestResident() { Stop(); }
  std::size_t Stop() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    return highest_.load();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> highest_{0};
  std::thread reader_;
};

}  // namespace

TEST(ServerStorm, AProbeIsAnsweredThroughoutAndTheMemoryComesBack) {
  Installation inst;
  auto server = inst.PrintServer();
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", 60s));
  const std::string folder = (inst.DataHome() / "orvane").string();
  {
    // what the first label, print and picture load once (the driver, fonts, code pages)
    // belongs to the start
    FramedClient first(inst.port);
    ASSERT_EQ(first.Request("GETLABELDIR"), folder);
    ASSERT_EQ(first.Request("CREATELABEL first.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
    const auto field = first.Request("ADDNEWFIELD 1 10 20 300 80 T 1 First");
    ASSERT_TRUE(field && *field != "-1");
    ASSERT_EQ(first.Execute("SAVE 0 first.lblu"), "1");
    ASSERT_EQ(first.Execute("PRINT 1"), "1");
    ASSERT_TRUE(first.Request("GETLABELOBJECT " + *field + " 300 80 255").has_value());
    ASSERT_EQ(first.Request("DELETELABEL first.lblu"), "1");
  }
  const std::size_t start = ResidentBytes(server->Pid());
  ASSERT_GT(start, 0u);

  // the probe is connected before the storm takes every place the server has
  FramedClient probe(inst.port, "127.0.0.250");
  ASSERT_EQ(probe.Request("PRNSTAT"), "READY");
  HighestResident highest(server->Pid());
  ServerStorm storm(inst.port);
  storm.Start();
  int answered = 0;
  while (!storm.Done()) {
    const auto status = probe.Request("PRNSTAT", 120s);
    ASSERT_TRUE(status.has_value()) << "status request " << answered << " of the probe got no answer";
    EXPECT_TRUE(*status == "READY" || *status == "BUSY" || *status == "OFFLINE") << *status;
    ++answered;
  }
  storm.Join();
  EXPECT_GT(answered, 0);
  EXPECT_GT(storm.WordsSent(), 0);
  EXPECT_GT(storm.Printed(), 0) << "no label session printed during the storm";
  storm.Close();
  const std::size_t peak = highest.Stop();
  if (!KeepsFreedMemory(server->Pid())) {
    EXPECT_LT(peak, kStormBound) << "start " << start << " bytes";
    // the server lets go of the clients' memory once they have gone
    std::size_t now = ResidentBytes(server->Pid());
    for (int i = 0; i < 600 && now > start + start / 5; ++i) {
      std::this_thread::sleep_for(100ms);
      now = ResidentBytes(server->Pid());
    }
    EXPECT_LE(now, start + start / 5) << "start " << start << " bytes, peak " << peak;
  }
  EXPECT_EQ(probe.Request("PRNSTAT", 60s), "READY");

  FramedClient fresh(inst.port);
  ASSERT_EQ(fresh.Request("GETLABELDIR", 60s), folder);
  ASSERT_EQ(fresh.Request("CREATELABEL after.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0", 60s), "1");
  ASSERT_NE(fresh.Request("ADDNEWFIELD 1 10 20 300 80 T 1 After", 60s), "-1");
  EXPECT_EQ(fresh.Execute("PRINT 1", 60s), "1");
  fresh.Close();
  probe.Close();
  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_EQ(server->Wait(120s), 0);
}
