// Turning the whole label with its fields, and turning fields in place, with the undo
// records, selection and host notices that go with each.
#include "engine/core/graphics/Rotate.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"

namespace {
constexpr int kNoHostAnswer = 2;

WORD Word(const CField* f) { return static_cast<WORD>(f->Record().rotation); }
}  // namespace

void CLabel::RotateFieldWithLabel180(CField* field) {
  tagFIELD& r = field->Record();
  CRotate::HalfTurnBox(&r.box, data_.rec.width, data_.rec.height);
  const char dataType = field->GetFieldDataType();
  if (r.fieldType == kFieldGraphic || CRotate::IsSmallAngle(Word(field))) {
    field->RotateBitmap();
    field->RotateBitmap();
  }
  r.rotation = static_cast<std::int16_t>(CRotate::HalfTurnWord(r.fieldType, Word(field), dataType));
}

void CLabel::RotateFieldWithLabel90(CField* field) {
  tagFIELD& r = field->Record();
  CRotate::QuarterTurnBox(&r.box, data_.rec.height);
  const char dataType = field->GetFieldDataType();
  if (r.fieldType == kFieldGraphic || CRotate::IsSmallAngle(Word(field))) field->RotateBitmap();
  r.rotation = static_cast<std::int16_t>(CRotate::QuarterTurnWord(r.fieldType, Word(field), dataType));
}

void CLabel::AnnounceLabelTurn() {
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) f->SetFieldSelected(0);
  data_.selectionCount = 0;
  TellHostsSelectionCleared();
  if (data_.noDisplay || data_.holdViewUpdates) return;
  if (!AskRedrawBlocked()) SendGui(guiif::kRedrawLabelView);
}

void CLabel::RotateLabel180(int refresh, int undo) {
  int grouped = 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    if (!f->IsValidField()) continue;
    if (undo) {
      RecordUndo(URD_CHANGE, f, grouped);
      grouped = 1;
    }
    RotateFieldWithLabel180(f);
  }
  if (refresh) AnnounceLabelTurn();
}

void CLabel::RotateLabel90(int refresh, int undo) {
  int grouped = 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    if (!f->IsValidField()) continue;
    if (undo) {
      RecordUndo(URD_CHANGE, f, grouped);
      grouped = 1;
    }
    RotateFieldWithLabel90(f);
  }
  std::swap(data_.rec.width, data_.rec.height);
  if (refresh) {
    // the turn's own notices redraw the view once
    NewLabelSizeExEx(1, 0, 0);
    AnnounceLabelTurn();
  }
}

bool CLabel::SeveralSelected(CField* main) {
  if (main->IsFieldSelected() == 2) {
    for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f))
      if (f != main && f->IsFieldSelected() == 1) return true;
    return false;
  }
  for (CField* f = fieldList_->FldGetNextField(main); f; f = fieldList_->FldGetNextField(f))
    if (f->IsFieldSelected() == 1) return true;
  return false;
}

void CLabel::RotateFields90(int all) {
  CField* main = GetSelectedField();
  if (!main && !all) return;
  if (data_.formatDefined) {
    if (all)
      rotateAllfields();
    else if (SeveralSelected(main))
      rotateMultifields();
    else
      rotateField(main, 0, 1);
  }
  if (gui_) {
    if (data_.rec.flags & kLabelDoubleSided) {
      tagHOSTBLOCK sides;
      sides.w[1] = 1;
      gui_->Send(guiif::kSidesChanged, &sides);
    }
    tagHOSTBLOCK selection;
    selection.w[0] = ToWord(&data_.selectionCount);
    gui_->Send(guiif::kFieldsMoved, &selection);
  }
  SetLabelModified(1);
  if (main) main->UpdateStatusWindow();
}

void CLabel::rotateField(CField* field, int grouped, int undo) {
  if (!field || !field->IsValidField() || CRotate::IsSmallAngle(Word(field))) return;
  ++view_.holdScrollNotices[0];
  if (undo) RecordUndo(URD_CHANGE, field, grouped);
  tagFIELD& r = field->Record();
  const int old = r.rotation;
  const int turned = field->CalcNewOrientRotate();
  if (turned != old) {
    if (turned >= 0) r.rotation = static_cast<std::int16_t>(turned);
    if ((old & 1) != (turned & 1)) CRotate::InPlaceTurnBox(&r.box);
    field->PostHandleAfterFieldRotated();
  }
  --view_.holdScrollNotices[0];
}

void CLabel::rotateMultifields() {
  CField* main = GetSelectedField();
  if (!main) return;
  rotateField(main, 0, 1);
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f))
    if (f != main && f->IsFieldSelected() == 1) rotateField(f, 1, 1);
}

void CLabel::rotateAllfields() {
  int grouped = 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    rotateField(f, grouped, 1);
    grouped = 1;
  }
}

int CLabel::CheckIfSmallRotatePossible() {
  CField* only = nullptr;
  int selected = 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f))
    if (f->IsFieldSelected()) {
      only = f;
      ++selected;
    }
  if (selected != 1) return 0;
  const int type = only->Record().fieldType;
  return type == kFieldGraphic || (type == kFieldText && only->GetFieldFont() == 0) ? 1 : 0;
}

void CLabel::RotateSmall() {
  if (!CheckIfSmallRotatePossible()) return;
  CField* field = GetSelectedField();
  const WORD word = Word(field);
  const bool small = CRotate::IsSmallAngle(word);
  smallAngle_ = small ? CRotate::SmallAngle(word) : (word & 3) * 90;
  HostWord answer = kNoHostAnswer;
  if (gui_ && gui_->HasHost()) {
    tagHOSTBLOCK block;
    block.w[0] = ToWord(this);
    answer = gui_->Send(guiif::kAskSmallAngle, &block);
  }
  if (!answer) return;
  const int a = smallAngle_;
  // an unchanged angle changes nothing and leaves no undo step
  const bool unchanged = small ? CRotate::SmallAngle(word) == a : a == (word & 3) * 90;
  if (!unchanged) {
    RecordUndo(URD_CHANGE, field, 0);
    if (a % 90 != 0) {
      RECT box = field->Record().box;
      field->RotateOneDegreeTextOrBitmap(a, &box);
      field->Record().box = box;
    } else {
      field->unRotateField(small ? 1 : 0, a, field->Record().fieldType);
    }
  }
  field->UpdateStatusWindow();
  if (gui_) {
    tagHOSTBLOCK selection;
    selection.w[0] = ToWord(&data_.selectionCount);
    gui_->Send(guiif::kFieldsMoved, &selection);
  }
}
