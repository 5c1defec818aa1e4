// Combo box, window and file dialog members on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/util/DriverWindows.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace drvutil;

TEST(DriverWindows, ComboNumbers) {
  EnsureDialogTestApp();
  QComboBox combo;
  combo.addItems({"100 dpi", "203 dpi", "300 dpi", "600 dpi (fine)"});
  EXPECT_EQ(FindComboStringExact(&combo, "300 dpi"), 2);
  EXPECT_EQ(FindComboStringExact(&combo, "300"), -1);
  struct {
    const char* text;
    int index;
  } cases[] = {{"203", 1}, {"250", 2}, {"600 dpi (", 3}, {"900", 3}, {"-5", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(SelectComboNumber(&combo, c.text), c.index) << c.text;
    EXPECT_EQ(combo.currentIndex(), c.index) << c.text;
  }
  combo.setCurrentIndex(2);
  EXPECT_EQ(GetComboNumber(&combo), 300);
  QComboBox editable;
  editable.setEditable(true);
  editable.setCurrentIndex(-1);
  editable.lineEdit()->setText(" -42 mm");
  EXPECT_EQ(GetComboNumber(&editable), -42);
  editable.lineEdit()->setText("none");
  EXPECT_EQ(GetComboNumber(&editable), 0);
  QComboBox empty;
  EXPECT_EQ(SelectComboNumber(&empty, "1"), -1);
}

TEST(DriverWindows, WindowsAndTray) {
  EnsureDialogTestApp();
  QWidget window;
  BringWindowToFront(&window);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(TrayIconA(5, "tip", &window, {}, nullptr), 3);  // not an action
  EXPECT_EQ(TrayIconA(1, "tip", &window, {}, nullptr), 0);  // nothing added yet
  EXPECT_EQ(TrayIconA(2, nullptr, &window, {}, nullptr), 0);
}

TEST(DriverWindows, OpenFileDialogGivesTheChosenFileAndChooseGivesItsFolder) {
  EnsureDialogTestApp();
  testsupport::TempFolder tmp;
  const auto file = tmp.Write("Labels/Ship.lbl", "x");
  auto acceptWhenUp = [] {
    QTimer::singleShot(200, [] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
  };
  std::string path;
  acceptWhenUp();
  EXPECT_EQ(OpenFileDialogA(nullptr, "Labels|*.lbl|All files|*", path, file.c_str()), 1);
  EXPECT_EQ(path, file.string());
  std::string folder = (tmp / "Labels").string();
  acceptWhenUp();
  EXPECT_EQ(ChooseFileFolderA(nullptr, "Labels|*.lbl", folder, "Ship.lbl"), 1);
  EXPECT_EQ(folder, QString::fromStdString((tmp / "Labels").string()).toLower().toStdString());
  std::string target = (tmp / "out").string();
  acceptWhenUp();
  EXPECT_EQ(SaveFileDialogA(nullptr, "Print files|*.prn", "prn", target, nullptr), 1);
  EXPECT_EQ(target, (tmp / "out.prn").string());
}

}  // namespace

namespace {

TEST(DriverWindows, AnEditTheUserIsTypingInIsNotOverwritten) {
  EnsureDialogTestApp();
  QWidget page;
  auto* delay = new QLineEdit(&page);
  auto* name = new QLineEdit(&page);
  auto* other = new QLineEdit(&page);
  page.show();
  page.activateWindow();
  QApplication::setActiveWindow(&page);
  other->setFocus();
  SetDlgItemIntUnlessFocused(delay, -5, true);
  EXPECT_EQ(delay->text(), "-5");
  SetDlgItemIntUnlessFocused(delay, -1, false);
  EXPECT_EQ(delay->text(), "4294967295");
  EXPECT_EQ(SetDlgItemTextUnlessFocused(name, "\xC5ngstr\xF6m"), nullptr);
  EXPECT_EQ(name->text(), QString::fromUtf8("\xC3\x85ngstr\xC3\xB6m"));
  name->setFocus();
  delay->setText("typed");
  if (!name->hasFocus()) GTEST_SKIP() << "the offscreen platform gave no keyboard focus";
  EXPECT_EQ(SetDlgItemTextUnlessFocused(name, "driver"), name);
  EXPECT_EQ(name->text(), QString::fromUtf8("\xC3\x85ngstr\xC3\xB6m"));
  delay->setFocus();
  SetDlgItemIntUnlessFocused(delay, 7, true);
  EXPECT_EQ(delay->text(), "typed");
}

}  // namespace
