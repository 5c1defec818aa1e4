// LabelEngine.so in a host program of its own, over a temporary installation tree: start
// and stop, the listener on loopback only, the client counts, the print log, the failures
// of the start-up as the host receives them.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "engine/labelengine/tests/EngineInstallation.h"

namespace {

using namespace enginetest;

// Whether a listening socket on the port is bound to 127.0.0.1 only, and whether any is.
std::pair<bool, bool> Listening(int port) {
  std::ifstream tcp("/proc/net/tcp");
  std::string line;
  char port_hex[8];
  std::snprintf(port_hex, sizeof port_hex, ":%04X", port);
  bool loopback = false, any = false;
  while (std::getline(tcp, line)) {
    std::istringstream in(line);
    std::string slot, local, remote, state;
    in >> slot >> local >> remote >> state;
    if (state != "0A" || local.size() < 5 || local.substr(local.size() - 5) != port_hex) continue;
    any = true;
    loopback = local.rfind("0100007F", 0) == 0;
  }
  return {loopback, any};
}

TEST(LabelEngine, StartsServesAndStops) {
  Installation inst;
  auto host = inst.Host();
  ASSERT_EQ(host->ReadLine(std::chrono::seconds(30)), "loaded");
  EXPECT_EQ(Command(*host, "stop"), "stop 0");
  std::vector<std::string> seen;
  ASSERT_EQ(Command(*host, "start", &seen), "start 1");
  EXPECT_EQ(Listening(inst.port), std::make_pair(true, true));
  EXPECT_EQ(Command(*host, "start"), "start 0");  // already running
  EXPECT_EQ(Command(*host, "classes"), "classes 1");
  // a client comes and goes: the host hears the count each time
  {
    ChildProcess client({"/usr/bin/python3", testsupport::SourceDir() + "/engine/remote/tests/ip_client.py",
                         std::to_string(inst.port), "exchange", R"(b"__%%ip:0NOSAME 2\x00")"});
    EXPECT_EQ(client.ReadLine(), R"(answer: b'#!TH00000016__%%ip:01\x00')");
    EXPECT_EQ(client.Wait(), 0);
  }
  EXPECT_TRUE(host->ReadUntil("cb 0 1"));
  EXPECT_TRUE(host->ReadUntil("cb 0 0"));
  EXPECT_EQ(Command(*host, "stop"), "stop 1");
  EXPECT_EQ(Command(*host, "stop"), "stop 0");
  EXPECT_EQ(Listening(inst.port).second, false);
  // the stores were made, the print log holds the start and the stop
  EXPECT_TRUE(std::filesystem::exists(inst.tmp / "setup" / "Ovn.dbc"));
  const std::string log = ReadFile(inst.tmp / "setup" / "print.log");
  EXPECT_EQ(log.rfind("\"Start\",", 0), 0u) << log;
  EXPECT_NE(log.find("\r\n\"Stop\","), std::string::npos) << log;
  // it starts again after a stop
  EXPECT_EQ(Command(*host, "start"), "start 1");
  EXPECT_EQ(Command(*host, "stop"), "stop 1");
  host->CloseInput();
  EXPECT_EQ(host->Wait(), 0);
}

// Each failing step: the host gets the step's text once, and no server remains.
TEST(LabelEngine, FailedStartsReportTheStep) {
  struct Case {
    const char* name;
    std::string setupFiles, extraRoot;
    std::function<void(Installation&)> spoil;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"empty SetupFiles", "-", "", nullptr, "cb 1 Corrupt installation. Missing WorkSpace user=77"},
      {"no SQLite library", "", "SqliteLibrary=/nonexistent/libsqlite-missing.so\r\n", nullptr,
       "cb 1 Cannot Open SQLite Database Engine - Server could not start user=77"},
      {"no catalogue", "", "",
       [](Installation& i) { std::filesystem::remove(i.tmp / "setup" / "OvnPrinters.dta"); },
       "cb 1 Could not open Printer Database. Program will terminate - Server could not start user=77"},
      {"no language", "", "",
       [](Installation& i) {
         std::string settings = ReadFile(i.tmp / "setup" / "Ovn.ini");
         Replace(settings, "CountryDLL=OvnEng.lng", "CountryDLL=OvnNone.lng");
         i.tmp.Write("setup/Ovn.ini", settings);
       },
       "cb 1 Cannot load language. Server will terminate - Server could not start user=77"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installation inst(c.setupFiles, c.extraRoot);
    if (c.spoil) c.spoil(inst);
    auto host = inst.Host();
    ASSERT_EQ(host->ReadLine(std::chrono::seconds(30)), "loaded");
    std::vector<std::string> seen;
    EXPECT_EQ(Command(*host, "start", &seen), "start 0");
    EXPECT_EQ(seen, std::vector<std::string>{c.expected});
    EXPECT_EQ(Listening(inst.port).second, false);
    EXPECT_EQ(Command(*host, "stop"), "stop 0");
    host->CloseInput();
    EXPECT_EQ(host->Wait(), 0);
  }
}

}  // namespace
