// A label of the started designer's workspace (its module folder holds the dither module)
// on the recording test driver.
#pragma once
#include <filesystem>
#include <memory>

#include "designer/datadialogs/tests/DialogFixture.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/TestPaths.h"

namespace dialogtest {

struct DesignerLabel {
  DesignerLabel() {
    std::error_code ec;
    std::filesystem::create_symlink(std::filesystem::path(testsupport::BinDir()) / "dither.so",
                                    d.inst.program() / "dither.so", ec);
    label = std::make_unique<CLabel>(
        new CGuiIf(testsupport::RecordingHost::Function(), hosts.guiHost.UserValue()), &hosts.app,
        &d.state->workspace, &d.state->setup);
    label->SetDriver(&driver);
    label->Record().width = 800;
    label->Record().height = 600;
    label->Data().formatDefined = 1;
  }
  ~DesignerLabel() { label.reset(); }
  Designer d;
  labeltest::Hosts hosts;
  testsupport::TestDriver driver;
  std::unique_ptr<CLabel> label;
};

}  // namespace dialogtest
