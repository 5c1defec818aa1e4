// Clients that try to take what other clients need from the print server: replies never
// read, one peer's many connections, a message that trickles in, and partial messages of
// the largest size. Each is bounded to its own connection or peer, and other clients are
// served meanwhile.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "engine/remote/IpFraming.h"
#include "printserver/tests/FramedClient.h"

namespace {

using namespace std::chrono_literals;
using enginetest::Installation;
using printservertest::FramedClient;

// Another local user's client, from another loopback address; and other users.
constexpr char kOtherPeer[] = "127.0.0.2";
constexpr uid_t kOtherUser = 61001;

struct FairServer {
  explicit FairServer(const std::string& root = "") : inst("", root), server(inst.PrintServer(true)) {
    EXPECT_TRUE(server->ReadUntil("OvnPrintServer: running", 60s));
  }
  ~FairServer() {
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(60s), 0);
  }
  Installation inst;
  std::unique_ptr<testsupport::ChildProcess> server;
};

// The first of the server's trace lines (its program output) that holds `text`.
std::optional<std::string> TraceLineWith(testsupport::ChildProcess& server, const std::string& text,
                                         std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto line = server.ReadLine(left);
    if (!line) return std::nullopt;
    if (line->find(text) != std::string::npos) return line;
  }
}

// A request in two sends with a pause between them: the server reads it in two parts.
std::optional<std::string> RequestInTwoParts(FramedClient& client, const std::string& text) {
  const std::string message = ipframe::Frame(std::string(ipframe::kPrefix) + "1" + text + '\0');
  if (!client.SendRaw(std::string_view(message).substr(0, 10))) return std::nullopt;
  std::this_thread::sleep_for(200ms);
  if (!client.SendRaw(std::string_view(message).substr(10))) return std::nullopt;
  auto answer = client.Answer();
  if (answer) answer->resize(std::min(answer->size(), answer->find('\0')));
  return answer;
}

}  // namespace

// A client with a label whose field asks for pictures of 2000 x 2000 (12 MB each).
struct PictureClient {
  explicit PictureClient(int port) : client(port) {
    EXPECT_EQ(client.Request("CREATELABEL big.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
    field = client.Request("ADDNEWFIELD 1 10 20 300 80 T 1 Hello");
    EXPECT_TRUE(field && *field != "-1");
  }
  // That many picture requests in one send, none of their replies read.
  bool AskFor(int pictures) {
    std::string request(ipframe::kPrefix);
    request.append("1GETLABELOBJECT ").append(field.value_or("0")).append(" 2000 2000 255").push_back('\0');
    std::string requests;
    for (int i = 0; i < pictures; ++i) requests += ipframe::Frame(request);
    return client.SendRaw(requests);
  }
  FramedClient client;
  std::optional<std::string> field;
};

// A client asking for large pictures and reading none of them: its next request waits for
// it to take the replies before, so the server holds no more than a reply or so for it,
// and one that takes nothing for the send time-out is closed; the others are served
// meanwhile, however many requests it sent.
TEST(FairConnections, ClientThatReadsNoRepliesIsClosed) {
  FairServer s;
  for (int pictures : {20, 1}) {
    SCOPED_TRACE(pictures);
    PictureClient greedy(s.inst.port);
    ASSERT_TRUE(greedy.AskFor(pictures));
    FramedClient other(s.inst.port);
    EXPECT_EQ(other.Request("GETLABELDIR"), (s.inst.DataHome() / "orvane").string());
    EXPECT_TRUE(TraceLineWith(*s.server, "the client takes none of its replies", 120s));
    EXPECT_TRUE(greedy.client.EndedByServer(60s));
  }
}

// A client that sends many picture requests at once (more than a connection may have
// queued) and reads their replies only later gets every one of them, in order, and its
// connection goes on serving it.
TEST(FairConnections, ClientThatReadsLateGetsEveryReply) {
  FairServer s;
  constexpr int kPictures = 6;
  PictureClient late(s.inst.port);
  ASSERT_TRUE(late.AskFor(kPictures));
  // it reads once the server has had time to make more than its queue may hold
  std::this_thread::sleep_for(1s);
  std::optional<std::string> first;
  for (int i = 0; i < kPictures; ++i) {
    SCOPED_TRACE(i);
    const auto picture = late.client.Answer(120s);
    ASSERT_TRUE(picture.has_value());
    ASSERT_GT(picture->size(), std::size_t(2000 * 2000 / 8));
    if (first)
      EXPECT_TRUE(*picture == *first) << "a picture of the same request differs";
    else
      first = picture;
  }
  EXPECT_EQ(late.client.Request("GETLABELDIR"), (s.inst.DataHome() / "orvane").string());
}

// 300 idle connections of one local user from three loopback addresses: the server keeps a
// quarter of its 256 places for the user, each new one taking the place of the user's
// longest idle one; another user's client from the same address takes none of them, and it
// and a new one of the first user are served.
TEST(FairConnections, OnePeerTakesNoMoreThanItsShareOfConnections) {
  FairServer s;
  std::vector<std::unique_ptr<FramedClient>> many;
  const char* const addresses[] = {"127.0.0.1", "127.0.0.3", "127.0.0.4"};
  for (int i = 0; i < 300; ++i) {
    many.push_back(std::make_unique<FramedClient>(s.inst.port, addresses[i % 3]));
    ASSERT_TRUE(many.back()->Connected()) << i;
  }
  FramedClient other(s.inst.port, "127.0.0.1", kOtherUser);
  ASSERT_TRUE(other.Connected());
  EXPECT_EQ(other.Request("GETLABELDIR"), (s.inst.DataHome() / "orvane").string());
  FramedClient again(s.inst.port);
  EXPECT_EQ(again.Request("GETLABELDIR"), (s.inst.DataHome() / "orvane").string());
  // 64 of the peer's 301 stay: the others were ended to make room, or refused
  std::vector<bool> ended(many.size(), false);
  int count = 0;
  const auto until = std::chrono::steady_clock::now() + 120s;
  while (count < 237 && std::chrono::steady_clock::now() < until)
    for (std::size_t i = 0; i < many.size(); ++i)
      if (!ended[i] && many[i]->EndedByServer(1ms)) {
        ended[i] = true;
        ++count;
      }
  EXPECT_EQ(count, 237);
  int more = 0;
  for (std::size_t i = 0; i < many.size(); ++i) more += !ended[i] && many[i]->EndedByServer(1ms) ? 1 : 0;
  EXPECT_EQ(more, 0);
  for (std::size_t i = 0; i < many.size(); ++i)
    if (!ended[i]) {
      EXPECT_EQ(many[i]->Request("GETLABELDIR"), (s.inst.DataHome() / "orvane").string());
      break;
    }
}

// A message whose bytes come one at a time keeps its connection from being idle: it is
// closed when the message stays unfinished for the partial time-out, and so is one sending
// bytes that never make a message. An idle connection is not, and a client whose request
// arrives in two parts is served.
TEST(FairConnections, TricklingMessageIsClosedAfterThePartialTimeOut) {
  FairServer s;
  FramedClient idle(s.inst.port);
  // a message begun, and bytes that never make one
  for (const std::string& start : {ipframe::Header(1000) + "__%%ip:1", std::string("#!T")}) {
    FramedClient trickle(s.inst.port);
    ASSERT_TRUE(trickle.SendRaw(start));
    bool ended = false;
    for (int i = 0; i < 240 && !ended; ++i) {
      if (!trickle.SendRaw("x")) break;
      ended = trickle.EndedByServer(500ms);
    }
    EXPECT_TRUE(ended || trickle.EndedByServer(30s)) << start;
    EXPECT_TRUE(TraceLineWith(*s.server, "A message unfinished for", 30s)) << start;
  }
  EXPECT_EQ(idle.Request("GETLABELDIR"), (s.inst.DataHome() / "orvane").string());
  FramedClient split(s.inst.port);
  EXPECT_EQ(RequestInTwoParts(split, "GETLABELDIR"), (s.inst.DataHome() / "orvane").string());
}

// Eight connections of one peer each holding all but the last byte of a message of the
// largest size: the peer's share of the partial-message room is spent and the rest refused,
// and requests that need two reads, of another peer and of the same one, are served.
TEST(FairConnections, PartialMessagesOfOnePeerLeaveRoomForOthers) {
  FairServer s;
  const std::string largest =
      ipframe::Frame("__%%ip:3" + std::string(ipframe::kMaxAnswerPayload - ipframe::kPrefixLength, 'a'));
  std::vector<std::unique_ptr<FramedClient>> holders;
  for (int i = 0; i < 8; ++i) {
    holders.push_back(std::make_unique<FramedClient>(s.inst.port));
    holders.back()->SendRaw(std::string_view(largest).substr(0, largest.size() - 1));
  }
  EXPECT_TRUE(TraceLineWith(*s.server, "no room left for partial messages", 60s));
  FramedClient other(s.inst.port, kOtherPeer, kOtherUser), same(s.inst.port);
  EXPECT_EQ(RequestInTwoParts(other, "GETLABELDIR"), (s.inst.DataHome() / "orvane").string());
  EXPECT_EQ(RequestInTwoParts(same, "GETLABELDIR"), (s.inst.DataHome() / "orvane").string());
}

// With every place taken (8, two for each of four local users) a fifth user's client is
// closed at once rather than left waiting, and served once a place is free.
TEST(FairConnections, AtTheTotalLimitANewClientIsClosedAtOnce) {
  FairServer s("IpServerMaxClients=8\r\n");
  std::vector<std::unique_ptr<FramedClient>> held;
  for (const uid_t user : {uid_t(0), kOtherUser + 1, kOtherUser + 2, kOtherUser + 3})
    for (int i = 0; i < 2; ++i) {
      held.push_back(std::make_unique<FramedClient>(s.inst.port, nullptr, user));
      EXPECT_EQ(held.back()->Request("GETLABELDIR"), (s.inst.DataHome() / "orvane").string()) << user;
    }
  {
    FramedClient refused(s.inst.port, kOtherPeer, kOtherUser);
    EXPECT_TRUE(refused.EndedByServer(30s));
  }
  EXPECT_TRUE(TraceLineWith(*s.server, "connection refused: 8 clients are connected already", 30s));
  held.front()->Close();
  std::optional<std::string> answer;
  for (int i = 0; i < 100 && answer != (s.inst.DataHome() / "orvane").string(); ++i) {
    FramedClient later(s.inst.port, kOtherPeer, kOtherUser);
    answer = later.Request("GETLABELDIR", 5s);
  }
  EXPECT_EQ(answer, (s.inst.DataHome() / "orvane").string());
}
