// LabelEngine.so in a host program of its own, over a temporary installation tree: start
// and stop, the listener on loopback only, the client counts, the print log, the failures
// of the start-up as the host receives them.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "testsupport/ChildProcess.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

using testsupport::ChildProcess;

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// A program folder with the library and OvnRoot.ini, and a setup folder with the settings
// file, the printer model catalogue and (made by the start) the stores.
struct Installation {
  explicit Installation(const std::string& setupFiles = "", const std::string& extraRoot = "") {
    port = FreePort();
    std::filesystem::create_directories(tmp / "program");
    std::filesystem::create_directories(tmp / "setup");
    std::filesystem::create_symlink(std::filesystem::path(testsupport::BinDir()) / "LabelEngine.so",
                                    tmp / "program" / "LabelEngine.so");
    tmp.Write("program/OvnRoot.ini",
              "[Orvane]\r\nSetupFiles=" + (setupFiles == "-" ? std::string() : (tmp / "setup").string()) +
                  "\r\nDllPath=" + testsupport::BinDir() + "\r\nIpServerPort=" + std::to_string(port) + "\r\n" + extraRoot);
    std::string settings = ReadFile(testsupport::SourceDir() + "/data/setup/Ovn.ini");
    Replace(settings, "LogFile=\r\n", "LogFile=print.log\r\n");
    Replace(settings, "LogStart=0", "LogStart=1");
    Replace(settings, "LogStop=0", "LogStop=1");
    tmp.Write("setup/Ovn.ini", settings);
    int status = -1;
    testsupport::RunCommand("/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                            "c.execute('create table Models(Name text)'); c.commit()\" " +
                                testsupport::ShellQuote((tmp / "setup" / "OvnPrinters.dta").string()),
                            &status);
    EXPECT_EQ(status, 0);
  }
  std::unique_ptr<ChildProcess> Host() {
    return std::make_unique<ChildProcess>(std::vector<std::string>{
        "/usr/bin/env", "LD_LIBRARY_PATH=" + testsupport::BinDir(), testsupport::ProgramDir() + "/LabelEngineHost",
        (tmp / "program" / "LabelEngine.so").string()});
  }
  testsupport::TempFolder tmp;
  int port = 0;
};

// The lines until the answer to a command; callback lines in between are kept.
std::string Command(ChildProcess& host, const std::string& word, std::vector<std::string>* seen = nullptr) {
  host.WriteLine(word);
  for (;;) {
    auto line = host.ReadLine(std::chrono::seconds(30));
    if (!line) return "(none)";
    if (line->rfind(word + " ", 0) == 0) return *line;
    if (seen) seen->push_back(*line);
  }
}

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
