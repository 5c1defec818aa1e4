// What the undo history asks of the label whose field edits it keeps. The label implements
// it; the history sees fields only as pointers it hands back.
#pragma once
#include "platform/memory/GlobalMem.h"

class CField;

class IUndoLabel {
 public:
  virtual ~IUndoLabel() = default;
  // Before a recording: variable fields get their data back, the change time is taken.
  virtual void BeforeRecording() = 0;
  // A snapshot of the field's present state (owned by the caller), and putting one back.
  virtual plat::HGLOBAL SnapshotField(CField* field) = 0;
  virtual void PasteSnapshot(CField* field, plat::HGLOBAL snapshot) = 0;
  // A field the history owns is destroyed.
  virtual void DestroyField(CField* field) = 0;
  // Back into the field list with the list's notice.
  virtual void AddFieldToList(CField* field) = 0;
  // Out of the field list; 1 when it was there.
  virtual int RemoveFieldFromList(CField* field) = 0;
  // The label becomes modified and tells its view.
  virtual void SetModified() = 0;
  // Every field unselected; the host hears codes 43 and 47.
  virtual void ClearSelection() = 0;
  // The field list is marked changed and its current array rebuilt.
  virtual void FieldsChanged() = 0;
  // Turns a field with the label by quarter turns (1 to 3).
  virtual void TurnFieldWithLabel(CField* field, int quarterTurns) = 0;
  // After an undo or redo: refresh and announce, unless the label shows nothing.
  virtual void AfterStep() = 0;
};
