// The printer list set-up dialog offscreen over a printer store in a temporary folder: rows,
// the wizard it starts, Delete, moves, OK and Cancel checked in the store's database with
// the sqlite3 tool, and its placement.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/labeldialogs/PrinterConfigCommand.h"
#include "designer/labeldialogs/PrinterConfigDialog.h"
#include "designer/labeldialogs/PrinterModelCatalogue.h"
#include "designer/labeldialogs/PrinterParamPage.h"
#include "designer/labeldialogs/PrinterSetupDriver.h"
#include "designer/labeldialogs/PrinterSetupPage.h"
#include "designer/labeldialogs/PrinterSetupWizard.h"
#include "designer/labeldialogs/tests/PrinterCatalogueFixture.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/tests/StoreTestSupport.h"
#include "testsupport/TempFolder.h"
#include "ui/sheet/ControlIds.h"
#include "ui/tests/UiTestApp.h"

using namespace designer;
using storetest::Sqlite3;
using storetest::W;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PrinterConfigDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(e.bound);
    ASSERT_EQ(Sqlite3(catalogueFile, printertest::kCatalogueFixture), "");
    ASSERT_EQ(catalogueDb.SQL3_OpenDatabase(&e.engine, W(catalogueFile).c_str(), 1, 0, u"", 0), 1);
    ASSERT_EQ(store.LoadPrinters(), 1);
    { std::ofstream(settings) << "[PrinterConfig]\nShowAllDetails=0\n"; }
    // the designer reads its settings at start; only what changed since is written
    setup.MakeNewDynamicIniFileTable();
    setup.TableReadSetupData(W(settings).c_str(), nullptr, nullptr);
    services.catalogue = &catalogue;
    services.error = [this](const std::u16string& text) { errors.push_back(text); };
  }
  std::unique_ptr<CDlgPrinterConfig> Open() {
    auto d = std::make_unique<CDlgPrinterConfig>(store, setup, W(settings), services);
    d->show();
    return d;
  }
  void Define(int slot, const std::u16string& description, const std::u16string& port) {
    clsPrinterConfig* p = store.GetPrinterByIndex(slot, 1);
    p->SetDriverName(u"DrvZpl.d32");
    p->SetPort(port);
    p->SetPrinterDescription(description);
  }
  std::string Slots() {
    return Sqlite3(db, "SELECT Number, KeyValue FROM Printers WHERE KeyName='PrinterDescription' ORDER BY Number+0;");
  }
  static QTableWidget* List(CDlgPrinterConfig& d) { return ui::Control<QTableWidget>(&d, CDlgPrinterConfig::kList); }

  storetest::Engine e;
  testsupport::TempFolder tmp;
  std::filesystem::path db = tmp / "Ovn.dbc", settings = tmp / "Ovn.ini", catalogueFile = tmp / "OvnPrinters.dta";
  CSql3If catalogueDb;
  PrinterModelCatalogue catalogue{catalogueDb};
  clsPrinters store{&e.engine, W(db)};
  CSetupData setup;
  CDlgPrinterConfig::Services services;
  std::vector<std::u16string> errors;
};

TEST_F(PrinterConfigDialog, AnEmptyWorkspaceShowsHundredRowsAndNewPrintersStartAtTheSpoolerPrinter) {
  std::vector<PrinterSetupRecord> seen;
  services.runWizard = [&seen](CPS_PrinterSetupSheet& sheet) {
    seen.push_back(sheet.Record());
    return false;
  };
  auto d = Open();
  QTableWidget* list = List(*d);
  ASSERT_EQ(list->rowCount(), 100);
  ASSERT_EQ(list->columnCount(), 7);
  for (int r = 0; r < 100; ++r) {
    EXPECT_EQ(list->item(r, 0)->text(), QString::number(r + 1));
    for (int c = 1; c < 7; ++c) EXPECT_TRUE(list->item(r, c)->text().isEmpty());
  }
  for (int r : {0, 42}) {
    d->SelectRows({r});
    d->Change();
  }
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& r : seen) {
    EXPECT_EQ(r.mode, 0);
    EXPECT_EQ(r.manufacturer, u"Spoolsoft");
    EXPECT_EQ(r.modelNickname, u"Windows Printer");
  }
  EXPECT_EQ(seen[1].slot, 42);
  EXPECT_EQ(ReadAll(settings).find("LastSelected"), std::string::npos) << "only a completed wizard writes them";
}

TEST_F(PrinterConfigDialog, AFinishedWizardFillsTheSlotAndOkStoresIt) {
  services.runWizard = [](CPS_PrinterSetupSheet& sheet) {
    sheet.show();
    CPrpPrinterSetup& page = sheet.SetupPage();
    auto* makers = ui::Control<QListWidget>(&page, CPrpPrinterSetup::kManufacturers);
    makers->setCurrentItem(makers->findItems("Zebrette", Qt::MatchExactly).front());
    ui::Control<QComboBox>(&page, CPrpPrinterSetup::kPortType)->setCurrentIndex(1);
    ui::Control<QLineEdit>(&page, CPrpPrinterSetup::kAddress)->setText("127.0.0.1");
    ui::Control<QLineEdit>(&page, CPrpPrinterSetup::kPortNumber)->clear();
    sheet.next();
    if (sheet.currentId() != CPS_PrinterSetupSheet::kParamPage) return false;
    CPrpPrinterParamSetup& params = sheet.ParamPage();
    ui::Control<QComboBox>(&params, CPrpPrinterParamSetup::kParameters)->setEditText("-dpi 300 cl");
    ui::Control<QLineEdit>(&params, CPrpPrinterParamSetup::kCharTable)->setText("12");
    sheet.accept();
    return true;
  };
  auto d = Open();
  d->SelectRows({2});
  d->Change();
  QTableWidget* list = List(*d);
  EXPECT_EQ(list->item(2, 1)->text(), "Zebrette - ZM400");
  EXPECT_EQ(list->item(2, 2)->text(), "ip:127.0.0.1:9100");
  EXPECT_EQ(list->item(2, 6)->text(), "-dpi 300 cl");
  EXPECT_EQ(Slots(), "") << "nothing stored before OK";
  const std::string ini = ReadAll(settings);
  EXPECT_NE(ini.find("LastSelectedManufacturer=Zebrette"), std::string::npos) << ini;
  EXPECT_NE(ini.find("LastSelectedPortname=ip:127.0.0.1:9100"), std::string::npos) << ini;

  ui::Control<QCheckBox>(d.get(), CDlgPrinterConfig::kShowAll)->click();
  ASSERT_EQ(list->columnCount(), 9);
  EXPECT_EQ(list->item(2, 7)->text(), "ZM400");
  EXPECT_EQ(list->item(2, 8)->text(), "12");

  d->accept();
  EXPECT_EQ(Sqlite3(db, "SELECT KeyName, KeyValue FROM Printers WHERE Number='2' AND KeyName IN "
                        "('DriverName','DriverParam','Port','ProducerName','ModelNickName') ORDER BY KeyName;"),
            "DriverName|DrvZpl\nDriverParam|ZM400 -dpi 300 cl\nModelNickName|ZM400\nPort|ip:127.0.0.1:9100\n"
            "ProducerName|Zebrette\n");
  clsPrinters reread(&e.engine, W(db));
  ASSERT_EQ(reread.LoadPrinters(), 1);
  EXPECT_EQ(reread.GetPrinterByIndex(2)->GetCharTable(), 12);
  EXPECT_EQ(reread.GetPrinterByIndex(2)->GetPortType(), 1);
  EXPECT_NE(ReadAll(settings).find("ShowAllDetails=1"), std::string::npos);
}

TEST_F(PrinterConfigDialog, AloneWithoutPrintersTheWizardOpensAtOnceAndItsEndClosesTheDialog) {
  int runs = 0;
  services.configurationOnly = true;
  services.runWizard = [&runs](CPS_PrinterSetupSheet& sheet) {
    ++runs;
    EXPECT_EQ(sheet.Record().slot, 0);
    return false;
  };
  auto d = Open();
  QTest::qWait(20);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(d->result(), QDialog::Accepted) << "closed with OK after the first run";
  EXPECT_TRUE(d->isHidden());

  Define(0, u"First", u"COM1");
  runs = 0;
  auto configured = Open();
  QTest::qWait(20);
  EXPECT_EQ(runs, 0) << "a list with a first printer waits for the user";
  EXPECT_TRUE(configured->isVisible());
}

TEST_F(PrinterConfigDialog, DeleteClearsTheSelectedRowsButNeverTheFirst) {
  for (int i = 0; i < 8; ++i) Define(i, W("P" + std::to_string(i)), u"COM1");
  ASSERT_EQ(store.SavePrinters(), 1);
  auto d = Open();
  d->SelectRows({0, 3});
  d->Delete();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(d->Reason().toStdU16String(), errors.front());
  EXPECT_EQ(List(*d)->item(3, 1)->text(), "P3");
  d->SelectRows({3, 5, 7});
  d->Delete();
  for (int r : {3, 5, 7}) EXPECT_TRUE(List(*d)->item(r, 1)->text().isEmpty()) << r;
  d->accept();
  EXPECT_EQ(Slots(), "0|P0\n1|P1\n2|P2\n4|P4\n6|P6\n");
}

TEST_F(PrinterConfigDialog, OkStaysOpenWhenTheListOrTheSettingsCannotBeSaved) {
  Define(0, u"First", u"COM1");
  ASSERT_EQ(store.SavePrinters(), 1);
  struct Case {
    const char* blocked;  // the file that is a folder in the way
    bool printersSaved;
  } cases[] = {{"Ovn.dbc", false}, {"Ovn.ini", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    errors.clear();
    auto d = Open();
    d->SelectRows({0});
    d->Move(1);
    {
      testsupport::FileInTheWay blocked(tmp / c.blocked);
      d->accept();
    }
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->result(), QDialog::Accepted);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(d->Reason().toStdU16String(), errors.front());
    EXPECT_EQ(Slots(), c.printersSaved ? "1|First\n" : "0|First\n");
    d->reject();
    ASSERT_EQ(store.SavePrinters(), 1);
  }
}

TEST_F(PrinterConfigDialog, MovesAreRefusedWithTheReasonAndStoredByOkOnly) {
  Define(0, u"First", u"COM1");
  Define(1, u"No port", u"");
  ASSERT_EQ(store.SavePrinters(), 1);
  // each text shows as its number, so the reason names the text it reads
  services.textOf = [](int number) { return QString("#%1").arg(number).toStdU16String(); };
  {
    auto d = Open();
    d->SelectRows({1});
    EXPECT_TRUE(ui::Control<QToolButton>(d.get(), CDlgPrinterConfig::kMoveUp)->isEnabled());
    d->Move(-1);
    EXPECT_EQ(d->Reason(), QString("#%1").arg(engtext::IDS_DLG_APRINTERWITHOUTAPORTCANNOTBECO));
    EXPECT_EQ(List(*d)->item(0, 1)->text(), "First");
    d->SelectRows({0});
    d->Move(1);
    d->SelectRows({1});
    d->Move(1);  // into the empty row 2
    EXPECT_EQ(d->SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(List(*d)->item(2, 1)->text(), "First");
    d->reject();
  }
  EXPECT_EQ(Slots(), "0|First\n1|No port\n") << "Cancel restores the old order";
  EXPECT_EQ(store.GetPrinterByIndex(0)->Description(), u"First");
  auto d = Open();
  d->SelectRows({0});
  d->Move(1);
  d->accept();
  EXPECT_EQ(Slots(), "0|No port\n1|First\n");
}

TEST_F(PrinterConfigDialog, MinimumSizeCentredButtonsAndTheStoredPlace) {
  auto d = Open();
  const QSize minimum = d->minimumSizeHint();
  d->resize(10, 10);
  QTest::qWait(10);
  EXPECT_GE(d->width(), minimum.width());
  EXPECT_GE(d->height(), minimum.height());
  d->resize(900, 700);
  QTest::qWait(10);
  auto centre = [&](int a, int b) {
    const QRect l = ui::Control<QWidget>(d.get(), a)->geometry(), r = ui::Control<QWidget>(d.get(), b)->geometry();
    return (l.left() + r.right() + 1) / 2;
  };
  EXPECT_NEAR(centre(1, 2), d->width() / 2, 12);
  EXPECT_NEAR(centre(CDlgPrinterConfig::kMoveUp, CDlgPrinterConfig::kMoveDown), d->width() / 2, 12);
  EXPECT_GT(List(*d)->width(), 800);
  const QRect placed(QPoint(40, 30), QSize(700, 500));
  d->setGeometry(placed);
  d->accept();
  const std::string ini = ReadAll(settings);
  EXPECT_NE(ini.find("Width=700"), std::string::npos) << ini;

  auto again = Open();
  EXPECT_EQ(again->size(), QSize(700, 500));
  again->reject();
  const QRect screens = QGuiApplication::primaryScreen()->virtualGeometry();
  setup.Data().PrinterConfig = {screens.right() + 5000, screens.bottom() + 5000, 640, 480};
  auto off = Open();
  EXPECT_NE(off->size(), QSize(640, 480)) << "a place off every screen is not taken";
}

// The designer's command over a started designer: its workspace's slots, its settings, the
// catalogue of its setup folder, and the language's captions.
TEST(PrinterConfigCommand, RunsTheDialogOverTheStartedDesigner) {
  dialogtest::Designer d;
  ASSERT_TRUE(d.started);
  ASSERT_EQ(Sqlite3(d.inst.setup() / "OvnPrinters.dta", printertest::kCatalogueFixture), "");
  int rows = -1;
  QString caption, changeCaption;
  QTimer::singleShot(50, [&] {
    auto* dialog = dynamic_cast<CDlgPrinterConfig*>(QApplication::activeModalWidget());
    if (!dialog) return;
    rows = ui::Control<QTableWidget>(dialog, CDlgPrinterConfig::kList)->rowCount();
    caption = ui::Control<QTableWidget>(dialog, CDlgPrinterConfig::kList)->horizontalHeaderItem(1)->text();
    changeCaption = ui::Control<QPushButton>(dialog, CDlgPrinterConfig::kChange)->text();
    dialog->reject();
  });
  MakePrinterConfigDialog(*d.state)();
  EXPECT_EQ(rows, 100);
  EXPECT_EQ(caption.toStdU16String(), d.host->Text(engtext::IDS_ALIASNAME));
  EXPECT_EQ(changeCaption.toStdU16String(),
            d.host->Text(engtext::IDS_ADD) + u" / " + d.host->Text(engtext::IDS_CHANGE));
}

TEST_F(PrinterConfigDialog, F1AsksTheDialogsHelpAndTheMoveButtonsHavePictures) {
  std::vector<int> asked;
  services.help = [&asked](int id) { asked.push_back(id); };
  auto d = Open();
  d->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
  QTest::keyClick(d.get(), Qt::Key_F1);
  EXPECT_EQ(asked, std::vector<int>{CDlgPrinterConfig::kDialogId});
  // the move buttons carry their pictures
  for (int id : {CDlgPrinterConfig::kMoveUp, CDlgPrinterConfig::kMoveDown})
    EXPECT_FALSE(ui::Control<QToolButton>(d.get(), id)->icon().isNull()) << id;
}

// A wizard of the designer asks the main window's manufacturer help by the chosen ID and
// opens its page's help on F1.
TEST(PrinterConfigCommand, WizardsTakeTheDesignersHelp) {
  dialogtest::Designer d;
  ASSERT_TRUE(d.started);
  std::vector<std::pair<int, std::u16string>> asked;
  int shown = 1;
  d.state->manufacturerHelp = [&](int slot, const std::u16string& id) {
    asked.emplace_back(slot, id);
    return shown;
  };
  PrinterSetupRecord record;
  record.manufacturerId = u"05B";
  NoSetupDriver none;
  CPS_PrinterSetupSheet wizard(record, u"", nullptr, none, TextOf());
  ConnectWizardHelp(wizard, *d.state);
  ASSERT_TRUE(wizard.onHelp);
  ASSERT_TRUE(wizard.ParamPage().manufacturerHelp);
  EXPECT_TRUE(wizard.ParamPage().manufacturerHelp(u"05B"));
  shown = 0;
  EXPECT_FALSE(wizard.ParamPage().manufacturerHelp(u"05B"));
  EXPECT_EQ(asked, (std::vector<std::pair<int, std::u16string>>{{-1, u"05B"}, {-1, u"05B"}}));
  d.state->manufacturerHelp = nullptr;
  EXPECT_FALSE(wizard.ParamPage().manufacturerHelp(u"05B"));
}

}  // namespace
