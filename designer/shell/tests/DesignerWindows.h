// A started designer with its main window and label windows, offscreen, over a temporary
// installation whose printer slot 0 prints through DrvZpl into a file. A fixture readies
// what the start-up must find (settings, modules in the program folder) and then calls
// Start; the windows and the start-up's work go again with the fixture.
#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WindowProfile.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "testsupport/TestPaths.h"
#include "ui/tests/UiTestApp.h"

namespace designertest {

struct DesignerWindows : testing::Test {
  DesignerWindows() { uitest::EnsureApp(); }
  ~DesignerWindows() override { Stop(); }
  // The start-up, slot 0, the main window and its label windows (no label open yet).
  void Start() {
    state = inst.State();
    EXPECT_TRUE(designer::RunStartup(*state));
    state->workspace.WS_SetDllPath(plat::WideFromPath(testsupport::BinDir()).c_str());
    clsPrinterConfig* p = PrintersOf(state->workspace)->GetPrinterByIndex(0, 1);
    p->SetIndex(0);
    p->SetDriverName(u"DrvZpl");
    p->SetPort(u"FILE:");
    frame = std::make_unique<designer::CMainFrame>(*state, profile);
    docs = new designer::LabelDocuments(*frame, *state, profile);
  }
  // The label windows close while the main window is whole; then the shut-down. A fixture
  // whose own members serve the windows stops first.
  void Stop() {
    if (!state || stopped) return;
    stopped = true;
    delete docs;
    docs = nullptr;
    frame.reset();
    designer::RunShutdown(*state);
  }

  Installation inst;
  std::unique_ptr<designer::DesignerStartup> state;
  designer::WindowProfile profile{QString::fromStdString((inst.tmp / "Orvane7.ini").string()), "/opt/ovn/OVN"};
  std::unique_ptr<designer::CMainFrame> frame;
  designer::LabelDocuments* docs = nullptr;
  bool stopped = false;
};

}  // namespace designertest
