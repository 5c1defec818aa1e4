// A workspace over a temporary setup folder whose printer store holds the given driver
// names by slot.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"

namespace labeltest {

using namespace testsupport::text;

// Builds a workspace that tests can query for printers without a real setup. The constructor sets
// the data folder and opens the database engine before the stores, then fills the requested slots;
// whether the stores opened is kept in a flag for the test to check.
struct SetupFolder {
  explicit SetupFolder(std::initializer_list<std::pair<int, const char16_t*>> printers) {
    ws.WS_Init(nullptr, &setup.Data(), nullptr);
    ws.SetMainDataDir(W(tmp.path().string()).c_str());
    ws.SqlEngine().SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0);
    opened = OpenStores(ws, W(tmp.path().string())) == 1;
    for (auto& [slot, driver] : printers) {
      clsPrinterConfig* p = PrintersOf(ws)->GetPrinterByIndex(slot, 1);
      p->SetIndex(slot);
      p->SetDriverName(driver);
      p->SetPort(u"FILE:");
    }
  }
  clsPrinterConfig* Slot(int slot) { return PrintersOf(ws)->GetPrinterByIndex(slot, 1); }

  // Members are destroyed in reverse order, so the workspace goes first, while the setup data it
  // was given and the folder still exist.
  testsupport::TempFolder tmp;
  CSetupData setup;
  CWorkspace ws;
  bool opened = false;
};

}  // namespace labeltest
