// OvnPrintServer as a user runs it: started from its program folder over a temporary
// installation, it says where it listens, makes the user's label folder, answers a client
// over TCP, prints to its default file port and stops on SIGTERM with status 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"
#include "testsupport/Eventually.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;

// The lines up to the one that tells the server runs (or up to its end).
std::vector<std::string> LinesUntilRunning(testsupport::ChildProcess& server) {
  std::vector<std::string> lines;
  while (auto line = server.ReadLine(std::chrono::seconds(60))) {
    lines.push_back(*line);
    if (line->rfind("OvnPrintServer: running", 0) == 0) break;
  }
  return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const auto& l : lines)
    if (l == wanted) return true;
  return false;
}

}  // namespace

TEST(PrintServer, StartsAnswersPrintsToItsFilePortAndStopsOnSigterm) {
  Installation inst;
  auto server = inst.PrintServer();
  const auto lines = LinesUntilRunning(*server);
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(lines.back().rfind("OvnPrintServer: running", 0), 0u) << lines.back();
  EXPECT_TRUE(Has(lines, "Listening on 127.0.0.1:" + std::to_string(inst.port)));

  // the label folder is the user's data folder, made at the start
  const std::filesystem::path data = inst.DataHome() / "orvane";
  EXPECT_TRUE(std::filesystem::is_directory(data));
  FramedClient client(inst.port);
  ASSERT_TRUE(client.Connected());
  EXPECT_EQ(client.Request("GETLABELDIR"), data.string());
  // slot 0 is the ZPL driver on a file of that folder
  EXPECT_EQ(client.Request("CREATELABEL first.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
  EXPECT_NE(client.Request("ADDNEWFIELD 1 10 20 300 80 T 1 Hello"), "-1");
  EXPECT_EQ(client.Request("GETNOFIELDS"), "1");
  EXPECT_EQ(client.Request("GETLABELPORT"), (data / "printer0.zpl").string());
  EXPECT_EQ(client.Execute("PRINT 2"), "1");
  const std::filesystem::path printed = data / "printer0.zpl";
  EXPECT_TRUE(testsupport::Eventually([&] { return enginetest::ReadFile(printed).find("^XZ") != std::string::npos; }));
  const std::string stream = enginetest::ReadFile(printed);
  EXPECT_NE(stream.find("^XA"), std::string::npos) << stream;
  EXPECT_NE(stream.find("^PQ2"), std::string::npos) << stream;
  EXPECT_EQ(client.Request("SAVELABELWAIT 0 first.lblu"), "1");
  EXPECT_TRUE(std::filesystem::exists(data / "first.lblu"));
  client.Close();

  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_TRUE(server->ReadUntil("OvnPrintServer: stopped", std::chrono::seconds(30)));
  EXPECT_EQ(server->Wait(std::chrono::seconds(30)), 0);
}

// A start that fails ends the program with status 1; a second server on the same port too.
TEST(PrintServer, FailedStartExitsNonZero) {
  {
    Installation broken("-");
    auto server = broken.PrintServer();
    EXPECT_EQ(server->Wait(std::chrono::seconds(60)), 1);
  }
  Installation inst;
  auto first = inst.PrintServer();
  ASSERT_EQ(LinesUntilRunning(*first).back().rfind("OvnPrintServer: running", 0), 0u);
  auto second = inst.PrintServer();
  EXPECT_EQ(second->Wait(std::chrono::seconds(60)), 1);
  ASSERT_TRUE(first->Signal(SIGINT));
  EXPECT_EQ(first->Wait(std::chrono::seconds(30)), 0);
}

// A save that could not write its file answers failure: a folder that does not exist.
TEST(PrintServer, FailedSaveIsAnsweredAsFailure) {
  Installation inst;
  auto server = inst.PrintServer();
  ASSERT_EQ(LinesUntilRunning(*server).back().rfind("OvnPrintServer: running", 0), 0u);
  FramedClient client(inst.port);
  ASSERT_EQ(client.Request("CREATELABEL kept.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
  EXPECT_EQ(client.Request("SAVELABELWAIT 0 missing/kept.lblu"), "0");
  EXPECT_FALSE(std::filesystem::exists(inst.DataHome() / "orvane" / "missing"));
  EXPECT_EQ(client.Request("SAVELABELWAIT 0 kept.lblu"), "1");
  EXPECT_TRUE(std::filesystem::exists(inst.DataHome() / "orvane" / "kept.lblu"));
  client.Close();
  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_EQ(server->Wait(std::chrono::seconds(30)), 0);
}
