// The label's side of its multi-up pages: the field list of the physical label (one copy
// of every field per cell), filled from the label's fields, and swapped in with the page's
// record while the page prints.
#include <string>
#include <vector>

#include "engine/core/pages/ColRow.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"

namespace {
std::u16string LabelMultiUpNumber(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

std::vector<CField*> FieldsOf(const CFieldList* list) {
  std::vector<CField*> out;
  for (CField* f = list ? list->FldGetFirstField() : nullptr; f; f = list->FldGetNextField(f)) out.push_back(f);
  return out;
}
}  // namespace

MultiUpRecord CLabel::MultiUpRecordOf(const tagLABEL_NEW& record) {
  MultiUpRecord r;
  r.flags = record.flags;
  r.width = record.width;
  r.height = record.height;
  r.topMargin = record.topMargin;
  r.columns = record.columns;
  r.rows = record.rows;
  r.horPitch = record.horPitch;
  r.verPitch = record.verPitch;
  r.noEmptyLabels = record.noEmptyLabels;
  return r;
}

int CLabel::MultiUpFieldCount() { return static_cast<int>(fieldList_->GetCount()); }

int CLabel::MultiUpPageSize() { return data_.extra.pageSize; }

int CLabel::MultiUpMediaGap() {
  char16_t empty[2] = {};
  return Printer().MediaGap(empty, 0);
}

void CLabel::MultiUpNewList() {
  MultiUpFreeList();
  // Filled by hand and never counted for the label: the label's field count stays its own.
  multiUpList_ = std::make_unique<CFieldList>(this, 0, 1);
}

void CLabel::MultiUpFreeList() {
  const int count = numberOfFields_;
  multiUpList_.reset();
  numberOfFields_ = count;
}

void CLabel::MultiUpCopyCell(int column, int row, int dx, int dy) {
  if (!multiUpList_) return;
  for (CField* f : FieldsOf(fieldList_.get())) {
    CField* copy = f->CopyFieldWithoutObjects(this);
    if (!copy) {
      // A class without its own copy: a clone placed where the field is.
      copy = f->CloneField(this);
      if (!copy) continue;
      copy->Record().box = f->Record().box;
    }
    copy->AdjustFieldBox(dx, dy);
    if (f->FieldName()[0])
      copy->SetFieldName((LabelMultiUpNumber(column) + LabelMultiUpNumber(row) + f->FieldName()).c_str());
    copy->TakeCounterSectionOf(*f, f->OwnFieldIndex());
    copy->SetFieldToFixedData();
    multiUpList_->FldAddEx(copy, 0);
  }
}

void CLabel::MultiUpFillCell(int cell, int subLabelNumber) {
  const std::vector<CField*> own = FieldsOf(fieldList_.get());
  const std::vector<CField*> page = FieldsOf(multiUpList_.get());
  for (std::size_t i = 0; i < own.size(); ++i) {
    const std::size_t at = std::size_t(cell) * own.size() + i;
    if (at >= page.size()) return;
    CField* f = own[i];
    CField* copy = page[at];
    // a kind's content copy takes the field's record whole: the cell's place and name
    // would go with it, and every cell would print over the first
    const RECT place = copy->Record().box;
    const std::u16string name = copy->FieldName();
    copy->CopyContentAndDataObjects(f);
    const RECT& size = f->Record().box;
    copy->Record().box = RECT{place.left, place.top, place.left + (size.right - size.left),
                              place.top + (size.bottom - size.top)};
    copy->SetFieldName(name.c_str());
    copy->SetFieldToFixedData();
    if (copy->IsCountField()) copy->SetAutoIndex(subLabelNumber);
  }
}

void CLabel::MultiUpDeletePageObjects() {
  for (CField* f : FieldsOf(multiUpList_.get())) f->DeleteObjectForField();
}

void CLabel::MultiUpSwapIn(int fieldCount, int copies, const MultiUpRecord& record) {
  if (multiUpSwapped_ || !multiUpList_) return;
  multiUpSwapped_ = 1;
  savedFieldCount_ = GetNumberOfFields();
  savedCopies_ = copies_;
  savedRecord_ = data_.rec;
  savedFlushing_ = data_.multiUpFlushing;
  std::swap(fieldList_, multiUpList_);
  data_.multiUpFlushing = 1;  // the page's count stands until it is swapped out
  fieldList_->UpdateInternalFieldList(fieldList_->GetFieldTableSortOrder());
  numberOfFields_ = fieldCount;
  copies_ = copies;
  data_.rec.flags = record.flags;
  data_.rec.width = static_cast<std::uint16_t>(record.width);
  data_.rec.height = static_cast<std::uint16_t>(record.height);
  data_.rec.topMargin = static_cast<std::int16_t>(record.topMargin);
  data_.rec.columns = static_cast<std::uint8_t>(record.columns);
  data_.rec.rows = static_cast<std::uint8_t>(record.rows);
  data_.rec.horPitch = static_cast<std::uint16_t>(record.horPitch);
  data_.rec.verPitch = static_cast<std::uint16_t>(record.verPitch);
}

void CLabel::MultiUpSwapOut() {
  if (!multiUpSwapped_) return;
  multiUpSwapped_ = 0;
  std::swap(fieldList_, multiUpList_);
  data_.multiUpFlushing = savedFlushing_;
  numberOfFields_ = savedFieldCount_;
  copies_ = savedCopies_;
  data_.rec = savedRecord_;
}

void CLabel::MultiUpPrintPage(const MultiUpRecord& record, const MultiUpPrintTexts& texts, int copies, int empty) {
  if (!multiUpPrinter_) return;
  const int saved = data_.printing, held = data_.holdViewUpdates;
  data_.printing = 1;
  data_.holdViewUpdates = 1;
  multiUpPrinter_(record, texts, copies, empty);
  data_.printing = saved;
  data_.holdViewUpdates = held;
}

void CLabel::MultiUpResetPageState() { multiUpPageMarked_ = 0; }

void CLabel::MultiUpMarkPageState() { multiUpPageMarked_ = 1; }
