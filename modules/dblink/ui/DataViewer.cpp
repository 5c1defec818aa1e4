#include "modules/dblink/ui/DataViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/core/dbtext/ColumnFormat.h"
#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/settings/ConnectionSettings.h"
#include "modules/dblink/ui/DbDialog.h"
#include "modules/dblink/ui/RowSource.h"
#include "ui/list/MyListCtrl.h"

namespace dblink {

namespace {

// Rows between two looks at the event loop while the remaining records are read: the
// dialog stays responsive and the stop request is seen.
constexpr int kEventStep = 100;

struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

DataViewer::DataViewer(DbConSession& session, ConnectionSettings& settings, QWidget* parent)
    : QWidget(parent), session_(session), settings_(settings) {
  grid_ = new ui::CMyListCtrl(this);
  grid_->noSortByClick = true;
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setShowGrid(true);
  formatted_ =
      new QCheckBox(SessionText(session, dblinktext::IDS_SHOWFORMATTEDDATA, QStringLiteral("Formatted")), this);
  readButton_ = new QPushButton(
      SessionText(session, dblinktext::IDS_READREMAININGRECORDS, QStringLiteral("Read remaining")), this);
  countLabel_ = new QLabel(SessionText(session, dblinktext::IDS_RECORDSREAD, QStringLiteral("Records")), this);
  countLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  count_ = new QLineEdit(this);
  count_->setEnabled(false);
  count_->setFixedWidth(80);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_, 0, 0, 1, 4);
  layout->addWidget(formatted_, 1, 0);
  layout->addWidget(readButton_, 1, 1);
  layout->addWidget(countLabel_, 1, 2);
  layout->addWidget(count_, 1, 3);
  layout->setColumnStretch(1, 1);
  readButton_->hide();
  QObject::connect(formatted_, &QCheckBox::clicked, this, [this] { OnShowFormatted(); });
  QObject::connect(readButton_, &QPushButton::clicked, this, [this] {
    if (reading_)
      StopReading();
    else
      OnReadRemaining();
  });
  QObject::connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    if (!rows.isEmpty()) SendSampleRow(rows.first().row());
  });
}

void DataViewer::ShowCount(int n) {
  count_->setText(QString::number(n));
  count_->repaint();
  if (onCount) onCount(n);
}

void DataViewer::AnnounceTotal() {
  if (onTotal)
    onTotal(SessionText(session_, dblinktext::IDS_BROWSEDATA, QStringLiteral("Browse Data")) + QStringLiteral(" - ") +
            SessionText(session_, dblinktext::IDS_TOTALRECORDS, QStringLiteral("Records")) + QStringLiteral(": ") +
            QString::number(total_));
}

void DataViewer::FillRows(bool reset, bool sample) {
  if (!recordset_ || reading_) return;
  WaitCursor wait;
  columns_ = recordset_->FieldCount();
  int limit = -1;
  if (reset) {
    grid_->DeleteAllItems();
    grid_->DeleteAllColumns();
    raw_.clear();
    recordsRead_ = 0;
    limit = kFirstChunk;
    if (!totalKnown_) {
      total_ = recordset_->RecordCount();
      totalKnown_ = true;
    }
    AnnounceTotal();
    grid_->InsertColumn(0, QStringLiteral("#"));
    for (int c = 0; c < columns_; ++c) {
      std::u16string title;
      if (static_cast<std::size_t>(c) < settings_.columns.size()) title = settings_.columns[std::size_t(c)]->Alias;
      if (title.empty()) title = recordset_->ColumnName(c);
      grid_->InsertColumn(c + 1, QString::fromStdU16String(title));
    }
    recordset_->MoveToFirst();
  }
  const bool formatted = formatted_->isChecked();
  grid_->setUpdatesEnabled(false);
  if (limit < 0) {
    reading_ = true;
    stopWanted_ = false;
    readButton_->setText(QStringLiteral("Stop"));
  }
  int inCall = 0;
  std::u16string value;
  // Read to the end of the cursor rather than to the count: a cursor may deliver more
  // records than were counted; the total follows what was read.
  while ((limit < 0 || inCall < limit) && !recordset_->AtEnd()) {
    const int number = recordsRead_ + inCall + 1;
    const int row = grid_->InsertItem(grid_->GetItemCount(), QString::number(number));
    std::vector<std::u16string> values(static_cast<std::size_t>(columns_));
    for (int c = 0; c < columns_; ++c) {
      recordset_->Read(c, values[std::size_t(c)]);
      const Cls_ColumnDef* def =
          static_cast<std::size_t>(c) < settings_.columns.size() ? settings_.columns[std::size_t(c)].get() : nullptr;
      value = formatted && def && !def->Format.empty() ? ovn::dbtext::ApplyColumnFormat(values[std::size_t(c)], def->Format)
                                                       : values[std::size_t(c)];
      grid_->SetItemText(row, c + 1, QString::fromStdU16String(value));
    }
    raw_.push_back(std::move(values));
    ++inCall;
    if (inCall == 1 && reset && sample) SendSampleRow(0);
    if (inCall % kCountStep == 0) ShowCount(recordsRead_ + inCall);
    recordset_->MoveToNext();
    if (limit < 0 && inCall % kEventStep == 0) {
      QApplication::processEvents();
      if (stopWanted_) break;
    }
  }
  recordsRead_ += inCall;
  if (recordset_->AtEnd() && recordsRead_ != total_) {
    total_ = recordsRead_;
    AnnounceTotal();
  }
  reading_ = false;
  stopWanted_ = false;
  ShowCount(recordsRead_);
  grid_->AutoSizeColumns(3);
  grid_->setUpdatesEnabled(true);
  readButton_->setText(SessionText(session_, dblinktext::IDS_READREMAININGRECORDS, QStringLiteral("Read remaining")));
  readButton_->setVisible(!recordset_->AtEnd());
}

void DataViewer::OnShowFormatted() {
  FillRows(true, false);
  if (grid_->GetItemCount() > 0) grid_->selectionModel()->setCurrentIndex(grid_->model()->index(0, 0),
                                                                           QItemSelectionModel::NoUpdate);
}

void DataViewer::OnReadRemaining() { FillRows(false, false); }

void DataViewer::SendSampleRow(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= raw_.size()) return;
  if (onSampleValues) onSampleValues(raw_[std::size_t(row)]);
}

void DataViewer::SetColumnTitle(int gridColumn, const QString& title) {
  grid_->SetColumnText(gridColumn, title);
  grid_->AutoSizeColumns(3);
}

int DataViewer::RowCount() const { return grid_->GetItemCount(); }
int DataViewer::ColumnCount() const { return grid_->GetColumnCount(); }
QString DataViewer::CellText(int row, int column) const { return grid_->GetItemText(row, column); }
QString DataViewer::ColumnTitle(int column) const { return grid_->GetColumnText(column); }
void DataViewer::SelectRow(int row) { grid_->SelectRow(row); }

void DataViewer::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && reading_) {
    StopReading();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace dblink
