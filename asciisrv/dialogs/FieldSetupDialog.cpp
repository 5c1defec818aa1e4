#include "asciisrv/dialogs/FieldSetupDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/DataReader.h"
#include "asciisrv/core/FieldSetupRules.h"
#include "asciisrv/core/RecordTable.h"
#include "asciisrv/core/SetupFile.h"
#include "asciisrv/dialogs/CompositeFieldDialog.h"
#include "asciisrv/dialogs/EnterMovesOn.h"
#include "asciisrv/dialogs/Refusal.h"
#include "ui/QtText.h"
#include "ui/list/AutoListCtrl.h"

namespace asciisrv {

using namespace asciitext;
using ui::Q;

namespace {

// Columns of the data field grid and the composite list.
constexpr int kNameColumn = 1, kKindColumn = 2, kCommandColumn = 2;

int DecimalFlags(const FieldSetup& f) { return (f.skipDecimals ? 1 : 0) | (f.onlyDecimals ? 0x100 : 0); }

}  // namespace

FieldSetupDialog::FieldSetupDialog(ServerSetup& setup, std::u16string setupFile, const TextSource& text,
                                   QWidget* parent)
    : QDialog(parent), setup_(setup), setupFile_(std::move(setupFile)), text_(text) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setWindowTitle(Q(text_(IDS_FIELDSETUP)));
  const DataFileSetup& f = setup_.file;
  fixed_ = f.fixedFieldLength != 0;
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(new QLabel(Q(text_(IDS_TXDATAFIELDS)), this));
  grid_ = new ui::CListCtrlAuto(this);
  grid_->InsertColumn(0, Q(text_(IDS_NR)));
  grid_->InsertColumn(kNameColumn, Q(text_(IDS_FIELDNAME)));
  grid_->InsertColumn(kKindColumn, Q(text_(IDS_FIELDTYPE)));
  if (fixed_) grid_->InsertColumn(3, Q(text_(IDS_FIELDLENGTH)), Qt::AlignRight);
  for (int i = 0; i < f.dataFieldCount && i < static_cast<int>(f.fields.size()); ++i) {
    const FieldSetup& field = f.fields[static_cast<std::size_t>(i)];
    QStringList cells{QString::number(i + 1), Q(field.name), Q(KindText(field.kind, text_))};
    if (fixed_) cells << QString::number(field.length);
    grid_->InsertRowData(cells);
    known_.push_back(field.name);
  }
  outer->addWidget(grid_, 1);

  nameEditor_ = new QLineEdit(grid_);
  nameEditor_->setMaxLength(static_cast<int>(kFieldNameChars));
  nameEditor_->hide();
  kindEditor_ = new QComboBox(grid_);
  kindEditor_->hide();
  // Enter moves on as Tab does, but ends a kind typed on the last row
  nameEnter_ = new EnterMovesOn(nameEditor_, grid_, {});
  kindEnter_ = new EnterMovesOn(kindEditor_, grid_, [this] { return editRow_ >= grid_->RowCount() - 1; });
  ui::EditInfo& name = grid_->Column(kNameColumn)->edit;
  name.editor = nameEditor_;
  name.begin = [this](QWidget**, int row, int column, QString* cell, std::intptr_t, ui::EditGrid*, int) {
    if (editRow_ >= 0 || column != kNameColumn) return 0;
    nameEditor_->setText(*cell);
    nameEditor_->selectAll();
    editRow_ = row;
    editColumn_ = column;
    QTimer::singleShot(0, this, [this] { nameEnter_->Watch(); });
    return 1;
  };
  name.end = [this](QWidget**, int row, int column, QString* cell, std::intptr_t, ui::EditGrid*, int accept) {
    if (editRow_ < 0) return 0;
    editRow_ = editColumn_ = -1;
    if (!accept || column != kNameColumn) return 0;
    if (nameEditor_->text().isEmpty()) {
      // a field keeps its name rather than have none
      ShowRefusal(grid_, Q(text_(IDS_NAMENEEDED)));
      return 0;
    }
    *cell = nameEditor_->text();
    QTimer::singleShot(0, this, [this, row] { Renamed(row); });
    return 1;
  };
  ui::EditInfo& kind = grid_->Column(kKindColumn)->edit;
  kind.editor = kindEditor_;
  kind.begin = [this](QWidget**, int row, int column, QString* cell, std::intptr_t, ui::EditGrid*, int) {
    if (editRow_ >= 0 || column != kKindColumn) return 0;
    std::vector<FieldKind> kinds;
    for (int r = 0; r < grid_->RowCount(); ++r)
      kinds.push_back(KindOfText(grid_->GetItemText(r, kKindColumn).toStdU16String(), text_));
    kindEditor_->clear();
    for (FieldKind k : OfferedKinds(kinds, row)) kindEditor_->addItem(Q(KindText(k, text_)));
    kindEditor_->setCurrentIndex(std::max(kindEditor_->findText(*cell), 0));
    editRow_ = row;
    editColumn_ = column;
    QTimer::singleShot(0, this, [this] { kindEnter_->Watch(); });
    return 1;
  };
  kind.end = [this](QWidget**, int, int column, QString* cell, std::intptr_t, ui::EditGrid*, int accept) {
    if (editRow_ < 0) return 0;
    editRow_ = editColumn_ = -1;
    if (!accept || column != kKindColumn) return 0;
    *cell = kindEditor_->currentIndex() >= 0 ? kindEditor_->currentText() : kindEditor_->itemText(0);
    return 1;
  };

  outer->addWidget(new QLabel(Q(text_(IDS_TXCOMPOSITEFIELDS)), this));
  composites_ = new ui::CListCtrlAuto(this);
  composites_->InsertColumn(0, Q(text_(IDS_NR)));
  composites_->InsertColumn(kNameColumn, Q(text_(IDS_FIELDNAME)));
  composites_->InsertColumn(kCommandColumn, Q(text_(IDS_CONTENT)));
  for (std::size_t i = static_cast<std::size_t>(std::max(f.dataFieldCount, 0)); i < f.fields.size(); ++i)
    PutComposite(-1, f.fields[i]);
  outer->addWidget(composites_, 1);
  auto* compositeButtons = new QHBoxLayout;
  new_ = new QPushButton(Q(text_(IDS_NEW)), this);
  change_ = new QPushButton(Q(text_(IDS_CHANGE)), this);
  delete_ = new QPushButton(Q(text_(IDS_DELETE)), this);
  for (QPushButton* b : {new_, change_, delete_}) compositeButtons->addWidget(b);
  compositeButtons->addStretch(1);
  outer->addLayout(compositeButtons);

  auto* lineRow = new QHBoxLayout;
  skip_ = new QCheckBox(Q(text_(IDS_CHKSKIPFIRSTLINE)), this);
  skip_->setChecked(f.skipFirstLine != 0);
  names_ = new QPushButton(Q(text_(IDS_BTNNAMESFROMFIRSTLINE)), this);
  lineRow->addWidget(skip_);
  lineRow->addWidget(names_);
  lineRow->addStretch(1);
  outer->addLayout(lineRow);
  outer->addWidget(new QLabel(Q(text_(IDS_FILEDATA)), this));
  fileData_ = new ui::CListCtrlAuto(this);
  outer->addWidget(fileData_, 1);
  lines_ = ReadSetupDataFile(f, nullptr).lines;
  const RecordTable table = BuildRecordTable(f, lines_);
  for (std::size_t c = 0; c < std::max<std::size_t>(table.columns.size(), lines_.empty() ? 0 : 1); ++c)
    fileData_->InsertColumn(static_cast<int>(c),
                            c < table.columns.size() ? Q(table.columns[c]) : Q(text_(IDS_FILEDATA)));
  for (const auto& row : table.rows) {
    QStringList cells;
    for (const auto& v : row) cells << Q(v);
    fileData_->InsertRowData(cells);
  }
  fileData_->AutoSizeColumns(10);

  auto* bottom = new QHBoxLayout;
  show_ = new QPushButton(Q(text_(IDS_SHOWLABELDATA)), this);
  save_ = new QPushButton(Q(text_(IDS_SAVESETUP)), this);
  ok_ = new QPushButton(Q(text_(IDS_OK)), this);
  auto* cancel = new QPushButton(Q(text_(IDS_CANCEL)), this);
  bottom->addWidget(show_);
  bottom->addStretch(1);
  for (QPushButton* b : {save_, ok_, cancel}) bottom->addWidget(b);
  outer->addLayout(bottom);
  for (QPushButton* b : {new_, change_, delete_, show_, save_, ok_, cancel}) b->setAutoDefault(false);

  connect(new_, &QPushButton::clicked, this, [this] {
    EndEdits();
    EditComposite(-1);
  });
  connect(change_, &QPushButton::clicked, this, [this] {
    if (const int row = ChosenComposite(); row >= 0) EditComposite(row);
  });
  connect(delete_, &QPushButton::clicked, this, [this] {
    const int row = ChosenComposite();
    if (row < 0) return;
    composites_->DeleteItem(row);  // the others keep their numbers
    composites_->clearSelection();
    UpdateButtons();
  });
  connect(names_, &QPushButton::clicked, this, [this] {
    EndEdits();
    const int count = std::min(grid_->RowCount(), fileData_->GetColumnCount());
    if (fileData_->RowCount() == 0) return;
    std::vector<std::u16string> first;
    for (int c = 0; c < count; ++c) first.push_back(fileData_->GetItemText(0, c).toStdU16String());
    const std::vector<std::u16string> names = NamesFromHeader(first, static_cast<std::size_t>(count));
    for (std::size_t c = 0; c < names.size(); ++c) {
      fileData_->Column(static_cast<int>(c))->header = Q(names[c]);
      grid_->SetItemText(static_cast<int>(c), kNameColumn, Q(names[c]));
    }
    fileData_->horizontalHeader()->viewport()->update();
  });
  connect(skip_, &QCheckBox::toggled, this, [this] {
    EndEdits();
    UpdateButtons();
  });
  connect(show_, &QPushButton::clicked, this, [this] {
    EndEdits();
    ShowData();
  });
  connect(save_, &QPushButton::clicked, this, [this] {
    EndEdits();
    Store();
  });
  connect(ok_, &QPushButton::clicked, this, [this] {
    EndEdits();
    if (Store()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  for (ui::CListCtrlAuto* list : {composites_, fileData_})
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
      EndEdits();
      UpdateButtons();
    });
  // another row of the grid itself ends the edit of the row it leaves
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
    if (editRow_ >= 0 && now.row() != editRow_) EndEdits();
  });
  grid_->AutoSizeColumns(60);
  composites_->AutoSizeColumns(10);
  UpdateButtons();
  QApplication::restoreOverrideCursor();
}

int FieldSetupDialog::ChosenComposite() {
  EndEdits();
  const int row = composites_->currentIndex().row();
  if (row >= 0 && composites_->selectionModel()->hasSelection()) return row;
  QApplication::beep();
  return -1;
}

void FieldSetupDialog::mouseReleaseEvent(QMouseEvent* event) {
  EndEdits();
  QDialog::mouseReleaseEvent(event);
}

void FieldSetupDialog::EndEdits() {
  if (grid_->Editing()) grid_->EndEdit(1);
}

std::vector<std::u16string> FieldSetupDialog::DataNames() const {
  std::vector<std::u16string> names;
  for (int r = 0; r < grid_->RowCount(); ++r) names.push_back(grid_->GetItemText(r, kNameColumn).toStdU16String());
  return names;
}

std::vector<std::u16string> FieldSetupDialog::CompositeNames(int except) const {
  std::vector<std::u16string> names;
  for (int r = 0; r < composites_->RowCount(); ++r)
    if (r != except) names.push_back(composites_->GetItemText(r, kNameColumn).toStdU16String());
  return names;
}

FieldSetup FieldSetupDialog::CompositeAt(int row) const {
  FieldSetup f;
  f.name = composites_->GetItemText(row, kNameColumn).toStdU16String();
  f.command = composites_->GetItemText(row, kCommandColumn).toStdU16String();
  f.kind = FieldKind::Composite;
  const auto flags = composites_->Row(row)->item.value;
  f.skipDecimals = (flags & 0xFF) != 0;
  f.onlyDecimals = (flags & 0xFF00) != 0;
  return f;
}

void FieldSetupDialog::PutComposite(int row, const FieldSetup& f) {
  if (row < 0) {
    composites_->InsertRowData({QString::number(composites_->RowCount() + 1), Q(f.name), Q(f.command)});
    row = composites_->RowCount() - 1;
  } else {
    composites_->SetItemText(row, kNameColumn, Q(f.name));
    composites_->SetItemText(row, kCommandColumn, Q(f.command));
  }
  composites_->SetItemValue(row, DecimalFlags(f));
}

std::vector<std::u16string> FieldSetupDialog::Sample() const {
  return SampleValues(setup_.file, lines_, skip_->isChecked(), DataNames(), text_);
}

void FieldSetupDialog::EditComposite(int row) {
  CompositeFieldDialog edit(DataNames(), Sample(), CompositeNames(row), row < 0 ? FieldSetup{} : CompositeAt(row),
                            text_, this);
  if (edit.exec() != QDialog::Accepted) return;
  PutComposite(row, edit.Field());
  composites_->AutoSizeColumns(10);
}

void FieldSetupDialog::Renamed(int row) {
  if (row < 0 || row >= static_cast<int>(known_.size())) return;
  const std::u16string now = grid_->GetItemText(row, kNameColumn).toStdU16String();
  const std::u16string before = known_[static_cast<std::size_t>(row)];
  if (now == before) return;
  for (int r = 0; r < composites_->RowCount(); ++r)
    composites_->SetItemText(
        r, kCommandColumn,
        Q(RenameInCommand(composites_->GetItemText(r, kCommandColumn).toStdU16String(), before, now)));
  composites_->AutoSizeColumns(10);
  known_[static_cast<std::size_t>(row)] = now;
  if (ui::CListCtrlAuto::ColumnInfo* column = fileData_->Column(row)) {
    column->header = Q(now);
    fileData_->horizontalHeader()->viewport()->update();
  }
}

void FieldSetupDialog::UpdateButtons() {
  const bool composite = composites_->selectionModel()->hasSelection();
  change_->setEnabled(composite);
  delete_->setEnabled(composite);
  const QModelIndexList rows = fileData_->selectionModel()->selectedRows();
  const bool record = !rows.isEmpty() && !(rows.front().row() == 0 && skip_->isChecked());
  show_->setEnabled(record);
}

void FieldSetupDialog::ShowData() {
  const QModelIndexList rows = fileData_->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    QApplication::beep();
    return;
  }
  std::vector<std::u16string> values;
  for (int c = 0; c < fileData_->GetColumnCount(); ++c)
    values.push_back(fileData_->GetItemText(rows.front().row(), c).toStdU16String());
  std::vector<FieldSetup> composites;
  std::vector<std::u16string> names = DataNames();
  for (int r = 0; r < composites_->RowCount(); ++r) {
    composites.push_back(CompositeAt(r));
    names.push_back(composites.back().name);
  }
  LabelDataView view(names, LabelValuesOf(composites, DataNames(), values), text_, this);
  view.exec();
}

bool FieldSetupDialog::Store() {
  std::vector<FieldSetup> fields;
  const DataFileSetup& f = setup_.file;
  for (int r = 0; r < grid_->RowCount(); ++r) {
    FieldSetup field;
    field.name = grid_->GetItemText(r, kNameColumn).toStdU16String();
    field.kind = KindOfText(grid_->GetItemText(r, kKindColumn).toStdU16String(), text_);
    if (r < f.dataFieldCount && r < static_cast<int>(f.fields.size()))
      field.length = f.fields[static_cast<std::size_t>(r)].length;
    fields.push_back(std::move(field));
  }
  for (int r = 0; r < composites_->RowCount(); ++r) fields.push_back(CompositeAt(r));
  setup_.file.fields = std::move(fields);
  setup_.file.dataFieldCount = grid_->RowCount();
  setup_.file.skipFirstLine = skip_->isChecked() ? 1 : 0;
  if (!WriteSetupFile(setup_, u"FieldSetup", setupFile_)) {
    QApplication::beep();
    return false;
  }
  return true;
}

LabelDataView::LabelDataView(const std::vector<std::u16string>& names, const std::vector<std::u16string>& values,
                             const TextSource& text, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(Q(text(IDS_SHOWLABELDATA)));
  auto* outer = new QVBoxLayout(this);
  list_ = new ui::CListCtrlAuto(this);
  QString data = Q(text(IDS_DATA));
  if (!data.isEmpty()) data[0] = data[0].toUpper();
  list_->InsertColumn(0, Q(text(IDS_FIELDNAME)));
  list_->InsertColumn(1, data);
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) list_->InsertRowData({Q(names[i]), Q(values[i])});
  list_->AutoSizeColumns(15);
  outer->addWidget(list_, 1);
  auto* quit = new QPushButton(Q(text(IDS_QUIT)), this);
  connect(quit, &QPushButton::clicked, this, &QDialog::accept);
  outer->addWidget(quit, 0, Qt::AlignRight);
}

}  // namespace asciisrv
