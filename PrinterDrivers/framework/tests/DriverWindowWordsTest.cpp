// The host windows a driver gets in its printer-function words: menus, lists and host texts,
// each as Qt widgets and as values kept without widgets, through the helpers the drivers
// call; a word that is no such window is refused.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <memory>
#include <vector>

#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

namespace {

QAction* Item(QMenu& menu, int id) {
  QAction* a = menu.addAction(QString("item %1").arg(id));
  a->setObjectName(QString::number(id));
  a->setCheckable(true);
  return a;
}

TEST(DriverWindowWords, QtMenuItemsByIdInTheMenuAndItsSubmenus) {
  EnsureDialogTestApp();
  QMenu menu, sub;
  QAction* top = Item(menu, 105);
  menu.addMenu(&sub);
  QAction* inner = Item(sub, 124);
  QAction* twin = Item(sub, 105);
  QtDriverMenu adapter(&menu);
  const PrnWord word = DriverWindowWord<IDriverMenu>(&adapter);

  EXPECT_TRUE(EnableDriverMenuItem(word, 105, false));
  EXPECT_FALSE(top->isEnabled());
  EXPECT_FALSE(twin->isEnabled());
  EXPECT_TRUE(EnableDriverMenuItem(word, 124, false));
  EXPECT_FALSE(inner->isEnabled());
  EXPECT_TRUE(EnableDriverMenuItem(word, 124, true));
  EXPECT_TRUE(inner->isEnabled());
  inner->setCheckable(true);
  inner->setChecked(true);
  EXPECT_TRUE(IsDriverMenuItemChecked(word, 124));
  EXPECT_TRUE(CheckDriverMenuItem(word, 124, false));
  EXPECT_FALSE(inner->isChecked());
  EXPECT_FALSE(IsDriverMenuItemChecked(word, 124));
  EXPECT_TRUE(HasDriverMenuItem(word, 124));
  EXPECT_FALSE(CheckDriverMenuItem(word, 999, false));
  EXPECT_FALSE(EnableDriverMenuItem(word, 999, false));

  // a driver's items at the end of the menu itself, named by their id, and taken out again
  EXPECT_TRUE(AppendDriverMenuSeparator(word));
  EXPECT_TRUE(AppendDriverMenuItem(word, 250, "&Service"));
  ASSERT_EQ(menu.actions().size(), 4);
  EXPECT_TRUE(menu.actions()[2]->isSeparator());
  EXPECT_EQ(menu.actions()[3]->text(), "&Service");
  EXPECT_EQ(menu.actions()[3]->objectName(), "250");
  EXPECT_TRUE(RemoveDriverMenuItem(word, 250));
  EXPECT_FALSE(HasDriverMenuItem(word, 250));
  EXPECT_FALSE(RemoveDriverMenuItem(word, 250));
  EXPECT_EQ(menu.actions().size(), 3);
}

TEST(DriverWindowWords, MenuValuesKeepWhatTheDriverDid) {
  DriverMenuValues menu;
  menu.Append(116, u"Code 128");
  auto sub = std::make_shared<DriverMenuValues>();
  sub->Append(4096, u"Bold");
  sub->Append(116, u"twin");
  DriverMenuValues::Item style;
  style.id = 4000;
  style.text = u"Style";
  style.submenu = sub;
  menu.items.push_back(style);
  const PrnWord word = DriverWindowWord<IDriverMenu>(&menu);

  EXPECT_TRUE(EnableDriverMenuItem(word, 116, false));
  EXPECT_FALSE(menu.Find(116)->enabled);
  EXPECT_FALSE(sub->Find(116)->enabled);
  EXPECT_TRUE(CheckDriverMenuItem(word, 4096, true));
  EXPECT_TRUE(menu.Find(4096)->checked);
  EXPECT_TRUE(IsDriverMenuItemChecked(word, 4096));  // in the submenu
  EXPECT_FALSE(IsDriverMenuItemChecked(word, 116));
  EXPECT_TRUE(AppendDriverMenuSeparator(word));
  EXPECT_TRUE(AppendDriverMenuItem(word, 250, "\xC5ngstr\xF6m"));  // 8-bit text widened
  EXPECT_TRUE(menu.items[2].separator);
  EXPECT_FALSE(menu.Has(0));  // a separator is no item
  EXPECT_EQ(menu.Find(250)->text, u"\u00C5ngstr\u00F6m");
  EXPECT_TRUE(RemoveDriverMenuItem(word, 116));
  EXPECT_FALSE(menu.Has(116));
  EXPECT_TRUE(menu.Has(4096));
}

TEST(DriverWindowWords, ListsAsComboBoxListBoxAndValues) {
  EnsureDialogTestApp();
  QComboBox combo;
  QListWidget listBox;
  QtDriverList comboList(&combo), boxList(&listBox);
  DriverListValues values;
  for (IDriverList* list : {static_cast<IDriverList*>(&comboList), static_cast<IDriverList*>(&boxList),
                            static_cast<IDriverList*>(&values)}) {
    const PrnWord word = DriverWindowWord(list);
    EXPECT_TRUE(AddDriverListEntry(word, "old", 9));
    EXPECT_TRUE(ClearDriverList(word));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_TRUE(AddDriverListEntry(word, "Default"));
    EXPECT_TRUE(AddDriverListEntry(word, "EPC Class 1, Gen 2", 48));
    EXPECT_EQ(list->Add(u"Gap", -1), 2);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Text(1), u"EPC Class 1, Gen 2");
    EXPECT_EQ(list->Data(1), 48);
    EXPECT_EQ(list->Data(2), -1);
    EXPECT_EQ(list->Text(3), u"");
    EXPECT_EQ(list->Data(-1), 0);
    list->Select(2);
    EXPECT_EQ(list->Selected(), 2);
    list->Select(7);
    EXPECT_EQ(list->Selected(), -1);
  }
  EXPECT_EQ(combo.itemText(1), "EPC Class 1, Gen 2");
  EXPECT_EQ(listBox.item(2)->text(), "Gap");
  const std::vector<DriverListValues::Entry> want = {{u"Default", 0}, {u"EPC Class 1, Gen 2", 48}, {u"Gap", -1}};
  EXPECT_EQ(values.entries, want);
}

TEST(DriverWindowWords, HostTextsOfEditComboAndLabel) {
  EnsureDialogTestApp();
  QLineEdit edit;
  QComboBox editable, fixed;
  editable.setEditable(true);
  fixed.addItems({"27", "99"});
  QLabel caption("Parameters");
  QtHostText e(&edit), c(&editable), f(&fixed), l(&caption);
  e.SetText(u"nv tt");
  EXPECT_EQ(edit.text(), "nv tt");
  EXPECT_EQ(e.Text(), u"nv tt");
  c.SetText(u"mc1500");
  EXPECT_EQ(editable.currentText(), "mc1500");
  f.SetText(u"99");  // a fixed list selects the entry
  EXPECT_EQ(fixed.currentIndex(), 1);
  EXPECT_EQ(l.Text(), u"Parameters");
  caption.show();
  EXPECT_TRUE(l.IsVisible());
  l.SetVisible(false);
  EXPECT_TRUE(caption.isHidden());
  EXPECT_FALSE(l.IsVisible());

  DriverHostTextValue value(u"12");
  value.SetText(u"27");
  EXPECT_EQ(value.text, u"27");
}

TEST(DriverWindowWords, WordsThatAreNoneAreRefused) {
  EnsureDialogTestApp();
  QMenu menu;
  Item(menu, 105);
  DriverListValues list;
  DriverHostTextValue text;
  const PrnWord qtMenu = ToPrnWord(static_cast<QWidget*>(&menu));  // an older host's widget
  const PrnWord listWord = DriverWindowWord<IDriverList>(&list);
  EXPECT_FALSE(EnableDriverMenuItem(0, 105, false));
  EXPECT_FALSE(EnableDriverMenuItem(qtMenu, 105, false));
  EXPECT_FALSE(AppendDriverMenuItem(listWord, 250, "x"));  // a list is no menu
  EXPECT_FALSE(AddDriverListEntry(qtMenu, "x"));
  EXPECT_FALSE(AddDriverListEntry(DriverWindowWord<IDriverHostText>(&text), "x"));
  EXPECT_FALSE(ClearDriverList(0));
  EXPECT_EQ(DriverWindowOf<IDriverHostText>(listWord), nullptr);
  EXPECT_EQ(DriverWindowOf<IDriverList>(listWord), &list);
  EXPECT_TRUE(menu.actions()[0]->isEnabled());
  EXPECT_FALSE(IsDriverMenuItemChecked(listWord, 105));
  EXPECT_FALSE(PostDriverCommand(qtMenu, 301));
  EXPECT_FALSE(PostDriverCommand(listWord, 301));
}

// A command posted to a window of the host reaches it once, as given.
TEST(DriverWindowWords, CommandsPostedToTheHostsWindow) {
  struct Window final : IDriverCommands {
    void Post(int command) override { posted.push_back(command); }
    std::vector<int> posted;
  } window;
  EXPECT_TRUE(PostDriverCommand(DriverWindowWord<IDriverCommands>(&window), 301));
  EXPECT_EQ(window.posted, std::vector<int>{301});
  EXPECT_FALSE(PostDriverCommand(0, 301));
}

// A widget gone before its adapter: the adapter is an empty window, never a crash.
TEST(DriverWindowWords, AdaptersOutliveTheirWidgets) {
  EnsureDialogTestApp();
  auto combo = std::make_unique<QComboBox>();
  auto menu = std::make_unique<QMenu>();
  auto edit = std::make_unique<QLineEdit>();
  QtDriverList list(combo.get());
  QtDriverMenu m(menu.get());
  QtHostText t(edit.get());
  combo.reset();
  menu.reset();
  edit.reset();
  EXPECT_EQ(list.Add(u"a", 1), -1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(m.Enable(1, true));
  m.Append(1, u"x");
  EXPECT_FALSE(m.Has(1));
  t.SetText(u"x");
  EXPECT_EQ(t.Text(), u"");
  EXPECT_FALSE(t.IsVisible());
}

}  // namespace
