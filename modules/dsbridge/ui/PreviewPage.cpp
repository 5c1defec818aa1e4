#include "modules/dsbridge/ui/PreviewPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "modules/dsbridge/core/ListText.h"
#include "modules/dsbridge/entry/DbIfSession.h"
#include "modules/dsbridge/source/DBSource.h"
#include "modules/dsbridge/ui/FilterPage.h"

namespace dsbridge {

namespace {

bool Blank(const std::u16string& text) { return text.find_first_not_of(u' ') == std::u16string::npos; }

}  // namespace

CUIPP_PreView::CUIPP_PreView(CUIDSPropSheet& sheet)
    : CUIWizardPage(sheet, "IDD_PP_5_PREVIEW", "DsBridge_Preview",
                    QStringLiteral("Preview of Selected Tables & Columns")) {
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("6013"));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  rowCount_ = new QLabel(this);
  rowCount_->setObjectName(QStringLiteral("6018"));
  rowCount_->setAlignment(Qt::AlignCenter);
  filterActive_ = new QLabel(QStringLiteral("Filter is active"), this);
  filterActive_->setObjectName(QStringLiteral("6050"));
  filterActive_->setAlignment(Qt::AlignCenter);
  filterActive_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
  tools_[0] = NewButton("Insert Row", QStringLiteral("6052"));
  tools_[1] = NewButton("Edit Row", QStringLiteral("6053"));
  tools_[2] = NewButton("Delete Row", QStringLiteral("6051"));
  tools_[3] = NewButton("Save Binary Data", QStringLiteral("6054"));
  tools_[4] = NewButton("Show Binary Data", QStringLiteral("6055"));
  tableCaption_ = new QLabel(QStringLiteral("Select table"), this);
  tableCaption_->hide();
  tableChoice_ = new QComboBox(this);
  tableChoice_->setObjectName(QStringLiteral("6057"));
  tableChoice_->hide();
  paging_[0] = NewButton("First", QStringLiteral("6014"));
  paging_[1] = NewButton("Previous", QStringLiteral("6015"));
  paging_[2] = NewButton("Next", QStringLiteral("6016"));
  paging_[3] = NewButton("Last", QStringLiteral("6017"));
  auto* side = new QVBoxLayout;
  for (QPushButton* b : tools_) side->addWidget(b);
  side->addWidget(tableCaption_);
  side->addWidget(tableChoice_);
  for (QPushButton* b : paging_) {
    b->hide();
    side->addWidget(b);
  }
  side->addStretch();
  auto* layout = new QGridLayout(this);
  layout->addWidget(list_, 0, 0);
  layout->addLayout(side, 0, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(filterActive_);
  bottom->addWidget(rowCount_);
  layout->addLayout(bottom, 1, 0);
}

void CUIPP_PreView::OnInitDialog() {
  sheet_.ApplyText(rowCount_, "IDC_STATIC_ROW_COUNT");
  sheet_.ApplyText(filterActive_, "IDC_TXFILTERISACTIVE");
  sheet_.ApplyText(tools_[0], "IDC_BUTTON_INSERTROW");
  sheet_.ApplyText(tools_[1], "IDC_BUTTON_EDITROW");
  sheet_.ApplyText(tools_[2], "IDC_BUTTON_DELETEROW");
  sheet_.ApplyText(paging_[0], "IDC_BUTTON_FIRST");
  sheet_.ApplyText(paging_[1], "IDC_BUTTON_PREVIOUS");
  sheet_.ApplyText(paging_[2], "IDC_BUTTON_NEXT");
  sheet_.ApplyText(paging_[3], "IDC_BUTTON_LAST");
  rowCountCaption_ = rowCount_->text().left(99);
}

void CUIPP_PreView::OnSetActive() {
  filterActive_->show();
  if (!sheet_.selectList.empty()) {
    if (Blank(sheet_.filter)) filterActive_->hide();
    CDbIfSession& s = sheet_.Session();
    s.ClearFilter();
    s.ClearSelectList();
    s.SetSelectList(sheet_.selectList);
    rowCount_->setText(QStringLiteral("%1 - Record(s)").arg(kFillLimit));
    for (QPushButton* b : tools_) b->hide();
    tableCaption_->hide();
    tableChoice_->hide();
  } else {
    filterActive_->hide();
  }
  Rebuild();
  SetWizardButtons(kWizBack | kWizNext);
}

void CUIPP_PreView::Rebuild() {
  const std::u16string columns = sheet_.selectList;
  if (columns.empty()) return;
  CDbIfSession& s = sheet_.Session();
  s.ClearSelectList();
  s.SetSelectList(columns);
  if (!Blank(sheet_.filter)) {
    SourceDefinition& d = s.Source().definition;
    const std::u16string stored = d.storedFilter;
    d.storedFilter.clear();
    s.SetFilter(sheet_.filter);
    s.ApplyFilter();
    d.storedFilter = stored;
  }
  list_->clear();
  QStringList headers{QStringLiteral("ROW")};
  const int count = CountListSeparators(columns, u',') + 1;
  std::size_t at = 0;
  for (int i = 0; i < count; ++i) {
    std::u16string entry;
    at += SplitListItem(entry, std::u16string_view(columns).substr(at), u',');
    entry = entry.substr(0, 399);
    std::erase(entry, u' ');
    headers << QString::fromStdU16String(entry);
  }
  list_->setColumnCount(int(headers.size()));
  list_->setHeaderLabels(headers);
  for (int i = 1; i < headers.size(); ++i) list_->headerItem()->setTextAlignment(i, Qt::AlignRight);
  Fill(0);
}

void CUIPP_PreView::Fill(int start) {
  rowCount_->setText(QStringLiteral("%1 - %2").arg(kFillLimit).arg(rowCountCaption_));
  CDbIfSession& s = sheet_.Session();
  std::vector<std::u16string> cells;
  int ok = s.GetRowCells(cells, u"(empty1)", true);
  for (int i = 0; ok && i < start; ++i) ok = s.GetRowCells(cells, u"(empty1)", false);
  QTreeWidgetItem* last = nullptr;
  for (int listed = 0; ok && !cells.empty() && listed < kFillLimit; ++listed) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, QString::number(start + listed + 1));
    for (std::size_t c = 0; c < cells.size(); ++c) {
      item->setText(int(c) + 1, QString::fromStdU16String(cells[c]));
      item->setTextAlignment(int(c) + 1, Qt::AlignRight);
    }
    last = item;
    if (listed + 1 < kFillLimit) ok = s.GetRowCells(cells, u"(empty1)", false);
  }
  // Each row is added selected: the last one listed stays selected.
  if (last) list_->setCurrentItem(last);
  for (int i = 0; i < list_->columnCount(); ++i) list_->resizeColumnToContents(i);
}

bool CUIPP_PreView::OnWizardBack() {
  if (sheet_.filterPage) sheet_.filterPage->movingForward = 0;
  return true;
}

bool CUIPP_PreView::OnWizardNext() {
  QTreeWidgetItem* item = list_->currentItem();
  sheet_.sampleRow = item && item->isSelected() ? list_->indexOfTopLevelItem(item) : -1;
  return true;
}

}  // namespace dsbridge
