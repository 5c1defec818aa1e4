// One client prints to a printer that does not answer (one that takes no connection, one
// that takes it and never reads): while its job waits on the printer, the other clients
// are still served (a status request at once, a job to another printer slot to its end),
// and the server stops within a few seconds whatever that printer does.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"
#include "testsupport/zpl/ZplPrinterPeer.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;
using Clock = std::chrono::steady_clock;

// A printer on loopback that takes no connection: its queue of waiting connections is
// full (filled by the test itself), so a job's connection waits until the port gives up.
class StalledPrinter {
 public:
  StalledPrinter() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    ::listen(listener_, 0);
    for (int i = 0; i < 3; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers_.push_back(fd);
    }
  }
  ~StalledPrinter() {
    for (int fd : fillers_) ::close(fd);
    ::close(listener_);
  }
  int Port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

TEST(PrintServer, StalledPrinterHoldsOnlyItsOwnSlot) {
  StalledPrinter stalled;
  Installation inst;
  inst.SetSlot(1, "DrvZpl", "IP:127.0.0.1:" + std::to_string(stalled.Port()));
  auto server = inst.PrintServer();
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));

  FramedClient stuck(inst.port);
  ASSERT_EQ(stuck.Request("CREATELABEL stuck.lblu 1 DrvZpl 1 800 500 1 1 0 0 0 0"), "1");
  ASSERT_EQ(stuck.Request("GETLABELCONFIGINDEX"), "1");
  ASSERT_NE(stuck.Request("ADDNEWFIELD 1 10 20 300 80 T 1 Stalled"), "-1");
  ASSERT_EQ(stuck.Request("GETNOFIELDS"), "1");
  ASSERT_TRUE(stuck.Send('0', "PRINT 5000"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // a status request of another client answers at once (bound for a loaded sanitizer build)
  FramedClient status(inst.port);
  const auto asked = Clock::now();
  EXPECT_TRUE(status.Request("PRNSTAT", std::chrono::seconds(30)).has_value());
  EXPECT_LT(SecondsSince(asked), 2.0);

  // a third client prints to slot 0 (its file) meanwhile
  FramedClient other(inst.port);
  ASSERT_EQ(other.Request("CREATELABEL other.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0", std::chrono::seconds(30)), "1");
  ASSERT_NE(other.Request("ADDNEWFIELD 1 10 20 300 80 T 1 Meanwhile"), "-1");
  ASSERT_EQ(other.Request("GETNOFIELDS"), "1");
  EXPECT_EQ(other.Execute("PRINT 2", std::chrono::seconds(30)), "1");
  const std::string printed = enginetest::ReadFile(inst.DataHome() / "orvane" / "printer0.zpl");
  EXPECT_NE(printed.find("^PQ2"), std::string::npos) << printed;

  // the job to the printer that takes no connection ends (its port gives up)
  EXPECT_TRUE(stuck.Answer(std::chrono::seconds(60)).has_value());

  // the stop returns within a few seconds
  const auto stopping = Clock::now();
  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_TRUE(server->ReadUntil("OvnPrintServer: stopped", std::chrono::seconds(60)));
  EXPECT_LT(SecondsSince(stopping), 10.0);
  EXPECT_EQ(server->Wait(std::chrono::seconds(30)), 0);
}

// A printer that takes the connection and never reads: a long job to it (each label a pass
// of its own, so that the stream grows until the connection holds no more) holds its own
// slot only, and the server's stop ends it.
TEST(PrintServer, PrinterThatNeverReadsHoldsOnlyItsOwnSlot) {
  testsupport::ZplPrinterPeer deaf;
  deaf.StallAfter(0);
  Installation inst;
  inst.SetSlot(1, "DrvZpl", deaf.PortName());
  auto server = inst.PrintServer();
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));

  FramedClient stuck(inst.port);
  ASSERT_EQ(stuck.Request("CREATELABEL deaf.lblu 1 DrvZpl 1 800 500 1 1 0 0 0 0"), "1");
  ASSERT_NE(stuck.Request("ADDNEWFIELD 3 10 20 300 80 C 1 N0001"), "-1");
  const std::string line(150, 'x');
  for (int i = 0; i < 4; ++i)
    ASSERT_NE(stuck.Request("ADDNEWFIELD 1 10 " + std::to_string(100 + 60 * i) + " 700 " + std::to_string(150 + 60 * i) +
                            " T" + std::to_string(i) + " 1 " + line),
              "-1");
  ASSERT_TRUE(stuck.Send('0', "PRINT 5000"));
  for (int i = 0; i < 100 && deaf.Connections() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(deaf.Connections(), 1);

  FramedClient status(inst.port);
  const auto asked = Clock::now();
  EXPECT_EQ(status.Request("PRNSTAT", std::chrono::seconds(30)), "READY");
  EXPECT_EQ(status.Request("GETLABELDIR", std::chrono::seconds(30)), (inst.DataHome() / "orvane").string());
  EXPECT_LT(SecondsSince(asked), 2.0);

  FramedClient other(inst.port);
  ASSERT_EQ(other.Request("CREATELABEL other.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0", std::chrono::seconds(30)), "1");
  ASSERT_NE(other.Request("ADDNEWFIELD 1 10 20 300 80 T 1 Meanwhile"), "-1");
  EXPECT_EQ(other.Execute("PRINT 3", std::chrono::seconds(30)), "1");
  EXPECT_NE(enginetest::ReadFile(inst.DataHome() / "orvane" / "printer0.zpl").find("^PQ3"), std::string::npos);
  EXPECT_TRUE(deaf.Received().empty());

  // the stop reaches the job that waits on this printer on the job's own thread: the job
  // answers failure and the server ends within seconds
  const auto stopping = Clock::now();
  ASSERT_TRUE(server->Signal(SIGTERM));
  const std::optional<std::string> answer = stuck.Answer(std::chrono::seconds(30));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->substr(0, 1), "0");
  EXPECT_TRUE(server->ReadUntil("OvnPrintServer: stopped", std::chrono::seconds(30)));
  EXPECT_LT(SecondsSince(stopping), 5.0);
  EXPECT_EQ(server->Wait(std::chrono::seconds(30)), 0);
}
