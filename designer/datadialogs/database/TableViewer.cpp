#include "designer/datadialogs/database/TableViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/datadialogs/database/InternalDB.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/content/RecordSet.h"
#include "engine/label/model/Label.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"
#include "ui/sheet/ControlIds.h"
#include "ui/QtText.h"

namespace designer {
namespace {

constexpr int kFillStep = 2000;  // rows read per turn of the event loop after the first fill
constexpr int kTableViewerNameChars = 200;

using ui::Q;

QString Unbracketed(QString text) { return text.remove('[').remove(']'); }

// The part before the first "." of every name that has one, when they all have the same.
QString CommonTable(const QStringList& names) {
  QString table;
  for (const QString& n : names) {
    const int dot = n.indexOf('.');
    if (dot < 0) continue;
    const QString part = n.left(dot);
    if (table.isEmpty()) table = part;
    else if (table != part) return {};
  }
  return table;
}

void SavePlacementOf(QWidget& w, const std::u16string& settingsFile, const char* section) {
  const std::string file = plat::Utf16ToUtf8(settingsFile);
  if (file.empty()) return;
  const QRect r = w.geometry();
  plat::ini::Set(file, section, "XPos", std::to_string(r.x()));
  plat::ini::Set(file, section, "YPos", std::to_string(r.y()));
  plat::ini::Set(file, section, "Width", std::to_string(r.width()));
  plat::ini::Set(file, section, "Height", std::to_string(r.height()));
}

void RestorePlacementOf(QWidget& w, const std::u16string& settingsFile, const char* section) {
  const std::string file = plat::Utf16ToUtf8(settingsFile);
  if (file.empty() || !plat::ini::GetInt(file, section, "XPos", 0)) return;
  const QRect r(plat::ini::GetInt(file, section, "XPos", 0), plat::ini::GetInt(file, section, "YPos", 0),
                plat::ini::GetInt(file, section, "Width", 0), plat::ini::GetInt(file, section, "Height", 0));
  if (r.width() > 0 && r.height() > 0) w.setGeometry(r);
}

}  // namespace

CDlgViewDbData::CDlgViewDbData(const DialogHost& host, CLabel& label, QWidget* parent)
    : QDialog(parent), host_(host), label_(label) {
  setWindowTitle(host.QText(engtext::IDS_DLG_VIEWDATABASE));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(ui::Named(new QLabel(host_.QText(engtext::IDS_DLG_SEARCHFOR), this), 1108));
  searchText_ = ui::Named(new QLineEdit(this), kSearchText);
  searchText_->setMaxLength(499);
  top->addWidget(searchText_);
  search_ = ui::Named(new QPushButton(host_.QText(engtext::IDS_DLG_SEARCH), this), kSearch);
  top->addWidget(search_);
  tableNameLabel_ = ui::Named(new QLabel(host_.QText(engtext::IDS_DLG_TABLENAME), this), 1106);
  tableName_ = ui::Named(new QLabel(this), kTableName);
  top->addWidget(tableNameLabel_);
  top->addWidget(tableName_);
  layout->addLayout(top);
  filter_.setSourceModel(&model_);
  list_ = ui::Named(new QTableView(this), kList);
  list_->setModel(&filter_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->verticalHeader()->hide();
  list_->setSortingEnabled(true);
  list_->sortByColumn(0, Qt::AscendingOrder);
  layout->addWidget(list_, 1);
  auto* bottom = new QGridLayout;
  bottom->addWidget(ui::Named(new QLabel(host_.QText(engtext::IDS_DLG_NOOFRECORDS), this), 1102), 0, 0);
  count_ = ui::Named(new QLabel("0", this), kCount);
  bottom->addWidget(count_, 0, 1);
  filteredLabel_ = ui::Named(new QLabel(host_.QText(engtext::IDS_DLG_FILTERED), this), kFilteredLabel);
  filtered_ = ui::Named(new QLabel(this), kFiltered);
  bottom->addWidget(filteredLabel_, 0, 2);
  bottom->addWidget(filtered_, 0, 3);
  checkAll_ = ui::Named(new QPushButton(host_.QText(engtext::IDS_DLG_CHECKALL), this), kCheckAll);
  uncheckAll_ = ui::Named(new QPushButton(host_.QText(engtext::IDS_DLG_UNCHECKALL), this), kUncheckAll);
  bottom->addWidget(checkAll_, 1, 0);
  bottom->addWidget(uncheckAll_, 1, 1);
  previewBox_ = ui::Named(new QCheckBox(host_.QText(engtext::IDS_DLG_LABELPREVIEW), this), kPreview);
  bottom->addWidget(previewBox_, 1, 2);
  move_ = ui::Named(new QPushButton(host_.QText(engtext::IDS_DLG_MOVETOSELECTEDRECORDQUIT), this), kMove);
  quit_ = ui::Named(new QPushButton(host_.QText(engtext::IDS_CANCEL), this), 2);
  bottom->addWidget(move_, 1, 3);
  bottom->addWidget(quit_, 1, 4);
  layout->addLayout(bottom);
  filteredLabel_->hide();
  filtered_->hide();

  connect(search_, &QPushButton::clicked, this, [this] { Search(searchText_->text()); });
  connect(searchText_, &QLineEdit::returnPressed, this, [this] { Search(searchText_->text()); });
  connect(searchText_, &QLineEdit::textChanged, this, [this] { UpdateSearchCaption(); });
  connect(checkAll_, &QPushButton::clicked, this, [this] { SetChecks(true); });
  connect(uncheckAll_, &QPushButton::clicked, this, [this] { SetChecks(false); });
  connect(move_, &QPushButton::clicked, this, [this] { OnMoveToSelected(); });
  connect(quit_, &QPushButton::clicked, this, [this] { reject(); });
  // a check or a typed quantity changes the total by its rows alone
  connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& first, const QModelIndex& last) {
    if (!busy_) AdjustTotal(first.row(), last.row());
  });
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateCheckCaptions(); });
}

int CDlgViewDbData::exec() {
  Prepare();
  return QDialog::exec();
}

void CDlgViewDbData::Prepare() {
  if (initialised_) return;
  initialised_ = true;
  static constexpr tagDIALOGTEXT kTexts[] = {{2, engtext::IDS_CANCEL}, {0, 0}};
  if (selection) SetDialogItemTexts(this, kTexts, host_);
  noLabelsColumn_ = quantityMode == 2 || quantityMode == 3 ? -1 : label_.Db_GetNoLabelColumn();
  quantityColumn_ = selection && quantityMode == 2;
  if (selection) {
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    move_->setText(Q(host_.Text(engtext::IDSR_PRINT)));
    const int factor = LabelPrinter(label_).Quantity();
    defaultQuantity_ = std::max(1, jobQuantity) * (factor > 0 ? factor : 1);
  } else {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    checkAll_->hide();
    uncheckAll_->hide();
    defaultQuantity_ = 1;
  }
  QStringList names;
  char16_t name[kTableViewerNameChars + 1] = {};
  shownColumns_.clear();
  int limit = label_.Data().file.dbFieldsToDisplay;
  for (int index = 0, column = 0; label_.Db_EnumDbFields(&index, name); ++column) {
    if (quantityColumn_ && column == noLabelsColumn_) continue;
    if (limit > 0 && int(shownColumns_.size()) >= limit) break;
    if (column == noLabelsColumn_) noLabelsShown_ = int(shownColumns_.size());
    shownColumns_.push_back(column);
    names << Q(name);
  }
  const QString table = CommonTable(names);
  QStringList headers;
  for (const QString& n : names) headers << (table.isEmpty() ? n : Unbracketed(n.mid(n.indexOf('.') + 1)));
  if (table.isEmpty()) {
    tableNameLabel_->hide();
    tableName_->hide();
  } else {
    tableName_->setText(Unbracketed(table));
  }
  model_.SetLeadingHeaders(Q(host_.Text(engtext::IDS_RECORDNO)), Q(host_.Text(engtext::IDS_COPIES)));
  model_.Setup(headers, quantityColumn_, selection != 0, defaultQuantity_);
  RestorePlacementOf(*this, host_.State().settingsFile, "ViewDbData");
  previewBox_->setChecked(label_.Data().file.showInDbView != 0);
  FillList();
  UpdateControls();
  if (!moreToFill_) UpdateFilteredCount();
}

bool CDlgViewDbData::ReadRows(int limit) {
  std::vector<RecordRow> rows;
  int n = 0;
  while (readOk_ && (limit < 0 || n < limit)) {
    RecordRow row;
    row.record = int(model_.Rows().size() + rows.size());
    std::vector<std::u16string> values;
    label_.Db_GetTextRecord(values);
    for (int column : shownColumns_)
      row.values.push_back(column < int(values.size()) ? Q(values[std::size_t(column)]) : QString());
    rows.push_back(std::move(row));
    ++n;
    readOk_ = label_.Db_ReadNextRecord() != 0;
  }
  model_.Append(std::move(rows));
  count_->setText(QString::number(model_.Rows().size()));
  return readOk_;
}

void CDlgViewDbData::FillList() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  busy_ = true;
  model_.Clear();
  readOk_ = label_.Db_GetNoRecords() > 0 && label_.Db_ReadFirstRecord() != 0;
  moreToFill_ = ReadRows(kFirstFill);
  if (!moreToFill_) {
    busy_ = false;
    list_->resizeColumnsToContents();
    if (!selection) {
      const QModelIndex at = filter_.mapFromSource(model_.index(recordIndex, 0));
      if (at.isValid()) {
        list_->selectRow(at.row());
        list_->scrollTo(at);
      }
    }
  }
  QApplication::restoreOverrideCursor();
}

void CDlgViewDbData::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // the rest of the rows after the first paint
  if (moreToFill_) QTimer::singleShot(0, this, [this] { ContinueFilling(); });
}

void CDlgViewDbData::ContinueFilling() {
  if (stopped_ || !moreToFill_) return;
  list_->resizeColumnsToContents();
  if (ReadRows(kFillStep) && !stopped_) {
    QTimer::singleShot(0, this, [this] { ContinueFilling(); });
    return;
  }
  moreToFill_ = false;
  busy_ = false;
  if (!selection) {
    const QModelIndex at = filter_.mapFromSource(model_.index(recordIndex, 0));
    if (at.isValid()) {
      list_->selectRow(at.row());
      list_->scrollTo(at);
    }
  }
  if (pendingSearch_) {
    pendingSearch_ = false;
    Search(pendingText_);
  }
  UpdateControls();
  UpdateFilteredCount();
}

void CDlgViewDbData::Search(const QString& text) {
  if (busy_) {
    // the search runs on every row once the fill has them
    pendingSearch_ = true;
    pendingText_ = text;
    return;
  }
  filter_.SetSearch(text.left(499));
  UpdateFilteredCount();
  UpdateControls();
}

int CDlgViewDbData::LabelsOf(const RecordRow& row) const {
  if (quantityColumn_) return LabelCountOf(row.quantity.trimmed().toStdU16String());
  if (noLabelsShown_ >= 0 && noLabelsShown_ < int(row.values.size()))
    return LabelCountOf(row.values[std::size_t(noLabelsShown_)].toStdU16String()) * std::max(1, jobQuantity);
  if (selection && quantityMode == 3) return std::max(1, jobQuantity);
  return defaultQuantity_;
}

void CDlgViewDbData::SetChecks(bool on) {
  const QModelIndexList selected = list_->selectionModel()->selectedRows();
  busy_ = true;
  if (!selected.isEmpty()) {
    for (const QModelIndex& i : selected) filter_.setData(filter_.index(i.row(), 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  } else {
    for (int r = 0; r < filter_.rowCount(); ++r)
      filter_.setData(filter_.index(r, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  }
  busy_ = false;
  list_->clearSelection();
  UpdateControls();
}

void CDlgViewDbData::UpdateControls() {
  UpdateSearchCaption();
  for (QWidget* w : std::initializer_list<QWidget*>{move_, quit_, search_, checkAll_, uncheckAll_, list_})
    w->setEnabled(!busy_);
  if (!selection) return;
  UpdateCheckCaptions();
  RecountTotal();
}

void CDlgViewDbData::UpdateSearchCaption() {
  search_->setText(searchText_->text().isEmpty() ? Q(host_.Text(engtext::IDS_REFILL)) : Q(host_.Text(engtext::IDSR_SEARCHRECORDS)));
}

void CDlgViewDbData::UpdateCheckCaptions() {
  if (!selection) return;
  const bool anySelected = list_->selectionModel()->hasSelection();
  checkAll_->setText(Q(host_.Text(anySelected ? engtext::IDS_CHECKSELECTED : engtext::IDS_CHECKALL)));
  uncheckAll_->setText(Q(host_.Text(anySelected ? engtext::IDS_UNCHECKSELECTED : engtext::IDS_UNCHECKALL)));
}

void CDlgViewDbData::RecountTotal() {
  // the total is what will print: a cell without a number counts no label here either
  total_ = 0;
  counted_.assign(model_.Rows().size(), 0);
  for (int r = 0; r < filter_.rowCount(); ++r) {
    const auto at = std::size_t(filter_.mapToSource(filter_.index(r, 0)).row());
    const RecordRow& row = model_.Rows()[at];
    if (row.check == Qt::Checked) total_ += counted_[at] = LabelsOf(row);
  }
  ShowTotal();
}

void CDlgViewDbData::AdjustTotal(int first, int last) {
  if (!selection) return;
  if (counted_.size() != model_.Rows().size()) return RecountTotal();
  for (int r = std::max(first, 0); r <= last && r < int(counted_.size()); ++r) {
    const RecordRow& row = model_.Rows()[std::size_t(r)];
    const bool shown = filter_.mapFromSource(model_.index(r, 0)).isValid();
    const int now = shown && row.check == Qt::Checked ? LabelsOf(row) : 0;
    total_ += now - counted_[std::size_t(r)];
    counted_[std::size_t(r)] = now;
  }
  ShowTotal();
}

void CDlgViewDbData::ShowTotal() {
  QString text = Q(host_.Text(engtext::IDSR_PRINT));
  if (total_)
    text += QString("    (%1 %2)").arg(total_).arg(Q(host_.Text(total_ == 1 ? engtext::IDS_ONELABEL : engtext::IDS_MANYLABELS)));
  move_->setText(text);
  move_->setEnabled(!busy_ && total_ > 0);
}

void CDlgViewDbData::UpdateFilteredCount() {
  const bool fewer = filter_.rowCount() < int(model_.Rows().size());
  filtered_->setText(QString::number(filter_.rowCount()));
  filtered_->setVisible(fewer);
  filteredLabel_->setVisible(fewer);
}

void CDlgViewDbData::OnMoveToSelected() {
  if (busy_) return;
  if (selection) {
    result.clear();
    for (int r = 0; r < filter_.rowCount(); ++r) {
      const RecordRow& row = model_.Rows()[std::size_t(filter_.mapToSource(filter_.index(r, 0)).row())];
      if (row.check != Qt::Checked) continue;
      result.push_back({row.record, quantityMode == 3 ? std::max(1, jobQuantity) : LabelsOf(row)});
    }
    if (previewBox_->isChecked() && preview) {
      hide();
      const bool goOn = preview(result);
      show();
      if (!goOn) return;
    }
  } else {
    const QModelIndexList selected = list_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
      QApplication::beep();
      return;
    }
    recordIndex = model_.Rows()[std::size_t(filter_.mapToSource(selected.front()).row())].record;
  }
  const std::uint8_t shown = previewBox_->isChecked() ? 1 : 0;
  if (shown != label_.Data().file.showInDbView) {
    label_.Data().file.showInDbView = shown;
    label_.SetLabelModified(1);
  }
  accept();
}

void CDlgViewDbData::SavePlacement() { SavePlacementOf(*this, host_.State().settingsFile, "ViewDbData"); }

void CDlgViewDbData::done(int r) {
  if (r != QDialog::Accepted && busy_ && !moreToFill_) {
    QApplication::beep();
    return;
  }
  // a fill still running stops here
  stopped_ = true;
  moreToFill_ = false;
  busy_ = false;
  SavePlacement();
  QDialog::done(r);
}

// ---- the label preview ----

CDlgDbLabelPreview::CDlgDbLabelPreview(const DialogHost& host, CLabel& label, const std::vector<tagDBRECORD>& chosen,
                                       QWidget* parent)
    : QDialog(parent), label_(label), chosen_(chosen) {
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  frame_ = ui::Named(new QWidget(this), kPicture);
  frame_->setMinimumSize(300, 200);
  layout->addWidget(frame_, 1);
  auto* row = new QHBoxLayout;
  const std::pair<int, int> buttons[] = {{1070, engtext::IDSR_FIRSTRECORD},
                                         {1072, engtext::IDSR_PREVRECORD},
                                         {1071, engtext::IDSR_NEXTRECORD},
                                         {1073, engtext::IDSR_LASTRECORD}};
  for (const auto& [id, tip] : buttons) {
    auto* b = ui::Named(new QToolButton(this), id);
    b->setToolTip(Q(host.Text(tip)));
    const int control = id;
    connect(b, &QToolButton::clicked, this, [this, control] { Step(control); });
    row->addWidget(b);
  }
  row->addStretch(1);
  auto* ok = ui::Named(new QPushButton(Q(host.Text(engtext::IDS_OK)), this), 1);
  auto* cancel = ui::Named(new QPushButton(Q(host.Text(engtext::IDS_CANCEL)), this), 2);
  row->addWidget(ok);
  row->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(row);
  ShowCurrentRecord();
}

void CDlgDbLabelPreview::Step(int control) {
  const int count = int(chosen_.size());
  int to = position_;
  if (control == 1070) to = 0;
  if (control == 1072) to = position_ - 1;
  if (control == 1071) to = position_ + 1;
  if (control == 1073) to = count - 1;
  if (to == position_ || to < 0 || to >= count) return;
  position_ = to;
  loaded_ = false;
  ShowCurrentRecord();
}

void CDlgDbLabelPreview::ShowCurrentRecord() {
  if (position_ >= int(chosen_.size())) return;
  if (!loaded_) {
    label_.Db_ReadGivenRecord(chosen_[std::size_t(position_)].record);
    label_.DoRefreshLabel(-1);
    loaded_ = true;
  }
  const QSize size = frame_->size() - QSize(4, 4);
  HBITMAP bitmap = label_.MakeLabelBitmapOfGivenSize(std::max(1, size.width()), std::max(1, size.height()), 0);
  picture_ = bitmap ? plat::gdi::ImageFromBitmap(bitmap) : QImage();
  if (bitmap) DeleteObject(bitmap);
  update();
}

void CDlgDbLabelPreview::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (picture_.isNull()) return;
  QPainter p(this);
  const QRect area = frame_->geometry().adjusted(2, 2, -2, -2);
  const QSize fitted = picture_.size().scaled(area.size(), Qt::KeepAspectRatio);
  p.drawImage(QRect(area.topLeft(), fitted), picture_);
}

void CDlgDbLabelPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ShowCurrentRecord();
}

}  // namespace designer
