#include "modules/dsbridge/ui/FilterPage.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "modules/dsbridge/entry/DbIfSession.h"
#include "modules/dsbridge/source/DBSource.h"
#include "modules/dsbridge/ui/FilterLines.h"
#include "platform/ui/ListSink.h"
#include "ui/sink/WidgetSinks.h"

namespace dsbridge {

namespace {

struct ButtonSpec {
  int id;
  const char* text;
  const char* key;
};

constexpr ButtonSpec kButtons[] = {
    {6034, "Add", "IDC_BUTTON_ADD_LINE"},
    {6005, "Insert", "IDC_BUTTON_INSERT_LINE"},
    {6004, "Update", "IDC_BUTTON_UPDATE_LINE"},
    {6008, "Delete", "IDC_BUTTON_DELETE_LINE"},
    {6009, "Before", "IDC_BUTTON_INSERT_BEFORE"},
    {6010, "After", "IDC_BUTTON_INSERT_AFTER"},
    {6006, "Move Line UP", "IDC_BUTTON_MOVE_UP"},
    {6007, "Move Line DOWN", "IDC_BUTTON_MOVE_DOWN"},
    {6011, "Check SQL", "IDC_BUTTON_CHECK_SQL_COMMAND"},
    {6012, "Copy SQL", "IDC_BUTTON_COPY_SQL"},
};

constexpr const char* kOperatorLabels[6] = {" =", " <>", " >", " >=", " <", " <="};
constexpr const char16_t* kOperatorTexts[6] = {u" = ", u" <> ", u" > ", u" >= ", u" < ", u" <= "};

QComboBox* Combo(QWidget* parent, const char* id, bool sorted) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromUtf8(id));
  if (sorted) c->setInsertPolicy(QComboBox::InsertAlphabetically);
  return c;
}

QString Chosen(const QComboBox* c) { return c->currentIndex() >= 0 ? c->currentText() : QString(); }

// Keeps a session call's select list and filter as the page leaves them: the filter
// columns, without a filter.
struct RestoreFilterColumns {
  CUIDSPropSheet& sheet;
  ~RestoreFilterColumns() {
    sheet.Session().SetSelectList(sheet.filterColumns);
    sheet.Session().ClearFilter();
  }
};

}  // namespace

CUIPP_Filter::CUIPP_Filter(CUIDSPropSheet& sheet)
    : CUIWizardPage(sheet, "IDD_PP_4_FILTER", "DsBridge_Filter", QStringLiteral("Select Filter")) {
  all_ = Combo(this, "6020", true);
  selected_ = Combo(this, "6021", true);
  compare_ = Combo(this, "6023", true);
  values_ = Combo(this, "6024", true);
  connectors_ = Combo(this, "6037", false);
  connectors_->addItems({QStringLiteral("AND "), QStringLiteral("OR   "), QStringLiteral("NOT "),
                         QStringLiteral("( ... )  ")});
  connectors_->setCurrentIndex(-1);
  testValue_ = new QLineEdit(this);
  testValue_->setObjectName(QStringLiteral("6032"));
  lines_ = new QListWidget(this);
  lines_->setObjectName(QStringLiteral("6033"));
  lines_->setSelectionMode(QAbstractItemView::SingleSelection);
  allCaption_ = new QLabel(QStringLiteral("All Tables & Columns"), this);
  selectedCaption_ = new QLabel(QStringLiteral("Selected Tables & Columns"), this);
  operatorCaption_ = new QLabel(QStringLiteral("Operator"), this);
  typeLabel_ = new QLabel(QStringLiteral("Column Type"), this);
  typeLabel_->setObjectName(QStringLiteral("6036"));
  valueCaption_ = new QLabel(QStringLiteral("Test Value"), this);
  for (const ButtonSpec& b : kButtons) {
    auto* button = new QPushButton(QString::fromUtf8(b.text), this);
    button->setObjectName(QString::number(b.id));
    buttons_.push_back(button);
  }
  auto* opRow = new QHBoxLayout;
  for (int i = 0; i < 6; ++i) {
    operators_[i] = new QRadioButton(QString::fromUtf8(kOperatorLabels[i]), this);
    operators_[i]->setObjectName(QString::number(6026 + i));
    opRow->addWidget(operators_[i]);
    connect(operators_[i], &QRadioButton::clicked, this, [this, i] { operator_ = i; });
  }
  opRow->addWidget(operatorCaption_);
  auto* layout = new QGridLayout(this);
  layout->addWidget(all_, 0, 0, 1, 2);
  layout->addWidget(allCaption_, 0, 2);
  layout->addWidget(selected_, 1, 0, 1, 2);
  layout->addWidget(selectedCaption_, 1, 2);
  layout->addLayout(opRow, 2, 0, 1, 3);
  layout->addWidget(compare_, 3, 0, 1, 2);
  layout->addWidget(typeLabel_, 3, 2);
  layout->addWidget(values_, 4, 0);
  layout->addWidget(testValue_, 4, 1);
  layout->addWidget(valueCaption_, 4, 2);
  auto* editRow = new QHBoxLayout;
  for (int id : {6034, 6005, 6004, 6008}) editRow->addWidget(Button(id));
  editRow->addWidget(connectors_);
  layout->addLayout(editRow, 5, 0, 1, 3);
  auto* side = new QVBoxLayout;
  for (int id : {6009, 6010, 6006, 6007, 6011, 6012}) side->addWidget(Button(id));
  side->addStretch();
  layout->addWidget(lines_, 6, 0, 1, 2);
  layout->addLayout(side, 6, 2);

  connect(all_, &QComboBox::activated, this, [this] { ColumnChosen(all_, selected_); });
  connect(selected_, &QComboBox::activated, this, [this] { ColumnChosen(selected_, all_); });
  connect(compare_, &QComboBox::activated, this, [this] { CompareChosen(); });
  connect(values_, &QComboBox::activated, this, [this] { testValue_->setText(Chosen(values_)); });
  connect(testValue_, &QLineEdit::textEdited, this, [this] {
    if (values_->currentIndex() >= 0 && !testValue_->text().isEmpty()) values_->setCurrentIndex(-1);
  });
  connect(connectors_, &QComboBox::activated, this, [this] { ConnectorChosen(); });
  connect(lines_, &QListWidget::itemDoubleClicked, this, [this] { DoubleClicked(); });
  connect(Button(6034), &QPushButton::clicked, this, [this] { Add(); });
  connect(Button(6005), &QPushButton::clicked, this, [this] { Insert(); });
  connect(Button(6004), &QPushButton::clicked, this, [this] { Update(); });
  connect(Button(6008), &QPushButton::clicked, this, [this] { Delete(); });
  connect(Button(6009), &QPushButton::clicked, this, [this] { InsertConnector(true); });
  connect(Button(6010), &QPushButton::clicked, this, [this] { InsertConnector(false); });
  connect(Button(6006), &QPushButton::clicked, this, [this] { MoveLine(-1); });
  connect(Button(6007), &QPushButton::clicked, this, [this] { MoveLine(1); });
  connect(Button(6011), &QPushButton::clicked, this, [this] { CheckSql(); });
  connect(Button(6012), &QPushButton::clicked, this, [this] { CopySql(); });
}

QPushButton* CUIPP_Filter::Button(int id) const {
  for (QPushButton* b : buttons_)
    if (b->objectName() == QString::number(id)) return b;
  return nullptr;
}

void CUIPP_Filter::OnInitDialog() {
  for (const ButtonSpec& b : kButtons) sheet_.ApplyText(Button(b.id), b.key);
  sheet_.ApplyText(allCaption_, "IDC_STATIC_ALL_TAB_COL");
  sheet_.ApplyText(selectedCaption_, "IDC_STATIC_SELECTED_TAB_COL");
  sheet_.ApplyText(operatorCaption_, "IDC_STATIC_OPERATOR_TYPE");
  sheet_.ApplyText(typeLabel_, "IDC_STATIC_COLUMN_TYPE");
  sheet_.ApplyText(valueCaption_, "IDC_STATIC_TEST_VALUE");
  typeCaption_ = typeLabel_->text();
  beforeCaption_ = Button(6009)->text();
  afterCaption_ = Button(6010)->text();
  operator_ = 0;
  operators_[0]->setChecked(true);
  values_->setCurrentIndex(-1);
  Button(6009)->setEnabled(false);
  Button(6010)->setEnabled(false);
}

void CUIPP_Filter::FillCombo(QComboBox* combo, bool selectedOnly) {
  combo->clear();
  const plat::ListSinkHandle handle = ui::RegisterComboBox(combo);
  if (const auto sink = plat::FindListSink(handle)) {
    if (selectedOnly)
      sheet_.Session().FillSelectedColumns(*sink);
    else
      sheet_.Session().FillTableColumns(*sink);
  }
  plat::UnregisterListSink(handle);
  combo->model()->sort(0);
  combo->setCurrentIndex(-1);
}

void CUIPP_Filter::OnSetActive() {
  CDbIfSession& s = sheet_.Session();
  std::u16string alias, source;
  s.GetAliasName(alias);
  s.GetSourceName(source);
  if (sheet_.Mode() == CUIDSPropSheet::kAliasMode) {
    if (alias != rememberedAlias_) {
      rememberedAlias_ = alias;
      lines_->clear();
      for (const std::u16string& line : SplitFilterLines(sheet_.filter)) lines_->addItem(QString::fromStdU16String(line));
    }
  } else if (source != rememberedSource_) {
    rememberedSource_ = source;
    lines_->clear();
    testValue_->clear();
  }
  values_->setEnabled(false);
  s.SetFilter(sheet_.filter);
  s.ApplyFilter();
  s.SetSelectList(sheet_.selectList);
  FillCombo(all_, false);
  FillCombo(selected_, true);
  FillCombo(compare_, false);
  s.SetSelectList(sheet_.filterColumns);
  s.ClearFilter();
  SetWizardButtons(kWizBack | kWizNext);
}

void CUIPP_Filter::ColumnChosen(QComboBox* from, QComboBox* other) {
  const QString column = Chosen(from);
  if (!column.isEmpty()) {
    CDbIfSession& s = sheet_.Session();
    const int type = s.GetColumnType(column.toStdU16String());
    std::u16string name;
    s.ColumnTypeToString(type, name);
    typeLabel_->setText(QString::fromStdU16String(name) + QStringLiteral(" - ") + typeCaption_);
    if (type != columnType_) {
      columnType_ = type;
      compare_->clear();
      for (int i = 0; i < all_->count(); ++i)
        if (s.GetColumnType(all_->itemText(i).toStdU16String()) == type) compare_->addItem(all_->itemText(i));
      compare_->setCurrentIndex(-1);
      values_->clear();
      values_->setEnabled(false);
    }
  }
  other->setCurrentIndex(-1);
}

void CUIPP_Filter::CompareChosen() {
  values_->clear();
  const QString column = Chosen(compare_);
  CDbIfSession& s = sheet_.Session();
  if (column.isEmpty() || (columnType_ != 0 && s.GetColumnType(column.toStdU16String()) != columnType_)) return;
  const RestoreFilterColumns restore{sheet_};
  s.SetSelectList(column.toStdU16String());
  s.ClearFilter();
  bool added = false;
  if (s.CountQueryRows() > 0) {
    values_->setEnabled(true);
    std::u16string row;
    for (int ok = s.GetFirstRowValueEx(row, u"|", u"(empty", 0); ok && !row.empty();
         ok = s.GetNextRowValue(row, u"|", u"(empty")) {
      if (row == u"(empty") continue;
      const QString value = QString::fromStdU16String(TrimSpacesTabs(row));
      if (values_->findText(value, Qt::MatchFixedString) >= 0) continue;
      values_->addItem(value);
      added = true;
    }
    values_->model()->sort(0);
  }
  values_->setCurrentIndex(-1);
  if (!added) values_->setEnabled(false);
}

std::u16string CUIPP_Filter::NewLine() const {
  QString column = Chosen(all_);
  if (column.isEmpty()) column = Chosen(selected_);
  std::u16string value;
  if (!testValue_->text().isEmpty())
    value = QuoteFilterValue(columnType_, testValue_->text().toStdU16String());
  else if (!Chosen(values_).isEmpty())
    value = QuoteFilterValue(columnType_, Chosen(values_).toStdU16String());
  else
    value = Chosen(compare_).toStdU16String();
  if (column.isEmpty() || value.empty()) return {};
  return std::u16string(kFilterLinePrefix) + column.toStdU16String() + kOperatorTexts[operator_] + value;
}

void CUIPP_Filter::Add() {
  const std::u16string line = NewLine();
  if (line.empty()) return;
  lines_->addItem(QString::fromStdU16String(line));
  lines_->clearSelection();
  lines_->setCurrentRow(-1);
}

void CUIPP_Filter::Insert() {
  const std::u16string line = NewLine();
  if (line.empty()) return;
  const int at = std::max(lines_->currentItem() && lines_->currentItem()->isSelected() ? lines_->currentRow() : 0, 0);
  lines_->insertItem(at, QString::fromStdU16String(line));
  lines_->setCurrentRow(at);
}

void CUIPP_Filter::Update() {
  const std::u16string line = NewLine();
  QListWidgetItem* item = lines_->currentItem();
  if (line.empty() || !item || !item->isSelected()) return;
  item->setText(QString::fromStdU16String(line));
  lines_->setCurrentItem(item);
}

void CUIPP_Filter::Delete() {
  QListWidgetItem* item = lines_->currentItem();
  if (!item || !item->isSelected()) return;
  const int row = lines_->row(item);
  delete lines_->takeItem(row);
  lines_->clearSelection();
  if (lines_->count() == 0) {
    lines_->setCurrentRow(-1);
    return;
  }
  lines_->setCurrentRow(row > 0 ? row - 1 : 0);
}

void CUIPP_Filter::DoubleClicked() {
  QListWidgetItem* item = lines_->currentItem();
  if (!item) return;
  const int row = lines_->row(item);
  delete lines_->takeItem(row);
  lines_->clearSelection();
  if (lines_->count() == 0) {
    lines_->setCurrentRow(-1);
    return;
  }
  if (row > 0 && lines_->count() > 1)
    lines_->setCurrentRow(row < lines_->count() ? row : row - 1);
  else
    lines_->setCurrentRow(0);
}

void CUIPP_Filter::MoveLine(int delta) {
  QListWidgetItem* item = lines_->currentItem();
  if (!item || !item->isSelected()) return;
  const int row = lines_->row(item), to = row + delta;
  if (to < 0 || to >= lines_->count()) return;
  lines_->takeItem(row);
  lines_->insertItem(to, item);
  lines_->setCurrentItem(item);
}

void CUIPP_Filter::ConnectorChosen() {
  Button(6009)->setEnabled(true);
  Button(6010)->setEnabled(true);
  const QString entry = QString::fromStdU16String(TrimSpacesTabs(Chosen(connectors_).toStdU16String()));
  if (entry.contains(u'(')) {
    Button(6009)->setText(QStringLiteral("(  -  ") + beforeCaption_);
    Button(6010)->setText(afterCaption_ + QStringLiteral("  -  )"));
  } else {
    Button(6009)->setText(entry + QStringLiteral("  -  ") + beforeCaption_);
    Button(6010)->setText(afterCaption_ + QStringLiteral("  -  ") + entry);
  }
}

void CUIPP_Filter::InsertConnector(bool before) {
  if (connectors_->count() == 0) return;
  const QString entry = QString::fromStdU16String(TrimSpacesTabs(Chosen(connectors_).toStdU16String()));
  const bool paren = entry != QStringLiteral("AND") && entry != QStringLiteral("OR") && entry != QStringLiteral("NOT");
  const QString text = paren ? (before ? QStringLiteral("(") : QStringLiteral(")")) : entry;
  QListWidgetItem* current = lines_->currentItem();
  const bool selected = current && current->isSelected();
  const int row = selected ? lines_->row(current) : -1;
  int at;
  if (before)
    at = row >= 0 ? row : 0;
  else
    at = row >= 0 && row < lines_->count() - 1 ? row + 1 : lines_->count();
  lines_->insertItem(at, text);
  if (!paren) {
    lines_->setCurrentRow(at);
  } else if (selected) {
    lines_->setCurrentItem(current);
  }
}

std::vector<std::u16string> CUIPP_Filter::Lines() const {
  std::vector<std::u16string> out;
  for (int i = 0; i < lines_->count(); ++i) out.push_back(lines_->item(i)->text().toStdU16String());
  return out;
}

void CUIPP_Filter::JoinIntoSheet() { sheet_.filter = JoinFilterLines(Lines()); }

void CUIPP_Filter::CheckSql() {
  CDbIfSession& s = sheet_.Session();
  const RestoreFilterColumns restore{sheet_};
  if (sheet_.selectList.empty()) return;
  s.ClearSelectList();
  s.SetSelectList(sheet_.selectList);
  JoinIntoSheet();
  SourceDefinition& d = s.Source().definition;
  const std::u16string stored = d.storedFilter;
  d.storedFilter.clear();
  s.ClearFilter();
  s.SetFilter(sheet_.filter);
  s.ApplyFilter();
  d.storedFilter = stored;
  QMessageBox box(this);
  box.setStandardButtons(QMessageBox::Ok);
  if (s.IsSqlQueryOK()) {
    box.setWindowTitle(QStringLiteral("OK"));
    box.setText(QStringLiteral("Compiling SQL command successful (%1 rows fetched)!").arg(s.CountQueryRows()));
  } else {
    box.setWindowTitle(QStringLiteral("!!!"));
    box.setText(QStringLiteral("Syntax error compiling the current SQL command!\n\nPossibly add single quotes around text data"));
  }
  box.exec();
}

void CUIPP_Filter::CopySql() {
  CDbIfSession& s = sheet_.Session();
  std::u16string statement;
  if (!sheet_.selectList.empty()) {
    const RestoreFilterColumns restore{sheet_};
    JoinIntoSheet();
    s.ClearFilter();
    s.SetFilter(sheet_.filter);
    s.ClearSelectList();
    s.SetSelectList(sheet_.selectList);
    // The session's select list takes the filter in force only once it is applied.
    s.ApplyFilter();
    s.GetSqlQuery(statement);
  }
  if (statement.empty()) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdU16String(statement));
}

bool CUIPP_Filter::OnWizardNext() {
  if (advancedFiltering) JoinIntoSheet();
  return true;
}

}  // namespace dsbridge
