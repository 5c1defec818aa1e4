#include "PrinterDrivers/framework/dialogs/DriverMenu.h"

#include <QAction>
#include <QMenu>
#include <QString>

namespace {

template <class Change>
bool ChangeIn(QMenu* menu, const QString& name, const Change& change, int depth) {
  bool found = false;
  for (QAction* action : menu->actions()) {
    if (action->objectName() == name) {
      change(action);
      found = true;
    }
    // a menu listed inside itself would never end
    if (QMenu* sub = action->menu(); sub && sub != menu && depth < 16) found |= ChangeIn(sub, name, change, depth + 1);
  }
  return found;
}

template <class Change>
bool ChangeItem(PrnWord menu, int id, const Change& change) {
  auto* widget = reinterpret_cast<QWidget*>(menu);
  auto* m = widget ? qobject_cast<QMenu*>(widget) : nullptr;
  return m && ChangeIn(m, QString::number(id), change, 0);
}

}  // namespace

bool EnableDriverMenuItem(PrnWord menu, int id, bool enable) {
  return ChangeItem(menu, id, [enable](QAction* a) { a->setEnabled(enable); });
}

bool CheckDriverMenuItem(PrnWord menu, int id, bool check) {
  return ChangeItem(menu, id, [check](QAction* a) { a->setChecked(check); });
}
