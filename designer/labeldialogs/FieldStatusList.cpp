#include "designer/labeldialogs/FieldStatusList.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/Lengths.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/list/MyListCtrl.h"
#include "ui/widgets/EditFieldName.h"

namespace designer {

CDlgDisplayFieldStatus::CDlgDisplayFieldStatus(const DialogHost& host, QWidget* parent) : QWidget(parent), host_(host) {
  // the pane's colour, which follows the main window's look
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = ui::Named(new ui::CMyListCtrl(this), 1119);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->noSortByClick = true;
  list_->setFont(font());
  list_->InsertColumn(0, host.QText(engtext::IDS_PROPERTY), Qt::AlignLeft, 50);
  list_->InsertColumn(1, host.QText(engtext::IDS_VALUE), Qt::AlignLeft, 50);
  // the in-place edit 1105: the name filter for the name row, the number filter elsewhere
  edit_ = ui::Named(new ui::CEditFieldName(this), 1105);
  edit_->hide();
  list_->SetValueColumnEditHandlers(
      1, [this](QWidget**, int row, int column, QString*, std::intptr_t, ui::EditGrid*, int) { return OnBeginValueEdit(row, column); },
      [this](QWidget**, int row, int column, QString*, std::intptr_t, ui::EditGrid*, int accept) {
        return OnEndValueEdit(row, column, edit_->text(), accept);
      },
      edit_);
  layout->addWidget(list_);
}

int CDlgDisplayFieldStatus::OnBeginValueEdit(int row, int column) {
  if (!label_ || column != 1 || !RowEditable(row)) return 0;
  edit_->mode = row == kRowName ? ui::CEditFieldName::kName : ui::CEditFieldName::kNumber;
  return 1;
}

// The field takes the value or not; the row shows what the field holds either way, so the
// list keeps no typed text of its own.
int CDlgDisplayFieldStatus::OnEndValueEdit(int row, int column, const QString& text, int accept) {
  if (accept && column == 1 && RowEditable(row)) ApplyValue(row, text);
  return 0;
}

void CDlgDisplayFieldStatus::ClearRows() {
  if (list_->Editing()) list_->EndEdit(0);
  list_->DeleteAllItems();
  editable_.clear();
}

void CDlgDisplayFieldStatus::SetRow(int row, const QString& name, const QString& value, bool editable) {
  if (row < 0) return;
  while (list_->GetItemCount() <= row) list_->InsertItem(list_->GetItemCount(), QString());
  if (static_cast<int>(editable_.size()) <= row) editable_.resize(static_cast<std::size_t>(row) + 1, false);
  editable_[static_cast<std::size_t>(row)] = editable;
  list_->SetItemText(row, 0, name);
  list_->SetItemText(row, 1, value);
}

void CDlgDisplayFieldStatus::ResizeList() {
  list_->AutoSizeColumns(6);
  int height = list_->horizontalHeader()->height() + 2 * list_->frameWidth();
  for (int r = 0; r < list_->GetItemCount(); ++r) height += list_->rowHeight(r);
  if (height != list_->height()) list_->setFixedHeight(height);
}

QString CDlgDisplayFieldStatus::RowValue(int row) const { return list_->GetItemText(row, 1); }

bool CDlgDisplayFieldStatus::RowEditable(int row) const {
  return row >= 0 && row < static_cast<int>(editable_.size()) && editable_[static_cast<std::size_t>(row)];
}

QString CDlgDisplayFieldStatus::Length(int mm10) const {
  return QString::fromStdU16String(LengthText(mm10, host_.IsMetric()));
}

bool CDlgDisplayFieldStatus::ShowFieldValue(CField& field, int row) {
  const RECT& b = field.Record().box;
  QString value;
  switch (row) {
    case kRowName: value = QString::fromStdU16String(field.FieldName()); break;
    case kRowX: value = Length(b.left); break;
    case kRowY: value = Length(b.top); break;
    case kRowWidth: value = Length(b.right - b.left); break;
    case kRowHeight: value = Length(b.bottom - b.top); break;
    case kRowCentreX: value = Length(b.left + (b.right - b.left) / 2); break;
    case kRowCentreY: value = Length(b.top + (b.bottom - b.top) / 2); break;
    default: return false;
  }
  list_->SetItemText(row, 1, value);
  return true;
}

void CDlgDisplayFieldStatus::ApplyValue(int row, const QString& text) {
  if (!label_ || !RowEditable(row) || applying_) return;
  applying_ = true;
  CField* field = label_->GetSelectedField();
  if (field) {
    label_->RestoreVariableFields();
    // the field records its undo point itself, only when it takes the value
    const int taken = label_->GetDriver() ? field->SetNewFieldStatusProperty(row, text.toStdU16String().c_str()) : 0;
    // what the field holds now, taken or not; a row the list cannot read back shows the
    // value the field took
    if (!ShowFieldValue(*field, row) && taken) list_->SetItemText(row, 1, text);
    if (taken) {
      const int partner = row == kRowX ? kRowCentreX : row == kRowY ? kRowCentreY : row == kRowCentreX ? kRowX
                          : row == kRowCentreY ? kRowY : -1;
      if (partner >= 0) ShowFieldValue(*field, partner);
      label_->SetLabelModified(1);
      if (onModified) onModified();
      if (onRedraw) onRedraw();
    }
  }
  applying_ = false;
}

}  // namespace designer
