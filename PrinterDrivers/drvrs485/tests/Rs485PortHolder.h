// The port holder program (rs485_port_holder) started on COM1 of the tests' port table, as
// the control panel program would hold the labeller's port.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "testsupport/ChildProcess.h"
#include "testsupport/TestPaths.h"

inline std::unique_ptr<testsupport::ChildProcess> StartRs485PortHolder(const std::filesystem::path& portTable) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::filesystem::path bin = testsupport::BinDir();
  return std::make_unique<testsupport::ChildProcess>(std::vector<std::string>{
      (bin / ".." / "tests" / "rs485_port_holder").string(), (bin / "DrvRs485.d32").string(), portTable.string(),
      "COM1"});
}
