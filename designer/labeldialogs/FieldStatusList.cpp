#include "designer/labeldialogs/FieldStatusList.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/Lengths.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/EditFieldName.h"

namespace designer {
namespace {

// The in-place edit 1105: the name filter for the name row, the number filter elsewhere.
class ValueDelegate : public QStyledItemDelegate {
 public:
  ValueDelegate(CDlgDisplayFieldStatus& list) : QStyledItemDelegate(list.List()), list_(list) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* edit = ui::Named(new ui::CEditFieldName(parent), 1105);
    edit->mode = index.row() == CDlgDisplayFieldStatus::kRowName ? ui::CEditFieldName::kName
                                                                 : ui::CEditFieldName::kNumber;
    return edit;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* edit = static_cast<ui::CEditFieldName*>(editor);
    edit->setText(index.data().toString());
    edit->selectAll();
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    list_.ApplyValue(index.row(), static_cast<ui::CEditFieldName*>(editor)->text());
  }

 private:
  CDlgDisplayFieldStatus& list_;
};

}  // namespace

CDlgDisplayFieldStatus::CDlgDisplayFieldStatus(const DialogHost& host, QWidget* parent) : QWidget(parent), host_(host) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = ui::Named(new QTableWidget(0, 2, this), 1119);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::SelectedClicked);
  list_->verticalHeader()->hide();
  const QString property = host.QText(engtext::IDS_PROPERTY), value = host.QText(engtext::IDS_VALUE);
  list_->setHorizontalHeaderLabels({property.isEmpty() ? "Property" : property, value.isEmpty() ? "Value" : value});
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setItemDelegateForColumn(1, new ValueDelegate(*this));
  layout->addWidget(list_);
}

void CDlgDisplayFieldStatus::ClearRows() {
  list_->setRowCount(0);
  editable_.clear();
}

void CDlgDisplayFieldStatus::SetRow(int row, const QString& name, const QString& value, bool editable) {
  if (row < 0) return;
  if (row >= list_->rowCount()) list_->setRowCount(row + 1);
  if (static_cast<int>(editable_.size()) <= row) editable_.resize(static_cast<std::size_t>(row) + 1, false);
  editable_[static_cast<std::size_t>(row)] = editable;
  auto* nameItem = new QTableWidgetItem(name);
  nameItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  auto* valueItem = new QTableWidgetItem(value);
  // only rows the field marked editable open an editor
  valueItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags));
  list_->setItem(row, 0, nameItem);
  list_->setItem(row, 1, valueItem);
}

void CDlgDisplayFieldStatus::ResizeList() {
  list_->resizeColumnsToContents();
  list_->horizontalHeader()->setStretchLastSection(true);
  int height = list_->horizontalHeader()->height() + 2 * list_->frameWidth();
  for (int r = 0; r < list_->rowCount(); ++r) height += list_->rowHeight(r);
  list_->setFixedHeight(height);
}

QString CDlgDisplayFieldStatus::RowValue(int row) const {
  const QTableWidgetItem* item = list_->item(row, 1);
  return item ? item->text() : QString();
}

bool CDlgDisplayFieldStatus::RowEditable(int row) const {
  return row >= 0 && row < static_cast<int>(editable_.size()) && editable_[static_cast<std::size_t>(row)];
}

QString CDlgDisplayFieldStatus::Length(int mm10) const {
  return QString::fromStdU16String(LengthText(mm10, host_.IsMetric()));
}

void CDlgDisplayFieldStatus::ShowFieldValue(CField& field, int row) {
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
    default: return;
  }
  if (QTableWidgetItem* item = list_->item(row, 1)) item->setText(value);
}

void CDlgDisplayFieldStatus::ApplyValue(int row, const QString& text) {
  if (!label_ || !RowEditable(row) || applying_) return;
  applying_ = true;
  CField* field = label_->GetSelectedField();
  if (field) {
    label_->RestoreVariableFields();
    // the field records its undo point itself, only when it takes the value
    const int taken = label_->GetDriver() ? field->SetNewFieldStatusProperty(row, text.toStdU16String().c_str()) : 0;
    ShowFieldValue(*field, row);  // what the field holds now, taken or not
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
