// The TCP server against clients that try to take the machine: partial messages held
// within one budget, messages longer than their kind can need refused, a bounded number
// of connections, and no busy accept loop when descriptors run out.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/remote/IpFraming.h"
#include "engine/remote/IpServer.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Eventually.h"
#include "testsupport/TestPaths.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::Eventually;

std::vector<std::string> Client(int port, std::vector<std::string> more) {
  std::vector<std::string> argv{"/usr/bin/python3", OVN_TEST_SOURCE_DIR + "/ip_client.py", std::to_string(port)};
  argv.insert(argv.end(), more.begin(), more.end());
  return argv;
}

std::size_t ResidentBytes() {
  std::ifstream in("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * std::size_t(::sysconf(_SC_PAGESIZE));
}

double CpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

struct Server {
  Server() : server(&workspace) { server.SetSetupData(&setup); }
  CSetupData setup;
  CWorkspace workspace;
  COVNipServer server;
};

TEST(IpFramingLimits, MessagesLongerThanTheirKindNeedAreRefused) {
  auto deliver = [](std::string_view) {};
  struct Case {
    std::string head;  // the payload's first bytes
    std::size_t declared;
    bool refused;
  } cases[] = {
      {"__%%ip:0PRINT", ipframe::kMaxRequestPayload, false},
      {"__%%ip:0PRINT", ipframe::kMaxRequestPayload + 1, true},
      {"__%%ip:1GETCONNECTID", ipframe::kMaxRequestPayload + 1, true},
      {"__%%ip:3answer", ipframe::kMaxAnswerPayload, false},
      {"__%%ip:LOPENAPPSESSION", ipframe::kMaxChannelPayload + 1, true},
      {"__%%ip:9", 100000, true},
      {"junk-not-a-prefix", 100000, true},
      {"junk-not-a-prefix", 2000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head + " " + std::to_string(c.declared));
    ipframe::HoldBudget budget(std::size_t(64) << 20);
    ipframe::Receiver r(&budget);
    // the header and the first bytes in one read, the rest to come: the kind decides
    const std::string start = ipframe::Header(c.declared) + c.head;
    EXPECT_EQ(r.Feed(start.data(), start.size(), deliver), !c.refused);
    if (c.refused) {
      EXPECT_EQ(r.Refused(), ipframe::Receiver::Refusal::kTooLong);
    }
    // the header alone, then the first bytes one by one
    ipframe::Receiver split(&budget);
    const std::string header = ipframe::Header(c.declared);
    bool ok = split.Feed(header.data(), header.size(), deliver);
    for (char ch : c.head) ok = ok && split.Feed(&ch, 1, deliver);
    EXPECT_EQ(ok, !c.refused);
  }
}

TEST(IpFramingLimits, PartialMessagesShareOneBudgetAndGiveItBack) {
  ipframe::HoldBudget budget(1 << 20);
  std::vector<std::string> got;
  auto deliver = [&](std::string_view p) { got.emplace_back(p); };
  const std::string body = "__%%ip:0" + std::string(600000, 'a');
  const std::string whole = ipframe::Frame(body);
  {
    ipframe::Receiver a(&budget), b(&budget);
    // a holds most of its message; b cannot hold as much again
    ASSERT_TRUE(a.Feed(whole.data(), whole.size() - 1, deliver));
    EXPECT_GE(budget.Held(), whole.size() - 13);
    EXPECT_LE(budget.Held(), budget.Limit());
    EXPECT_FALSE(b.Feed(whole.data(), whole.size() - 1, deliver));
    EXPECT_EQ(b.Refused(), ipframe::Receiver::Refusal::kNoRoom);
    // a completes: its part is given back, and b's next message fits
    ASSERT_TRUE(a.Feed(whole.data() + whole.size() - 1, 1, deliver));
    EXPECT_EQ(budget.Held(), 0u);
    ipframe::Receiver c(&budget);
    ASSERT_TRUE(c.Feed(whole.data(), whole.size() - 1, deliver));
  }
  // a receiver that goes with a message half received gives its part back
  EXPECT_EQ(budget.Held(), 0u);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], body);
  // a message that arrives whole in one read is never held
  ipframe::Receiver d(&budget);
  ASSERT_TRUE(d.Feed(whole.data(), whole.size(), deliver));
  EXPECT_EQ(budget.Held(), 0u);
}

// Large partial messages cannot take the room kept for ordinary ones, and one peer's
// budget, charged with the process's, keeps the rest of it for the others.
TEST(IpFramingLimits, LargeMessagesLeaveRoomForOrdinaryOnesAndOtherPeers) {
  auto deliver = [](std::string_view) {};
  const std::size_t large = ipframe::kOrdinaryPayload * 4, ordinary = ipframe::kOrdinaryPayload;
  auto begin = [&](ipframe::Receiver& r, std::size_t payload) {
    // all but the last byte: the receiver holds it
    const std::string whole = ipframe::Frame("__%%ip:3" + std::string(payload - 8, 'a'));
    return r.Feed(whole.data(), whole.size() - 1, deliver);
  };
  ipframe::HoldBudget shared(large * 3, ordinary * 2);
  ipframe::HoldBudget peerA(large * 2, ordinary), peerB(large * 2, ordinary);
  ipframe::Receiver a1(&shared, &peerA), a2(&shared, &peerA), a3(&shared, &peerA), a4(&shared, &peerA);
  ipframe::Receiver a5(&shared, &peerA);
  ipframe::Receiver b1(&shared, &peerB), b2(&shared, &peerB), b3(&shared, &peerB), b4(&shared, &peerB);
  EXPECT_TRUE(begin(a1, large));
  // the peer's share of large messages is spent, its ordinary room is not
  EXPECT_FALSE(begin(a2, large));
  EXPECT_TRUE(begin(a3, ordinary));
  // another peer takes its share; then the process's large room is spent, not its reserve
  EXPECT_TRUE(begin(b1, large));
  EXPECT_FALSE(begin(b2, large / 2));
  EXPECT_TRUE(begin(b3, ordinary));
  EXPECT_TRUE(begin(a4, ordinary));
  EXPECT_TRUE(begin(b4, ordinary));
  // the reserve spent by ordinary messages, nothing more fits
  EXPECT_FALSE(begin(a5, ordinary));
  EXPECT_GT(shared.Held(), shared.Limit() - ordinary);
}

// 500 connections each sending all but one byte of a 16 MiB request: the server keeps
// what fits in the shared budget of partial messages (256 MiB) and closes the others, so
// its resident memory grows by less than 1 GiB (the budget, 128 KiB read buffers of the
// 256 connections it serves at once, sessions, and the sanitizer's quarantine of freed
// blocks), where it took every byte before; a fresh client is then answered.
TEST(IpServerLimits, FloodOfPartialMessagesStaysWithinTheBudget) {
  Server s;
  ASSERT_EQ(s.server.StartServer(-1, 1, 0), 1);
  const std::size_t before = ResidentBytes();
  ChildProcess flood(Client(s.server.Port(), {"flood", "500", std::to_string(16 << 20)}));
  auto kept = flood.ReadLine(300s);
  ASSERT_TRUE(kept);
  const auto closed = flood.ReadLine();
  const auto fresh = flood.ReadLine();
  EXPECT_EQ(fresh, "fresh: b'__%%ip:1'");
  EXPECT_TRUE(flood.ReadUntil("FLOODED"));
  const std::size_t grown = ResidentBytes() - std::min(before, ResidentBytes());
  EXPECT_LT(grown, std::size_t(1) << 30) << *kept << ", " << closed.value_or("");
  EXPECT_LE(ipframe::HoldBudget::Shared().Held(), ipframe::HoldBudget::Shared().Limit());
  EXPECT_LE(s.server.ClientCount(), ipnet::kDefaultMaxClients);
  flood.CloseInput();
  EXPECT_EQ(flood.Wait(), 0);
  EXPECT_TRUE(Eventually([&] { return s.server.ClientCount() == 0; }, 30s));
  // every connection's part comes back once its session is gone
  EXPECT_TRUE(Eventually([&] { return ipframe::HoldBudget::Shared().Held() == 0; }, 30s));
  s.server.StopServer();
}

TEST(IpServerLimits, ConnectionsBeyondTheLimitAreClosedAndOthersServed) {
  Server s;
  IpServerSettings settings;
  settings.maxClients = 3;
  settings.maxPerPeer = 3;  // the total is what is tried here
  s.server.SetSettings(settings);
  ASSERT_EQ(s.server.StartServer(-1, 1, 0), 1);
  ChildProcess hold(Client(s.server.Port(), {"hold", "3"}));
  ASSERT_EQ(hold.ReadLine(), "OPEN");
  ASSERT_TRUE(Eventually([&] { return s.server.ClientCount() == 3; }));
  {
    ChildProcess fourth(Client(s.server.Port(), {"idle"}));
    EXPECT_EQ(fourth.ReadLine(), "idle-closed: True");
  }
  hold.CloseInput();
  EXPECT_EQ(hold.Wait(), 0);
  ASSERT_TRUE(Eventually([&] { return s.server.ClientCount() == 0; }));
  ChildProcess again(Client(s.server.Port(), {"exchange", R"(b"__%%ip:1GETCONNECTID")"}));
  const auto line = again.ReadLine();
  ASSERT_TRUE(line);
  EXPECT_NE(line->find("__%%ip:1#"), std::string::npos) << *line;
  s.server.StopServer();
}

// With the descriptors of the process spent, pending connections cannot be accepted: the
// accept thread waits between tries instead of spinning, and serves again once
// descriptors are free.
TEST(IpServerLimits, NoDescriptorsLeftCostsNoBusyLoop) {
  Server s;
  ASSERT_EQ(s.server.StartServer(-1, 1, 0), 1);
  ChildProcess hold(Client(s.server.Port(), {"hold", "20"}));
  rlimit kept{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &kept), 0);
  rlimit low = kept;
  low.rlim_cur = rlim_t(OpenDescriptors() + 4);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  ASSERT_EQ(hold.ReadLine(), "OPEN");
  std::this_thread::sleep_for(300ms);
  const double start = CpuSeconds();
  std::this_thread::sleep_for(2s);
  const double used = CpuSeconds() - start;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &kept), 0);
  EXPECT_LT(used, 0.5);
  hold.CloseInput();
  EXPECT_EQ(hold.Wait(), 0);
  ChildProcess again(Client(s.server.Port(), {"exchange", R"(b"__%%ip:1GETCONNECTID")"}));
  const auto line = again.ReadLine();
  ASSERT_TRUE(line);
  EXPECT_NE(line->find("__%%ip:1#"), std::string::npos) << *line;
  s.server.StopServer();
}

}  // namespace
