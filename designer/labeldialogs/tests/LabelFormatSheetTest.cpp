// The label format sheet offscreen: printer selection over the designer's printer store
// (Ovn.dbc of a temporary setup folder), the fit check on OK, deleting a definition, the
// default label properties (read back with the sqlite3 tool), and what Cancel puts back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstring>
#include <filesystem>

#include "designer/datadialogs/DialogHost.h"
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
#include "designer/labeldialogs/tests/PrinterCatalogueFixture.h"
#include "designer/labeldialogs/PrinterSetupPage.h"
#include "engine/printing/stores/tests/StoreTestSupport.h"
#include <QApplication>
#include <QListWidget>
#include <QWizard>
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/util/OvnUtil.h"
#include "platform/file/FileIO.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "testsupport/TempFolder.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/ButtonBitmap.h"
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
  explicit SheetFixture(bool withPrinters = true) {
    std::error_code ec;
    std::filesystem::create_symlink(std::filesystem::path(testsupport::BinDir()) / "SizeView.so",
                                    l.d.inst.program() / "SizeView.so", ec);
    l.d.state->setup.Data().Metric = 1;
    l.label->SetDriver(&driver);
    driver.printable = {1040, 2000};
    if (withPrinters) {
      Define(0, u"DrvAbc", u"First");
      Define(1, u"LDrvAbc", u"Second");
      Define(2, u"DrvOther", u"Third");
    }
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

TEST(PrinterSelectPage, PrinterListHelpAndPrinterDataButtons) {
  SheetFixture f;
  f.driver.answers[subcode::PrinterDataDialog] = 1;
  std::u16string helpPort;
  int driverHelp = 0;
  f.driver.handlers[subcode::InfoDialog] = [&](char16_t*, std::intptr_t port) {
    ++driverHelp;
    helpPort = reinterpret_cast<const char16_t*>(port);
    return 1;
  };
  // the driver's printer data dialog changes the flip switch of the block it is given
  std::intptr_t dataWindow = 0;
  f.driver.handlers[subcode::PrinterDataDialog] = [&](char16_t*, std::intptr_t request) {
    if (!request) return 1;
    auto* r = reinterpret_cast<designer::PrinterDataRequest*>(request);
    dataWindow = r->window;
    tagLABEL_EXTRAINFO changed{};
    CLabel::CopyExtraInfoFromFileFormatToInternal(changed, *static_cast<tagLBL_LABEL_EXTRAINFO*>(r->block), 1);
    changed.flipLabel = 1;
    CLabel::CopyExtraInfoFromInternalToFileFormat(*static_cast<tagLBL_LABEL_EXTRAINFO*>(r->block), changed, 1);
    return 1;
  };
  f.Open();
  auto* data = ui::Control<QPushButton>(f.Page(), 3309);
  EXPECT_FALSE(data->isHidden());
  EXPECT_TRUE(data->isEnabled());
  EXPECT_EQ(f.session->Extra().flipLabel, 0);
  data->click();
  EXPECT_EQ(dataWindow, reinterpret_cast<std::intptr_t>(f.Page()));
  EXPECT_EQ(f.session->Extra().flipLabel, 1);

  // the printer list set-up defines a printer that the list then offers
  int listed = 0;
  f.Page()->runPrinterList = [&] {
    ++listed;
    f.Define(5, u"DrvAbc", u"Fifth");
  };
  ui::Control<QPushButton>(f.Page(), 975)->click();
  EXPECT_EQ(listed, 1);
  EXPECT_GE(f.Page()->PrinterList()->findData(5), 0);

  // the manufacturer's help first; the driver's own with the slot's port when it has none
  struct Case {
    int shown;
    bool shift;
    int manufacturerAsked, driverAsked;
  } cases[] = {{1, false, 1, 0}, {0, false, 1, 1}, {1, true, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shown << c.shift);
    int asked = 0, slot = -1;
    f.Page()->manufacturerHelp = [&](int s) {
      ++asked;
      slot = s;
      return c.shown;
    };
    driverHelp = 0;
    helpPort.clear();
    f.Page()->ShowManufacturerHelp(c.shift);
    EXPECT_EQ(asked, c.manufacturerAsked);
    if (asked) {
      EXPECT_EQ(slot, f.Record().printerNumber);
    }
    EXPECT_EQ(driverHelp, c.driverAsked);
    if (c.driverAsked) {
      EXPECT_EQ(helpPort, u"FILE:");
    }
  }
}

TEST(PrinterSelectPage, ADriverWithoutPrinterDataHidesItsButton) {
  SheetFixture f;
  f.Open();
  EXPECT_TRUE(ui::Control<QPushButton>(f.Page(), 3309)->isHidden());
}

TEST(PrinterSelectPage, ANewPrinterStartsFromTheLastCompletedChoiceWhichItThenBecomes) {
  SheetFixture f;
  tagINIFILE_SETUPDATA& data = f.l.d.state->setup.Data();
  ovn::CopyStringW(data.LastSelectedManufacturer, u"Acme", 100);
  ovn::CopyStringW(data.LastSelectedModelNickname, u"A-100", 100);
  ovn::CopyStringW(data.LastSelectedPortname, u"COM3", 100);
  std::vector<designer::PrinterSetupRecord> opened;
  bool finish = false;
  f.Open();
  f.Page()->runSetup = [&](const designer::PrinterSetupRecord& r) -> std::optional<designer::PrinterSetupRecord> {
    opened.push_back(r);
    if (!finish) return std::nullopt;
    designer::PrinterSetupRecord done = r;
    done.driverFile = u"DrvOther.d32";
    done.manufacturer = u"Bolt";
    done.modelNickname = u"B-7";
    done.port = u"ip:127.0.0.1:9100";
    done.description = u"Made";
    return done;
  };
  const std::filesystem::path ini = plat::PathFromWide(f.l.d.state->settingsFile);
  const auto keys = [&] {
    return testsupport::RunCommand("python3 -c " + testsupport::ShellQuote(
                                                       "import configparser,sys\n"
                                                       "c=configparser.RawConfigParser(strict=False)\n"
                                                       "c.read(sys.argv[1],encoding='utf-8-sig')\n"
                                                       "s=c['PrinterSetup'] if c.has_section('PrinterSetup') else {}\n"
                                                       "print('|'.join(s.get(k,'-') for k in ('LastSelectedManufacturer',"
                                                       "'LastSelectedModelNickname','LastSelectedPortname')))") +
                                   " " + testsupport::ShellQuote(ini.string()) + " 2>&1");
  };
  const std::string before = keys();
  f.Page()->EditPrinterDefinition(0);  // cancelled: nothing is remembered
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].mode, 0);
  EXPECT_EQ(opened[0].slot, 3);
  EXPECT_EQ(opened[0].manufacturer, u"Acme");
  EXPECT_EQ(opened[0].modelNickname, u"A-100");
  EXPECT_EQ(opened[0].port, u"COM3");
  EXPECT_EQ(keys(), before);
  finish = true;
  f.Page()->EditPrinterDefinition(0);
  EXPECT_EQ(keys(), "Bolt|B-7|ip:127.0.0.1:9100\n");
  EXPECT_EQ(std::u16string(data.LastSelectedManufacturer), u"Bolt");
  ASSERT_TRUE(f.Printers().GetPrinterByIndex(3, 1)->IsValid());
  EXPECT_EQ(f.Record().printerNumber, 3);
  f.Page()->EditPrinterDefinition(0);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[2].slot, 4);
  EXPECT_EQ(opened[2].manufacturer, u"Bolt");
  EXPECT_EQ(opened[2].port, u"ip:127.0.0.1:9100");
}

// A driver that cannot load one name: the label refuses that printer.
struct RefusingDriver : LoadingDriver {
  int LoadLabelDriver(const char16_t* driver, void* menu) override {
    if (std::u16string(driver) == refused) {
      refusals.push_back(driver);
      return 0;
    }
    return LoadingDriver::LoadLabelDriver(driver, menu);
  }
  std::u16string refused;
  std::vector<std::u16string> refusals;
};

TEST(PrinterSelectPage, ARefusedPrinterGoesBackToTheLastAcceptedOneOrOpensTheFirstOnesSetUp) {
  struct Case {
    bool finish;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finish);
    SheetFixture f;
    RefusingDriver driver;
    f.l.label->SetDriver(&driver);
    driver.printable = {1040, 2000};
    f.Open();
    ASSERT_EQ(f.Record().printerNumber, 0);
    // a later printer refused: the one accepted last comes back
    driver.refused = u"DrvOther";
    f.Choose(2);
    EXPECT_EQ(driver.refusals.size(), 1u);
    EXPECT_EQ(f.Page()->PrinterList()->currentData().toInt(), 0);
    EXPECT_FALSE(f.Page()->AutoEdit());
    // the first printer refused: its set-up opens; cancelled, the whole sheet is
    std::vector<designer::PrinterSetupRecord> opened;
    f.Page()->runSetup = [&](const designer::PrinterSetupRecord& r) -> std::optional<designer::PrinterSetupRecord> {
      opened.push_back(r);
      if (!c.finish) return std::nullopt;
      designer::PrinterSetupRecord done = r;
      done.driverFile = u"DrvAbc.d32";
      return done;
    };
    f.Printers().GetPrinterByIndex(0, 1)->SetDriverName(u"DrvOther");
    f.Page()->PrinterList()->setCurrentIndex(0);
    f.Page()->ChangePrinter(true);
    EXPECT_TRUE(f.Page()->AutoEdit());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].mode, 1);
    EXPECT_EQ(opened[0].slot, 0);
    EXPECT_FALSE(f.Page()->AutoEdit());
    EXPECT_EQ(f.sheet->isVisible(), c.finish);
    if (c.finish) {
      EXPECT_EQ(driver.name, u"DrvAbc");
    }
    f.l.label->SetDriver(&f.driver);
  }
}

TEST(PrinterSelectPage, OkTakesTheTwoSidedFlagFromTheDriver) {
  struct Case {
    int answer;
    std::uint32_t flags;
  } cases[] = {{1, kLabelDoubleSided | kLabelViewFront}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SheetFixture f;
    f.l.label->Record().flags |= kLabelViewBack;
    std::vector<std::intptr_t> asked;
    f.driver.handlers[subcode::PageSide] = [&](char16_t*, std::intptr_t side) {
      asked.push_back(side);
      return c.answer;
    };
    const bool took = designer::RunLabelFormatSheet(*f.l.label, *f.l.d.host, false, nullptr, [&](CPrpFormatSheet& sheet) {
      sheet.PrinterPage()->askAcceptOrFit = [](int) { return 1; };
      sheet.FillPages();
      sheet.show();
      sheet.accept();
      return sheet.result();
    });
    EXPECT_TRUE(took);
    EXPECT_NE(std::find(asked.begin(), asked.end(), 1), asked.end());
    EXPECT_EQ(f.l.label->Record().flags & (kLabelDoubleSided | kLabelViewFront | kLabelViewBack), c.flags);
  }
}

TEST(LabelPropertiesPage, ApplySettingsSendsTheWorkingSettingsToTheDriver) {
  SheetFixture f;
  f.driver.answers[subcode::Capabilities] = int(prncap::kApplySettings);
  f.Open();
  tagLABEL_EXTRAINFO& e = f.session->Extra();
  e.sensor = 2;
  e.printMode = 1;
  e.mediaType = 3;
  e.gap = 30;
  e.gapOffset = 5;
  auto* apply = ui::Control<QPushButton>(f.Page()->PropertiesPage(), 993);
  EXPECT_FALSE(apply->isHidden());
  // both pages are disabled while the settings go out
  bool disabledWhileSent = false;
  f.driver.handlers[subcode::Sensor] = [&](char16_t*, std::intptr_t) {
    disabledWhileSent = !f.Page()->isEnabled() && !f.Page()->PropertiesPage()->isEnabled();
    return 1;
  };
  auto* child = f.Page()->findChild<QTabWidget*>();
  ASSERT_NE(child, nullptr);
  child->setCurrentWidget(f.Page()->ExtraPage());
  f.driver.calls.clear();
  apply->click();
  EXPECT_TRUE(disabledWhileSent);
  EXPECT_EQ(child->currentWidget(), f.Page()->PropertiesPage());
  std::vector<std::pair<int, std::intptr_t>> sent;
  for (auto [code, value] : f.driver.calls)
    if (code == subcode::Sensor || code == subcode::PrintMode || code == subcode::MediaType ||
        code == subcode::SendGap || code == subcode::SendGapOffset)
      sent.emplace_back(code, value);
  EXPECT_EQ(sent, (std::vector<std::pair<int, std::intptr_t>>{{subcode::Sensor, 2},
                                                              {subcode::PrintMode, 1},
                                                              {subcode::MediaType, 3},
                                                              {subcode::SendGap, 30},
                                                              {subcode::SendGapOffset, 5}}));
  EXPECT_TRUE(f.Page()->isEnabled());
  EXPECT_TRUE(f.Page()->PropertiesPage()->isEnabled());
}

TEST(PrinterSelectPage, ItsWizardOffersNoDefaultSettingsAndHasTheDesignersHelp) {
  SheetFixture f;
  f.Open();
  bool seen = false, defaultsHidden = false, help = false, manufacturerHelp = false;
  f.Page()->onWizard = [&](designer::CPS_PrinterSetupSheet& wizard) {
    seen = true;
    wizard.ParamPage().initializePage();
    defaultsHidden =
        ui::Control<QToolButton>(&wizard.ParamPage(), designer::CPrpPrinterParamSetup::kDefaults)->isHidden();
    help = static_cast<bool>(wizard.onHelp);
    manufacturerHelp = static_cast<bool>(wizard.ParamPage().manufacturerHelp);
    QTimer::singleShot(0, &wizard, [&wizard] { wizard.reject(); });
  };
  const int defined = f.Printers().GetNoPrintersDefined();
  f.Page()->EditPrinterDefinition(1);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(defaultsHidden);
  EXPECT_TRUE(help);
  EXPECT_TRUE(manufacturerHelp);
  EXPECT_EQ(f.Printers().GetNoPrintersDefined(), defined);
}

// A new label with no printer defined: the set-up opens by itself over the started
// designer, whose start-up only tested the catalogue, and lists the catalogue's makers and
// models; the user's clicks through it leave a working printer for the label.
TEST(PrinterSelectPage, TheFirstLabelsSetUpListsTheCatalogueAndEndsWithAPrinter) {
  SheetFixture f(false);
  ASSERT_FALSE(f.l.d.state->workspace.PrinterCatalog().IsOpen());
  ASSERT_EQ(storetest::Sqlite3(f.l.d.inst.setup() / "OvnPrinters.dta", printertest::kCatalogueFixture), "");
  std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / "DrvZpl.d32",
                             f.l.d.inst.program() / "DrvZpl.d32", std::filesystem::copy_options::overwrite_existing);
  const std::string file = (f.l.d.inst.program().parent_path() / "first.zpl").string();
  QStringList makers, models;
  bool nextBefore = true, nextAfter = false, onParamPage = false, shown = false;
  f.l.d.state->setup.Data().Metric = 1;
  auto click = [](QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    list->scrollToItem(items.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
  };
  f.session = std::make_unique<LabelFormatSession>(*f.l.label);
  f.sheet = std::make_unique<CPrpFormatSheet>(*f.session, *f.l.d.host, &f.Printers(),
                                              f.l.d.state->workspace.LabelConfig(), true);
  f.Page()->askAcceptOrFit = [](int) { return 1; };
  f.Page()->onWizard = [&](designer::CPS_PrinterSetupSheet& wizard) {
    QTimer::singleShot(0, &wizard, [&] {
      shown = QTest::qWaitForWindowExposed(&wizard);
      designer::CPrpPrinterSetup& page = wizard.SetupPage();
      auto* makerList = ui::Control<QListWidget>(&page, designer::CPrpPrinterSetup::kManufacturers);
      auto* modelList = ui::Control<QListWidget>(&page, designer::CPrpPrinterSetup::kModels);
      for (int i = 0; i < makerList->count(); ++i) makers << makerList->item(i)->text();
      nextBefore = wizard.button(QWizard::NextButton)->isEnabled();
      click(makerList, "Zebrette");
      for (int i = 0; i < modelList->count(); ++i) models << modelList->item(i)->text();
      click(modelList, "ZM400");
      // the file port: the last port type, then its path typed
      auto* type = ui::Control<QComboBox>(&page, designer::CPrpPrinterSetup::kPortType);
      type->setFocus();
      QTest::keyClick(type, Qt::Key_End);
      auto* address = ui::Control<QLineEdit>(&page, designer::CPrpPrinterSetup::kAddress);
      address->setFocus();
      address->selectAll();
      QTest::keyClicks(address, QString::fromStdString(file));
      nextAfter = wizard.button(QWizard::NextButton)->isEnabled();
      QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
      onParamPage = wizard.currentId() == designer::CPS_PrinterSetupSheet::kParamPage;
      QTest::mouseClick(wizard.button(onParamPage ? QWizard::FinishButton : QWizard::CancelButton), Qt::LeftButton);
    });
  };
  f.sheet->FillPages();
  f.sheet->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown && !QApplication::activeModalWidget(); }, 20000));
  EXPECT_EQ(makers, (QStringList{"Etipack", "Labelco", "O'Brien", "Zebrette"}));
  EXPECT_EQ(models, (QStringList{"ZM400", "ZT610"}));
  EXPECT_FALSE(nextBefore) << "nothing chosen yet";
  EXPECT_TRUE(nextAfter);
  ASSERT_TRUE(onParamPage);
  const clsPrinterConfig* made = f.Printers().GetPrinterByIndex(0);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsValid());
  EXPECT_EQ(made->DriverName(), u"DrvZpl");
  EXPECT_EQ(made->Port(), QString::fromStdString(file).toStdU16String());
  EXPECT_EQ(f.Record().printerNumber, 0);
  EXPECT_EQ(f.Page()->PrinterList()->currentData().toInt(), 0);
  EXPECT_FALSE(f.l.d.state->workspace.PrinterCatalog().IsOpen()) << "closed again by whoever opened it";
}

TEST(PrinterSelectPage, ButtonTipsAndCaptionsAreTheLanguagesTexts) {
  SheetFixture f;
  f.Open();
  const designer::DialogHost& host = *f.l.d.host;
  struct Case {
    int control, text;
  } tips[] = {{1116, engtext::IDS_ADD},
              {1117, engtext::IDS_CHANGE},
              {1118, engtext::IDS_DELETE},
              {3302, engtext::IDS_EXTRA_INFOBOX},
              {975, engtext::IDSR_RIBBON_PRINTERCONFIG},
              {1119, engtext::IDS_SAVEDEFAULTPRINTERPARAM},
              {1120, engtext::IDS_LOADDEFAULTPRINTERPARAM},
              {1121, engtext::IDS_CLEARDEFAULTSETTINGS},
              {1122, engtext::IDS_CLEARDBDEFAULTSETTINGS}};
  for (const Case& c : tips) {
    SCOPED_TRACE(c.control);
    ASSERT_FALSE(host.QText(c.text).isEmpty());
    EXPECT_EQ(ui::Control(f.Page(), c.control)->toolTip(), host.QText(c.text));
  }
  for (int control : {1116, 1117, 1118, 3302, 975, 1119, 1120, 1121, 1122}) {
    SCOPED_TRACE(control);
    EXPECT_TRUE(ui::Control<ui::CButtonBitmap>(f.Page(), control)->HasPicture());
  }
  EXPECT_EQ(ui::Control<QLabel>(f.Page(), 997)->text(), host.QText(engtext::IDS_GRP_PRINTER));
  EXPECT_EQ(ui::Control<QLabel>(f.Page(), 992)->text(), host.QText(engtext::IDS_INFORMATION));
  EXPECT_EQ(ui::Control<QPushButton>(f.Page(), 3309)->text(), host.QText(engtext::IDS_EXTRA_PRINTERDATA));
}

TEST(LabelFormatSheet, ADriverWindowOnTheLabelIsSizedAndRepaintedWhenTheSheetEnds) {
  struct Case {
    bool ok, window;
  } cases[] = {{true, true}, {false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ok << c.window);
    SheetFixture f;
    int window = 0;
    f.l.label->SetDriverWindow(c.window ? &window : nullptr);
    std::vector<std::pair<int, int>> requests;  // what and colour
    f.driver.handlers[subcode::WindowRequest] = [&](char16_t*, std::intptr_t block) {
      const auto* words = reinterpret_cast<const std::int32_t*>(block);
      requests.emplace_back(words[0], words[1]);
      return 1;
    };
    std::uint32_t background = 0;
    designer::RunLabelFormatSheet(*f.l.label, *f.l.d.host, false, nullptr, [&](CPrpFormatSheet& sheet) {
      sheet.PrinterPage()->askAcceptOrFit = [](int) { return 1; };
      sheet.FillPages();
      sheet.show();
      const QColor b = sheet.palette().color(QPalette::Window);
      background = std::uint32_t(b.red()) | std::uint32_t(b.green()) << 8 | std::uint32_t(b.blue()) << 16;
      c.ok ? sheet.accept() : sheet.reject();
      return sheet.result();
    });
    if (c.window) {
      EXPECT_EQ(requests, (std::vector<std::pair<int, int>>{{1, int(background)}, {2, 0}}));
    } else {
      EXPECT_TRUE(requests.empty());
    }
    f.l.label->SetDriverWindow(nullptr);
  }
}

}  // namespace
