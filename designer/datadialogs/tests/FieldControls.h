// The field edit control's module of the program folder registered for a test's time, so
// that the dialogs' masked edits are the real control.
#pragma once
#include <filesystem>
#include <memory>

#include "platform/module/Module.h"
#include "testsupport/TestPaths.h"

namespace dialogtest {

struct FieldControls {
  FieldControls() {
    module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / plat::ModuleFileName("FieldCtl.dll"));
    if (!module) return;
    if (auto reg = module->Get<int (*)(void*)>("LabField_Register")) reg(&instance);
  }
  ~FieldControls() {
    if (module)
      if (auto unreg = module->Get<int (*)(void*)>("LabField_Unregister")) unreg(&instance);
  }
  std::unique_ptr<plat::Module> module;
  int instance = 0;
};

}  // namespace dialogtest
