#include "designer/fieldpages/FieldListPane.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "designer/fieldpages/FieldListIcons.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"

namespace designer {
namespace {

CField* FieldOf(QTreeWidgetItem* item) {
  if (!item) return nullptr;
  auto* f = reinterpret_cast<CField*>(item->data(0, Qt::UserRole).value<quintptr>());
  if (!f && item->parent()) return FieldOf(item->parent());
  return f;
}

}  // namespace

CFieldListView::CFieldListView(Hooks hooks, QWidget* parent) : QWidget(parent), hooks_(std::move(hooks)) {
  setObjectName("fieldListPane");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName("1019");
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(false);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setIconSize(QSize(fieldicons::kCompositeWidth, fieldicons::kIconSize));
  tree_->installEventFilter(this);
  layout->addWidget(tree_);
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] {
    const auto items = tree_->selectedItems();
    if (!items.isEmpty()) Chosen(items.front(), false);
  });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { Chosen(item, true); });
}

QString CFieldListView::ItemText(int position, const std::u16string& name, const std::u16string& formatCharacters) {
  const QString pad = position < 10 ? "    " : position < 100 ? "  " : "";
  const bool hidden = !name.empty() && (name[0] == u'@' || formatCharacters.find(name[0]) != std::u16string::npos);
  return pad + QString::number(position) + ": " + (hidden ? QString() : QString::fromStdU16String(name));
}

QString CFieldListView::InfoTip(CField* field) const {
  auto t = [this](int n) { return hooks_.text ? QString::fromStdU16String(hooks_.text(n)) : QString(); };
  char16_t type[256] = {};
  field->GetFieldTypeDisplayName(type);
  const int kind = field->GetPrePrinted() ? engtext::IDS_PREPRINTED : field->IsFieldDisabled() ? engtext::IDS_DISABLEPRINTING
                                                                                             : engtext::IDS_MAGSTRIPE_ENABLED;
  QString tip = QString::fromStdU16String(type) + " - " + t(kind);
  int source = 0;
  switch (field->GetFieldDataType()) {
    case kDataFixed: source = engtext::IDS_FLDFIXED; break;
    case kDataOperator: source = engtext::IDS_VARIABLE; break;
    case kDataOtherFields: source = engtext::IDS_FROMOTHERFIELD; break;
    case kDataDatabase: source = engtext::IDS_EXTERNAL; break;
    case kDataDatabase2: source = engtext::IDS_FROMDATABASE; break;
    default: break;
  }
  if (source) tip += " - " + t(source);
  if (field->GetLocked()) tip += " - " + t(engtext::IDS_LOCKED);
  return tip;
}

void CFieldListView::UpdateFieldTree(CLabel* label) {
  if (hooks_.busy && hooks_.busy()) return;
  ++suppress_;
  label_ = label;
  tree_->clear();
  if (label) {
    const std::u16string chars = hooks_.formatCharacters ? hooks_.formatCharacters() : std::u16string();
    std::vector<CField*> fields;
    for (CField* f = label->FieldList().FldGetFirstField(); f; f = label->FieldList().FldGetNextField(f))
      if (f->IsValidField()) fields.push_back(f);
    int position = 0;
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
      auto* item = new QTreeWidgetItem(tree_);
      item->setText(0, ItemText(++position, (*it)->FieldName(), chars));
      item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(*it)));
      item->setToolTip(0, InfoTip(*it));
      item->setIcon(0, fieldicons::CompositeFor(**it));
    }
    tree_->clearSelection();
    if (CField* current = label->GetSelectedField())
      if (QTreeWidgetItem* item = FindFieldItem(current)) {
        item->setSelected(true);
        tree_->scrollToItem(item);
      }
  }
  --suppress_;
  tree_->viewport()->update();
}

void CFieldListView::FollowSelection(CLabel* label) {
  int fields = 0;
  if (label)
    for (CField* f = label->FieldList().FldGetFirstField(); f; f = label->FieldList().FldGetNextField(f))
      fields += f->IsValidField() ? 1 : 0;
  if (label != label_ || fields != tree_->topLevelItemCount()) {
    UpdateFieldTree(label);
    return;
  }
  if (!label) return;
  ++suppress_;
  CField* current = label->GetSelectedField();
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree_->topLevelItem(i);
    CField* f = FieldOf(item);
    const bool selected = f && f->IsFieldSelected();
    if (item->isSelected() != selected) item->setSelected(selected);
    if (f && f == current) {
      tree_->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
      tree_->scrollToItem(item);
    }
  }
  --suppress_;
}

bool CFieldListView::UpdateFieldItem(CField* field) {
  int position = -1;
  QTreeWidgetItem* item = FindFieldItem(field, &position);
  if (!item) return false;
  item->setText(0, ItemText(position, field->FieldName(), hooks_.formatCharacters ? hooks_.formatCharacters() : u""));
  item->setToolTip(0, InfoTip(field));
  item->setIcon(0, fieldicons::CompositeFor(*field));
  return true;
}

QTreeWidgetItem* CFieldListView::FindFieldItem(CField* field, int* position) const {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (FieldOf(tree_->topLevelItem(i)) == field) {
      if (position) *position = i + 1;
      return tree_->topLevelItem(i);
    }
  if (position) *position = -1;
  return nullptr;
}

void CFieldListView::Chosen(QTreeWidgetItem* item, bool doubleClick) {
  if (suppress_ || !label_) return;
  CField* field = FieldOf(item);
  if (!field) return;
  // under the edit lock a double click only marks the item
  if (doubleClick && hooks_.editLocked && hooks_.editLocked()) return;
  ++suppress_;
  label_->ClearSelection();
  field->SetFieldSelected(2);
  label_->Data().selectionCount = 1;
  field->UpdateStatusWindow();
  if (hooks_.fieldSelected) hooks_.fieldSelected(field);
  --suppress_;
}

bool CFieldListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && tree_->currentItem()) {
    if (hooks_.cut) hooks_.cut();
    return true;
  }
  if (watched == tree_ && event->type() == QEvent::FocusIn && tree_->selectedItems().isEmpty() && parentWidget()) {
    // a tree without a chosen item does not keep the focus
    parentWidget()->setFocus();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace designer
