#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "modules/comm/SockHub.h"
#include "modules/comm/tests/CommTestUtil.h"
#include "platform/module/Module.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

using commtest::ConnectTo;
using commtest::Events;
using commtest::WaitUntil;

// The module as its users bind it: by ordinal.
struct SockHubModule {
  SockHubModule() {
    module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / "SockHub.so");
    EXPECT_TRUE(module);
    initServer = module->GetOrdinal<SockHub_InitServerProc>(ORD_SockHub_InitServer);
    exitServer = module->GetOrdinal<SockHub_ExitServerProc>(ORD_SockHub_ExitServer);
    registerCallback = module->GetOrdinal<SockHub_RegisterCallbackProc>(ORD_SockHub_RegisterCallback);
    send = module->GetOrdinal<SockHub_SendDataProc>(ORD_SockHub_SendData);
    exInitClient = module->GetOrdinal<SockHub_ExInitClientProc>(ORD_SockHub_ExInitClient);
    exitClient = module->GetOrdinal<SockHub_ExitClientProc>(ORD_SockHub_ExitClient);
    exitClientEx = module->GetOrdinal<SockHub_ExitClientExProc>(ORD_SockHub_ExitClientEx);
    receive = module->GetOrdinal<SockHub_ReceiveDataProc>(ORD_SockHub_ReceiveData);
    setLogFile = module->GetOrdinal<SockHub_SetLogFileProc>(ORD_SockHub_SetLogFile);
    setAbort = module->GetOrdinal<SockHub_SetAbortFlagProc>(ORD_SockHub_SetAbortFlag);
    for (unsigned o = 100; o <= 112; ++o) EXPECT_TRUE(module->Ordinal(o)) << o;
    EXPECT_EQ(module->Get<SockHub_SendDataProc>("SockHub_SendData"), send);
  }
  std::unique_ptr<plat::Module> module;
  SockHub_InitServerProc initServer;
  SockHub_ExitServerProc exitServer;
  SockHub_RegisterCallbackProc registerCallback;
  SockHub_SendDataProc send;
  SockHub_ExInitClientProc exInitClient;
  SockHub_ExitClientProc exitClient;
  SockHub_ExitClientExProc exitClientEx;
  SockHub_ReceiveDataProc receive;
  SockHub_SetLogFileProc setLogFile;
  SockHub_SetAbortFlagProc setAbort;
};

// Listening sockets of this machine as /proc/net/tcp lists them: "address:port" in hex.
bool ListensOn(const std::string& hexAddressPort) {
  std::ifstream in("/proc/net/tcp");
  std::string line;
  while (std::getline(in, line))
    if (line.find(" " + hexAddressPort + " ") != std::string::npos && line.find(" 0A ") != std::string::npos)
      return true;
  return false;
}

TEST(SockHub, ServerOnPortZeroListensOn1600OnLoopbackForOnePeer) {
  SockHubModule m;
  HSOCKHUB server = nullptr;
  ASSERT_EQ(m.initServer(5, 0, &server, 0), SOCKHUB_OK);
  Events events;
  ASSERT_EQ(m.registerCallback(server, &Events::Callback, reinterpret_cast<std::intptr_t>(&events)), SOCKHUB_OK);
  EXPECT_TRUE(ListensOn("0100007F:0640"));  // 127.0.0.1:1600, not every address
  EXPECT_FALSE(ListensOn("00000000:0640"));
  const int first = ConnectTo(1600);
  ASSERT_GE(first, 0);
  ASSERT_TRUE(WaitUntil([&] { return events.Has(0); }));
  EXPECT_EQ(events.seen[0].second, "127.0.0.1");
  EXPECT_EQ(ConnectTo(1600), -1);  // a second client is not served
  ASSERT_EQ(::write(first, "still here", 10), 10);
  ASSERT_TRUE(WaitUntil([&] { return events.Data() == "still here"; }));
  ASSERT_EQ(m.send(server, "answer", 6), SOCKHUB_OK);
  char buf[16] = {};
  EXPECT_EQ(::read(first, buf, sizeof buf), 6);
  ::close(first);
  ASSERT_TRUE(WaitUntil([&] { return events.Has(1); }));
  // listening again once the peer has gone
  int again = -1;
  EXPECT_TRUE(WaitUntil([&] { return (again = ConnectTo(1600)) >= 0; }));
  if (again >= 0) ::close(again);
  EXPECT_EQ(m.exitServer(server), SOCKHUB_OK);
  EXPECT_EQ(m.send(nullptr, "x", 1), SOCKHUB_BadHandle);
}

// A user that stops (unloads) the module with a connection still open: the connection ends
// with it, and its thread calls back no more (the user's callback data may be gone).
TEST(SockHub, StoppingTheModuleEndsOpenConnections) {
  SockHubModule m;
  testsupport::LoopbackCapture capture;
  Events events;
  HSOCKHUB client = nullptr;
  ASSERT_EQ(m.exInitClient(0, "127.0.0.1", capture.Port(), &Events::Callback, reinterpret_cast<std::intptr_t>(&events),
                           &client, 0, 5),
            SOCKHUB_OK);
  ASSERT_EQ(m.send(client, "abc", 3), SOCKHUB_OK);
  EXPECT_EQ(capture.WaitFor(3), "abc");
  m.module->Get<void (*)()>("SockHub_ModuleStop")();
  EXPECT_TRUE(WaitUntil([&] { return capture.PeerClosed(); }));
  capture.Send("late");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(events.Data(), "");
}

TEST(SockHub, ReceiveDataLeavesTheRest) {
  SockHubModule m;
  testsupport::LoopbackCapture capture;
  HSOCKHUB client = nullptr;
  ASSERT_EQ(m.exInitClient(0, "127.0.0.1", capture.Port(), nullptr, 0, &client, 0, 5), SOCKHUB_OK);
  ASSERT_TRUE(WaitUntil([&] { return capture.Send(std::string(25, 'r')); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  char buf[64];
  EXPECT_EQ(m.receive(client, buf, 10), 10);
  EXPECT_EQ(m.receive(client, buf, 64), 15);
  EXPECT_EQ(m.receive(client, buf, 64), 0);
  EXPECT_EQ(m.exitClient(client), SOCKHUB_OK);
}

TEST(SockHub, ClientStreamsLargeBlocksWhole) {
  SockHubModule m;
  testsupport::TempFolder tmp;
  m.setLogFile((tmp / "sockhub.log").c_str());
  testsupport::LoopbackCapture capture;
  Events events;
  HSOCKHUB client = nullptr;
  ASSERT_EQ(m.exInitClient(0, "localhost", capture.Port(), &Events::Callback, reinterpret_cast<std::intptr_t>(&events),
                           &client, 0, 0),
            SOCKHUB_OK);
  std::string data(100 * 1024, 0);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + 7);
  ASSERT_EQ(m.send(client, data.data(), static_cast<int>(data.size())), SOCKHUB_OK);
  EXPECT_EQ(capture.WaitFor(data.size()), data);
  ASSERT_TRUE(capture.Send("ack"));
  ASSERT_TRUE(WaitUntil([&] { return events.Data() == "ack"; }));
  EXPECT_EQ(m.exitClient(client), SOCKHUB_OK);  // the capture closes its side in turn
  m.setLogFile("");
  const std::string log = testsupport::ReadAll(tmp / "sockhub.log");
  EXPECT_NE(log.find("Sending SockHub data (102400 bytes): 07 26 45"), std::string::npos) << log;
  EXPECT_EQ(log.find(data.substr(0, 16)), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat((tmp / "sockhub.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SockHub, FailedConnectionsAndUngracefulClose) {
  SockHubModule m;
  HSOCKHUB client = nullptr;
  // a port nobody listens on
  int free;
  {
    testsupport::LoopbackCapture gone;
    free = gone.Port();
  }
  EXPECT_EQ(m.exInitClient(0, "127.0.0.1", free, nullptr, 0, &client, 0, 1), SOCKHUB_NotConnected);
  EXPECT_EQ(m.exInitClient(0, "no-such-host.invalid", 9100, nullptr, 0, &client, 0, 1), SOCKHUB_NotConnected);
  // a peer that never closes: three 100 ms waits, then -8
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
  ASSERT_EQ(m.exInitClient(0, "127.0.0.1", ntohs(a.sin_port), nullptr, 0, &client, 0, 2), SOCKHUB_OK);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(m.exitClientEx(client, 300), SOCKHUB_Closing);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  ::close(listener);
}

TEST(SockHub, AbortedSendsAreRefused) {
  SockHubModule m;
  testsupport::LoopbackCapture capture;
  HSOCKHUB client = nullptr;
  ASSERT_EQ(m.exInitClient(0, "127.0.0.1", capture.Port(), nullptr, 0, &client, 0, 2), SOCKHUB_OK);
  EXPECT_EQ(m.setAbort(client, 1), SOCKHUB_OK);
  EXPECT_EQ(m.send(client, "x", 1), SOCKHUB_Aborted);
  EXPECT_EQ(m.setAbort(client, 0), SOCKHUB_OK);
  EXPECT_EQ(m.send(client, "x", 1), SOCKHUB_OK);
  EXPECT_EQ(capture.WaitFor(1), "x");
  EXPECT_EQ(m.exitClient(client), SOCKHUB_OK);
}

TEST(SockHub, LogMovesAsideAtOneMebibyte) {
  SockHubModule m;
  testsupport::TempFolder tmp;
  const std::filesystem::path log = tmp / "hub.log", old = tmp / "Old_hub.log";
  m.setLogFile(log.c_str());
  struct {
    std::size_t before;  // bytes in the log before the next line
    bool moved;
  } cases[] = {{1048575, false}, {1048576, true}, {2000000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    std::filesystem::remove(old);
    tmp.Write("Old_hub.log", "an older log");
    tmp.Write("hub.log", std::string(c.before, 'x'));
    EXPECT_EQ(m.send(nullptr, "x", 1), SOCKHUB_BadHandle);  // logs its steps
    const std::string now = testsupport::ReadAll(log);
    EXPECT_NE(now.find("SockHub_SendData. BAD HANDLE\r\n"), std::string::npos);
    if (c.moved) {
      EXPECT_EQ(std::filesystem::file_size(old), c.before);  // the full log, the older one gone
      EXPECT_EQ(now.find("xxxx"), std::string::npos);  // a new log begun
      EXPECT_LT(now.size(), 200u);
    } else {
      EXPECT_EQ(testsupport::ReadAll(old), "an older log");
      EXPECT_GT(now.size(), c.before);
    }
  }
  m.setLogFile("");
}

}  // namespace
