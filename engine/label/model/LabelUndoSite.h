// The label as its undo history sees it.
#pragma once
#include "engine/core/undo/UndoLabel.h"

class CLabel;

class CLabelUndoSite : public IUndoLabel {
 public:
  explicit CLabelUndoSite(CLabel* label) : label_(label) {}
  void BeforeRecording() override;
  plat::HGLOBAL SnapshotField(CField* field) override;
  void PasteSnapshot(CField* field, plat::HGLOBAL snapshot) override;
  void DestroyField(CField* field) override;
  void AddFieldToList(CField* field) override;
  int RemoveFieldFromList(CField* field) override;
  void SetModified() override;
  void ClearSelection() override;
  void FieldsChanged() override;
  void TurnFieldWithLabel(CField* field, int quarterTurns) override;
  void AfterStep() override;

 private:
  CLabel* label_;
};
