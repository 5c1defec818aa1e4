// The designer's menus as the ZPL driver adjusts them: the barcode menu, the bar-width menu
// of a barcode type and the style menu of a printer font.
#include <gtest/gtest.h>

#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QAction>
#include <QMenu>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

namespace {

// A menu of items with the given ids, all enabled or all greyed.
struct Menu {
  Menu(int first, int last, bool enabled) {
    EnsureDialogTestApp();
    menu = new QMenu;
    for (int id = first; id <= last; ++id) {
      QAction* a = menu->addAction(QString::number(id));
      a->setObjectName(QString::number(id));
      a->setEnabled(enabled);
    }
    adapter = new QtDriverMenu(menu);
  }
  ~Menu() {
    delete adapter;
    delete menu;
  }
  bool Enabled(int id) const { return menu->findChild<QAction*>(QString::number(id))->isEnabled(); }
  PrnWord Word() const { return DriverWindowWord<IDriverMenu>(adapter); }
  QMenu* menu;
  QtDriverMenu* adapter;
};

TEST_F(ZplDriverTest, BarcodeMenuGreysTheTypesThePrinterLacks) {
  Params(u"");
  Menu m(100, 130, true);
  EXPECT_EQ(Function(subcode::BarcodeMenu, m.Word()), 0u);
  for (int id = 100; id <= 130; ++id) EXPECT_EQ(m.Enabled(id), id != 105 && id != 106 && id != 124) << id;
}

TEST_F(ZplDriverTest, BarWidthMenuEnablesItsWidths) {
  Params(u"");
  Menu m(300, 325, false);
  PRNIO_MENUVALUE record{m.Word(), 108};
  EXPECT_EQ(Function(subcode::WidthMenu, ToPrnWord(&record)), 1u);
  for (int id = 300; id <= 325; ++id) EXPECT_EQ(m.Enabled(id), id >= 304 && id <= 320) << id;
}

TEST_F(ZplDriverTest, StyleMenuGreysItsItemsAndNumberingEnds) {
  Params(u"");
  Menu m(4095, 4105, true);
  PRNIO_MENUVALUE record{m.Word(), 102};
  EXPECT_EQ(Function(subcode::StyleMenu, ToPrnWord(&record)), 0u);
  for (int id = 4095; id <= 4105; ++id)
    EXPECT_EQ(m.Enabled(id), id != 4096 && id != 4098 && id != 4100 && id != 4104) << id;

  // a numbering record kept for the next field is dropped, with or without a menu
  ASSERT_EQ(Start(), 1);
  Label([&] {
    PrnWord numbering[4] = {1, 1, 0, 0};
    Function(subcode::CounterRecord, ToPrnWord(numbering));
    EXPECT_EQ(Function(subcode::StyleMenu, 0), 0u);
    Text(0, 0, u"0042", 100, 301, 351);
  });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  EXPECT_NE(s.find("^FD0042^FS"), std::string::npos) << s;
  EXPECT_EQ(s.find("^SN"), std::string::npos) << s;
}

}  // namespace
