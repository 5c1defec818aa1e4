#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QString>

namespace {

QString ToQ(std::u16string_view t) { return QString::fromUtf16(t.data(), qsizetype(t.size())); }
std::u16string FromQ(const QString& t) { return t.toStdU16String(); }

// A menu listed inside itself would never end.
constexpr int kMenuDepth = 16;

template <class Visit>
bool EachItem(QMenu* menu, const QString& name, const Visit& visit, int depth) {
  bool found = false;
  for (QAction* action : menu->actions()) {
    QMenu* sub = action->menu();
    if (action->objectName() == name) {
      visit(menu, action);
      found = true;
    }
    if (sub && sub != menu && depth < kMenuDepth) found |= EachItem(sub, name, visit, depth + 1);
  }
  return found;
}

}  // namespace

QtDriverList::QtDriverList(QComboBox* combo) : combo_(combo) {}
QtDriverList::QtDriverList(QListWidget* list) : list_(list) {}

void QtDriverList::Clear() {
  if (combo_) combo_->clear();
  if (list_) list_->clear();
}

int QtDriverList::Add(std::u16string_view text, PrnWord data) {
  const QVariant value = QVariant::fromValue(qlonglong(data));
  if (combo_) {
    combo_->addItem(ToQ(text), value);
    return combo_->count() - 1;
  }
  if (list_) {
    auto* item = new QListWidgetItem(ToQ(text), list_);
    item->setData(Qt::UserRole, value);
    return list_->count() - 1;
  }
  return -1;
}

int QtDriverList::Count() const { return combo_ ? combo_->count() : list_ ? list_->count() : 0; }

std::u16string QtDriverList::Text(int index) const {
  if (index < 0 || index >= Count()) return {};
  return FromQ(combo_ ? combo_->itemText(index) : list_->item(index)->text());
}

PrnWord QtDriverList::Data(int index) const {
  if (index < 0 || index >= Count()) return 0;
  const QVariant v = combo_ ? combo_->itemData(index) : list_->item(index)->data(Qt::UserRole);
  return PrnWord(v.toLongLong());
}

int QtDriverList::Selected() const { return combo_ ? combo_->currentIndex() : list_ ? list_->currentRow() : -1; }

void QtDriverList::Select(int index) {
  if (index < 0 || index >= Count()) index = -1;
  if (combo_) combo_->setCurrentIndex(index);
  if (list_) list_->setCurrentRow(index);
}

QtDriverMenu::QtDriverMenu(QMenu* menu) : menu_(menu) {}

QtDriverControls::QtDriverControls(QWidget* dialog, Naming naming) : dialog_(dialog), naming_(naming) {}

QString QtDriverControls::Name(int id) const { return naming_ ? naming_(id) : QString::number(id); }

bool QtDriverControls::Enable(int id, bool enable) {
  QWidget* control = dialog_ ? dialog_->findChild<QWidget*>(Name(id)) : nullptr;
  if (control) control->setEnabled(enable);
  return control != nullptr;
}

bool QtDriverControls::Check(int id, bool check) {
  auto* button = dialog_ ? dialog_->findChild<QAbstractButton*>(Name(id)) : nullptr;
  if (button) button->setChecked(check);
  return button != nullptr;
}

bool QtDriverMenu::Enable(int id, bool enable) {
  return menu_ && EachItem(menu_, QString::number(id), [enable](QMenu*, QAction* a) { a->setEnabled(enable); }, 0);
}

bool QtDriverMenu::Check(int id, bool check) {
  return menu_ && EachItem(menu_, QString::number(id), [check](QMenu*, QAction* a) { a->setChecked(check); }, 0);
}

bool QtDriverMenu::Remove(int id) {
  if (!menu_) return false;
  QList<QPair<QMenu*, QAction*>> gone;
  const bool found =
      EachItem(menu_, QString::number(id), [&gone](QMenu* m, QAction* a) { gone.append({m, a}); }, 0);
  for (const auto& [m, a] : gone) {
    m->removeAction(a);
    // the host's own items (a submenu's action, one shared with a toolbar) are not the driver's to free
    if (a->parent() == m) delete a;
  }
  return found;
}

bool QtDriverMenu::Has(int id) const {
  return menu_ && EachItem(menu_, QString::number(id), [](QMenu*, QAction*) {}, 0);
}

bool QtDriverMenu::IsChecked(int id) const {
  bool checked = false;
  if (menu_) EachItem(menu_, QString::number(id), [&checked](QMenu*, QAction* a) { checked |= a->isChecked(); }, 0);
  return checked;
}

void QtDriverMenu::Append(int id, std::u16string_view text) {
  if (!menu_) return;
  QAction* item = menu_->addAction(ToQ(text));
  item->setObjectName(QString::number(id));
}

void QtDriverMenu::AppendSeparator() {
  if (menu_) menu_->addSeparator();
}

QtHostText::QtHostText(QWidget* widget) : widget_(widget) {}

std::u16string QtHostText::Text() const {
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) return FromQ(e->text());
  if (auto* c = qobject_cast<QComboBox*>(widget_)) return FromQ(c->currentText());
  if (auto* l = qobject_cast<QLabel*>(widget_)) return FromQ(l->text());
  if (auto* b = qobject_cast<QAbstractButton*>(widget_)) return FromQ(b->text());
  return {};
}

void QtHostText::SetText(std::u16string_view text) {
  const QString t = ToQ(text);
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
    e->setText(t);
  } else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    if (c->isEditable())
      c->setEditText(t);
    else
      c->setCurrentIndex(c->findText(t));
  } else if (auto* l = qobject_cast<QLabel*>(widget_)) {
    l->setText(t);
  } else if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
    b->setText(t);
  }
}

bool QtHostText::IsVisible() const { return widget_ && !widget_->isHidden(); }

void QtHostText::SetVisible(bool visible) {
  if (widget_) widget_->setVisible(visible);
}
