// ReaderLink.so as a host binds it, by ordinal, on a pseudo-terminal standing in for the
// reader's serial line (stty -a on the other side checks the line) and on loopback TCP
// through the SockHub.so beside it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <string>

#include "modules/comm/ReaderLink.h"
#include "modules/comm/tests/CommTestUtil.h"
#include "platform/module/Module.h"
#include "platform/serial/PortTable.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/PtyPair.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

using commtest::Events;
using commtest::WaitUntil;

struct ReaderLinkModule {
  ReaderLinkModule() {
    module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / "ReaderLink.so");
    EXPECT_TRUE(module);
    for (unsigned o = 100; o <= 108; ++o) EXPECT_TRUE(module->Ordinal(o)) << o;
    newSession = module->GetOrdinal<decltype(newSession)>(ORD_ReaderLink_NewSession);
    open = module->GetOrdinal<decltype(open)>(ORD_ReaderLink_Open);
    openEx = module->GetOrdinal<decltype(openEx)>(ORD_ReaderLink_OpenEx);
    close = module->GetOrdinal<decltype(close)>(ORD_ReaderLink_Close);
    endSession = module->GetOrdinal<decltype(endSession)>(ORD_ReaderLink_EndSession);
    processed = module->GetOrdinal<decltype(processed)>(ORD_ReaderLink_DataProcessed);
    send = module->GetOrdinal<decltype(send)>(ORD_ReaderLink_SendData);
    debug = module->GetOrdinal<decltype(debug)>(ORD_ReaderLink_SetDebugFlag);
    hostAddress = module->GetOrdinal<decltype(hostAddress)>(ORD_ReaderLink_GetHostAddress);
    EXPECT_EQ(module->Get<decltype(send)>("ReaderLink_SendData"), send);
    // start and stop are explicit calls, by name
    module->Get<int (*)()>("ReaderLink_ModuleStart")();
  }
  ~ReaderLinkModule() { module->Get<void (*)()>("ReaderLink_ModuleStop")(); }

  std::unique_ptr<plat::Module> module;
  decltype(&ReaderLink_NewSession) newSession;
  decltype(&ReaderLink_Open) open;
  decltype(&ReaderLink_OpenEx) openEx;
  decltype(&ReaderLink_Close) close;
  decltype(&ReaderLink_EndSession) endSession;
  decltype(&ReaderLink_DataProcessed) processed;
  decltype(&ReaderLink_SendData) send;
  decltype(&ReaderLink_SetDebugFlag) debug;
  decltype(&ReaderLink_GetHostAddress) hostAddress;
};

// Records the blocks handed over, and how many arrived before the last one was acknowledged.
struct Blocks : Events {
  std::atomic<int> unacknowledged{0}, overlaps{0};
  static int Callback(int event, const char* data, int length, std::intptr_t user) {
    auto* b = reinterpret_cast<Blocks*>(user);
    if (event == 2 && b->unacknowledged++ > 0) ++b->overlaps;
    return Events::Callback(event, data, length, user);
  }
  std::vector<int> Sizes() {
    std::lock_guard g(lock);
    std::vector<int> sizes;
    for (auto& [event, data] : seen)
      if (event == 2) sizes.push_back(static_cast<int>(data.size()));
    return sizes;
  }
  std::pair<int, std::string> First() {
    std::lock_guard g(lock);
    return seen.empty() ? std::pair<int, std::string>{-1, ""} : seen.front();
  }
};

class ReaderLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_.Write("OvnPorts.ini", "[devices]\nCOM3=" + pty_.TerminalPath() + "\n");
    plat::serial::SetPortTableFile(tmp_ / "OvnPorts.ini");
    ASSERT_EQ(m_.newSession(7, &session_), READERLINK_OK);
  }
  void TearDown() override {
    EXPECT_EQ(m_.endSession(session_), READERLINK_OK);
    plat::serial::SetPortTableFile({});
  }

  ReaderLinkModule m_;
  testsupport::TempFolder tmp_;
  testsupport::PtyPair pty_;
  HREADERLINK session_ = nullptr;
  Blocks blocks_;
};

constexpr unsigned k19200E72 = 8u << 5 | 24 | 4 | 2;  // 19200 baud, even parity, 7 data bits, 2 stop bits
constexpr unsigned kXonXoff = 1u << 16;

TEST_F(ReaderLinkTest, SerialBlocksWaitForTheAcknowledgement) {
  ASSERT_EQ(m_.open(session_, "com3", k19200E72 | kXonXoff, 0, &Blocks::Callback,
                    reinterpret_cast<std::intptr_t>(&blocks_)),
            READERLINK_OK);
  EXPECT_EQ(blocks_.First(), (std::pair<int, std::string>{0, "COM3"}));
  const std::string stty = pty_.SttyAll();
  EXPECT_NE(stty.find("speed 19200 baud"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" cstopb"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" ixon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" ixoff"), std::string::npos) << stty;
  EXPECT_EQ(m_.open(session_, "com3", k19200E72, 0, &Blocks::Callback, 0), READERLINK_AlreadyConnected);

  // More than two blocks' worth, every byte value but the flow-control characters.
  std::mt19937 gen(11);
  std::string sent;
  while (sent.size() < 5000) {
    const char c = static_cast<char>(gen());
    if (c != 0x11 && c != 0x13) sent += c;
  }
  ASSERT_TRUE(pty_.Write(sent));
  std::string got;
  for (int round = 0; round < 20 && got.size() < sent.size(); ++round) {
    ASSERT_TRUE(WaitUntil([&] { return blocks_.unacknowledged > 0; })) << got.size();
    // nothing more arrives while the block is not acknowledged
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(blocks_.unacknowledged.load(), 1);
    got = blocks_.Data();
    blocks_.unacknowledged = 0;
    EXPECT_EQ(m_.processed(session_), READERLINK_OK);
  }
  EXPECT_TRUE(got == sent) << got.size() << " of " << sent.size();
  EXPECT_EQ(blocks_.overlaps.load(), 0);
  for (int size : blocks_.Sizes()) EXPECT_LE(size, kReaderLinkBlockBytes);

  EXPECT_EQ(m_.send(session_, "ACK\r", 4), READERLINK_OK);
  EXPECT_EQ(pty_.Read(4), "ACK\r");
  char address[kReaderLinkTextBytes];
  EXPECT_EQ(m_.hostAddress(session_, address), READERLINK_OK);
  EXPECT_STREQ(address, "com3");
  EXPECT_EQ(m_.close(session_), READERLINK_OK);  // joins the listener (ASan watches)
  EXPECT_TRUE(blocks_.Has(1));
  EXPECT_EQ(m_.close(session_), READERLINK_NotConnected);
  EXPECT_EQ(m_.send(session_, "x", 1), READERLINK_NotConnected);
}

TEST_F(ReaderLinkTest, PortTextsAndBadSessions) {
  // COM4's default device does not exist here; 13 is no baud code; a host name longer than
  // a session keeps is refused. None leaves a link open.
  EXPECT_EQ(m_.openEx(session_, "COM4", 7u << 5 | 3, 0, &Blocks::Callback, 0, 1), READERLINK_Failed);
  EXPECT_EQ(m_.openEx(session_, "COM3", 13u << 5 | 3, 0, &Blocks::Callback, 0, 1), READERLINK_Failed);
  EXPECT_EQ(m_.close(session_), READERLINK_NotConnected);
  EXPECT_EQ(m_.openEx(session_, std::string(300, 'h').c_str(), 0, 0, &Blocks::Callback, 0, 1), READERLINK_Failed);
  EXPECT_EQ(m_.close(nullptr), READERLINK_BadSession);
  EXPECT_EQ(m_.processed(nullptr), READERLINK_BadSession);
  EXPECT_EQ(m_.debug(nullptr, 1), READERLINK_BadSession);
  EXPECT_EQ(m_.send(nullptr, "x", 1), READERLINK_BadSession);
  char address[kReaderLinkTextBytes];
  EXPECT_EQ(m_.hostAddress(nullptr, address), READERLINK_BadSession);
  EXPECT_EQ(m_.hostAddress(session_, address), READERLINK_NotConnected);
  HREADERLINK fake = reinterpret_cast<HREADERLINK>(address);
  std::memset(address, 0, sizeof address);
  EXPECT_EQ(m_.endSession(fake), READERLINK_BadSession);
}

TEST_F(ReaderLinkTest, TcpClientSendsAndReceives) {
  testsupport::LoopbackCapture capture;
  ASSERT_EQ(m_.openEx(session_, "127.0.0.1", static_cast<unsigned>(capture.Port()), 0, &Blocks::Callback,
                      reinterpret_cast<std::intptr_t>(&blocks_), 5),
            READERLINK_OK);
  EXPECT_EQ(m_.send(session_, "scan?", 5), READERLINK_OK);
  EXPECT_EQ(capture.WaitFor(5), "scan?");
  ASSERT_TRUE(capture.Send("0123456789"));
  ASSERT_TRUE(WaitUntil([&] { return blocks_.Data() == "0123456789"; })) << blocks_.Data();
  EXPECT_EQ(m_.processed(session_), READERLINK_OK);
  EXPECT_EQ(m_.close(session_), READERLINK_OK);
}

TEST_F(ReaderLinkTest, TcpClientWithoutAPortConnectsTo1500) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  const int on = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(1500);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0) {
    ::close(listener);
    GTEST_SKIP() << "port 1500 is taken here";
  }
  ASSERT_EQ(m_.openEx(session_, "127.0.0.1", 0, 0, &Blocks::Callback, reinterpret_cast<std::intptr_t>(&blocks_), 5),
            READERLINK_OK);
  const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  EXPECT_GE(peer, 0);
  // the peer goes first, so that the client's graceful close ends at once
  if (peer >= 0) ::close(peer);
  ::close(listener);
  EXPECT_EQ(m_.close(session_), READERLINK_OK);
}

TEST_F(ReaderLinkTest, TcpListenerServesOnePeer) {
  // A free port: what an ephemeral listener got, given back.
  int port = 0;
  {
    testsupport::LoopbackCapture probe;
    port = probe.Port();
  }
  ASSERT_EQ(m_.open(session_, "", static_cast<unsigned>(port), 1, &Blocks::Callback,
                    reinterpret_cast<std::intptr_t>(&blocks_)),
            READERLINK_OK);
  const int peer = commtest::ConnectTo(port);
  ASSERT_GE(peer, 0);
  ASSERT_TRUE(WaitUntil([&] { return blocks_.Has(0); }));
  EXPECT_EQ(blocks_.First(), (std::pair<int, std::string>{0, "127.0.0.1"}));
  char address[kReaderLinkTextBytes];
  EXPECT_EQ(m_.hostAddress(session_, address), READERLINK_OK);
  EXPECT_STREQ(address, "127.0.0.1");
  ASSERT_EQ(::send(peer, "4006381333931", 13, 0), 13);
  ASSERT_TRUE(WaitUntil([&] { return blocks_.Data() == "4006381333931"; })) << blocks_.Data();
  EXPECT_EQ(m_.send(session_, "OK", 2), READERLINK_OK);
  char reply[2];
  EXPECT_EQ(::recv(peer, reply, 2, MSG_WAITALL), 2);
  EXPECT_EQ(std::string(reply, 2), "OK");
  ::close(peer);
  ASSERT_TRUE(WaitUntil([&] { return blocks_.Has(1); }));
  EXPECT_EQ(m_.close(session_), READERLINK_OK);
}

}  // namespace
