// The AsciiSrv program as a user starts it: a program folder with its root file, CmdLink
// and the language file, a set-up with a data folder, and a designer instance's command
// pipe with the prefix "Dq" hosted here that counts what it is asked to print.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "asciisrv/core/tests/AsciiInstallation.h"
#include "asciisrv/core/tests/PipeDesigner.h"
#include "platform/runtime/NamedLock.h"
#include "testsupport/RuntimeFolder.h"

using namespace asciisrv;
using asciitest::PipeDesigner;
using asciitest::W;
namespace fs = std::filesystem;

namespace {

using Installation = asciitest::AsciiInstallation;

// Without a display from the command line, with one in its main window.
TEST(AsciiSrvProgram, ServesTheWaitingFileAndEnds) {
  for (bool window : {false, true}) {
    SCOPED_TRACE(window ? "main window" : "no display");
    testsupport::RuntimeFolder runtime;
    PipeDesigner designer;
    Installation inst;
    std::ofstream(inst.in / "orders.txt") << "Bolt;4001;2\nNut;4002;3\nPin;4003;0\n";
    int status = -1;
    const std::string said = inst.Run("-A -X", &status, window);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(designer.Prints(), (std::vector<std::string>{"PRINT 4", "PRINT 6"}));
    EXPECT_FALSE(fs::exists(inst.in / "orders.txt")) << said;
    // the closing sequence once: nothing is left open in the designer
    const std::vector<std::string> log = designer.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "E:?"), 1) << said;
  }
}

TEST(AsciiSrvProgram, StartsTheDesignerItself) {
  testsupport::RuntimeFolder runtime;
  Installation inst;
  const fs::path designer = inst.tmp / "designer", log = inst.tmp / "designer.log";
  fs::create_directories(designer);
  std::ofstream(designer / "OVN") << "#!/bin/sh\nexec python3 "
                                  << testsupport::ShellQuote(testsupport::SourcePath("asciisrv/core/tests") +
                                                             "/designer_standin.py")
                                  << " " << testsupport::ShellQuote(log.string()) << " \"$0\" \"$@\"\n";
  fs::permissions(designer / "OVN", fs::perms::owner_all);
  std::ofstream(inst.prog / "DqMaster.ini")
      << "[Orvane]\nSetupFiles=" << inst.setup.string() << "\nOVPath=" << designer.string() << "\n";
  inst.WriteOptions("DoNotStartOVN=0\n");
  std::ofstream(inst.in / "orders.txt") << "Bolt;4001;2\nNut;4002;3\nPin;4003;0\n";
  int status = -1;
  const std::string said = inst.Run("-A -X", &status);
  EXPECT_EQ(status, 0) << said;
  std::ifstream in(log);
  std::vector<std::string> lines, prints;
  for (std::string l; std::getline(in, l);) {
    lines.push_back(l);
    if (l.rfind("E:PRINT", 0) == 0) prints.push_back(l);
  }
  ASSERT_FALSE(lines.empty()) << said;
  // Started without a shell, by its path from OVPath, with the instance prefix.
  EXPECT_EQ(lines.front(), "started " + (designer / "OVN").string() + " -#Dq");
  EXPECT_EQ(prints, (std::vector<std::string>{"E:PRINT 4", "E:PRINT 6"}));
  EXPECT_FALSE(fs::exists(inst.in / "orders.txt")) << said;
}

TEST(AsciiSrvProgram, OneServerPerUser) {
  testsupport::RuntimeFolder runtime;
  PipeDesigner designer;
  Installation inst;
  const std::string exe = (inst.prog / "AsciiSrv").string();
  const pid_t first = ::fork();
  if (first == 0) {
    ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(first, 0);
  // Wait until the first holds the lock (bounded).
  plat::NamedLock probe("OVN_ASCII_SERVER");
  bool held = false;
  for (int i = 0; i < 3000 && !held; ++i) {
    held = probe.HeldElsewhere();
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(held);
  int status = -1;
  const std::string said = inst.Run("-P", &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(said.find("The ASCII print server is running already."), std::string::npos) << said;
  EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0);  // the first runs on
  ::kill(first, SIGKILL);
  ASSERT_EQ(::waitpid(first, nullptr, 0), first);
  EXPECT_EQ(inst.Run("-P", &status).find("running already"), std::string::npos);
  EXPECT_EQ(status, 0);
}

TEST(AsciiSrvProgram, NoDesignerNoServer) {
  testsupport::RuntimeFolder runtime;
  Installation inst;
  int status = -1;
  const std::string said = inst.Run("-A -X", &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(said.find("The program cannot start."), std::string::npos) << said;
}

}  // namespace
