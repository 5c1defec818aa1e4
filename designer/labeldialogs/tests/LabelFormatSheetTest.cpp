// The label format sheet offscreen: printer selection over the designer's printer store
// (Ovn.dbc of a temporary setup folder), the fit check on OK, deleting a definition, the
// default label properties (read back with the sqlite3 tool), and what Cancel puts back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <filesystem>

#include "designer/labeldialogs/DefaultPrinterSettings.h"
#include "designer/labeldialogs/ExtraInfoPage.h"
#include "designer/labeldialogs/LabelPropertiesPage.h"
#include "designer/labeldialogs/FormatSteppers.h"
#include "designer/labeldialogs/LabelFormatSession.h"
#include "designer/labeldialogs/LabelFormatSheet.h"
#include "designer/labeldialogs/LabelSizePage.h"
#include "designer/labeldialogs/PrinterDefaults.h"
#include "designer/labeldialogs/PrinterParamPage.h"
#include "designer/labeldialogs/PrinterSelectPage.h"
#include "designer/labeldialogs/PrinterSetupDriver.h"
#include "designer/labeldialogs/PrinterSetupRecord.h"
#include "designer/labeldialogs/PrinterSetupWizard.h"
#include "designer/labeldialogs/tests/LabelFixture.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "testsupport/TempFolder.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/LengthStepper.h"

namespace {

using designer::CPrpFormatPrinterSelectPage;
using designer::CPrpFormatSheet;
using designer::LabelFormatSession;

// The recording driver that takes any driver name: sub-code 0 answers the name loaded last.
struct LoadingDriver : testsupport::TestDriver {
  LoadingDriver() {
    handlers[subcode::PrinterName] = [this](char16_t* buffer, std::intptr_t) {
      if (buffer) std::copy(name.c_str(), name.c_str() + name.size() + 1, buffer);
      return static_cast<int>(name.size());
    };
  }
  int LoadLabelDriver(const char16_t* driver, void*) override {
    name = driver;
    loads.push_back(name);
    return 1;
  }
  std::u16string name = u"DrvAbc";
  std::vector<std::u16string> loads;
};

struct SheetFixture {
  SheetFixture() {
    std::error_code ec;
    std::filesystem::create_symlink(std::filesystem::path(testsupport::BinDir()) / "SizeView.so",
                                    l.d.inst.program() / "SizeView.so", ec);
    l.d.state->setup.Data().Metric = 1;
    l.label->SetDriver(&driver);
    driver.printable = {1040, 2000};
    Define(0, u"DrvAbc", u"First");
    Define(1, u"LDrvAbc", u"Second");
    Define(2, u"DrvOther", u"Third");
    tagLABEL_NEW& r = l.label->Record();
    std::u16string name = u"DrvAbc";
    std::copy(name.begin(), name.end(), r.printerName);
    r.printerNumber = 0;
    r.width = 500;
    r.height = 300;
    r.columns = 1;
    r.rows = 1;
  }
  ~SheetFixture() {
    if (sheet) sheet->hide();
    sheet.reset();
  }
  clsPrinters& Printers() { return *PrintersOf(l.d.state->workspace); }
  void Define(int slot, const std::u16string& driverName, const std::u16string& description) {
    clsPrinterConfig* p = Printers().GetPrinterByIndex(slot, 1);
    p->SetIndex(slot);
    p->SetDriverName(driverName);
    p->SetPrinterDescription(description);
    p->SetPort(u"FILE:");
    p->SetChanged();
  }
  void Open(bool newLabel = false) {
    session = std::make_unique<LabelFormatSession>(*l.label);
    sheet = std::make_unique<CPrpFormatSheet>(*session, *l.d.host, &Printers(), l.d.state->workspace.LabelConfig(),
                                              newLabel);
    Page()->askAcceptOrFit = [this](int text) {
      asked.push_back(text);
      return answer;
    };
    Page()->askYes = [](const std::u16string&) { return true; };
    sheet->FillPages();
    sheet->show();
  }
  CPrpFormatPrinterSelectPage* Page() { return sheet->PrinterPage(); }
  void Choose(int slot) {
    QComboBox* list = Page()->PrinterList();
    const int item = list->findData(slot);
    ASSERT_GE(item, 0);
    list->setCurrentIndex(item);
    emit list->activated(item);
  }
  tagLABEL_NEW& Record() { return session->Record(); }

  dialogtest::DesignerLabel l;
  LoadingDriver driver;
  std::unique_ptr<LabelFormatSession> session;
  std::unique_ptr<CPrpFormatSheet> sheet;
  std::vector<int> asked;
  int answer = 1;
};

TEST(PrinterSelectPage, InformationLeavesOutTheModelForDriversWithoutOne) {
  dialogtest::Designer d;
  for (const char16_t* driver : {u"DrvZpl", u"DrvWindows", u"DrvRs485", u"drvrs485"}) {
    clsPrinterConfig p;
    p.SetDriverName(driver);
    p.SetModelAndParams(u"ZM400", u"-dpi 203");
    p.SetPort(u"FILE:");
    const QString text = CPrpFormatPrinterSelectPage::Information(p, *d.host);
    const bool model = std::u16string(driver) == u"DrvZpl";
    EXPECT_EQ(text.contains(d.host->QText(engtext::IDS_DRIVERMODEL) + ":\t"), model) << text.toStdString();
    EXPECT_TRUE(text.contains(":\tFILE:\r\n")) << text.toStdString();
    EXPECT_EQ(text.count("\r\n"), model ? 6 : 5);
  }
}

TEST(PrinterSelectPage, ALeadingLMakesTheSameDriverAndKeepsColumnsAndRows) {
  SheetFixture f;
  f.l.label->Record().columns = 3;
  f.l.label->Record().rows = 2;
  f.l.label->Record().horPitch = 340;
  f.Open();
  EXPECT_EQ(f.Record().printerNumber, 0);
  f.Choose(1);
  EXPECT_EQ(f.Record().printerNumber, 1);
  EXPECT_EQ(f.Record().columns, 3);
  EXPECT_EQ(f.Record().rows, 2);
  f.Choose(2);
  EXPECT_EQ(f.driver.name, u"DrvOther");
  EXPECT_EQ(f.Record().columns, 1);
  EXPECT_EQ(f.Record().rows, 1);
  EXPECT_TRUE(f.sheet->windowTitle().endsWith("(Third)")) << f.sheet->windowTitle().toStdString();
}

TEST(PrinterSelectPage, AMultiUpLabelTooWideForThePrinterAsksAndDoNotAcceptReturnsToTheSizePage) {
  SheetFixture f;
  f.l.label->Record().columns = 3;
  f.l.label->Record().horPitch = 500;
  f.Open();
  f.Record().columns = 3;
  f.Record().horPitch = 500;
  f.Record().width = 500;
  f.sheet->SizePage()->ShowAll();
  f.answer = 0;
  EXPECT_FALSE(f.sheet->ApplyPages());
  ASSERT_EQ(f.asked, std::vector<int>{engtext::IDS_LABELTOLARGE});
  EXPECT_EQ(f.sheet->CurrentPage(), f.sheet->SizePage());
  EXPECT_TRUE(f.sheet->isVisible());
}

TEST(PrinterSelectPage, FitToPrinterMakesTheLastRowEndAtThePrintableHeight) {
  SheetFixture f;
  f.driver.printable = {1040, 1200};
  f.Open();
  f.Record().rows = 3;
  f.Record().verPitch = 500;
  f.Record().height = 400;
  f.sheet->SizePage()->ShowAll();
  f.answer = -1;
  EXPECT_TRUE(f.sheet->ApplyPages());
  EXPECT_EQ(f.asked, std::vector<int>{engtext::IDS_LABELTOHEIGH});
  EXPECT_EQ(f.Record().height, 200);
}

TEST(PrinterSelectPage, DeletingThePrinterListedLastMovesTheWorkingNumberDown) {
  SheetFixture f;
  f.l.label->Record().printerNumber = 2;
  std::u16string name = u"DrvOther";
  std::fill(std::begin(f.l.label->Record().printerName), std::end(f.l.label->Record().printerName), u'\0');
  std::copy(name.begin(), name.end(), f.l.label->Record().printerName);
  f.Open();
  ASSERT_EQ(f.Record().printerNumber, 2);
  f.Page()->DeletePrinter();
  EXPECT_EQ(f.Record().printerNumber, 1);
  EXPECT_EQ(f.Page()->PrinterList()->count(), 2);
  EXPECT_FALSE(f.Printers().GetPrinterByIndex(2, 1)->IsValid());
}

TEST(PrinterSelectPage, ADeletionTheStoreCannotKeepIsReported) {
  SheetFixture f;
  f.Open();
  const std::filesystem::path db = f.l.d.inst.setup() / "Ovn.dbc";
  ASSERT_TRUE(std::filesystem::is_regular_file(db));
  {
    testsupport::FileInTheWay blocked(db);
    f.Choose(2);
    f.Page()->DeletePrinter();
  }
  const std::vector<std::string> messages = f.l.d.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("The printer configurations could not be saved."), std::string::npos)
      << messages.back();
}

TEST(PrinterDefaults, SavedDefaultsAreRowsANewLabelTakesAndSwitchingOffKeepsOrDeletesThem) {
  SheetFixture f;
  f.Open();
  f.Choose(2);
  f.session->Extra().flipLabel = 1;  // the test driver has no flip switch: the page leaves it
  f.Page()->SaveAsDefaults();
  CLabelConfig& store = *f.l.d.state->workspace.LabelConfig();
  designer::PrinterDefaults defaults(store, *f.l.label);
  EXPECT_EQ(defaults.State(2), designer::DefaultsState::On);
  // the rows as the sqlite3 tool reads them
  std::filesystem::path db;
  for (const auto& e : std::filesystem::recursive_directory_iterator(f.l.d.inst.tmp.path()))
    if (e.path().filename() == "Ovn.dbc") db = e.path();
  ASSERT_FALSE(db.empty());
  const std::string rows = testsupport::RunCommand(
      "sqlite3 -batch " + testsupport::ShellQuote(db.string()) +
      " \"SELECT KeyName, KeyValue FROM Printers WHERE AppName='DefaultLabelProperty' AND CAST(Number AS TEXT)='2' AND "
      "KeyName='DefaultPropertiesOn'\" 2>&1");
  EXPECT_EQ(rows, "DefaultPropertiesOn|1\n");
  // a new label on printer 2 takes the stored settings
  tagLABEL_NEW r{};
  tagLABEL_EXTRAINFO e{};
  ASSERT_TRUE(defaults.TakeIfOn(2, r, e));
  EXPECT_EQ(e.flipLabel, 1);
  defaults.SwitchOff(2, false);
  EXPECT_EQ(defaults.State(2), designer::DefaultsState::Off);
  EXPECT_FALSE(defaults.TakeIfOn(2, r, e));
  defaults.SwitchOff(2, true);
  EXPECT_EQ(defaults.State(2), designer::DefaultsState::None);
  const std::string left = testsupport::RunCommand(
      "sqlite3 -batch " + testsupport::ShellQuote(db.string()) +
      " \"SELECT COUNT(*) FROM Printers WHERE AppName='DefaultLabelProperty' AND CAST(Number AS TEXT)='2'\" 2>&1");
  EXPECT_EQ(left, "0\n");
}

TEST(LabelFormatSheet, CancelLeavesThePropertyTextAndReloadsThePreviousDriver) {
  SheetFixture f;
  const std::vector<std::uint8_t> given = {9, 8, 7, 6};
  std::vector<std::uint8_t> handedBack;
  f.driver.answers[subcode::ExtraDataSize] = 4;
  f.driver.answers[subcode::SpeedSteps] = 0x0602;
  f.driver.handlers[subcode::ExtraDataSave] = [&](char16_t* buffer, std::intptr_t) {
    std::memcpy(buffer, given.data(), given.size());
    return 1;
  };
  f.driver.handlers[subcode::ExtraLabelData] = [&](char16_t* buffer, std::intptr_t size) {
    if (buffer) handedBack.assign(reinterpret_cast<std::uint8_t*>(buffer), reinterpret_cast<std::uint8_t*>(buffer) + size);
    return 1;
  };
  const std::string before = f.l.label->LabelFormatText(0);
  const bool took = designer::RunLabelFormatSheet(*f.l.label, *f.l.d.host, false, nullptr, [&](CPrpFormatSheet& sheet) {
    sheet.PrinterPage()->askAcceptOrFit = [](int) { return 1; };
    sheet.FillPages();
    sheet.show();
    QComboBox* list = sheet.PrinterPage()->PrinterList();
    list->setCurrentIndex(list->findData(2));
    emit list->activated(list->currentIndex());
    ui::Control<QLineEdit>(sheet.SizePage(), 951)->setText("71.0");
    sheet.reject();
    return sheet.result();
  });
  EXPECT_FALSE(took);
  EXPECT_EQ(f.l.label->LabelFormatText(0), before);
  ASSERT_FALSE(f.driver.loads.empty());
  EXPECT_EQ(f.driver.loads.back(), u"DrvAbc");
  EXPECT_EQ(handedBack, given);
}

TEST(LabelFormatSheet, OkGivesTheLabelTheSheetsSize) {
  SheetFixture f;
  f.driver.printable = {2000, 2000};
  const bool took = designer::RunLabelFormatSheet(*f.l.label, *f.l.d.host, false, nullptr, [&](CPrpFormatSheet& sheet) {
    sheet.PrinterPage()->askAcceptOrFit = [](int) { return 1; };
    sheet.FillPages();
    sheet.show();
    ui::Control<QLineEdit>(sheet.SizePage(), 951)->setText("60.0");
    ui::Control<QLineEdit>(sheet.SizePage(), 952)->setText("40.0");
    ui::Control<QLineEdit>(sheet.SizePage(), 953)->setText("2");
    sheet.accept();
    return sheet.result();
  });
  EXPECT_TRUE(took);
  EXPECT_EQ(f.l.label->Record().width, 600);
  EXPECT_EQ(f.l.label->Record().height, 400);
  EXPECT_EQ(f.l.label->Record().columns, 2);
  EXPECT_EQ(f.l.label->Record().horPitch, 600);
}

// A designer started with the continuous-label option ("-CO") makes a label continuous
// when its printer can print so; without the option the label stays as it was.
TEST(LabelFormatSheet, TheContinuousOptionOfTheCommandLineMakesTheLabelContinuous) {
  for (bool option : {false, true}) {
    SCOPED_TRACE(option);
    SheetFixture f;
    f.driver.printable = {2000, 2000};
    f.driver.answers[subcode::Capabilities] = int(prncap::kContinuousOption);
    f.l.d.state->switches.presetO = option ? 1 : 0;
    f.l.label->Record().flags &= ~kLabelContinuous;
    const bool took = designer::RunLabelFormatSheet(*f.l.label, *f.l.d.host, false, nullptr, [&](CPrpFormatSheet& sheet) {
      sheet.PrinterPage()->askAcceptOrFit = [](int) { return 1; };
      sheet.FillPages();
      sheet.show();
      sheet.accept();
      return sheet.result();
    });
    EXPECT_TRUE(took);
    EXPECT_EQ((f.l.label->Record().flags & kLabelContinuous) != 0, option);
  }
}

TEST(LabelFormatSheet, WithNoPrinterTheSetUpOpensAndItsPrinterStaysOnCancel) {
  SheetFixture f;
  for (int slot : {0, 1, 2}) f.Printers().DeletePrinterAtIndex(slot);
  f.Printers().SavePrinters();
  std::vector<designer::PrinterSetupRecord> opened;
  const bool took = designer::RunLabelFormatSheet(*f.l.label, *f.l.d.host, false, nullptr, [&](CPrpFormatSheet& sheet) {
    sheet.PrinterPage()->askAcceptOrFit = [](int) { return 1; };
    sheet.PrinterPage()->runSetup = [&](const designer::PrinterSetupRecord& r) {
      opened.push_back(r);
      designer::PrinterSetupRecord done = r;
      done.driverFile = u"DrvOther.d32";
      done.description = u"Made";
      done.port = u"FILE:";
      return std::optional<designer::PrinterSetupRecord>(done);
    };
    sheet.FillPages();
    sheet.show();
    QCoreApplication::processEvents();
    sheet.reject();
    return sheet.result();
  });
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].slot, 0);
  EXPECT_EQ(opened[0].mode, 0);
  EXPECT_TRUE(took);
  EXPECT_EQ(std::u16string(f.l.label->Record().printerName).substr(0, 8), u"DrvOther");
  EXPECT_EQ(f.l.label->Data().printerIndex, 0);
  EXPECT_TRUE(f.Printers().GetPrinterByIndex(0, 1)->IsValid());
}

// The default printer settings sheet on a temporary label whose driver gives a speed range
// of 1 to 1; the label being formatted (the fixture's) is never touched.
struct DefaultsFixture : SheetFixture {
  std::unique_ptr<CLabel> Temporary() {
    auto label = std::make_unique<CLabel>(
        new CGuiIf(testsupport::RecordingHost::Function(), l.hosts.guiHost.UserValue()), &l.hosts.app,
        &l.d.state->workspace, &l.d.state->setup);
    label->SetDriver(&temporaryDriver);
    return label;
  }
  std::string Rows() {
    std::filesystem::path db;
    for (const auto& e : std::filesystem::recursive_directory_iterator(l.d.inst.tmp.path()))
      if (e.path().filename() == "Ovn.dbc") db = e.path();
    return testsupport::RunCommand("sqlite3 -batch " + testsupport::ShellQuote(db.string()) +
                                   " 'SELECT * FROM Printers ORDER BY 1, 2, 3' 2>&1");
  }
  testsupport::TestDriver temporaryDriver;
};

TEST(DefaultPrinterSettings, ZeroColumnsComeBackAsOneAndCancelStoresNothing) {
  DefaultsFixture f;
  f.l.d.state->setup.Data().Metric = 1;
  f.temporaryDriver.answers[subcode::SpeedSteps] = 0x0101;
  f.temporaryDriver.answers[subcode::DefaultSpeed] = 1;
  f.temporaryDriver.answers[subcode::Capabilities2] = int(prncap::k2Gap);
  f.temporaryDriver.answers[subcode::HasHeadPressure] = 20 << 8;
  CLabelConfig& store = *f.l.d.state->workspace.LabelConfig();
  const std::string formattedBefore = f.l.label->LabelFormatText(0);
  tagLABEL_NEW record{};
  tagLABEL_EXTRAINFO extra{};
  record.width = 400;
  record.height = 300;
  bool speedShown = true;
  // Cancel after changes on both pages
  const std::string rowsBefore = f.Rows();
  EXPECT_FALSE(designer::EditDefaultPrinterSettings(
      *f.l.d.host, 2, store, record, extra, [&] { return f.Temporary(); }, nullptr,
      [&](designer::CPrpDefaultPrinterSettings& sheet) {
        sheet.FillPages();
        sheet.show();
        speedShown = !ui::Control(sheet.PropertiesPage(), 959)->isHidden();
        ui::Control<ui::LengthStepper>(sheet.PropertiesPage(), 984)->lineEdit()->setText("7.0");
        ui::Control<designer::NumberStepper>(sheet.ExtraPage(), 3307)->lineEdit()->setText("9");
        sheet.reject();
        return sheet.result();
      }));
  EXPECT_FALSE(speedShown);
  EXPECT_EQ(f.Rows(), rowsBefore);
  // OK stores the edited set; 0 columns and rows come back as 1
  EXPECT_TRUE(designer::EditDefaultPrinterSettings(
      *f.l.d.host, 2, store, record, extra, [&] { return f.Temporary(); }, nullptr,
      [&](designer::CPrpDefaultPrinterSettings& sheet) {
        sheet.FillPages();
        sheet.show();
        ui::Control<ui::LengthStepper>(sheet.PropertiesPage(), 984)->lineEdit()->setText("7.0");
        sheet.accept();
        return sheet.result();
      }));
  EXPECT_EQ(record.columns, 1);
  EXPECT_EQ(record.rows, 1);
  EXPECT_EQ(extra.gap, 70);
  EXPECT_NE(f.Rows().find("DefaultLabelProperty|2|LABELPROP_GAP|70"), std::string::npos) << f.Rows();
  EXPECT_EQ(f.l.label->LabelFormatText(0), formattedBefore);
}

// The default settings button of the set-up wizard's parameter page: the sheet runs on a
// label of its own with the wizard's driver, DrvZpl, and OK stores the slot's defaults at
// once; Cancel stores nothing; the label being formatted stays as it was.
TEST(DefaultPrinterSettings, TheParameterPagesButtonStoresTheSlotsDefaults) {
  DefaultsFixture f;
  f.l.d.state->workspace.WS_SetDllPath(plat::WideFromPath(testsupport::BinDir()).c_str());
  const std::string formattedBefore = f.l.label->LabelFormatText(0);
  designer::PrinterSetupRecord record;
  record.mode = 1;
  record.slot = 3;
  record.driverFile = u"DrvZpl.d32";
  record.port = u"FILE:";
  designer::NoSetupDriver none;
  const designer::DialogHost& host = *f.l.d.host;
  designer::CPS_PrinterSetupSheet wizard(record, u"", nullptr, none, [&host](int id) { return host.Text(id); });
  bool ok = false;
  QString caption;
  designer::ConnectDefaultSettings(wizard, host, f.l.d.state->workspace, f.l.d.state->setup,
                                   [&](designer::CPrpDefaultPrinterSettings& sheet) {
                                     caption = sheet.windowTitle();
                                     sheet.FillPages();
                                     sheet.show();
                                     ui::Control<QCheckBox>(sheet.PropertiesPage(), 985)->setChecked(true);
                                     ok ? sheet.accept() : sheet.reject();
                                     return sheet.result();
                                   });
  // the page as the wizard's Next shows it (the first page's checks are the wizard tests')
  wizard.show();
  wizard.ParamPage().initializePage();
  auto* button = ui::Control<QToolButton>(&wizard.ParamPage(), designer::CPrpPrinterParamSetup::kDefaults);
  ASSERT_FALSE(button->isHidden());
  const std::string rowsBefore = f.Rows();
  button->click();
  EXPECT_EQ(caption, host.QText(engtext::IDS_DEFAULTPRINTERSETTINGS));
  EXPECT_EQ(f.Rows(), rowsBefore);
  ok = true;
  button->click();
  EXPECT_NE(f.Rows().find("DefaultLabelProperty|3|LABELPROP_IGNORETIME|1"), std::string::npos) << f.Rows();
  EXPECT_EQ(f.l.label->LabelFormatText(0), formattedBefore);
  wizard.reject();
}

}  // namespace
