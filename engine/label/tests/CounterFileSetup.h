// Set-up data whose global counters file ("constant.ini") lies in a temporary folder of
// its own, for labels whose global counters a test prints.
#pragma once
#include <string>

#include "engine/core/setup/SetupData.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"

namespace labeltest {

struct CounterFileSetup {
  CounterFileSetup() {
    const std::u16string folder = plat::WideFromPath(dir.path());
    std::char_traits<char16_t>::copy(setup.Data().FormulaPath, folder.c_str(), folder.size() + 1);
  }
  // The counters file's path, for the ini reader and the lock beside it.
  std::string File() const { return (dir / "constant.ini").string(); }

  testsupport::TempFolder dir;
  CSetupData setup;
};

}  // namespace labeltest
