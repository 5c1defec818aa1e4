// The RING driver's answers that change the designer's menus: the bar-width items a
// barcode type offers, the barcode items it greys out, and the style items of its fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <map>

// the engine's headers before Qt's, whose keywords are macros
#include "testsupport/driver/TestPrinterLabel.h"
// clang-format off
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QLabel>
// clang-format on

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "platform/event/MessagePump.h"
#include "platform/trace/Clock.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

class RingMenu : public testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so
  // FreeLabelDriver is called even after a failed load.
  void SetUp() override {
    EnsureDialogTestApp();
    label.printer.SetDriverFolder(testsupport::BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvAutonics", nullptr), 1);
  }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }
  // The item starts checked and, as Qt's default, enabled, so a test can see the driver clear
  // either state. The decimal id is the object name. The menu owns the action; `items` only points
  // to it.
  QAction* Item(int id) {
    QAction* a = menu.addAction(QString::number(id));
    a->setObjectName(QString::number(id));
    a->setCheckable(true);
    a->setChecked(true);
    items[id] = a;
    return a;
  }
  PrnWord Function(int subCode, PrnWord parameter) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  // The driver gets the address of the text itself. The temporary string made from a literal lives
  // until this call returns, so the pointer is good only during the call.
  void Options(const std::u16string& text) {
    Function(subcode::DriverParameters, reinterpret_cast<PrnWord>(text.c_str()));
  }
  // The word stands for the QtDriverMenu adapter, passed as its IDriverMenu interface, and not for
  // the QMenu.
  PrnWord Word() { return DriverWindowWord<IDriverMenu>(&menuWord); }
  // Gives one digit per id in rising order: with 301, 304, 305 and 306 enabled, 301 to 308 reads
  // "10011100". Every id in the range must have gone through Item() first, since at() throws on a
  // missing one.
  std::string Enabled(int from, int to) {
    std::string s;
    for (int id = from; id <= to; ++id) s += items.at(id)->isEnabled() ? '1' : '0';
    return s;
  }

  // Members are built in declaration order and before SetUp runs. Qt aborts when a widget is made
  // without a QApplication, so the call in SetUp alone would come too late for the QMenu below.
  struct AppFirst {
    AppFirst() { EnsureDialogTestApp(); }
  } app;  // before the menu
  QMenu menu;
  QtDriverMenu menuWord{&menu};
  std::map<int, QAction*> items;
  testsupport::TestPrinterLabel label;
};

TEST_F(RingMenu, BarWidthsByBarcodeType) {
  struct Case {
    const char16_t* options;
    PrnWord type, answer;
    const char* enabled;  // items 301 to 308
  };
  // The same type can differ by model: 108 stops at item 306 under 4008PLM but reaches 307 under
  // 4012PL.
  const Case cases[] = {
      {u"4008PLM", 108, 1, "10011100"},  // 80 dots per 10 mm
      {u"4012PL", 108, 1, "10011110"},  {u"4012PL", 100, 1, "10011111"}, {u"4012PL", 103, 1, "10010000"},
      {u"4012PL", 114, 1, "10011100"},  {u"4012PL", 107, 0, "00000000"},  // left alone
  };
  for (int id = 301; id <= 308; ++id) Item(id);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type));
    // With all items disabled first, a 1 in the result can only come from this case's call, not
    // from the case before.
    for (auto& entry : items) entry.second->setEnabled(false);
    Options(c.options);
    PRNIO_MENUVALUE record{Word(), c.type};
    EXPECT_EQ(Function(subcode::WidthMenu, ToPrnWord(&record)), c.answer);
    // 302 and 303 are never touched
    EXPECT_EQ(Enabled(301, 308), c.enabled);
  }
}

TEST_F(RingMenu, BarcodeItemsAndFontStyles) {
  for (int id : {111, 112, 114, 116, 117, 124, 4096, 4098, 4100, 4104, 4352, 4354}) Item(id);
  Options(u"");
  Function(subcode::BarcodeMenu, Word());
  for (int id : {111, 112, 114, 116, 117, 124}) EXPECT_FALSE(items[id]->isEnabled()) << id;
  // The first call greyed this item out. It is enabled by hand so that the check below shows v240
  // no longer greys it.
  items[114]->setEnabled(true);
  Options(u"v240");
  Function(subcode::BarcodeMenu, Word());
  EXPECT_TRUE(items[114]->isEnabled());

  // a font with the style flag (the M font) offers bold and italic
  Options(u"4012PMH");
  // Every item was created enabled and checked. For value 113, 4096 must stay enabled and 4100
  // checked, while the other four lose both states.
  PRNIO_MENUVALUE record{Word(), 113};
  EXPECT_EQ(Function(subcode::FontStyleMenu, ToPrnWord(&record)), 1);
  EXPECT_TRUE(items[4096]->isEnabled());
  EXPECT_TRUE(items[4100]->isChecked());
  for (int id : {4098, 4104, 4352, 4354}) {
    EXPECT_FALSE(items[id]->isEnabled()) << id;
    EXPECT_FALSE(items[id]->isChecked()) << id;
  }
  // The same record is used again with another font and the sub-code StyleMenu. The answer 0 now
  // goes with 4096 disabled and 4100 unchecked, the two states the call before had kept.
  record.value = 100;
  EXPECT_EQ(Function(subcode::StyleMenu, ToPrnWord(&record)), 0);
  EXPECT_FALSE(items[4096]->isEnabled());
  EXPECT_FALSE(items[4100]->isChecked());
}

TEST_F(RingMenu, TheServiceItemOfPrintersWithAPanel) {
  // Counts the matches instead of looking for one, so an item added twice would show as 2.
  const auto serviceItems = [&] {
    int n = 0;
    for (QAction* a : menu.actions()) n += a->objectName() == "250" && a->text() == "&Service";
    return n;
  };
  Options(u"4012PL");
  Function(subcode::AddMenu, Word());
  EXPECT_EQ(serviceItems(), 0);
  Options(u"412L");
  Function(subcode::AddMenu, Word());
  // AddMenu has already put the item in, so this second request must leave the count at 1.
  Function(subcode::AddServiceMenu, Word());  // once only
  EXPECT_EQ(serviceItems(), 1);
  Function(subcode::RemoveMenu, Word());
  EXPECT_EQ(serviceItems(), 0);
}

TEST_F(RingMenu, MediaAndPrintModeLists) {
  QComboBox box;
  QtDriverList list(&box);
  const PrnWord word = DriverWindowWord<IDriverList>(&list);
  // This entry shows what the driver does with the old contents: it survives the refused request
  // (count 1) and is gone after the answered one (count 3, not 4).
  box.addItem("old");
  Options(u"4012PL");
  EXPECT_EQ(Function(subcode::MediaTypeList, word), 0);
  EXPECT_EQ(box.count(), 1);
  Options(u"4012PM");
  EXPECT_EQ(Function(subcode::MediaTypeList, word), -1);
  ASSERT_EQ(box.count(), 3);
  EXPECT_EQ(box.itemText(2), "Direct Thermal");
  // The same box is passed again, so a count of 6 and not 9 shows that the media types were
  // replaced.
  EXPECT_EQ(Function(subcode::PrintModeList, word), -1);
  ASSERT_EQ(box.count(), 6);
  EXPECT_EQ(box.itemText(1), "Strip mode");
  EXPECT_EQ(box.itemText(5), "Applicator");
}

// The lists in the engine's language: traditional Chinese for the TW letters.
TEST_F(RingMenu, ListsInTheDialogLanguage) {
  // SetUp has already loaded the driver under the default format values. It is freed and loaded
  // again so that the load happens with the new letters in place; TearDown then frees this second
  // load.
  label.printer.FreeLabelDriver(nullptr);
  label.formatValues[0] = 't';
  label.formatValues[1] = 'w';
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvAutonics", nullptr), 1);
  QComboBox box;
  QtDriverList list(&box);
  const PrnWord word = DriverWindowWord<IDriverList>(&list);
  Options(u"4012PM");
  EXPECT_EQ(Function(subcode::MediaTypeList, word), -1);
  ASSERT_EQ(box.count(), 3);
  EXPECT_EQ(box.itemText(0).toStdString(), "標準");
  EXPECT_EQ(box.itemText(1).toStdString(), "熱轉");
  EXPECT_EQ(Function(subcode::PrintModeList, word), -1);
  ASSERT_EQ(box.count(), 6);
  EXPECT_EQ(box.itemText(5).toStdString(), "貼附");
}

// The printer reset shows its progress window while the printer restarts, ten steps of a
// second, and closes it after.
TEST_F(RingMenu, TheResetShowsItsProgress) {
  std::vector<std::string> seen;
  unsigned waited = 0;
  // Time moves only when the message pump is called, by the milliseconds it was asked to wait. A
  // loop that waits for the tick count to advance therefore ends without real delay.
  std::uint32_t ticks = 1000;
  plat::SetTickSource([&] { return ticks; });  // the waits pass at once
  plat::SetMessagePump([&](unsigned ms) {
    waited += ms;
    ticks += ms;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "DELAYINFO" && w->isVisible() && w->windowTitle() == "zzz...")
        if (auto* icon = w->findChild<QLabel*>("500")) {
          // One step may be recorded several times, once per pump call, so the checks below look
          // at the first, the last and one middle name and not at the whole sequence.
          seen.push_back(icon->property("icon").toString().toStdString());
          EXPECT_FALSE(icon->pixmap().isNull());
        }
  });
  testsupport::TempFolder folder;
  const std::string out = (folder.path() / "reset.ring").string();
  const std::u16string port(out.begin(), out.end());
  EXPECT_EQ(label.printer.IO_StartPrintLabel(port.c_str(), nullptr, 1, 0, 0, 0, 0, 16, 0), 1);
  // Both hooks hold references to locals of this test and must be cleared before it returns. The
  // check above is an EXPECT, not an ASSERT, so that a failed start still gets here.
  plat::SetMessagePump({});
  plat::SetTickSource({});
  EXPECT_GE(waited, 10000u);
  // Must be fatal, because front() and back() are undefined on an empty vector.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "perc10");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "perc50"), seen.end());
  EXPECT_EQ(seen.back(), "perc100");
  // topLevelWidgets() also lists hidden windows, so the progress window must be destroyed, not
  // just hidden.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "DELAYINFO");
}

}  // namespace
