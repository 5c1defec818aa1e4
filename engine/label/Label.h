// The label root as far as it is built yet; the label subsystem builds the class in full on
// this base. The engine core sees a label only as `ILabel`. The label owns its view
// interface and deletes it with itself; it keeps the workspace and the set-up data it was
// made with, and its view geometry.
#pragma once
#include <memory>

#include "engine/core/hostif/GuiIf.h"
#include "engine/core/labelif/ILabel.h"
#include "engine/core/view/LabelView.h"
#include "engine/label/Field.h"

class CLabel : public ILabel {
 public:
  // `gui` may be null (labels of the server without a user interface); the label owns it.
  CLabel(CGuiIf* gui, CAppIf* app, CWorkspace* workspace, CSetupData* setup)
      : gui_(gui), app_(app), workspace_(workspace), setup_(setup) {}
  CLabel(const CLabel&) = delete;
  CLabel& operator=(const CLabel&) = delete;

  CGuiIf* GetGuiIf() const override { return gui_.get(); }
  CAppIf* GetAppIf() const override { return app_; }
  CWorkspace* GetWorkspace() const override { return workspace_; }
  CSetupData* GetSetupData() const override { return setup_; }
  tagLABEL_VIEW& View() override { return view_; }

  CField* GetFieldAt(int index) const override = 0;

 private:
  std::unique_ptr<CGuiIf> gui_;
  CAppIf* app_;
  CWorkspace* workspace_;
  CSetupData* setup_;
  tagLABEL_VIEW view_{};
};
