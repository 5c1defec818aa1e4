#include "ui/list/FilterDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "ui/list/AutoListCtrl.h"

namespace ui {

namespace {
template <class W>
W* FilterDialogNamed(W* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}
}  // namespace

dlgFilterDialog::dlgFilterDialog(CListCtrlAuto* list, int column, QRect headerCell)
    : QDialog(list, Qt::Popup), list_(list), column_(column), headerCell_(headerCell) {
  auto* layout = new QVBoxLayout(this);
  title_ = FilterDialogNamed(new QLabel(this), kTitle);
  data_ = FilterDialogNamed(new QLabel(QStringLiteral("Column data"), this), kColumnData);
  count_ = FilterDialogNamed(new QLabel(QStringLiteral("No. of items"), this), kItemCount);
  values_ = FilterDialogNamed(new QComboBox(this), kValues);
  values_->setEditable(true);
  values_->setInsertPolicy(QComboBox::NoInsert);
  exact_ = FilterDialogNamed(new QCheckBox(QStringLiteral("Exact match"), this), kExact);
  clear_ = FilterDialogNamed(new QPushButton(QStringLiteral("Quit, Clear Filter"), this), kClear);
  search_ = FilterDialogNamed(new QPushButton(QStringLiteral("Quit and Search"), this), 1);
  quit_ = FilterDialogNamed(new QPushButton(QStringLiteral("Quit"), this), 2);
  search_->setDefault(true);
  for (QLabel* l : {title_, data_, count_}) l->setAlignment(Qt::AlignCenter);
  for (QWidget* w : std::initializer_list<QWidget*>{title_, data_, count_, values_, exact_})
    layout->addWidget(w);
  layout->addStretch();
  for (QWidget* w : {clear_, search_, quit_}) layout->addWidget(w);
  QFont titleFont(QStringLiteral("Tahoma"));
  titleFont.setPixelSize(14);
  titleFont.setWeight(QFont::Black);
  title_->setFont(titleFont);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Base));
  setPalette(pal);

  // the owner's texts, by code
  const std::pair<int, QWidget*> texts[] = {{1000, quit_}, {1001, search_}, {1002, data_},
                                            {1003, count_}, {1004, exact_}, {1005, clear_}};
  for (const auto& [code, w] : texts) {
    QString s;
    if (list_->ownerText && list_->ownerText(code, &s)) {
      if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(s);
      if (auto* l = qobject_cast<QLabel*>(w)) l->setText(s);
    }
  }
  const CListCtrlAuto::ColumnInfo* info = list_->Column(column_);
  filterText = info ? info->filterText : QString();
  exactMatch = info && info->exactMatch;
  Fill();
  if (!info || !info->filterOn) {
    clear_->hide();
  } else {
    const int found = values_->findText(filterText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
      values_->setCurrentIndex(found);
    } else {
      values_->setCurrentIndex(-1);
      values_->setEditText(filterText);
    }
    exact_->setChecked(exactMatch);
  }
  title_->setText(info ? info->header.left(255) : QString());

  QObject::connect(values_, &QComboBox::activated, this, [this](int) {
    exact_->setChecked(true);  // a chosen entry is matched exactly
    UpdateSearchState();
  });
  QObject::connect(values_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
    exact_->setChecked(false);
    UpdateSearchState();
  });
  QObject::connect(values_, &QComboBox::currentIndexChanged, this, [this](int) { UpdateSearchState(); });
  QObject::connect(exact_, &QCheckBox::clicked, this, [this](bool) { UpdateSearchState(); });
  QObject::connect(search_, &QPushButton::clicked, this, [this] {
    filterText = values_->currentText();
    exactMatch = exact_->isChecked();
    Close(kQuitAndSearch);
  });
  QObject::connect(quit_, &QPushButton::clicked, this, [this] { Close(kQuit); });
  QObject::connect(clear_, &QPushButton::clicked, this, [this] { Close(kQuitClearFilter); });
  UpdateSearchState();
  adjustSize();
}

void dlgFilterDialog::Fill() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<int> others;
  for (int c = 0; c < list_->GetColumnCount(); ++c)
    if (c != column_ && list_->Column(c)->filterOn) others.push_back(c);
  std::set<QString> texts;
  for (int r = 0; r < list_->RowCount(); ++r) {
    const CListCtrlAuto::CRowData* row = list_->Row(r);
    auto cell = [row](int c) { return c < int(row->cells.size()) ? row->cells[std::size_t(c)].text : QString(); };
    bool pass = true;
    for (int c : others) {
      const CListCtrlAuto::ColumnInfo* info = list_->Column(c);
      if (!CListCtrlAuto::MatchFilterText(cell(c), info->filterText, info->exactMatch)) {
        pass = false;
        break;
      }
    }
    if (pass) texts.insert(cell(column_));
  }
  // the sorted list puts the empty entry first
  QStringList entries;
  if (texts.count(QString())) entries.append(QString());
  for (const QString& t : texts)
    if (!t.isEmpty()) entries.append(t);
  values_->setUpdatesEnabled(false);
  values_->addItems(entries);
  values_->setUpdatesEnabled(true);
  count_->setText(QStringLiteral("%1: %2").arg(count_->text()).arg(entries.size()));
  QApplication::restoreOverrideCursor();
}

void dlgFilterDialog::UpdateSearchState() {
  search_->setEnabled(values_->currentIndex() >= 0 || !values_->currentText().isEmpty());
}

void dlgFilterDialog::Close(int result) { done(result); }

void dlgFilterDialog::showEvent(QShowEvent* e) {
  // under the column's header cell, its right edge at the cell's
  const QPoint listOrigin = list_->mapToGlobal(QPoint(0, 0));
  move(listOrigin.x() + headerCell_.right() + 2 - width(), listOrigin.y() + headerCell_.bottom());
  QDialog::showEvent(e);
}

}  // namespace ui
