#include "asciisrv/dialogs/RecordViewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/DataFileView.h"
#include "asciisrv/core/SetupFile.h"
#include "asciisrv/dialogs/EnterMovesOn.h"
#include "asciisrv/dialogs/Refusal.h"
#include "ui/QtText.h"
#include "ui/list/AutoListCtrl.h"

namespace asciisrv {

using namespace asciitext;
using ui::Q;

namespace {
// Records added per turn of the event loop once the first 600 are shown.
constexpr std::size_t kFillStep = 500;
}  // namespace

RecordViewer::RecordViewer(ServerSetup& setup, std::u16string programSettingsFile,
                           const std::vector<std::u16string>& lines, QuantityFrom quantity, int copies,
                           const TextSource& text, QWidget* parent)
    : QDialog(parent),
      setup_(setup),
      settingsFile_(std::move(programSettingsFile)),
      lines_(lines),
      text_(text),
      picker_(setup.file, quantity, copies) {
  setWindowTitle(Q(text_(IDS_PRINTSELECTED)));
  setSizeGripEnabled(true);
  setMinimumSize(800, 600);
  auto* outer = new QVBoxLayout(this);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(new QLabel(Q(text_(IDS_SEARCH)), this));
  search_ = new QLineEdit(this);
  search_->setMaxLength(499);
  searchButton_ = new QPushButton(this);
  searchRow->addWidget(search_, 1);
  searchRow->addWidget(searchButton_);
  outer->addLayout(searchRow);

  list_ = new ui::CListCtrlAuto(this);
  list_->showCheckMarks = true;
  list_->checkMarksClickable = true;
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->InsertColumn(0, Q(text_(IDS_NR)), Qt::AlignLeft, 80);
  if (picker_.HasCountColumn()) {
    list_->InsertColumn(1, Q(text_(IDS_TXT_NOLABELS)), Qt::AlignRight, 80);
    countEditor_ = new QLineEdit(list_);
    countEditor_->setValidator(new QIntValidator(0, 999999, countEditor_));
    ExplainRefusedInput(countEditor_, Q(text_(IDS_DIGITSONLY)));
    countEditor_->setAlignment(Qt::AlignRight);
    countEditor_->hide();
    ui::EditInfo& edit = list_->Column(1)->edit;
    edit.editor = countEditor_;
    edit.begin = [this](QWidget** editor, int, int column, QString* cell, std::intptr_t, ui::EditGrid*, int) {
      if (column != 1 || !*editor) return 0;
      static_cast<QLineEdit*>(*editor)->setText(*cell);
      (*editor)->setFocus();
      QTimer::singleShot(0, this, [this] { enter_->Watch(); });
      return 1;
    };
    edit.end = [this](QWidget** editor, int, int column, QString* cell, std::intptr_t, ui::EditGrid*, int accept) {
      if (column != 1 || !accept || !*editor) return 0;
      *cell = static_cast<QLineEdit*>(*editor)->text();
      // the total once the cell holds the new count
      QTimer::singleShot(0, this, [this] { Update(); });
      return 1;
    };
    list_->SetColumnFormat(1, 1);
  }
  const std::vector<std::u16string> titles = picker_.DataTitles();
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const int column = list_->GetColumnCount();
    list_->InsertColumn(column, Q(titles[i]), Qt::AlignLeft,
                        static_cast<int>(i) == picker_.NoLabelsColumn() ? 100 : 155);
    list_->SetColumnFormat(column, 8);
    list_->SetColumnState(column, ui::CListCtrlAuto::kFilterButton);
  }
  // the column filter's texts come from the language file
  list_->ownerText = [this](int code, QString* out) {
    static constexpr std::pair<int, int> kTexts[] = {{1000, IDS_EXIT},       {1001, IDS_QUITANDSEARCH},
                                                     {1002, IDS_COLUMNDATA}, {1003, IDS_NOITEMS},
                                                     {1004, IDS_EXACTMATCH}, {1005, IDS_QUITANDCLEARFILTER}};
    for (const auto& [number, id] : kTexts)
      if (number == code) {
        *out = Q(text_(id));
        return true;
      }
    return false;
  };
  list_->onCheckToggled = [this](std::intptr_t record, int, int checked) {
    if (filling_) return;
    picker_.SetChecked(static_cast<std::size_t>(record), checked != 0);
    Update();
  };
  list_->onFilterApplied = [this](int) { Update(); };
  outer->addWidget(list_, 1);

  auto* checks = new QHBoxLayout;
  check_ = new QPushButton(this);
  uncheck_ = new QPushButton(this);
  checks->addWidget(check_);
  checks->addWidget(uncheck_);
  checks->addStretch(1);
  outer->addLayout(checks);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(Q(text_(IDS_NORECORDS)), this));
  count_ = new QLabel(this);
  bottom->addWidget(count_);
  shownCaption_ = new QLabel(Q(text_(IDS_FILTERED)), this);
  shown_ = new QLabel(this);
  bottom->addWidget(shownCaption_);
  bottom->addWidget(shown_);
  bottom->addStretch(1);
  ok_ = new QPushButton(this);
  cancel_ = new QPushButton(Q(text_(IDS_CANCEL)), this);
  bottom->addWidget(ok_);
  bottom->addWidget(cancel_);
  outer->addLayout(bottom);

  connect(search_, &QLineEdit::textChanged, this, [this] { Update(); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { Search(); });
  connect(searchButton_, &QPushButton::clicked, this, [this] { Search(); });
  connect(check_, &QPushButton::clicked, this, [this] { CheckRows(true); });
  connect(uncheck_, &QPushButton::clicked, this, [this] { CheckRows(false); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    TakeBackFromList();
    chosen_ = picker_.Chosen();
    if (!chosen_.empty()) accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  if (list_->Header())
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Update(); });

  if (setup_.viewWidth >= 0 && setup_.viewHeight > 0)
    setGeometry(setup_.viewXpos, setup_.viewYpos, std::max(setup_.viewWidth, 800), std::max(setup_.viewHeight, 600));

  // the first records at once, the rest in later turns
  filling_ = true;
  picker_.Fill(lines_, RecordPicker::kFirstRows);
  std::vector<std::size_t> first(picker_.Filled());
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = i;
  AddRows(first);
  if (picker_.Filled() < lines_.size())
    QTimer::singleShot(0, this, [this] { FillMore(); });
  else
    filling_ = false;
  list_->AutoSizeColumns(50);
  Update();
}

RecordViewer::~RecordViewer() = default;

void RecordViewer::AddRows(const std::vector<std::size_t>& records) {
  list_->setUpdatesEnabled(false);
  for (std::size_t k : records) {
    const RecordPicker::Record& r = picker_.At(k);
    QStringList cells;
    cells << QString::number(r.index + 1);
    if (picker_.HasCountColumn()) cells << Q(r.count);
    for (const auto& v : r.values) cells << Q(v);
    list_->InsertRowData(cells);
    const int row = list_->RowCount() - 1;
    list_->SetItemValue(row, static_cast<std::intptr_t>(k));
    if (r.checked) list_->SetChecked(row, true);
  }
  list_->setUpdatesEnabled(true);
}

void RecordViewer::FillMore() {
  if (stopped_) return;
  const std::size_t from = picker_.Filled();
  picker_.Fill(lines_, from + kFillStep);
  std::vector<std::size_t> added;
  for (std::size_t i = from; i < picker_.Filled(); ++i) added.push_back(i);
  AddRows(added);
  if (picker_.Filled() < lines_.size()) {
    Update();
    QTimer::singleShot(0, this, [this] { FillMore(); });
    return;
  }
  filling_ = false;
  list_->AutoSizeColumns(50);
  Update();
}

void RecordViewer::TakeBackFromList() {
  for (int row = 0; row < list_->RowCount(); ++row) {
    const ui::CListCtrlAuto::CRowData* r = list_->Row(row);
    const auto record = static_cast<std::size_t>(r->item.value);
    picker_.SetChecked(record, r->item.checked != 0);
    if (picker_.HasCountColumn()) picker_.SetCount(record, list_->GetItemText(row, 1).toStdU16String());
  }
}

int RecordViewer::RowOf(int record) const {
  for (int row = 0; row < list_->RowCount(); ++row)
    if (list_->Row(row)->item.value == record) return row;
  return -1;
}

void RecordViewer::Search() {
  if (filling_) return;
  TakeBackFromList();
  searched_ = search_->text().toStdU16String();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  list_->FreeRowData();
  AddRows(picker_.Search(searched_));
  // the column filters in force hold for the new rows as well
  for (int c = 0; c < list_->GetColumnCount(); ++c) {
    const ui::CListCtrlAuto::ColumnInfo* info = list_->Column(c);
    if (info->filterOn) {
      list_->ApplyFilter(c, info->filterText, info->exactMatch, true);
      break;
    }
  }
  QApplication::restoreOverrideCursor();
  Update();
}

void RecordViewer::CheckRows(bool on) {
  if (filling_) return;
  const QModelIndexList selected = list_->selectionModel()->selectedRows();
  std::vector<int> rows;
  for (const QModelIndex& i : selected) rows.push_back(i.row());
  if (rows.empty())
    for (int row = 0; row < list_->GetItemCount(); ++row) rows.push_back(row);
  for (int row : rows) list_->SetChecked(row, on);
  list_->clearSelection();
  Update();
}

void RecordViewer::Update() {
  searchButton_->setText(Q(SearchButtonText(search_->text().toStdU16String(), text_)));
  count_->setText(QString::number(picker_.Filled()));
  const int shown = list_->GetItemCount();
  const bool fewer = shown < static_cast<int>(picker_.Filled());
  shownCaption_->setVisible(fewer);
  shown_->setVisible(fewer);
  shown_->setText(QString::number(shown));
  const bool selected = list_->selectionModel() && list_->selectionModel()->hasSelection();
  check_->setText(Q(text_(selected ? IDS_CHECKSELECTED : IDS_CHECKALL)));
  uncheck_->setText(Q(text_(selected ? IDS_UNCHECKSELECTED : IDS_UNCHECKALL)));
  if (!filling_) TakeBackFromList();
  const int total = picker_.Total();
  QString okText = Q(text_(IDS_PRINT));
  if (total != 0)
    okText += QStringLiteral("    (%1 %2)").arg(total).arg(Q(text_(total == 1 ? IDS_LABEL : IDS_MANYLABELS)));
  ok_->setText(okText);
  for (QWidget* w : {static_cast<QWidget*>(searchButton_), static_cast<QWidget*>(check_),
                     static_cast<QWidget*>(uncheck_), static_cast<QWidget*>(list_)})
    w->setEnabled(!filling_);
  ok_->setEnabled(total != 0 && !filling_);
}

void RecordViewer::SavePlace() {
  const QRect place = geometry();
  setup_.viewXpos = place.x();
  setup_.viewYpos = place.y();
  setup_.viewWidth = place.width();
  setup_.viewHeight = place.height();
  setup_.viewMaximized = 0;
  if (!settingsFile_.empty()) WriteProgramSettings(setup_, u"ViewDbDataWindowPos", settingsFile_);
}

void RecordViewer::closeEvent(QCloseEvent* event) {
  // closing while the records are still coming in stops the filling
  stopped_ = true;
  QDialog::closeEvent(event);
}

void RecordViewer::done(int result) {
  stopped_ = true;
  filling_ = false;
  SavePlace();
  QDialog::done(result);
}

}  // namespace asciisrv
