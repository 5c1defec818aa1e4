// The printer set-up wizard offscreen: the first page's port texts and catalogue choices on
// the catalogue fixture, the parameter page with the real ZPL driver and with the recording
// fake driver, and the widget-free rules beside them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractButton>
#include <QTest>
#include <QToolButton>

#include <cups/cups.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/PortText.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "designer/labeldialogs/PrinterParamPage.h"
#include "designer/labeldialogs/PrinterParamRules.h"
#include "designer/labeldialogs/PrinterSetupDriver.h"
#include "designer/labeldialogs/PrinterSetupPage.h"
#include "designer/labeldialogs/PrinterSetupRules.h"
#include "designer/datadialogs/tests/ShippedTexts.h"
#include "designer/labeldialogs/PrinterSetupWizard.h"
#include "designer/labeldialogs/tests/PrinterCatalogueFixture.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/printing/stores/tests/StoreTestSupport.h"
#include "testsupport/TestPaths.h"
#include "testsupport/cups/PrivateCups.h"
#include "ui/sheet/ControlIds.h"
#include "ui/tests/UiTestApp.h"

using namespace designer;
using storetest::N;
using storetest::Sqlite3;
using storetest::W;

namespace {

class SetupWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(e.bound);
    ASSERT_EQ(Sqlite3(file, printertest::kCatalogueFixture), "");
    ASSERT_EQ(db.SQL3_OpenDatabase(&e.engine, W(file).c_str(), 1, 0, u"", 0), 1);
  }
  std::unique_ptr<CPS_PrinterSetupSheet> Open(const PrinterSetupRecord& record, IPrinterSetupDriver* driver = nullptr) {
    auto sheet = std::make_unique<CPS_PrinterSetupSheet>(record, record.description, &catalogue, driver ? *driver : none,
                                                         dialogtest::ShippedText());
    sheet->show();
    return sheet;
  }
  template <class T>
  static T* C(QWidget* w, int id) {
    T* c = ui::Control<T>(w, id);
    EXPECT_NE(c, nullptr) << id;
    return c;
  }
  static QString Reason(QWidget* page) { return page->findChild<QLabel*>("reason")->text(); }

  storetest::Engine e;
  testsupport::TempFolder tmp;
  std::filesystem::path file = tmp / "OvnPrinters.dta";
  CSql3If db;
  PrinterModelCatalogue catalogue{db};
  NoSetupDriver none;  // the first page's tests need no driver
};

PrinterSetupRecord ZebretteAt(const std::u16string& port, int portType) {
  PrinterSetupRecord r;
  r.mode = 1;
  r.manufacturer = u"Zebrette";
  r.modelNickname = u"ZM400";
  r.driverFile = u"DrvZpl.d32";
  r.model = u"ZM400";
  r.driverParams = u"-dpi 203 keep";
  r.description = u"Packer";
  r.port = port;
  r.portType = portType;
  return r;
}

// A new printer as the list dialog presets it.
PrinterSetupRecord NewPrinter(const std::u16string& manufacturer, const std::u16string& model,
                              const std::u16string& port = u"COM1", int portType = 2) {
  PrinterSetupRecord r;
  r.manufacturer = manufacturer;
  r.modelNickname = model;
  r.port = port;
  r.portType = portType;
  return r;
}

TEST(PrinterSetupRules, PortControlsByDriverKindAndType) {
  struct {
    bool spooler;
    int type;
    PortControlsShown shown;
  } cases[] = {
      {false, 0, {.queueList = true}}, {false, 1, {.ip = true}}, {false, 2, {.serialList = true}},
      {false, 3, {.fileEdit = true}},  {false, 7, {.queueList = true}},  // a stored type above 3 shows as a queue
      {true, 0, {.queueList = true, .typeEnabled = false}}, {true, 1, {.typeEnabled = false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.spooler) + "/" + std::to_string(c.type));
    const PortControlsShown s = ShownPortControls(c.spooler, c.type);
    EXPECT_EQ(s.queueList, c.shown.queueList);
    EXPECT_EQ(s.ip, c.shown.ip);
    EXPECT_EQ(s.serialList, c.shown.serialList);
    EXPECT_EQ(s.fileEdit, c.shown.fileEdit);
    EXPECT_EQ(s.typeEnabled, c.shown.typeEnabled);
  }
}

TEST(PrinterSetupRules, SerialNamesInOrderWithTheirDevices) {
  testsupport::TempFolder tmp;
  const auto table = tmp / "OvnPorts.ini";
  { std::ofstream(table) << "[devices]\nCOM3=/dev/ttyUSB7\n"; }
  SetPortTableFile(table);
  const auto serial = SerialPortEntries();
  SetPortTableFile({});
  ASSERT_EQ(serial.size(), 99u);
  for (std::size_t i = 0; i < serial.size(); ++i) EXPECT_EQ(serial[i].name, W("COM" + std::to_string(i + 1)));
  EXPECT_EQ(serial[2].device, u"/dev/ttyUSB7");
  EXPECT_EQ(serial[0].device, u"/dev/ttyS0");  // a port without a row
  EXPECT_EQ(serial[98].device, u"/dev/ttyS98");
}

TEST_F(SetupWizard, PortTextsThroughTheFirstPage) {
  struct {
    const char16_t* stored;
    int type;
    const char16_t* address;  // typed into the address edit, null: left as opened
    const char16_t* number;   // typed into the port-number edit, null: left
    const char* openedNumber;
    const char16_t* committed;
  } cases[] = {
      {u"ip:10.0.0.1:6101", 1, u"127.0.0.1", u"", "6101", u"ip:127.0.0.1:9100"},
      {u"ip:127.0.0.1", 1, nullptr, nullptr, "9100", u"ip:127.0.0.1:9100"},
      {u"IP:10.1.2.3:6101", 1, nullptr, nullptr, "6101", u"ip:10.1.2.3:6101"},
      {u"COM7", 2, nullptr, nullptr, "", u"COM7"},
      {u"/tmp/out.prn", 3, nullptr, nullptr, "", u"/tmp/out.prn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(N(c.stored));
    auto sheet = Open(ZebretteAt(c.stored, c.type));
    CPrpPrinterSetup& page = sheet->SetupPage();
    auto* number = C<QLineEdit>(&page, CPrpPrinterSetup::kPortNumber);
    if (c.type == 1) {
      EXPECT_EQ(number->text().toStdString(), c.openedNumber);
    }
    if (c.address) C<QLineEdit>(&page, CPrpPrinterSetup::kAddress)->setText(QString::fromStdU16String(c.address));
    if (c.number) number->setText(QString::fromStdU16String(c.number));
    EXPECT_TRUE(page.isComplete()) << Reason(&page).toStdString();
    sheet->FinishFromFirstPage();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(sheet->Record().port, c.committed);
    EXPECT_EQ(sheet->Record().portType, c.type);
    EXPECT_EQ(sheet->Record().driverParams, u"-dpi 203 keep") << "Back labelled Finish keeps the parameters";
  }
}

TEST_F(SetupWizard, AnEmptyAddressBlocksNextWithTheReason) {
  auto sheet = Open(ZebretteAt(u"ip:127.0.0.1:9100", 1));
  CPrpPrinterSetup& page = sheet->SetupPage();
  C<QLineEdit>(&page, CPrpPrinterSetup::kAddress)->clear();
  EXPECT_EQ(page.PortText(), u"");
  EXPECT_FALSE(page.isComplete());
  EXPECT_FALSE(sheet->button(QWizard::NextButton)->isEnabled());
  EXPECT_FALSE(Reason(&page).isEmpty());
  EXPECT_EQ(Reason(&page).toStdU16String(), RefusalText(SetupRefusal::NoPort, dialogtest::ShippedText()));
  sheet->next();
  EXPECT_EQ(sheet->currentId(), CPS_PrinterSetupSheet::kSetupPage);
}

TEST_F(SetupWizard, SerialListOffersCom1ToCom99) {
  auto sheet = Open(ZebretteAt(u"COM12", 2));
  auto* serial = C<QComboBox>(&sheet->SetupPage(), CPrpPrinterSetup::kSerial);
  ASSERT_EQ(serial->count(), 99);
  for (int i = 0; i < 99; ++i) EXPECT_EQ(serial->itemData(i).toString(), QString("COM%1").arg(i + 1));
  EXPECT_TRUE(serial->itemText(0).startsWith("COM1"));
  EXPECT_EQ(serial->currentData().toString(), "COM12");
}

TEST_F(SetupWizard, WithoutQueuesAnEmptyPortBecomesTheHomeFolderFile) {
  // a spooler that is not there
  const std::string nowhere = (tmp / "no-cups.sock").string();
  setenv("CUPS_SERVER", nowhere.c_str(), 1);
  cupsSetServer(nowhere.c_str());
  PrinterSetupRecord r = ZebretteAt(u"", 0);
  auto sheet = Open(r);
  cupsSetServer(nullptr);
  unsetenv("CUPS_SERVER");
  CPrpPrinterSetup& page = sheet->SetupPage();
  EXPECT_EQ(C<QComboBox>(&page, CPrpPrinterSetup::kPortType)->currentIndex(), 3);
  EXPECT_EQ(page.PortText(), W(DefaultPrintFile()));
  EXPECT_TRUE(N(page.PortText()).starts_with(std::getenv("HOME")));
  // choosing the queue type again falls back to the file
  C<QComboBox>(&page, CPrpPrinterSetup::kPortType)->setCurrentIndex(0);
  EXPECT_EQ(C<QComboBox>(&page, CPrpPrinterSetup::kPortType)->currentIndex(), 3);
}

TEST_F(SetupWizard, ManufacturersOfOneNameAreOneItemAndTheFirstMatchingIdIsStored) {
  auto sheet = Open(NewPrinter(u"Zebrette", u"ZM400"));
  CPrpPrinterSetup& page = sheet->SetupPage();
  auto* makers = C<QListWidget>(&page, CPrpPrinterSetup::kManufacturers);
  QStringList names;
  for (int i = 0; i < makers->count(); ++i) names << makers->item(i)->text();
  EXPECT_EQ(names, (QStringList{"Etipack", "Labelco", "O'Brien", "Zebrette"}));
  auto* models = C<QListWidget>(&page, CPrpPrinterSetup::kModels);
  ASSERT_EQ(models->count(), 2);  // ZM400 of both IDs once, ZT610 of the second
  EXPECT_EQ(models->currentItem()->text(), "ZM400");
  EXPECT_EQ(C<QLineEdit>(&page, CPrpPrinterSetup::kAlias)->text(), "Zebrette - ZM400");
  ASSERT_TRUE(page.CommitPage());
  EXPECT_EQ(sheet->Record().manufacturerId, u"01A");
  EXPECT_EQ(sheet->Record().model, u"ZM400");
  models->setCurrentRow(1);
  ASSERT_TRUE(page.CommitPage());
  EXPECT_EQ(sheet->Record().manufacturerId, u"03C");
  EXPECT_EQ(sheet->Record().driverFile, u"DrvZpl.d32");
  EXPECT_EQ(sheet->Record().description, u"Zebrette - ZT610") << "an alias of the list follows the choice";
}

TEST_F(SetupWizard, ASpoolerManufacturerStartsWithNothingSelected) {
  auto sheet = Open(NewPrinter(u"Spoolsoft", u"Windows Printer", u"", 0));
  CPrpPrinterSetup& page = sheet->SetupPage();
  EXPECT_EQ(C<QListWidget>(&page, CPrpPrinterSetup::kManufacturers)->currentRow(), -1);
  EXPECT_EQ(C<QListWidget>(&page, CPrpPrinterSetup::kModels)->count(), 0);
  EXPECT_TRUE(C<QRadioButton>(&page, CPrpPrinterSetup::kOwnDriver)->isChecked());
  EXPECT_FALSE(page.isComplete());
  EXPECT_EQ(Reason(&page).toStdU16String(), RefusalText(SetupRefusal::NoAlias, dialogtest::ShippedText()));
}

TEST_F(SetupWizard, ATypedAliasStaysWhenAnotherModelIsChosen) {
  auto sheet = Open(NewPrinter(u"Zebrette", u"ZM400"));
  CPrpPrinterSetup& page = sheet->SetupPage();
  auto* alias = C<QLineEdit>(&page, CPrpPrinterSetup::kAlias);
  auto* models = C<QListWidget>(&page, CPrpPrinterSetup::kModels);
  alias->setText("Packing line 2");
  models->setCurrentRow(1);
  EXPECT_EQ(alias->text(), "Packing line 2");
  alias->setText("Labelco special");
  models->setCurrentRow(0);
  EXPECT_EQ(alias->text(), "Zebrette - ZM400");
}

TEST_F(SetupWizard, TheRs485DriverNeverKeepsAModelWord) {
  auto sheet = Open(NewPrinter(u"Etipack", u"Tagger", u"COM2"));
  ASSERT_TRUE(sheet->SetupPage().CommitPage());
  EXPECT_EQ(sheet->Record().driverFile, u"drvrs485.D32");
  EXPECT_EQ(sheet->Record().model, u"");
  EXPECT_EQ(sheet->Record().catalogueParams, u"-a");
}

TEST_F(SetupWizard, TheSpoolerDriverTakesTheCataloguesSpoolerEntry) {
  auto sheet = Open(ZebretteAt(u"COM1", 2));
  CPrpPrinterSetup& page = sheet->SetupPage();
  C<QRadioButton>(&page, CPrpPrinterSetup::kSpoolerDriver)->click();
  EXPECT_FALSE(C<QComboBox>(&page, CPrpPrinterSetup::kPortType)->isEnabled());
  EXPECT_TRUE(C<QListWidget>(&page, CPrpPrinterSetup::kManufacturers)->isHidden());
  ASSERT_TRUE(page.CommitPage());
  EXPECT_EQ(sheet->Record().driverFile, u"DrvWindows.d32");
  EXPECT_EQ(sheet->Record().manufacturer, u"Spoolsoft");
  EXPECT_EQ(sheet->Record().manufacturerId, u"99Z");
  EXPECT_EQ(sheet->Record().catalogueParams, u"-w");
  EXPECT_EQ(sheet->Record().portType, 0);
  EXPECT_EQ(sheet->Record().driverParams, u"");
}

TEST_F(SetupWizard, TypeZeroListsExactlyTheQueuesLpstatLists) {
  testsupport::PrivateCups cups(tmp);
  ASSERT_NO_FATAL_FAILURE(cups.Start());
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("zebra_raw"));
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("avery_raw"));
  std::istringstream lines(testsupport::RunCommand("lpstat -h " + testsupport::ShellQuote(cups.Socket()) + " -e"));
  QStringList lpstat;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) lpstat << QString::fromStdString(line);
  lpstat.sort();
  auto sheet = Open(ZebretteAt(u"zebra_raw", 0));
  auto* queues = C<QComboBox>(&sheet->SetupPage(), CPrpPrinterSetup::kQueues);
  QStringList offered;
  for (int i = 0; i < queues->count(); ++i) offered << queues->itemText(i);
  EXPECT_EQ(offered, lpstat) << cups.Log();
  EXPECT_EQ(queues->currentText(), "zebra_raw");
  ASSERT_TRUE(sheet->SetupPage().CommitPage());
  EXPECT_EQ(sheet->Record().port, u"zebra_raw");
}

// ---- the parameter page on real driver modules ----

class ParamPage : public SetupWizard {
 protected:
  void InstallDriver(const char* name) {
    const auto target = bound.folder / name;
    std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / name, target,
                               std::filesystem::copy_options::overwrite_existing);
  }
  labeltest::BoundLabel bound;
  LabelSetupDriver driver{*bound.label};
};

TEST_F(ParamPage, ZplKeywordsAppendAndTheCatalogueDefaultsComeOnce) {
  InstallDriver("DrvZpl.d32");
  auto sheet = Open(NewPrinter(u"Zebrette", u"ZM400"), &driver);
  sheet->next();
  ASSERT_EQ(sheet->currentId(), CPS_PrinterSetupSheet::kParamPage);
  CPrpPrinterParamSetup& page = sheet->ParamPage();
  ASSERT_TRUE(page.DriverLoaded()) << bound.host.printer.LastError();
  auto* params = C<QComboBox>(&page, CPrpPrinterParamSetup::kParameters);
  auto* table = C<QLineEdit>(&page, CPrpPrinterParamSetup::kCharTable);
  // the driver's own panel owns the parameters until Shift+Ctrl+click unlocks them
  EXPECT_TRUE(page.DriverPanelOpen());
  EXPECT_FALSE(params->isEnabled());
  EXPECT_FALSE(table->isEnabled());
  EXPECT_FALSE(params->currentText().isEmpty()) << "the panel rebuilds the option string";
  QTest::mouseClick(C<QToolButton>(&page, CPrpPrinterParamSetup::kInformation), Qt::LeftButton,
                    Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_TRUE(page.Unlocked());
  EXPECT_TRUE(params->isEnabled());
  EXPECT_TRUE(table->isEnabled());

  ASSERT_EQ(params->count(), 33);
  EXPECT_EQ(params->itemText(0), "m");
  for (int i = 0; i < params->count(); ++i) EXPECT_FALSE(params->itemText(i).startsWith("__"));
  params->setEditText("-dpi 203");
  page.KeywordChosen(params->findText("cl"));
  QTest::qWait(10);
  EXPECT_EQ(params->currentText(), "-dpi 203 cl");
  // the store keeps model word and parameters in 200 characters: nothing is cut there later
  const int limit = static_cast<int>(ParamTextLimit(u"ZM400"));
  ASSERT_EQ(limit, 194);
  params->setEditText(QString(limit + 5, 'x'));
  EXPECT_EQ(params->currentText().size(), limit);
  params->setEditText(QString(limit - 2, 'x'));
  page.KeywordChosen(params->findText("cl"));
  QTest::qWait(10);
  EXPECT_EQ(params->currentText().size(), limit - 2);

  // the character table: three digits at most, 251 to 255 refused as they are typed
  table->clear();
  QTest::keyClicks(table, "2519");
  EXPECT_EQ(table->text(), "25");
  table->clear();
  QTest::keyClicks(table, "250");
  EXPECT_EQ(table->text(), "250");

  // Back and Next show the record's parameters again: for a new printer these are empty now
  sheet->back();
  EXPECT_FALSE(page.DriverLoaded());
  sheet->next();
  EXPECT_TRUE(page.DriverLoaded());
  EXPECT_FALSE(C<QComboBox>(&page, CPrpPrinterParamSetup::kParameters)->currentText().contains("-dpi 203"));
  sheet->accept();
  EXPECT_FALSE(page.DriverLoaded());
  EXPECT_EQ(sheet->Record().driverFile, u"DrvZpl.d32");
}

TEST_F(ParamPage, DplKeywordsLeaveOutItsDoubleUnderscoreModelWords) {
  InstallDriver("DrvDpl.d32");
  auto sheet = Open(NewPrinter(u"Labelco", u"I-4208"), &driver);
  sheet->next();
  CPrpPrinterParamSetup& page = sheet->ParamPage();
  ASSERT_TRUE(page.DriverLoaded()) << bound.host.printer.LastError();
  auto* params = C<QComboBox>(&page, CPrpPrinterParamSetup::kParameters);
  QStringList words;
  for (int i = 0; i < params->count(); ++i) words << params->itemText(i);
  EXPECT_EQ(words, (QStringList{"PCX", "HEX", "V", "Dpi=300", "Dpi=403", "Dpi=600", "h1", "h2", "h3", "w1", "w2", "bw"}));
  sheet->reject();
  EXPECT_FALSE(page.DriverLoaded());
}

// The recording fake driver: a panel that it says it shows, information by Shift, and
// exactly one close and one unload for Cancel and for Finish.
TEST_F(ParamPage, ThePanelClosesAndTheDriverUnloadsOnceOnCancelAndFinish) {
  bound.Install("DrvZpl.d32");  // the fake under the name the catalogue gives the model
  auto& sink = labeltest::BoundLabel::sink();
  sink.Answer(subcode::Capabilities, prncap::kOwnParameterDialog);
  sink.Answer(subcode::ParameterDialog, 1);
  for (bool finish : {false, true}) {
    SCOPED_TRACE(finish ? "Finish" : "Cancel");
    auto sheet = Open(ZebretteAt(u"COM3", 2), &driver);
    sheet->next();
    CPrpPrinterParamSetup& page = sheet->ParamPage();
    ASSERT_TRUE(page.DriverLoaded()) << bound.host.printer.LastError();
    EXPECT_TRUE(page.DriverPanelOpen());
    EXPECT_EQ(bound.Sent({subcode::PortText, subcode::Capabilities2, subcode::ParameterDialog}),
              (std::vector<int>{subcode::PortText, subcode::Capabilities2, subcode::ParameterDialog}));
    EXPECT_NE(bound.Argument(subcode::Capabilities2), 0);
    sink.ClearLog();
    QTest::mouseClick(C<QToolButton>(&page, CPrpPrinterParamSetup::kInformation), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(bound.Sent({subcode::InfoDialog}), std::vector<int>{subcode::InfoDialog});
    sink.ClearLog();
    finish ? sheet->accept() : sheet->reject();
    sheet.reset();
    int closes = 0, unloads = 0;
    for (const auto& c : sink.Calls()) {
      if (c.code == PRNIO_GetPrinterName && c.subCode == subcode::ParameterDialog) ++closes;
      if (c.code == PRNIO_CloseSession) ++unloads;
    }
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(unloads, 1);
    ASSERT_GE(sink.Calls().size(), 1u);
    sink.ClearLog();
  }
}

TEST_F(SetupWizard, F1AsksTheHelpOfTheCurrentPage) {
  auto sheet = Open(ZebretteAt(u"COM1", 2));
  std::vector<int> asked;
  sheet->onHelp = [&asked](int id) { asked.push_back(id); };
  sheet->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
  QTest::keyClick(sheet.get(), Qt::Key_F1);
  sheet->next();
  QTest::keyClick(sheet.get(), Qt::Key_F1);
  EXPECT_EQ(asked, (std::vector<int>{CPrpPrinterSetup::kDialogId, CPrpPrinterParamSetup::kDialogId}));
  sheet->reject();
}

TEST_F(SetupWizard, PicturesOfThePagesAndTheirButtons) {
  auto sheet = Open(ZebretteAt(u"COM1", 2));
  const QColor face(10, 200, 30);
  const QImage picture = CPrpPrinterSetup::Picture(face);
  ASSERT_FALSE(picture.isNull());
  int red = 0, faced = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      red += (255 - c.red()) + c.green() + c.blue() < 10;
      faced += c == face;
    }
  EXPECT_EQ(red, 0);
  EXPECT_GT(faced, picture.width() * picture.height() / 4);
  auto* shown = sheet->SetupPage().findChild<QLabel*>("picture");
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->pixmap().isNull());
  for (int id : {CPrpPrinterParamSetup::kInformation, CPrpPrinterParamSetup::kDefaults}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(ui::Control<QAbstractButton>(&sheet->ParamPage(), id)->icon().isNull());
  }
  sheet->reject();
}

}  // namespace
