#include "modules/dsbridge/ui/ColumnsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "modules/dsbridge/core/ListText.h"
#include "modules/dsbridge/entry/DbIfSession.h"
#include "modules/dsbridge/ui/FilterPage.h"
#include "modules/dsbridge/ui/TablesPage.h"
#include "platform/ui/ListSink.h"
#include "ui/sink/WidgetSinks.h"

namespace dsbridge {

namespace {

std::uint32_t DecimalsOf(const QListWidgetItem* item) { return item->data(CUIPP_Columns::kDecimalsRole).toUInt(); }

bool HasDecimals(std::uint32_t data) { return (data & CUIPP_Columns::kDecimalsSet) && (data & 0xFF) != 255; }

// The entries of a comma list, each without blanks at its ends.
std::vector<std::u16string> SplitList(std::u16string_view text) {
  std::vector<std::u16string> out;
  std::size_t at = 0;
  while (true) {
    const std::size_t comma = text.find(u',', at);
    out.push_back(CUIDSPropSheet::TrimBlanks(text.substr(at, comma == std::u16string_view::npos ? comma : comma - at),
                                             true, true));
    if (comma == std::u16string_view::npos) break;
    at = comma + 1;
  }
  return out;
}

// The decimals a stored entry gives: an optional "-" and a number, its low 8 bits; 255 for
// an empty entry or no number.
std::uint32_t ParseDecimals(const std::u16string& entry) {
  std::size_t at = 0;
  const bool negative = !entry.empty() && entry[0] == u'-';
  if (negative) ++at;
  int digits = 0;
  const std::uint32_t n = ParseUnsignedW(std::u16string_view(entry).substr(at), digits);
  if (digits == 0) return 255;
  return (negative ? 0u - n : n) & 0xFF;
}

}  // namespace

CUIPP_Columns::CUIPP_Columns(CUIDSPropSheet& sheet)
    : CUIWizardPage(sheet, "IDD_PP_3_COLUMNS", "DsBridge_Columns", QStringLiteral("Select Columns")) {
  available_ = new QListWidget(this);
  available_->setObjectName(QStringLiteral("6008"));
  available_->setSortingEnabled(true);
  available_->setSelectionMode(QAbstractItemView::MultiSelection);
  chosen_ = new QListWidget(this);
  chosen_->setObjectName(QStringLiteral("6007"));
  chosen_->setSelectionMode(QAbstractItemView::MultiSelection);
  right_ = NewButton(">>>", QStringLiteral("6001"));
  left_ = NewButton("<<<", QStringLiteral("6002"));
  selectAll_ = NewButton("Select All", QStringLiteral("6003"));
  unselectAll_ = NewButton("Unselect All", QStringLiteral("6004"));
  selectAllTo_ = NewButton("Select All", QStringLiteral("6005"));
  unselectAllTo_ = NewButton("Unselect All", QStringLiteral("6006"));
  up_ = NewButton("^", QStringLiteral("6046"));
  down_ = NewButton("v", QStringLiteral("6047"));
  advanced_ = new QCheckBox(QStringLiteral("Enable advanced filtering"), this);
  advanced_->setObjectName(QStringLiteral("6048"));
  unicode_ = new QCheckBox(QStringLiteral("Unicode"), this);
  unicode_->setObjectName(QStringLiteral("6058"));
  decimalsBox_ = new QCheckBox(QStringLiteral("Set no. of decimals:"), this);
  decimalsBox_->setObjectName(QStringLiteral("6059"));
  decimalsEdit_ = new QLineEdit(this);
  decimalsEdit_->setObjectName(QStringLiteral("6060"));
  for (QPushButton* b : {selectAllTo_, unselectAllTo_}) {
    b->setEnabled(false);
    b->hide();
  }
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  for (QPushButton* b : {right_, left_, selectAll_, unselectAll_, selectAllTo_, unselectAllTo_, up_, down_})
    middle->addWidget(b);
  middle->addStretch();
  auto* layout = new QGridLayout(this);
  layout->addWidget(available_, 0, 0);
  layout->addLayout(middle, 0, 1);
  layout->addWidget(chosen_, 0, 2);
  auto* bottom = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{advanced_, unicode_, decimalsBox_, decimalsEdit_}) bottom->addWidget(w);
  bottom->addStretch();
  layout->addLayout(bottom, 1, 0, 1, 3);

  connect(right_, &QPushButton::clicked, this, [this] { MoveRightSelected(); });
  connect(available_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    item->setSelected(true);
    MoveRightSelected();
  });
  connect(left_, &QPushButton::clicked, this, [this] { MoveLeft(false); });
  connect(chosen_, &QListWidget::itemDoubleClicked, this, [this] { MoveLeft(true); });
  connect(up_, &QPushButton::clicked, this, [this] { MoveUpDown(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { MoveUpDown(1); });
  auto selectIn = [this](bool select) {
    QListWidget* l = available_->count() > 0 ? available_ : chosen_;
    {
      const QSignalBlocker block(l);
      for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select);
    }
    UpdateButtons();
  };
  connect(selectAll_, &QPushButton::clicked, this, [selectIn] { selectIn(true); });
  connect(unselectAll_, &QPushButton::clicked, this, [selectIn] { selectIn(false); });
  for (QListWidget* l : {available_, chosen_}) {
    QListWidget* other = l == available_ ? chosen_ : available_;
    connect(l, &QListWidget::itemSelectionChanged, this, [this, l, other] {
      if (!l->selectedItems().isEmpty()) {
        const QSignalBlocker block(other);
        other->clearSelection();
      }
      ShowDecimals();
      UpdateButtons();
    });
  }
  connect(decimalsBox_, &QCheckBox::clicked, this, [this] { DecimalsClicked(); });
  connect(decimalsEdit_, &QLineEdit::textChanged, this, [this] { DecimalsEdited(); });
}

void CUIPP_Columns::OnInitDialog() {
  sheet_.ApplyText(selectAll_, "IDC_BUTTON_SELECT_ALL_FROM");
  sheet_.ApplyText(unselectAll_, "IDC_BUTTON_UNSELECT_ALL_FROM");
  sheet_.ApplyText(selectAllTo_, "IDC_BUTTON_SELECT_ALL_TO");
  sheet_.ApplyText(unselectAllTo_, "IDC_BUTTON_UNSELECT_ALL_TO");
  sheet_.ApplyText(advanced_, "IDC_CHK_ENABLEFILTER");
  sheet_.ApplyText(decimalsBox_, "IDC_CHKNODECIMALS");
  up_->setEnabled(false);
  down_->setEnabled(false);
  unicode_->hide();
}

void CUIPP_Columns::OnSetActive() {
  CDbIfSession& s = sheet_.Session();
  std::u16string alias, source;
  s.GetAliasName(alias);
  s.GetSourceName(source);
  const bool aliasMode = sheet_.Mode() == CUIDSPropSheet::kAliasMode;
  unicode_->setChecked(aliasMode && s.IsUnicodeDatabase());
  if (aliasMode) {
    if (alias != shownAlias_) {
      shownAlias_ = alias;
      chosen_->clear();
      for (const std::u16string& entry : SplitList(sheet_.selectList)) {
        if (entry.empty()) break;
        auto* item = new QListWidgetItem(QString::fromStdU16String(entry));
        item->setData(kDecimalsRole, 0u);
        chosen_->addItem(item);
      }
    }
  } else if (source != shownSource_) {
    shownSource_ = source;
    chosen_->clear();
    available_->clear();
  }
  available_->clear();
  std::set<QString> tables;
  if (sheet_.tablesPage) {
    const plat::ListSinkHandle handle = ui::RegisterListWidget(available_);
    const auto sink = plat::FindListSink(handle);
    for (const std::u16string& table : sheet_.tablesPage->ChosenTables()) {
      tables.insert(QString::fromStdU16String(table));
      if (sink) s.EnumColumns(*sink, table);
    }
    plat::UnregisterListSink(handle);
  }
  std::set<QString> chosenTexts;
  for (int i = 0; i < chosen_->count(); ++i) chosenTexts.insert(chosen_->item(i)->text());
  for (int i = available_->count() - 1; i >= 0; --i)
    if (chosenTexts.count(available_->item(i)->text())) delete available_->takeItem(i);
  for (int i = chosen_->count() - 1; i >= 0; --i) {
    const QString text = chosen_->item(i)->text();
    const int cut = text.indexOf(QStringLiteral(".["));
    if (!tables.count(cut < 0 ? text : text.left(cut))) delete chosen_->takeItem(i);
  }
  if (aliasMode) {
    const std::vector<std::u16string> decimals = SplitList(sheet_.decimals);
    bool ended = false;
    for (int i = 0; i < chosen_->count(); ++i) {
      std::uint32_t d = 255;
      if (!ended && std::size_t(i) < decimals.size() && !decimals[std::size_t(i)].empty())
        d = ParseDecimals(decimals[std::size_t(i)]);
      else
        ended = true;
      chosen_->item(i)->setData(kDecimalsRole, kDecimalsSet | d);
    }
  }
  SetWizardButtons(chosen_->count() > 0 ? kWizBack | kWizNext : kWizBack);
  if (available_->count() > 0) {
    const QSignalBlocker block(available_);
    available_->clearSelection();
    available_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  }
  ShowDecimals();
  UpdateButtons();
}

void CUIPP_Columns::MoveRightSelected() {
  QList<QListWidgetItem*> moving;
  for (int i = 0; i < available_->count(); ++i)
    if (available_->item(i)->isSelected()) moving.append(available_->item(i));
  {
    const QSignalBlocker a(available_), c(chosen_);
    for (QListWidgetItem* item : moving) {
      available_->takeItem(available_->row(item));
      item->setSelected(false);
      item->setData(kDecimalsRole, 0u);
      chosen_->addItem(item);
    }
  }
  AfterListChange();
}

void CUIPP_Columns::MoveLeft(bool currentOnly) {
  QList<QListWidgetItem*> moving;
  if (currentOnly) {
    if (QListWidgetItem* c = chosen_->currentItem()) moving.append(c);
  } else {
    for (int i = 0; i < chosen_->count(); ++i)
      if (chosen_->item(i)->isSelected()) moving.append(chosen_->item(i));
  }
  {
    const QSignalBlocker a(available_), c(chosen_);
    for (QListWidgetItem* item : moving) {
      chosen_->takeItem(chosen_->row(item));
      item->setSelected(false);
      available_->addItem(item);
    }
  }
  AfterListChange();
}

void CUIPP_Columns::AfterListChange() {
  SetWizardButtons(chosen_->count() > 0 ? kWizBack | kWizNext : kWizBack);
  ShowDecimals();
  UpdateButtons();
}

void CUIPP_Columns::MoveUpDown(int delta) {
  QListWidgetItem* item = SingleChosen();
  if (!item) return;
  const int from = chosen_->row(item), to = from + delta;
  if (to < 0 || to >= chosen_->count()) return;
  {
    const QSignalBlocker block(chosen_);
    chosen_->takeItem(from);
    chosen_->insertItem(to, item);
    item->setSelected(true);
    chosen_->setCurrentItem(item, QItemSelectionModel::NoUpdate);
  }
  const int count = chosen_->count();
  for (std::u16string* list : {&sheet_.filterColumns, &sheet_.selectList, &sheet_.decimals, &sheet_.columnAliases,
                               &sheet_.columnFormats, &sheet_.customSettings}) {
    const std::u16string fitted = FitListItemCount(*list, count, u",");
    *list = MoveListItem(fitted, from, to, u",");
  }
  UpdateButtons();
}

QListWidgetItem* CUIPP_Columns::SingleChosen() const {
  const QList<QListWidgetItem*> sel = chosen_->selectedItems();
  return sel.size() == 1 ? sel.first() : nullptr;
}

void CUIPP_Columns::ShowDecimals() {
  QListWidgetItem* item = SingleChosen();
  updating_ = true;
  if (item && HasDecimals(DecimalsOf(item))) {
    decimalsBox_->setChecked(true);
    decimalsEdit_->setText(QString::number(DecimalsOf(item) & 0xFF));
  } else {
    decimalsBox_->setChecked(false);
    decimalsEdit_->clear();
  }
  updating_ = false;
}

void CUIPP_Columns::DecimalsClicked() {
  QListWidgetItem* item = SingleChosen();
  if (!item) return;
  updating_ = true;
  if (decimalsBox_->isChecked() && HasDecimals(DecimalsOf(item)))
    decimalsEdit_->setText(QString::number(DecimalsOf(item) & 0xFF));
  else
    decimalsEdit_->clear();
  updating_ = false;
  UpdateButtons();
}

void CUIPP_Columns::DecimalsEdited() {
  if (updating_) return;
  QListWidgetItem* item = SingleChosen();
  if (!item) return;
  bool number = false;
  const int n = decimalsEdit_->text().left(99).trimmed().toInt(&number);
  item->setData(kDecimalsRole, kDecimalsSet | (number && decimalsBox_->isChecked() ? std::uint32_t(n) & 0xFF : 255u));
}

void CUIPP_Columns::UpdateButtons() {
  const bool fromSel = !available_->selectedItems().isEmpty(), toSel = !chosen_->selectedItems().isEmpty();
  selectAll_->setEnabled(fromSel || toSel);
  unselectAll_->setEnabled(fromSel || toSel);
  right_->setEnabled(fromSel);
  left_->setEnabled(toSel);
  QListWidgetItem* one = SingleChosen();
  const int row = one ? chosen_->row(one) : -1;
  up_->setEnabled(one && row > 0);
  down_->setEnabled(one && row < chosen_->count() - 1);
  if (!one) decimalsBox_->setChecked(false);
  decimalsBox_->setVisible(one != nullptr);
  decimalsEdit_->setVisible(one != nullptr && decimalsBox_->isChecked());
}

bool CUIPP_Columns::OnWizardNext() {
  sheet_.unicode = unicode_->isChecked() ? 1 : 0;
  sheet_.Session().SetUnicode(sheet_.unicode);
  std::u16string select, decimals;
  for (int i = 0; i < chosen_->count(); ++i) {
    select += (i ? u", " : u"") + chosen_->item(i)->text().toStdU16String();
    const std::uint32_t d = DecimalsOf(chosen_->item(i));
    decimals += (i ? u"," : u"") + (HasDecimals(d) ? QString::number(d & 0xFF) : QStringLiteral("-1")).toStdU16String();
  }
  sheet_.selectList = select;
  sheet_.decimals = decimals;
  std::u16string filterColumns;
  for (int i = 0; i < available_->count(); ++i) filterColumns += available_->item(i)->text().toStdU16String() + u", ";
  filterColumns += select;
  if (select.empty() && filterColumns.size() >= 2) filterColumns.resize(filterColumns.size() - 2);
  sheet_.filterColumns = filterColumns;
  advancedFilter_ = advanced_->isChecked() ? 1 : 0;
  if (sheet_.filterPage) {
    sheet_.filterPage->advancedFiltering = advancedFilter_;
    sheet_.filterPage->movingForward = 1;
  }
  return true;
}

int CUIPP_Columns::nextId() const {
  const int next = QWizardPage::nextId();
  // Without advanced filtering the filter page passes itself over.
  if (next != CUIDSPropSheet::kFilter || advanced_->isChecked()) return next;
  for (int id : wizard()->pageIds())
    if (id > CUIDSPropSheet::kFilter) return id;
  return -1;
}

}  // namespace dsbridge
