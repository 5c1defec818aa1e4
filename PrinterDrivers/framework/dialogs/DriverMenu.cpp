#include "PrinterDrivers/framework/dialogs/DriverMenu.h"

#include <QAction>
#include <QMenu>
#include <QString>

namespace {

bool EnableIn(QMenu* menu, const QString& name, bool enable, int depth) {
  bool found = false;
  for (QAction* action : menu->actions()) {
    if (action->objectName() == name) {
      action->setEnabled(enable);
      found = true;
    }
    // a menu listed inside itself would never end
    if (QMenu* sub = action->menu(); sub && sub != menu && depth < 16) found |= EnableIn(sub, name, enable, depth + 1);
  }
  return found;
}

}  // namespace

bool EnableDriverMenuItem(PrnWord menu, int id, bool enable) {
  auto* widget = reinterpret_cast<QWidget*>(menu);
  auto* m = widget ? qobject_cast<QMenu*>(widget) : nullptr;
  return m && EnableIn(m, QString::number(id), enable, 0);
}
