// The print server program of an installation, started and waited for until it runs; the
// end stops it as a service manager does and expects it to exit cleanly.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/labelengine/tests/EngineInstallation.h"

namespace printservertest {

struct RunningServer {
  explicit RunningServer(enginetest::Installation& inst) : inst(inst) {
    process = inst.PrintServer();
    EXPECT_TRUE(process->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));
  }
  ~RunningServer() {
    process->Signal(SIGTERM);
    EXPECT_EQ(process->Wait(std::chrono::seconds(60)), 0);
  }
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;
  // The programs' user data folder.
  std::filesystem::path Data() const { return inst.DataHome() / "orvane"; }
  enginetest::Installation& inst;
  std::unique_ptr<testsupport::ChildProcess> process;
};

}  // namespace printservertest
