#include "modules/dsbridge/ui/TablesPage.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "modules/dsbridge/entry/DbIfSession.h"
#include "modules/dsbridge/source/DBSource.h"
#include "platform/ui/ListSink.h"
#include "ui/sink/WidgetSinks.h"

namespace dsbridge {

namespace {

QString NameOf(const QListWidgetItem* item) { return item->data(Qt::UserRole).toString(); }

}  // namespace

CUIPP_Tables::CUIPP_Tables(CUIDSPropSheet& sheet)
    : CUIWizardPage(sheet, "IDD_PP_2_TABLES", "DsBridge_Tables", QStringLiteral("Select Tables")) {
  available_ = new QListWidget(this);
  available_->setObjectName(QStringLiteral("204"));
  available_->setSortingEnabled(true);
  available_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  chosen_ = new QListWidget(this);
  chosen_->setObjectName(QStringLiteral("203"));
  chosen_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  right_ = NewButton(">>>", QStringLiteral("6001"));
  left_ = NewButton("<<<", QStringLiteral("6002"));
  selectAll_ = NewButton("Select All", QStringLiteral("6003"));
  unselectAll_ = NewButton("Unselect All", QStringLiteral("6004"));
  selectAllTo_ = NewButton("Select All", QStringLiteral("6005"));
  unselectAllTo_ = NewButton("Unselect All", QStringLiteral("6006"));
  for (QPushButton* b : {selectAllTo_, unselectAllTo_}) {
    b->setEnabled(false);
    b->hide();
  }
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  for (QPushButton* b : {right_, left_, selectAll_, unselectAll_, selectAllTo_, unselectAllTo_}) middle->addWidget(b);
  middle->addStretch();
  auto* layout = new QGridLayout(this);
  layout->addWidget(available_, 0, 0);
  layout->addLayout(middle, 0, 1);
  layout->addWidget(chosen_, 0, 2);

  connect(right_, &QPushButton::clicked, this, [this] { Move(available_, chosen_, false); });
  connect(left_, &QPushButton::clicked, this, [this] { Move(chosen_, available_, false); });
  connect(available_, &QListWidget::itemDoubleClicked, this, [this] { Move(available_, chosen_, false); });
  connect(chosen_, &QListWidget::itemDoubleClicked, this, [this] { Move(chosen_, available_, true); });
  connect(selectAll_, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(unselectAll_, &QPushButton::clicked, this, [this] { SelectAll(false); });
  auto allChosen = [this](bool on) {
    for (int i = 0; i < chosen_->count(); ++i) chosen_->item(i)->setSelected(on);
    UpdateButtons();
  };
  connect(selectAllTo_, &QPushButton::clicked, this, [allChosen] { allChosen(true); });
  connect(unselectAllTo_, &QPushButton::clicked, this, [allChosen] { allChosen(false); });
  for (QListWidget* l : {available_, chosen_}) {
    QListWidget* other = l == available_ ? chosen_ : available_;
    connect(l, &QListWidget::itemSelectionChanged, this, [this, l, other] {
      if (!l->selectedItems().isEmpty()) {
        const QSignalBlocker block(other);
        other->clearSelection();
      }
      UpdateButtons();
    });
  }
}

void CUIPP_Tables::OnInitDialog() {
  sheet_.ApplyText(selectAll_, "IDC_BUTTON_SELECT_ALL_FROM");
  sheet_.ApplyText(unselectAll_, "IDC_BUTTON_UNSELECT_ALL_FROM");
  SetWizardButtons(0);
  if (!sheet_.IsFirstPage(CUIDSPropSheet::kTables)) return;
  CDbIfSession& s = sheet_.Session();
  if (!s.OpenAlias(sheet_.aliasName) || !s.IsConnected()) return;
  s.GetSourceName(sheet_.sourceName);
  const SourceDefinition& d = s.Source().definition;
  sheet_.filter = d.storedFilter;
  sheet_.decimals = d.decimalsList;
  sheet_.columnAliases = d.columnAliases;
  sheet_.columnFormats = d.columnFormats;
  sheet_.customSettings = d.customColumnSettings;
  s.GetTables(sheet_.tables);
  s.GetSelectList(sheet_.selectList, false);
  sheet_.filterColumns.clear();
  SetWizardButtons(kWizNext);
}

void CUIPP_Tables::FillAvailable() {
  const plat::ListSinkHandle handle = ui::RegisterListWidget(available_);
  if (const auto sink = plat::FindListSink(handle)) sheet_.Session().EnumTables(*sink, true);
  plat::UnregisterListSink(handle);
}

void CUIPP_Tables::OnSetActive() {
  CDbIfSession& s = sheet_.Session();
  std::u16string alias, source;
  s.GetAliasName(alias);
  s.GetSourceName(source);
  if (sheet_.Mode() == CUIDSPropSheet::kAliasMode) {
    if (alias != shownAlias_) {
      shownAlias_ = alias;
      available_->clear();
      chosen_->clear();
      FillAvailable();
      const std::u16string text = sheet_.tables + u",";
      std::u16string item;
      for (int n = 1; CUIDSPropSheet::GetBracketedItem(text, n, item); ++n) {
        const QString name = QString::fromStdU16String(CUIDSPropSheet::TrimBlanks(item, true, true));
        if (name.isEmpty()) break;
        for (int i = 0; i < available_->count(); ++i) {
          if (NameOf(available_->item(i)) != name) continue;
          chosen_->addItem(available_->takeItem(i));
          break;
        }
      }
    }
  } else if (source != shownSource_) {
    shownSource_ = source;
    available_->clear();
    chosen_->clear();
    if (s.IsConnected()) FillAvailable();
  }
  const bool first = sheet_.IsFirstPage(CUIDSPropSheet::kTables);
  if (chosen_->count() > 0)
    SetWizardButtons(first ? kWizNext : kWizBack | kWizNext);
  else if (!first)
    SetWizardButtons(kWizBack);
  if (available_->count() > 0) {
    available_->clearSelection();
    available_->setCurrentRow(0);
  }
  UpdateButtons();
}

void CUIPP_Tables::Move(QListWidget* from, QListWidget* to, bool currentOnly) {
  QList<QListWidgetItem*> moving;
  if (currentOnly) {
    if (QListWidgetItem* c = from->currentItem()) moving.append(c);
  } else {
    for (int i = 0; i < from->count(); ++i)
      if (from->item(i)->isSelected()) moving.append(from->item(i));
  }
  for (QListWidgetItem* item : moving) {
    to->addItem(from->takeItem(from->row(item)));
    item->setSelected(false);
  }
  AfterMove();
}

void CUIPP_Tables::AfterMove() {
  SetWizardButtons(chosen_->count() > 0 ? kWizBack | kWizNext : kWizBack);
  UpdateButtons();
}

void CUIPP_Tables::UpdateButtons() {
  const bool fromSel = !available_->selectedItems().isEmpty(), toSel = !chosen_->selectedItems().isEmpty();
  selectAll_->setEnabled(fromSel || toSel);
  unselectAll_->setEnabled(fromSel || toSel);
  right_->setEnabled(fromSel);
  left_->setEnabled(toSel);
}

void CUIPP_Tables::SelectAll(bool select) {
  QListWidget* l = !available_->selectedItems().isEmpty() ? available_
                   : !chosen_->selectedItems().isEmpty()  ? chosen_
                                                          : nullptr;
  if (l) {
    const QSignalBlocker block(l);
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select);
  }
  UpdateButtons();
}

std::vector<std::u16string> CUIPP_Tables::ChosenTables() const {
  std::vector<std::u16string> out;
  for (int i = 0; i < chosen_->count(); ++i) out.push_back(NameOf(chosen_->item(i)).toStdU16String());
  return out;
}

bool CUIPP_Tables::OnWizardNext() {
  if (chosen_->count() == 0) return true;
  std::u16string text;
  for (const std::u16string& name : ChosenTables()) text += (text.empty() ? u"" : u", ") + name;
  sheet_.tables = text;
  return true;
}

}  // namespace dsbridge
