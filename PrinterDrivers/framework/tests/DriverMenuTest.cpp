// Menu items found by their command id, in a menu and its submenus.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

namespace {

// Fills a menu and its submenu with actions whose object name is their command id, then enables,
// disables and unchecks them through the menu's word. Id 105 stands in both menus, so one call has
// to reach both actions.
QAction* Item(QMenu& menu, int id) {
  QAction* a = menu.addAction(QString("item %1").arg(id));
  a->setObjectName(QString::number(id));
  return a;
}

TEST(DriverMenu, ItemsByIdInTheMenuAndItsSubmenus) {
  EnsureDialogTestApp();
  QMenu menu, sub;
  QAction* top = Item(menu, 105);
  menu.addMenu(&sub);
  QAction* inner = Item(sub, 124);
  QAction* twin = Item(sub, 105);
  const PrnWord word = ToPrnWord(static_cast<QWidget*>(&menu));

  EXPECT_TRUE(EnableDriverMenuItem(word, 105, false));
  EXPECT_FALSE(top->isEnabled());
  EXPECT_FALSE(twin->isEnabled());
  EXPECT_TRUE(EnableDriverMenuItem(word, 124, false));
  EXPECT_FALSE(inner->isEnabled());
  EXPECT_TRUE(EnableDriverMenuItem(word, 124, true));
  EXPECT_TRUE(inner->isEnabled());

  // An action that is not checkable ignores setChecked, so without this line the check below would
  // pass even if nothing had been unchecked.
  inner->setCheckable(true);
  inner->setChecked(true);
  EXPECT_TRUE(CheckDriverMenuItem(word, 124, false));
  EXPECT_FALSE(inner->isChecked());
  EXPECT_FALSE(CheckDriverMenuItem(word, 999, false));

  EXPECT_FALSE(EnableDriverMenuItem(word, 999, false));
  EXPECT_FALSE(EnableDriverMenuItem(0, 105, false));
  // A live widget that is no menu has to be turned down just like the zero word above.
  QLineEdit notAMenu;
  EXPECT_FALSE(EnableDriverMenuItem(ToPrnWord(static_cast<QWidget*>(&notAMenu)), 105, false));
}

}  // namespace
