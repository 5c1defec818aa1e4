// The label root as far as the engine core calls it. The label subsystem builds the class
// in full on this base; the core owns none of its behaviour beyond what is here: the host
// interfaces (the label owns its CGuiIf and deletes it with itself), the workspace and the
// set-up data it was made with, and its view geometry.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/hostif/GuiIf.h"
#include "engine/core/view/LabelView.h"

class CAppIf;
class CField;
class CSetupData;
class CWorkspace;
struct tagBASIC_LABEL_DATA;

class CLabel {
 public:
  // `gui` may be null (labels of the server without a user interface); the label owns it.
  CLabel(CGuiIf* gui, CAppIf* app, CWorkspace* workspace, CSetupData* setup)
      : gui_(gui), app_(app), workspace_(workspace), setup_(setup) {}
  virtual ~CLabel() = default;
  CLabel(const CLabel&) = delete;
  CLabel& operator=(const CLabel&) = delete;

  CGuiIf* GetGuiIf() const { return gui_.get(); }
  CAppIf* GetAppIf() const { return app_; }
  CWorkspace* GetWorkspace() const { return workspace_; }
  CSetupData* GetSetupData() const { return setup_; }
  tagLABEL_VIEW& View() { return view_; }

  // Refreshes the fields' contents; -1 refreshes all.
  virtual int RefreshLabel(int how) = 0;
  virtual int IsNoRedraw() const = 0;
  virtual int GetBusyCount() const = 0;
  // Turns the whole label by 180 degrees through its rotation object.
  virtual void RotateLabel180(int fields, int label) = 0;
  virtual void SetModifiedFlag(int modified) = 0;
  virtual int InitializeLabel(int mode, const tagBASIC_LABEL_DATA* data) = 0;
  virtual void SetAutoSaveInterval(int minutes) = 0;
  // The full path of the label's file; empty for a label never saved.
  virtual const char16_t* GetLabelFileName() const = 0;
  // The field at that place of the field list; null at the first empty slot.
  virtual CField* GetFieldAt(int index) const = 0;
  // The printer function of the label's driver: 0 when no driver is loaded.
  virtual int GetPrinterName(char16_t* buffer, int subCode, std::intptr_t parameter) = 0;

 private:
  std::unique_ptr<CGuiIf> gui_;
  CAppIf* app_;
  CWorkspace* workspace_;
  CSetupData* setup_;
  tagLABEL_VIEW view_{};
};
