#include "engine/label/model/LabelUndoSite.h"

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "platform/trace/Clock.h"

namespace {}  // namespace

void CLabelUndoSite::BeforeRecording() {
  label_->RestoreVariableFields();
  label_->SetLastChangeTime(plat::TickCount());
}

plat::HGLOBAL CLabelUndoSite::SnapshotField(CField* field) {
  // The whole clipboard object: head, common record and the class's own parts.
  return field ? field->MakeClipFieldObject(0) : nullptr;
}

void CLabelUndoSite::PasteSnapshot(CField* field, plat::HGLOBAL snapshot) {
  if (!field || !snapshot) return;
  auto* record = static_cast<const tagCLIP_FIELD*>(plat::GlobalLock(snapshot));
  if (record) field->PasteField(record);
  plat::GlobalUnlock(snapshot);
}

void CLabelUndoSite::DestroyField(CField* field) { delete field; }

void CLabelUndoSite::AddFieldToList(CField* field) { label_->FieldList().FldAddEx(field, 1); }

int CLabelUndoSite::RemoveFieldFromList(CField* field) { return label_->FieldList().FldRemove(field); }

void CLabelUndoSite::SetModified() { label_->SetLabelModified(1); }

void CLabelUndoSite::ClearSelection() { label_->ClearSelection(); }

void CLabelUndoSite::FieldsChanged() { label_->FieldList().MarkChanged(); }

void CLabelUndoSite::TurnFieldWithLabel(CField* field, int quarterTurns) {
  if (quarterTurns == 1) {
    label_->RotateFieldWithLabel90(field);
  } else if (quarterTurns == 2) {
    label_->RotateFieldWithLabel180(field);
  } else if (quarterTurns == 3) {
    label_->RotateFieldWithLabel180(field);
    label_->RotateFieldWithLabel90(field);
  }
}

void CLabelUndoSite::AfterStep() {
  if (label_->IsNoRedraw()) return;
  label_->RefreshLabel(-1);
  CAppIf* app = label_->GetAppIf();
  if (app && app->Send(appif::kAskBeforeRedraw, nullptr) == 0 && !label_->Data().holdViewUpdates) {
    app->Send(appif::kFieldsChanged, nullptr);
    if (CGuiIf* gui = label_->GetGuiIf()) gui->Send(guiif::kRedrawLabelView, nullptr);
  }
}
