// The label as automatic saving sees it: its modified flag, busy counter and binary file.
#pragma once
#include "engine/core/autosave/AutoSave.h"

class CLabel;

class CLabelAutoSaveSite : public IAutoSaveSite {
 public:
  explicit CLabelAutoSaveSite(CLabel* label) : label_(label) {}
  int IsLabelModified() override;
  void SetLabelModified(int modified) override;
  void RaiseBusy() override;
  void LowerBusy() override;
  int SaveCopy(const std::u16string& path) override;
  int OpenCopy(const std::u16string& path) override;

 private:
  CLabel* label_;
};
