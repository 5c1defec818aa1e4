// The label's operations on its fields: making, adding, removing, reordering, locking and
// querying them, with the undo records of every step a user can take back.
#include <array>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"

namespace {
constexpr int kMaxAutoDepth = 5;
constexpr int kComposeChars = 999;

// What the field rooms register for each type number.
struct RegisteredKind {
  FieldFactory create = nullptr;
  const proptext::PropEntry* properties = nullptr;
};
std::array<RegisteredKind, kFieldTypeSlots>& Registered() {
  static std::array<RegisteredKind, kFieldTypeSlots> table{};
  return table;
}
}  // namespace

const FieldTypeInfo* FindFieldType(int number) {
  for (const FieldTypeInfo& info : kFieldTypeTable)
    if (info.number == number) return &info;
  return nullptr;
}

void RegisterFieldType(int type, FieldFactory factory, const proptext::PropEntry* properties) {
  if (!FindFieldType(type)) return;
  Registered()[type] = RegisteredKind{factory, properties};
}

FieldFactory RegisteredFieldType(int type) { return FindFieldType(type) ? Registered()[type].create : nullptr; }

const proptext::PropEntry* RegisteredFieldProperties(int type) {
  return FindFieldType(type) ? Registered()[type].properties : nullptr;
}

int NextFieldDataSource(int type, int previous) {
  const FieldTypeInfo* info = FindFieldType(type);
  if (!info || info->dataSources.empty()) return 0;
  if (previous < 0) return info->dataSources.front();
  if (previous == 0 || previous > 0xFF) return 0;
  const std::size_t at = info->dataSources.find(char(previous));
  return at != std::string_view::npos && at + 1 < info->dataSources.size() ? info->dataSources[at + 1] : 0;
}

bool FieldAcceptsDataSource(int type, char dataSource) {
  const FieldTypeInfo* info = FindFieldType(type);
  return info && dataSource &&
         (info->dataSources.find(dataSource) != std::string_view::npos ||
          info->carriedSources.find(dataSource) != std::string_view::npos);
}

CField* CLabel::GetNewFieldFromType(int type, CLabel* label) {
  if (!FindFieldType(type)) return nullptr;
  FieldFactory make = Registered()[type].create;
  return make ? make(label) : nullptr;
}

int CLabel::GetFieldTypeUsedIndex(int type) {
  if (type == kFieldNone || type < 0 || type > kFieldRtfText) return -1;
  return type < kFieldNone ? type : type - 1;
}

void CLabel::RecordUndo(int kind, CField* field, int grouped) { undo_->AddUndoPoint(kind, field, grouped); }

int CLabel::AddField(CField* field, int withUndo, int notify) {
  if (!field) return 0;
  if (!withUndo) return fieldList_->FldAddEx(field, notify);
  // The box comes as seen in the view; the label keeps it unturned.
  const int w = data_.rec.width, h = data_.rec.height;
  RECT& box = field->Record().box;
  const RECT b = box;
  switch (data_.extra.viewRotation) {
    case 1:
      box = RECT{b.top, h - b.right, b.bottom, h - b.left};
      field->Record().rotation = 3;
      break;
    case 2:
      box = RECT{w - b.right, h - b.bottom, w - b.left, h - b.top};
      field->Record().rotation = 2;
      break;
    case 3:
      box = RECT{w - b.bottom, b.left, w - b.top, b.right};
      field->Record().rotation = 1;
      break;
    default:
      break;
  }
  fieldList_->FldAddEx(field, notify);
  RecordUndo(URD_CREATE, field, 0);
  return 1;
}

int CLabel::AddFieldEx(CField* field, int withUndo, int notify) {
  if (!field) return 0;
  fieldList_->FldAddEx(field, notify);
  if (withUndo) RecordUndo(URD_CREATE, field, 0);
  return 1;
}

int CLabel::DeleteField(CField* field) {
  int removed = fieldList_->FldRemove(field);
  if (removed) SetLabelModified(1);
  return removed;
}

void CLabel::DeleteAllFields() {
  ++data_.busy;
  CloseServerConversations();
  if (app_) app_->NotifyFieldsCleared();
  // the history would otherwise keep pointers to the fields destroyed here
  undo_->ClearAll();
  fieldList_->Clear();
  --data_.busy;
  numberOfFields_ = 0;
  data_.mouseAction = 0;
}

CField* CLabel::GetSelectedField() { return fieldList_->FldGetFirstSelectedField(); }

void CLabel::ClearSelection() {
  data_.mouseAction = 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) f->SetFieldSelected(0);
  data_.selectionCount = 0;
  TellHostsSelectionCleared();
}

void CLabel::RemoveSelectedFields() {
  int grouped = 0;
  while (CField* field = GetSelectedField()) {
    RecordUndo(URD_DELETE, field, grouped);
    grouped = 1;
    fieldList_->FldRemove(field);
    SetLabelModified(1);
  }
  ClearSelection();
}

void CLabel::MoveSelectedField(int how) {
  CField* field = GetSelectedField();
  if (!field) return;
  switch (how) {
    case 1:
      fieldList_->FldMoveTop(field, 1, 0);
      break;
    case 2:
      fieldList_->FldMoveUp(field, 1, 0);
      break;
    case 3:
      fieldList_->FldMoveDown(field, 1, 0);
      break;
    case 4:
      fieldList_->FldMoveBottom(field, 1, 0);
      break;
    default:
      return;
  }
  fieldList_->MarkChanged();
  fieldList_->FillCurrentTable();
}

void CLabel::LockSelectedFields(int locked) {
  int grouped = 0;
  for (CField* f = GetSelectedField(); f; f = fieldList_->FldGetNextSelectedField(f)) {
    RecordUndo(URD_CHANGE, f, grouped);
    grouped = 1;
    f->SetLocked(locked);
  }
}

void CLabel::LockAllFields(int locked) {
  fieldList_->FillCurrentTable();
  int grouped = 0;
  for (int i = 0; CField* f = GetFieldAt(i); ++i) {
    RecordUndo(URD_CHANGE, f, grouped);
    grouped = 1;
    f->SetLocked(locked);
  }
}

void CLabel::MultiHilite_RemoveAll() {
  if (!data_.formatDefined) return;
  fieldList_->FillCurrentTable();
  for (int i = 0; CField* f = GetFieldAt(i); ++i)
    if (f->Record().fieldType == kFieldText) f->HiLiteField(0, 0, 0);
}

int CLabel::CalcNoFieldToPrint() {
  fieldList_->FillCurrentTable();
  int count = 0;
  for (int i = 0; CField* f = GetFieldAt(i); ++i)
    if (f->IsValidField() && !f->IsFieldDisabled()) ++count;
  return count;
}

int CLabel::GetInternalFieldNummber(CField* field) {
  fieldList_->FillCurrentTable();
  for (int i = 0; CField* f = GetFieldAt(i); ++i)
    if (f == field) return i + 1;
  return -1;
}

int CLabel::CheckIfLabelHasVariableBitmap() {
  if (!data_.formatDefined) return 0;
  fieldList_->FillCurrentTable();
  for (int i = 0; CField* f = GetFieldAt(i); ++i)
    if (f->HasVariableBitmap()) return 1;
  return 0;
}

int CLabel::CheckVariableField() {
  if (!data_.formatDefined) return 0;
  fieldList_->FillCurrentTable();
  int sum = 0;
  for (int i = 0; CField* f = GetFieldAt(i); ++i) sum += f->IsVariableField();
  return sum;
}

int CLabel::pCheckAutoRepeat() {
  if (!data_.formatDefined) return 0;
  fieldList_->FillCurrentTable();
  const bool twoSided = (data_.rec.flags & kLabelDoubleSided) != 0;
  for (int i = 0; CField* f = GetFieldAt(i); ++i) {
    Printer().PageSide(twoSided && f->IsFieldOnBackSide() ? 1 : 0);
    if (f->CheckIfFieldDataChangesDuringPrint()) return 0;
  }
  return 1;
}

int CLabel::bCheckIfOtherFieldsAreAuto(CField* field, const char16_t* sourceName, int* index, int* automatic,
                                       int* concatenated, char16_t* text) {
  // The depth belongs to this label, so labels of other threads never share it.
  if (autoDepth_ == 0) {
    *automatic = 0;
    *concatenated = 0;
  }
  if (autoDepth_ >= kMaxAutoDepth) return 0;
  ++autoDepth_;
  std::u16string name = CField::ExtractOtherFieldName(sourceName);
  if (name.find(u'+') != std::u16string::npos) *concatenated = 1;
  *index = depend_->SearchForOtherFieldName(name.c_str());
  int result = 0;
  if (*index >= 0) {
    char16_t buffer[kComposeChars + 1] = {};
    int concatenatedHere = 0;
    result = field->CopyOtherFields(0, buffer, kComposeChars, sourceName, automatic, &concatenatedHere, *index);
    if (text && (result || *automatic)) std::char_traits<char16_t>::copy(text, buffer, kComposeChars + 1);
    if (!result && !*automatic) {
      CField* source = nullptr;
      CField** list = fieldList_->UpdateInternalFieldList(CFieldList::kListOrder);
      if (list && *index < int(fieldList_->GetCount())) source = list[*index];
      fieldList_->FillCurrentTable();
      if (source && source->CheckIfDBflagSetForField()) {
        *automatic = 1;
      } else if (source && source->GetFieldDataType() == kDataOtherFields) {
        char16_t sourceOfSource[400] = {};
        source->GetFieldOtherFieldName(sourceOfSource);
        char16_t found[kComposeChars + 1] = {};
        int innerIndex = -1;
        result = bCheckIfOtherFieldsAreAuto(source, sourceOfSource, &innerIndex, automatic, concatenated, found);
        if (text && (result || *automatic)) std::char_traits<char16_t>::copy(text, found, kComposeChars + 1);
      } else if (source && source->GetFieldDataType() == kDataOperator) {
        *automatic = 1;
      }
    }
  }
  --autoDepth_;
  return result;
}
