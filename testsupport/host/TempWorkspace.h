// A workspace over a temporary setup folder, as the start-up fills it: set-up block, data
// folder, program folder and a bound SQLite engine.
#pragma once
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"

namespace testsupport {

struct TempWorkspace {
  TempWorkspace() {
    ws.WS_Init(nullptr, &setup.Data(), nullptr);
    ws.SetMainDataDir(plat::WideFromPath(tmp.path()).c_str());
    ws.WS_SetProgramLoadPath(plat::WideFromPath(tmp / "program").c_str());
    bound = ws.SqlEngine().SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0) == 1;
  }
  TempFolder tmp;
  CSetupData setup;
  CWorkspace ws;
  bool bound = false;  // the SQLite library was found and bound
};

}  // namespace testsupport
