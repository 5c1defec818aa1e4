// The MaxiCode country dialog: the rows of the engine's postal country table in their
// order, the row handed in selected, OK handing back the row chosen and Cancel nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "designer/datadialogs/BarcodeDialogSet.h"
#include "designer/datadialogs/postcountry/PostCountryDialog.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "engine/label/barcode/SymbolMaxiCode.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/tests/UiTestApp.h"

namespace {

using designer::CDlgGetPostCountry;

// Runs `act` on the dialog once it is shown modally.
void WhenShown(std::function<void(CDlgGetPostCountry&)> act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<CDlgGetPostCountry*>(w); d && d->isVisible()) return act(*d);
    ADD_FAILURE() << "no country dialog shown";
  });
}

QListWidget* List(CDlgGetPostCountry& d) { return ui::Control<QListWidget>(&d, CDlgGetPostCountry::kList); }

void Press(CDlgGetPostCountry& d, int id) { ui::Control<QPushButton>(&d, id)->click(); }

TEST(PostCountryDialog, ListsTheTableAndSelectsTheRowHandedIn) {
  dialogtest::Designer d;  // the designer's texts
  const auto rows = CMaxiCode::CountryTable();
  CDlgGetPostCountry dialog(92, d.host.get());
  QListWidget* list = List(dialog);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 100);
  for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->item(i)->text(), QString::fromLatin1(rows[i].name)) << i;
  EXPECT_EQ(list->item(0)->text(), "Algeria");
  EXPECT_EQ(list->item(97)->text(), "former Yugoslav Rep of Macedonia");
  EXPECT_EQ(list->item(99)->text(), "Zambia");
  EXPECT_EQ(dialog.Row(), 92);
  EXPECT_EQ(std::string(rows[92].code), "840");
  EXPECT_EQ(dialog.windowTitle(), "MaxiCode Country Code");

  CDlgGetPostCountry none(-1, nullptr);
  EXPECT_EQ(none.Row(), -1);
  CDlgGetPostCountry beyond(100, nullptr);
  EXPECT_EQ(beyond.Row(), -1);
}

TEST(PostCountryDialog, OkHandsBackTheChoiceAndCancelNothing) {
  uitest::EnsureApp();
  struct Case {
    int in;
    int choose;  // -1: leave the selection
    int button;
    bool ok;
    int out;
  } cases[] = {
      {92, 14, ui::kIdOk, true, 14},       // United States of America to Canada
      {92, 14, ui::kIdCancel, false, 92},  // Cancel keeps the row handed in
      {-1, -1, ui::kIdOk, true, -1},       // nothing chosen
      {-1, -1, ui::kIdCancel, false, -1},
      {-1, 0, ui::kIdOk, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in) + " to " + std::to_string(c.choose));
    WhenShown([c](CDlgGetPostCountry& d) {
      if (c.choose >= 0) List(d)->setCurrentRow(c.choose);
      Press(d, c.button);
    });
    int row = c.in;
    EXPECT_EQ(designer::GetPostCountry(nullptr, row), c.ok);
    EXPECT_EQ(row, c.out);
  }
}

TEST(PostCountryDialog, TheDesignersCallTakesItsButtonTexts) {
  dialogtest::Designer d;
  bool shown = false;
  WhenShown([&](CDlgGetPostCountry& dialog) {
    shown = true;
    EXPECT_EQ(ui::Control<QPushButton>(&dialog, ui::kIdOk)->text(), d.host->QText(607));
    EXPECT_FALSE(d.host->QText(607).isEmpty());
    List(dialog)->setCurrentRow(91);
    Press(dialog, ui::kIdOk);
  });
  int row = 92;
  // the call the designer hands its pages
  const designer::BarcodeDialogs dialogs = designer::MakeBarcodeDialogs(*d.host);
  ASSERT_TRUE(dialogs.postCountry);
  EXPECT_TRUE(dialogs.postCountry(nullptr, row));
  EXPECT_TRUE(shown);
  EXPECT_EQ(row, 91);
  EXPECT_EQ(std::string(CMaxiCode::CountryTable()[91].code), "826");
}

}  // namespace
