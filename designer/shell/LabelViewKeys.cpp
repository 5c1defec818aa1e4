// The label view's keys and the property editing of its fields.
#include <QKeyEvent>

#include <memory>

#include "designer/shell/CommandIds.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/LabelViewMouse.h"
#include "designer/shell/MainFrame.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldEditors.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/job/PrintLabel.h"

namespace designer {
namespace {

int ArrowCode(int key) {
  switch (key) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
  }
}

}  // namespace

bool LabelViewEditing::OnKey(QKeyEvent* e, bool down) {
  if (e->key() == Qt::Key_Shift) handler_.shift = down;
  if (e->key() == Qt::Key_Control) handler_.ctrl = down;
  if (!down || !label_) return false;
  handler_.shift = e->modifiers() & Qt::ShiftModifier;
  if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
    handler_.SelectNextField(e->key() == Qt::Key_Backtab || handler_.shift);
    UpdateMainFieldStatus();
    view_.SelectionChanged();
    return true;
  }
  if (const int arrow = ArrowCode(e->key())) {
    if (EditLock() || !MainField() || handler_.OperationUnderWay() || label_->FieldList().GetCount() == 0) return true;
    handler_.BeginOperation();
    // the steps of one press, and the presses a held key repeats, are one undo step
    const int steps = std::max(1, e->count());
    for (int i = 0; i < steps; ++i) handler_.MoveWithArrowKey(arrow, i > 0 || e->isAutoRepeat());
    handler_.EndOperation();
    view_.Document().SetModifiedFlag(true);
    view_.LabelChanged();
    view_.Document().Hub().Frame().StateChanged();
    UpdateMainFieldStatus();
    return true;
  }
  if (e->key() == Qt::Key_Delete) {
    // deletes without touching the clipboard
    if (!EditLock()) view_.Document().Hub().Frame().Execute(cmd::kDelete);
    return true;
  }
  return false;
}

int LabelViewEditing::RunFieldPropertyEditing(CField* field, int newField) {
  if (!label_ || !field) return 0;
  label_->GetGlobalCounters();
  const bool twoSided = label_->IsDoubleSidedLabel();
  if (twoSided) field->Record().valid = 0;
  label_->Printer().PageSide(field->IsFieldOnBackSide());
  const int changed = ::EditFieldProperties(*field, newField);
  field->Record().valid = 1;
  if (ShowsBackOnly(*label_)) field->MoveFieldToSide(1);
  if (changed) {
    const char16_t* name = field->FieldName();
    if (name[0] == u'>' && name[1]) field->DropLinkedFieldToMother();
  }
  return changed;
}

bool LabelViewEditing::EditSelectedFieldProperties(CField* field) {
  if (!label_ || !field || EditLock()) return false;
  label_->FieldList().UpdateInternalFieldList(label_->FieldList().GetFieldTableSortOrder());
  std::unique_ptr<CField> before(field->CloneField(label_));
  const bool changed = RunFieldPropertyEditing(field, 0) != 0;
  if (changed) {
    view_.Document().SetModifiedFlag(true);
    if (field->IsTextField() && before) {
      CFieldList& list = label_->FieldList();
      for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f))
        if (f != field && f->IsFieldSelected()) f->MoveChangesToOtherSelectedTextField(field, before.get());
    }
    if (view_.Document().Hub().Panes().updateFieldItem) view_.Document().Hub().Panes().updateFieldItem(field);
    label_->RefreshLabel(-1);
    view_.LabelChanged();
    view_.Document().Hub().Frame().StateChanged();
  }
  return changed;
}

bool LabelViewEditing::CheckCounters() {
  if (!label_) return true;
  if (label_->PrintJob().pCheckIfPrinterCanSerial(&label_->Record(), nullptr)) return true;
  view_.Document().Hub().Frame().Execute(cmd::kCounterInfo);
  return false;
}

}  // namespace designer
