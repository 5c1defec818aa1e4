// The engine's TCP server on loopback against a Python client written from the message
// rule: framing, sessions of their own per connection, the application channel, idle
// clients, stopping with clients connected.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/IpClientSession.h"
#include "engine/remote/IpFraming.h"
#include "engine/remote/IpServer.h"
#include "engine/remote/IpTrace.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/TestPaths.h"
#include "testsupport/Eventually.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;

const std::string kClient = OVN_TEST_SOURCE_DIR + "/ip_client.py";

std::vector<std::string> ClientArgs(int port, std::vector<std::string> more) {
  std::vector<std::string> argv{"/usr/bin/python3", kClient, std::to_string(port)};
  argv.insert(argv.end(), more.begin(), more.end());
  return argv;
}

std::vector<std::string> AllLines(ChildProcess& child) {
  std::vector<std::string> lines;
  while (auto line = child.ReadLine()) lines.push_back(*line);
  return lines;
}

using testsupport::Eventually;

// Counts of the start-up callback's client reports.
struct CountLog {
  static void Callback(int code, std::intptr_t value, std::intptr_t user) {
    auto* self = reinterpret_cast<CountLog*>(user);
    std::lock_guard lock(self->mutex);
    if (code == 0) self->counts.push_back(int(value));
  }
  std::vector<int> Counts() {
    std::lock_guard lock(mutex);
    return counts;
  }
  std::mutex mutex;
  std::vector<int> counts;
};

TEST(IpFraming, ReceiverDeliversPiecesAndSkipsDamage) {
  ipframe::Receiver r;
  std::vector<std::string> got;
  auto deliver = [&](std::string_view p) { got.emplace_back(p); };
  const std::string a = ipframe::Frame("__%%ip:0A"), b = ipframe::Frame("__%%ip:1BB");
  EXPECT_EQ(a.substr(0, 12), "#!TH00000015");
  // byte by byte
  for (char c : a) ASSERT_TRUE(r.Feed(&c, 1, deliver));
  // two in one read, and a third begun
  const std::string two = a + b + b.substr(0, 7);
  ASSERT_TRUE(r.Feed(two.data(), two.size(), deliver));
  ASSERT_TRUE(r.Feed(b.data() + 7, b.size() - 7, deliver));
  // damage before a frame, a marker begun twice
  const std::string damaged = "#!T#!#X" + a;
  ASSERT_TRUE(r.Feed(damaged.data(), damaged.size(), deliver));
  EXPECT_EQ(got, (std::vector<std::string>{"__%%ip:0A", "__%%ip:0A", "__%%ip:1BB", "__%%ip:1BB", "__%%ip:0A"}));
  EXPECT_EQ(r.Skipped(), 7u);
  // upper-case digits are read as well
  const std::string upper = "#!TH0000000D" + std::string("Z");
  got.clear();
  ASSERT_TRUE(r.Feed(upper.data(), upper.size(), deliver));
  EXPECT_EQ(got, std::vector<std::string>{"Z"});
  for (const char* bad : {"#!TH0000000b", "#!THffffffff", "#!TH-000000f", "#!TH0x00001c"}) {
    ipframe::Receiver fresh;
    EXPECT_FALSE(fresh.Feed(bad, 12, deliver)) << bad;
  }
}

// A server with a host (user interface mode): the host answers executes with 1.
struct HostServer {
  HostServer() : app(&workspace, &setup, testsupport::RecordingHost::Function(), host.UserValue()), server(&workspace) {
    host.OnCall([](int code, tagHOSTBLOCK* block, HostWord* answer) {
      if (code == 68) {
        const std::string text = reinterpret_cast<const char*>(block->w[0]);
        *answer = text.rfind("PRINT", 0) == 0 || text.rfind("NOSAME", 0) == 0;
        return true;
      }
      return false;
    });
    server.SetAppIf(&app);
    server.SetStartCallback(&CountLog::Callback, reinterpret_cast<std::intptr_t>(&counts));
  }
  int Start() { return server.StartServer(-1, 0, 0); }
  CSetupData setup;
  CWorkspace workspace;
  testsupport::RecordingHost host;
  CAppIf app;
  CountLog counts;
  COVNipServer server;
};

// A server without a user interface whose sessions copy the given set-up.
struct GuiLessServer {
  GuiLessServer() { server.SetSetupData(&setup); }
  CSetupData setup;
  CWorkspace workspace;
  COVNipServer server{&workspace};
};

TEST(IpServer, FramingTableFromPython) {
  HostServer s;
  ASSERT_EQ(s.Start(), 1);
  ChildProcess client(ClientArgs(s.server.Port(), {"framing"}));
  const auto lines = AllLines(client);
  EXPECT_EQ(client.Wait(), 0);
  const std::string answer = R"(b'#!TH00000016__%%ip:01\x00')";
  const std::vector<std::string> expected{
      "request-header: b'#!TH0000001c'",
      "whole: " + answer,
      "split: " + answer,
      "after-split: " + answer,
      "two-1: " + answer,
      "two-2: " + answer,
      "after-bad-marker: " + answer,
      "after-empty: " + answer,
      "below-12-closed: True",
      "below-12-other-still-served: " + answer,
      "above-cap-closed: True",
      "above-cap-other-still-served: " + answer,
      "not-hex-closed: True",
      "not-hex-other-still-served: " + answer,
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(s.server.StopServer(), 1);
  EXPECT_EQ(s.server.StopServer(), 0);
}

TEST(IpServer, ListensOnLoopbackOnlyAndDefaultPort) {
  CWorkspace workspace;
  COVNipServer server(&workspace);
  // another address than a local one is refused
  IpServerSettings settings;
  settings.address = "192.0.2.1";
  server.SetSettings(settings);
  EXPECT_EQ(server.StartServer(-1, 1, 0), 0);
  server.SetSettings(IpServerSettings{});
  ASSERT_EQ(server.StartServer(-1, 1, 0), 1);
  EXPECT_EQ(server.StartServer(-1, 1, 0), 0);  // already running
  // the listening socket is bound to 127.0.0.1
  std::ifstream tcp("/proc/net/tcp");
  std::string line;
  char wanted[32];
  std::snprintf(wanted, sizeof wanted, "0100007F:%04X", server.Port());
  bool found = false;
  while (std::getline(tcp, line)) found = found || (line.find(wanted) != std::string::npos && line.find(" 0A ") != std::string::npos);
  EXPECT_TRUE(found) << wanted;
  EXPECT_EQ(server.StopServer(), 1);
  // port 0 listens on 1700 (unless another program holds that port on this machine)
  if (server.StartServer(0, 1, 0) == 1) {
    EXPECT_EQ(server.Port(), 1700);
    EXPECT_EQ(server.StopServer(), 1);
  } else {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(1700);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_NE(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << "port 1700 is free, yet port 0 did not start";
    ::close(fd);
  }
}

// Without a user interface: each connection has its own interpreter, interface and set-up copy.
TEST(IpServer, GuiLessSessionsAreTheirOwn) {
  CSetupData setup;
  CWorkspace workspace;
  COVNipServer server(&workspace);
  server.SetSetupData(&setup);
  CountLog counts;
  server.SetStartCallback(&CountLog::Callback, reinterpret_cast<std::intptr_t>(&counts));
  setup.Data().AutoSaveInterval = 7;
  ASSERT_EQ(server.StartServer(-1, 1, 0), 1);
  {
    ChildProcess a(ClientArgs(server.Port(), {"exchange", R"(b"__%%ip:0NOSAME 3\x00")", R"(b"__%%ip:0NOSUCHWORD\x00")",
                                             R"(b"__%%ip:1GETCONNECTID\x00")", R"(-b"__%%ip:9whatever\x00")",
                                             R"(b"__%%ip:0ICON\x00")"}));
    const auto lines = AllLines(a);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"(answer: b'#!TH00000016__%%ip:01\x00')");
    EXPECT_EQ(lines[1], R"(answer: b'#!TH00000016__%%ip:00\x00')");
    EXPECT_EQ(lines[2].substr(22, 9), "__%%ip:1#");
    // the unknown channel got no answer: the next answer is ICON's
    EXPECT_EQ(lines[3], R"(answer: b'#!TH00000016__%%ip:01\x00')");
  }
  // the notice follows the count change
  EXPECT_TRUE(Eventually([&] { return counts.Counts().size() == 2; }));
  EXPECT_EQ(server.ClientCount(), 0);
  EXPECT_EQ(counts.Counts(), (std::vector<int>{1, 0}));
  EXPECT_EQ(server.StopServer(), 1);
}

TEST(IpServer, SessionCallbackAnswersByCode) {
  CSetupData setup;
  CWorkspace workspace;
  setup.Data().AutoSaveInterval = 9;
  IpSessionObjects objects(&workspace, &setup, nullptr, 0, 1);
  IpClientSession& s = objects.Session();
  EXPECT_NE(s.setup, &setup);
  EXPECT_EQ(s.setup->Data().AutoSaveInterval, 9);
  EXPECT_EQ(&objects.Interpreter(), s.interpreter);
  EXPECT_EQ(objects.App().GetInterpreter(), s.interpreter);
  tagHOSTBLOCK block;
  const HostWord session = reinterpret_cast<HostWord>(&s);
  for (int code : {6, 20, 58}) EXPECT_EQ(IpClientAppCallback(code, &block, session), 1) << code;
  for (int code : {0, 3, 5, 7, 13, 15, 99}) EXPECT_EQ(IpClientAppCallback(code, &block, session), 0) << code;
  const std::string name = "Wa\xc3\xa4ge";  // UTF-8
  block.w[0] = reinterpret_cast<HostWord>(name.c_str());
  EXPECT_EQ(IpClientAppCallback(31, &block, session), 0);
  EXPECT_EQ(s.clientName, u"Wa\u00e4ge");
  const std::string longName(400, 'x');
  block.w[0] = reinterpret_cast<HostWord>(longName.c_str());
  IpClientAppCallback(31, &block, session);
  EXPECT_EQ(s.clientName.size(), 300u);
  // 32 executes on the session's interpreter
  block.w[0] = reinterpret_cast<HostWord>("NOSAME 1");
  EXPECT_EQ(IpClientAppCallback(32, &block, session), 1);
  block.w[0] = reinterpret_cast<HostWord>("NOSUCHWORD");
  EXPECT_EQ(IpClientAppCallback(32, &block, session), 0);
  // 26 makes a label only while a printer is configured; 3 and 5 answer it, 4 forgets it
  EXPECT_EQ(IpClientAppCallback(26, &block, session), 0);
  struct OneSlot : IPrinterStore {
    bool GetSlotTexts(int index, PrinterSlotTexts& t) const override {
      t.driverName = u"DrvZpl";
      return index == 4;
    }
  };
  workspace.SetStores(std::make_unique<OneSlot>(), nullptr);
  block = tagHOSTBLOCK{};
  const HostWord made = IpClientAppCallback(26, &block, session);
  ASSERT_NE(made, 0);
  EXPECT_EQ(IpClientAppCallback(3, &block, session), made);
  EXPECT_EQ(IpClientAppCallback(5, &block, session), made);
  EXPECT_EQ(reinterpret_cast<HostWord>(static_cast<ILabel*>(s.currentLabel)), made);
  const HostWord second = IpClientAppCallback(26, &block, session);  // replaces (and deletes) the first
  ASSERT_NE(second, 0);
  block.w[0] = second;
  EXPECT_EQ(IpClientAppCallback(4, &block, session), 0);
  EXPECT_EQ(s.currentLabel, nullptr);
  delete reinterpret_cast<ILabel*>(second);
  // 67 makes a connection the interpreter's channel
  block.w[0] = 0x1234;
  EXPECT_EQ(IpClientAppCallback(67, &block, session), 1);
  EXPECT_EQ(s.interpreter->IpChannel(), 0x1234);
}

TEST(IpServer, ApplicationChannelCarriesTheEnginesCommands) {
  CSetupData setup;
  CWorkspace workspace;
  COVNipServer server(&workspace);
  server.SetSetupData(&setup);
  IpServerSettings settings;
  settings.replyTimeout = 10s;
  server.SetSettings(settings);
  ASSERT_EQ(server.StartServer(-1, 1, 0), 1);
  ChildProcess client(ClientArgs(server.Port(), {"channel"}));
  std::vector<std::string> lines;
  std::optional<std::string> id;
  for (;;) {
    auto line = client.ReadLine();
    ASSERT_TRUE(line);
    if (line->rfind("ID ", 0) == 0) {
      id = line->substr(3);
      break;
    }
    lines.push_back(*line);
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 17), "id-answer: b'#!TH");
  EXPECT_EQ(lines[0].substr(25), R"(__%%ip:1#')");
  EXPECT_EQ(lines[1], "id-is-hex: True");
  EXPECT_EQ(lines[2], R"(attach: b'#!TH00000016__%%ip:01\x00')");
  EXPECT_EQ(lines[3], R"(attach-unknown: b'#!TH00000016__%%ip:00\x00')");
  // the main connection's interpreter now has the channel: drive it as the print job would
  const HostWord channel = server.ApplicationChannelOf(std::stoull(*id, nullptr, 16));
  ASSERT_NE(channel, 0);
  client.WriteLine("go");
  // the main session's conversations go over the channel (host events 70 and 71)
  CExternProg* main = server.SessionInterpreter(std::stoull(*id, nullptr, 16));
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Conversations().SendCommandToDBserver(1, "PRINTFINISHED"), 0);
  std::u16string value;
  EXPECT_EQ(main->Conversations().RequestDataFromDBserverEx(1, u"Field1", value, 100, 1), 5);
  EXPECT_EQ(value, u"VALUE");
  // too long a text is refused without sending
  EXPECT_EQ(server.IP_SendCommandToServer(HostWord(channel), std::string(192, 'x').c_str()), 0);
  EXPECT_EQ(client.ReadLine(), "stdin: 'go'");
  EXPECT_EQ(client.ReadLine(), R"(engine-command: b'__%%ip:2PRINTFINISHED\x00')");
  EXPECT_EQ(client.ReadLine(), R"(engine-request: b'__%%ip:3Field1\x00')");
  EXPECT_EQ(client.ReadLine(), "DONE");
  client.CloseInput();
  EXPECT_EQ(client.Wait(), 0);
  // the channel is gone: no wait, answer 0
  EXPECT_TRUE(Eventually([&] { return server.ClientCount() == 0; }));
  EXPECT_EQ(server.IP_SendCommandToServer(HostWord(channel), "PRINTFINISHED"), 0);
  server.StopServer();
}

TEST(IpServer, ChannelFromAnotherPeerIsRefused) {
  GuiLessServer s;
  COVNipServer& server = s.server;
  ASSERT_EQ(server.StartServer(-1, 1, 0), 1);
  auto dial = [&](const char* from) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(std::uint16_t(server.Port()));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    return fd;
  };
  auto exchange = [](int fd, const std::string& payload) {
    const std::string msg = ipframe::Frame(payload);
    EXPECT_EQ(::send(fd, msg.data(), msg.size(), 0), ssize_t(msg.size()));
    char buf[256];
    std::string got;
    while (got.size() < 12 || got.size() < std::stoul(got.substr(4, 8), nullptr, 16)) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, std::size_t(n));
    }
    return got.size() > 12 ? got.substr(12) : std::string();
  };
  const int main = dial("127.0.0.1");
  std::string id = exchange(main, std::string("__%%ip:1GETCONNECTID\0", 21));
  ASSERT_GT(id.size(), 9u);
  id = id.substr(9);
  const int other = dial("127.0.0.2");
  EXPECT_EQ(exchange(other, "__%%ip:LOPENAPPSESSION " + id + std::string(1, '\0')), std::string("__%%ip:00\0", 10));
  const int same = dial("127.0.0.1");
  EXPECT_EQ(exchange(same, "__%%ip:LOPENAPPSESSION " + id + std::string(1, '\0')), std::string("__%%ip:01\0", 10));
  ::close(main);
  ::close(other);
  ::close(same);
  server.StopServer();
}

TEST(IpServer, IdleClientIsClosedAndStopJoinsClients) {
  CSetupData setup;
  CWorkspace workspace;
  COVNipServer server(&workspace);
  server.SetSetupData(&setup);
  IpServerSettings settings;
  settings.idleTimeout = 300ms;
  settings.watchdogPeriod = 100ms;
  server.SetSettings(settings);
  ASSERT_EQ(server.StartServer(-1, 1, 0), 1);
  {
    ChildProcess idle(ClientArgs(server.Port(), {"idle"}));
    EXPECT_EQ(idle.ReadLine(), "idle-closed: True");
  }
  EXPECT_TRUE(Eventually([&] { return server.ClientCount() == 0; }));
  server.StopServer();

  // with the default time-out two clients stay until the server stops
  server.SetSettings(IpServerSettings{});
  CountLog counts;
  server.SetStartCallback(&CountLog::Callback, reinterpret_cast<std::intptr_t>(&counts));
  ASSERT_EQ(server.StartServer(-1, 1, 0), 1);
  ChildProcess two(ClientArgs(server.Port(), {"hold", "2"}));
  EXPECT_EQ(two.ReadLine(), "OPEN");
  EXPECT_TRUE(Eventually([&] { return server.ClientCount() == 2; }));
  EXPECT_EQ(server.StopServer(), 1);
  EXPECT_EQ(server.ClientCount(), 0);
  EXPECT_EQ(counts.Counts(), (std::vector<int>{1, 2, 1, 0}));
}

// Connections that arrive together are all taken in one pass of the accept thread, each
// with a session of its own; beyond the limit the pass closes them and serves the rest.
TEST(IpServer, ConnectionsArrivingTogetherAreEachServed) {
  struct Case {
    int maxClients, connections, answered, closed;
  };
  for (const Case& c : {Case{ipnet::kDefaultMaxClients, 60, 60, 0}, Case{5, 12, 5, 7}}) {
    SCOPED_TRACE(c.maxClients);
    CSetupData setup;
    CWorkspace workspace;
    COVNipServer server(&workspace);
    server.SetSetupData(&setup);
    IpServerSettings settings;
    settings.maxClients = c.maxClients;
    settings.maxPerPeer = c.maxClients;  // the total is what is tried here
    server.SetSettings(settings);
    ASSERT_EQ(server.StartServer(-1, 1, 0), 1);
    ChildProcess burst(ClientArgs(server.Port(), {"burst", std::to_string(c.connections)}));
    EXPECT_EQ(AllLines(burst),
              (std::vector<std::string>{"answered: " + std::to_string(c.answered),
                                        "distinct: " + std::to_string(c.answered),
                                        "closed: " + std::to_string(c.closed)}));
    EXPECT_EQ(burst.Wait(), 0);
    EXPECT_TRUE(Eventually([&] { return server.ClientCount() == 0; }));
    server.StopServer();
  }
}

// A later connection may answer from the buffer an earlier one's long reply filled: each
// reply still carries its own bytes and nothing of the one before.
TEST(IpServer, ReplyCarriesNothingOfAnEarlierConnectionsLongerOne) {
  GuiLessServer s;
  COVNipServer& server = s.server;
  ASSERT_EQ(server.StartServer(-1, 1, 0), 1);
  const std::string longText(400, 'x');
  {
    ChildProcess first(ClientArgs(server.Port(), {"exchange", "b\"__%%ip:1EXPANDDATE " + longText + "\\x00\""}));
    EXPECT_EQ(AllLines(first), (std::vector<std::string>{"answer: b'#!TH000001a5__%%ip:1" + longText + "\\x00'"}));
  }
  // the first connection has ended (and given its buffer back) before the next one asks
  ASSERT_TRUE(Eventually([&] { return server.ClientCount() == 0; }));
  ChildProcess next(ClientArgs(server.Port(), {"exchange", R"(b"__%%ip:1EXPANDDATE ab\x00")", R"(b"__%%ip:1PRNSTAT\x00")"}));
  EXPECT_EQ(AllLines(next), (std::vector<std::string>{R"(answer: b'#!TH00000017__%%ip:1ab\x00')",
                                                      R"(answer: b'#!TH0000001a__%%ip:1READY\x00')"}));
  server.StopServer();
}

// A connection accepted while the watchdog runs for another's close is not taken for idle.
TEST(IpServer, NewConnectionsSurviveTheWatchdogPassOfClosingOnes) {
  GuiLessServer s;
  COVNipServer& server = s.server;
  ASSERT_EQ(server.StartServer(-1, 1, 0), 1);
  ChildProcess churn(ClientArgs(server.Port(), {"churn", "60"}));
  EXPECT_EQ(churn.ReadLine(), "answered: 60");
  server.StopServer();
}

TEST(IpServer, TraceFileIsPrivateAndKeepsNoPayload) {
  testsupport::TempFolder tmp;
  const auto file = tmp / "OvnIpServer.log";
  iptrace::SetFile(file);
  {
    HostServer s;
    ASSERT_EQ(s.Start(), 1);
    ChildProcess client(ClientArgs(s.server.Port(), {"exchange", R"(b"__%%ip:0PRINT SECRET-TEXT\x00")"}));
    EXPECT_EQ(AllLines(client).size(), 1u);
    s.server.StopServer();
  }
  iptrace::SetFile({});
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Starting IP Listener"), std::string::npos);
  EXPECT_NE(text.find("DATAREADY: channel 0, 26 bytes"), std::string::npos);
  EXPECT_EQ(text.find("SECRET"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // a full file moves aside to Old_<name>
  {
    std::ofstream big(file, std::ios::binary | std::ios::trunc);
    big << std::string(iptrace::kRollSize, 'x');
  }
  iptrace::SetFile(file);
  iptrace::Line("after the roll");
  iptrace::SetFile({});
  EXPECT_EQ(std::filesystem::file_size(tmp / "Old_OvnIpServer.log"), iptrace::kRollSize);
  EXPECT_LT(std::filesystem::file_size(file), 100u);
}

// The start-up callback's lines reach a receiver while one is set, without a trace file too,
// with each message's line; with neither set there is nothing to trace.
TEST(IpServer, NoticesReachTheReceiverOnlyWhileOneIsSet) {
  std::mutex mutex;
  std::vector<std::string> seen;
  auto Seen = [&] {
    std::lock_guard lock(mutex);
    return seen;
  };
  auto Has = [](const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  EXPECT_FALSE(iptrace::Active());
  iptrace::SetNotify([&](std::string_view text) {
    std::lock_guard lock(mutex);
    seen.emplace_back(text);
  });
  EXPECT_TRUE(iptrace::Active());
  {
    GuiLessServer s;
    ASSERT_EQ(s.server.StartServer(-1, 1, 0), 1);
    ChildProcess client(ClientArgs(s.server.Port(), {"exchange", R"(b"__%%ip:1PRNSTAT\x00")"}));
    EXPECT_EQ(AllLines(client).size(), 1u);
    s.server.StopServer();
  }
  iptrace::Line("a line for the file only");
  iptrace::SetNotify({});
  EXPECT_FALSE(iptrace::Active());
  iptrace::Notify("after the receiver went");
  const auto lines = Seen();
  EXPECT_TRUE(Has(lines, "Starting IP Listener"));
  EXPECT_TRUE(Has(lines, "DATAREADY: channel 1, 16 bytes"));
  EXPECT_FALSE(Has(lines, "a line for the file only"));
  EXPECT_FALSE(Has(lines, "after the receiver went"));
}

}  // namespace
