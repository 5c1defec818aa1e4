// The print server program of an installation, started for a test and stopped (exit 0)
// at its end.
#pragma once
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
  // the default label folder, which holds the print file of slot 0
  std::filesystem::path Data() const { return inst.DataHome() / "orvane"; }
  enginetest::Installation& inst;
  std::unique_ptr<testsupport::ChildProcess> process;
};

}  // namespace printservertest
