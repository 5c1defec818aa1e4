// The command pipe transport over real Unix sockets, checked against a client written in
// Python from the frame rule alone.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/pipe/PipeClient.h"
#include "platform/pipe/PipeFrame.h"
#include "platform/pipe/PipeServer.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"
#include "testsupport/TestPaths.h"
#include "testsupport/Eventually.h"

namespace {

using namespace std::chrono_literals;

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

using testsupport::Eventually;

int RawConnect(const std::filesystem::path& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// True when the server has closed the connection (a read sees the end).
bool ClosedByServer(int fd) {
  char b;
  return ::recv(fd, &b, 1, 0) <= 0;
}

class PipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handlers_.execute = [this](const char* text) {
      executed_.push_back(text);
      return 0;
    };
    handlers_.request = [this](const char* text, plat::PipeReply& reply) {
      std::string t = text;
      if (t == "BLOCK20") {
        reply.block = true;
        for (int i = 0; i < 20; ++i) reply.bytes.push_back(static_cast<char>('A' + i));
      } else if (t == "EMPTY") {
        reply.block = true;
      } else if (t == "BIG") {
        reply.block = true;
        reply.bytes.assign(2 * 1024 * 1024, 'x');
        reply.bytes[12345] = 'y';
      } else {
        reply.bytes = "ANS " + t;
      }
    };
    handlers_.clientCount = [this](int event) { (event == 0 ? connects_ : disconnects_)++; };
  }
  std::string Python(const std::filesystem::path& socket, const std::string& steps) {
    int status = -1;
    std::string out =
        testsupport::RunCommand("/usr/bin/python3 " + OVN_TEST_SOURCE_DIR + "/pipe_client.py " +
                                    testsupport::ShellQuote(socket.string()) + " " + steps + " </dev/null",
                                &status);
    EXPECT_EQ(status, 0);
    return out;
  }

  testsupport::RuntimeFolder folder_;
  plat::PipeHandlers handlers_;
  std::vector<std::string> executed_;
  std::atomic<int> connects_{0}, disconnects_{0};
};

TEST_F(PipeTest, NamesStayInsideTheRuntimeFolder) {
  auto dir = folder_.path() / "orvane";
  struct Case {
    const char* name;
    const char* file;  // null: refused
  } cases[] = {
      {"ORVANE_COMMAND", "ORVANE_COMMAND"},
      {"\\\\.\\pipe\\A1ORVANE_A1COMMAND", "A1ORVANE_A1COMMAND"},
      {"\\\\server\\pipe\\X", nullptr},
      {"\\\\.\\pipe\\", nullptr},
      {"../x", nullptr},
      {"a/b", nullptr},
      {".hidden", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = plat::PipeSocketPath(c.name);
    if (!c.file) {
      EXPECT_FALSE(path);
      continue;
    }
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, dir / c.file);
  }
}

TEST_F(PipeTest, PythonClientSeesEveryReplyForm) {
  auto server = plat::PipeServer::Open("A1ORVANE_A1COMMAND", handlers_);
  ASSERT_TRUE(server);
  auto path = folder_.path() / "orvane" / "A1ORVANE_A1COMMAND";
  EXPECT_EQ(server->SocketPath(), path);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(path.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // execute; an ignored kind (no reply, the connection stays); text request; memory blocks
  std::string out = Python(path, "r:" + Hex(std::string("0POKE NAME Hello\0", 17)) + " s:" + Hex("5XYZ") + " r:" +
                                     Hex(std::string("0FOO\0", 5)) + " r:" + Hex("1HI") + " r:" + Hex("1BLOCK20") +
                                     " r:" + Hex("1EMPTY") + " r:" + Hex("1BIG") + " s:" + Hex("2"));
  std::string big(2 * 1024 * 1024, 'x');
  big[12345] = 'y';
  EXPECT_EQ(out, "3100\n3100\n" + Hex(std::string("ANS HI\0", 7)) + "\n" + Hex("ABCDEFGHIJKLMNOPQRST") + "\n00\n" +
                     Hex(big) + "\n");
  EXPECT_EQ(executed_, (std::vector<std::string>{"POKE NAME Hello", "FOO"}));
  EXPECT_TRUE(Eventually([&] { return server->ClientCount() == 0; }));
  EXPECT_EQ(connects_, 1);
  EXPECT_TRUE(Eventually([&] { return disconnects_ == 1; }));
}

TEST_F(PipeTest, OurClientTalksToOurServer) {
  auto server = plat::PipeServer::Open("ORVANE_COMMAND", handlers_);
  ASSERT_TRUE(server);
  auto client = plat::PipeClient::Connect("ORVANE_COMMAND", 1000ms);
  ASSERT_TRUE(client);
  EXPECT_EQ(client->SendCommand(std::string(498, 'a')), 0);
  EXPECT_EQ(client->SendCommand(std::string(499, 'a')), -4);
  std::string answer;
  EXPECT_EQ(client->Request("BLOCK20", answer), 20);
  EXPECT_EQ(answer, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(client->Request("X", answer), 6);
  EXPECT_EQ(answer, std::string("ANS X\0", 6));
  // a second server on a live name is refused; a name nobody serves does not connect
  EXPECT_FALSE(plat::PipeServer::Open("ORVANE_COMMAND", handlers_));
  EXPECT_FALSE(plat::PipeClient::Connect("NOBODY_HERE", 50ms));
}

TEST_F(PipeTest, HundredClientsAndTheNextRefused) {
  auto server = plat::PipeServer::Open("ORVANE_COMMAND", handlers_);
  ASSERT_TRUE(server);
  // one of the hundred speaks the frame rule by hand, to say goodbye with '2' later
  int first = RawConnect(server->SocketPath());
  ASSERT_GE(first, 0);
  std::vector<std::unique_ptr<plat::PipeClient>> clients;
  for (int i = 0; i < 99; ++i) {
    clients.push_back(plat::PipeClient::Connect("ORVANE_COMMAND", 1000ms));
    ASSERT_TRUE(clients.back());
  }
  ASSERT_TRUE(Eventually([&] { return server->ClientCount() == 100; }));
  int extra = RawConnect(server->SocketPath());
  ASSERT_GE(extra, 0);
  EXPECT_TRUE(ClosedByServer(extra));
  ::close(extra);
  for (auto& c : clients) EXPECT_EQ(c->SendCommand("STILL"), 0);

  ASSERT_TRUE(plat::WritePipeFrame(first, "2", 1));
  EXPECT_TRUE(ClosedByServer(first));
  ::close(first);
  ASSERT_TRUE(Eventually([&] { return server->ClientCount() == 99; }));
  auto late = plat::PipeClient::Connect("ORVANE_COMMAND", 1000ms);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->SendCommand("LATE"), 0);
  clients.clear();
  late.reset();
  EXPECT_TRUE(Eventually([&] { return server->ClientCount() == 0; }));
  EXPECT_EQ(connects_, 101);
  // the count drops just before the event is reported
  EXPECT_TRUE(Eventually([&] { return disconnects_ == 101; }));
}

TEST_F(PipeTest, DisconnectMessageEndsTheClient) {
  auto server = plat::PipeServer::Open("ORVANE_COMMAND", handlers_);
  ASSERT_TRUE(server);
  int fd = RawConnect(server->SocketPath());
  ASSERT_TRUE(Eventually([&] { return server->ClientCount() == 1; }));
  ASSERT_TRUE(plat::WritePipeFrame(fd, "2", 1));
  EXPECT_TRUE(ClosedByServer(fd));
  EXPECT_TRUE(Eventually([&] { return server->ClientCount() == 0; }));
  ::close(fd);
}

TEST_F(PipeTest, OverLongFrameEndsTheConnection) {
  auto server = plat::PipeServer::Open("ORVANE_COMMAND", handlers_);
  ASSERT_TRUE(server);
  int fd = RawConnect(server->SocketPath());
  unsigned char head[4] = {0x01, 0x00, 0x00, 0x01};  // 16 MiB + 1
  ASSERT_EQ(::send(fd, head, 4, 0), 4);
  EXPECT_TRUE(ClosedByServer(fd));
  ::close(fd);
  EXPECT_TRUE(executed_.empty());
}

TEST_F(PipeTest, CloseWithTwoClientsJoinsThem) {
  auto server = plat::PipeServer::Open("ORVANE_COMMAND", handlers_);
  ASSERT_TRUE(server);
  auto a = plat::PipeClient::Connect("ORVANE_COMMAND", 1000ms);
  auto b = plat::PipeClient::Connect("ORVANE_COMMAND", 1000ms);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(Eventually([&] { return server->ClientCount() == 2; }));
  auto path = server->SocketPath();
  EXPECT_TRUE(server->Close());
  EXPECT_EQ(disconnects_, 2);
  EXPECT_EQ(server->ClientCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(a->SendCommand("GONE"), -6);
  EXPECT_TRUE(server->Close());
}

TEST_F(PipeTest, PeerOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  auto server = plat::PipeServer::Open("ORVANE_COMMAND", handlers_);
  ASSERT_TRUE(server);
  // Open the way on purpose, so that only the peer check stands between.
  auto path = server->SocketPath();
  testsupport::OpenToEveryone(folder_.path());
  testsupport::OpenToEveryone(path.parent_path());
  ::chmod(path.c_str(), 0666);
  int result = testsupport::AsUnprivileged([&] {
    int fd = RawConnect(path);
    if (fd < 0) return 2;
    if (!plat::WritePipeFrame(fd, "0PRINT 1", 9)) return 0;
    return ClosedByServer(fd) ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(executed_.empty());
  EXPECT_EQ(connects_, 0);
}

}  // namespace
