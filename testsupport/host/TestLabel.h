// A label for tests of the engine core: it records the calls the core makes and answers
// from plain members.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/hostif/GuiIf.h"
#include "engine/core/labelif/IField.h"
#include "engine/core/labelif/ILabel.h"
#include "engine/core/util/WideText.h"
#include "engine/core/view/LabelView.h"

namespace testsupport {

class TestField : public IField {
 public:
  TestField(std::u16string name, std::u16string content, bool logged)
      : name_(std::move(name)), content_(std::move(content)), logged_(logged) {}
  int CheckIfFieldToBeLogged(char16_t* name, int nameSize, char16_t* content, int contentSize) override {
    ovn::CopyStringW(name, logged_ ? name_.c_str() : u"", nameSize);
    ovn::CopyStringW(content, logged_ ? content_.c_str() : u"", contentSize);
    return logged_ ? 1 : 0;
  }

 private:
  std::u16string name_, content_;
  bool logged_;
};

class TestLabel : public ILabel {
 public:
  // `gui` may be null; the label owns it, as a real label does.
  TestLabel(CGuiIf* gui, CAppIf* app, CWorkspace* workspace, CSetupData* setup)
      : gui_(gui), app_(app), workspace_(workspace), setup_(setup) {}
  ~TestLabel() override {
    if (destroyed) *destroyed = true;
  }

  CGuiIf* GetGuiIf() const override { return gui_.get(); }
  CAppIf* GetAppIf() const override { return app_; }
  CWorkspace* GetWorkspace() const override { return workspace_; }
  CSetupData* GetSetupData() const override { return setup_; }
  tagLABEL_VIEW& View() override { return view_; }

  int RefreshLabel(int how) override {
    refreshes.push_back(how);
    return 1;
  }
  int IsNoRedraw() const override { return noRedraw; }
  int GetBusyCount() const override { return busy; }
  void RotateLabel180(int, int) override { ++turns; }
  void SetModifiedFlag(int m) override { modified = m; }
  int InitializeLabel(int mode, const tagBASIC_LABEL_DATA* data) override {
    initMode = mode;
    initData = data;
    return 1;
  }
  void SetAutoSaveInterval(int minutes) override { autoSave = minutes; }
  const char16_t* GetLabelFileName() const override { return fileName.c_str(); }
  IField* GetFieldAt(int index) const override {
    return index >= 0 && index < static_cast<int>(fields.size()) ? fields[index] : nullptr;
  }
  int GetPrinterName(char16_t* buffer, int subCode, std::intptr_t parameter) override {
    return printerFunction ? printerFunction(buffer, subCode, parameter) : 0;
  }
  void ReadPrinterSetting(PrinterSetting which, int* value) override {
    if (printerSetting) printerSetting(which, false, value);
  }
  void SetPrinterSetting(PrinterSetting which, int* value) override {
    if (printerSetting) printerSetting(which, true, value);
  }

  std::vector<int> refreshes;
  int noRedraw = 0, busy = 0, turns = 0, modified = 0, initMode = 0, autoSave = -1;
  const tagBASIC_LABEL_DATA* initData = nullptr;
  std::u16string fileName;
  std::vector<IField*> fields;
  std::function<int(char16_t*, int, std::intptr_t)> printerFunction;
  // The speed and darkness calls: which setting, set (or read), the value in place.
  std::function<void(PrinterSetting, bool, int*)> printerSetting;
  bool* destroyed = nullptr;

 private:
  std::unique_ptr<CGuiIf> gui_;
  CAppIf* app_;
  CWorkspace* workspace_;
  CSetupData* setup_;
  tagLABEL_VIEW view_{};
};

}  // namespace testsupport
