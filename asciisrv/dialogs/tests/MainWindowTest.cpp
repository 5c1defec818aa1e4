// The main window on the offscreen platform with the shipped English texts, over the real
// CmdLink module and a designer's command pipe hosted here: menus, the caption bar, the
// records of a real data file with their search, server mode, the tray and the exit path.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>
#include <fstream>

#include "asciisrv/core/AsciiLanguage.h"
#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/tests/ChannelTestSupport.h"
#include "asciisrv/core/tests/PipeDesigner.h"
#include "asciisrv/dialogs/LabelCommand.h"
#include "asciisrv/dialogs/LabelSetupDialog.h"
#include "asciisrv/dialogs/MainWindow.h"
#include "asciisrv/dialogs/PrintCommand.h"
#include "asciisrv/dialogs/RecordViewer.h"
#include "asciisrv/dialogs/tests/DialogTestSupport.h"
#include "testsupport/TempFolder.h"
#include "testsupport/RuntimeFolder.h"
#include "ui/list/AutoListCtrl.h"
#include "ui/tests/UiTestApp.h"

using namespace asciisrv;
using namespace asciitext;
using asciitest::U8;

namespace {

namespace fs = std::filesystem;

struct Window {
  testsupport::RuntimeFolder runtime;
  asciitest::PipeDesigner designer;
  asciitest::InjectedTicks ticks;
  asciitest::ServerFolders f;
  AsciiLanguage language;
  TextSource text;
  DesignerChannel channel{asciitest::Module(), ticks.Pause()};
  std::unique_ptr<MainWindow> window;
  int exits = 0;
  bool trayExists = true;

  std::u16string settingsFile;  // where the look is kept; empty: nowhere

  explicit Window(CommandLine line = {}, bool showList = true, std::u16string settings = {})
      : settingsFile(std::move(settings)) {
    uitest::EnsureApp();
    EXPECT_TRUE(language.LoadFile(asciitest::W(testsupport::SourcePath("data/lang/DqzEng.lng"))));
    text = [this](int n) { return language.Text(n); };
    EXPECT_TRUE(channel.Open(asciitest::Running()));
    f.setup.showDataFileInMainScreen = showList ? 1 : 0;
    MainWindow::Options options;
    options.line = line;
    options.trayExists = [this] { return trayExists; };
    options.programSettingsFile = settingsFile;
    window = std::make_unique<MainWindow>(f.setup, channel, text, options);
    window->onExit = [this] { ++exits; };
    window->show();
    QCoreApplication::processEvents();  // the start-up actions
  }
  std::string T(int id) const { return U8(text(id)); }
  fs::path In(const char* name) const { return f.tmp / "in" / name; }
  // Ticks of the window's timer until the condition holds; false after two seconds.
  template <class F>
  bool TicksUntil(F done) {
    for (int round = 0; round < 20 && !done(); ++round) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
      ticks.now += 500;
      window->Tick();
    }
    return done();
  }
  int TrayIcons() const { return static_cast<int>(window->findChildren<QSystemTrayIcon*>().size()); }
};

TEST(AsciiMainWindow, MenusAndCaptionTakeTheirTextsFromTheLanguageFile) {
  Window w;
  struct Case {
    FrameCommand command;
    std::string want;
  } cases[] = {
      {FrameCommand::FileMenu, w.T(IDS_FILE)},
      {FrameCommand::SetupMenu, w.T(IDS_SETUP)},
      {FrameCommand::HelpMenu, w.T(IDS_HELP)},
      {FrameCommand::About, w.T(IDS_ABOUT) + " " + w.T(IDS_ASCIISERVER)},
      {FrameCommand::Help, w.T(IDS_HELP) + " " + w.T(IDS_ABOUT) + " " + w.T(IDS_ASCIISERVER)},
      {FrameCommand::DataFile, w.T(IDS_DATAFILESETUP)},
      {FrameCommand::New, w.T(IDS_NEW)},  // the shipped "Open..." has no blank to take a part from
      {FrameCommand::Label, w.T(IDS_LABELSETUP)},
      {FrameCommand::ServeFolder, w.T(IDS_FILEDETECTSERVER)},
      {FrameCommand::Exit, w.T(IDS_EXIT)},
  };
  for (const Case& c : cases) {
    ASSERT_NE(w.window->Action(c.command), nullptr) << c.want;
    EXPECT_EQ(w.window->Action(c.command)->text().toStdString(), c.want);
  }
  EXPECT_EQ(w.window->Action(FrameCommand::Print)->statusTip().toStdString(), w.T(IDS_PRINTDESCRIPTION));
  EXPECT_EQ(w.window->Action(FrameCommand::About)->toolTip().toStdString(), w.T(IDS_ABOUT));
  EXPECT_EQ(w.window->Action(FrameCommand::Help)->toolTip().toStdString(), w.T(IDS_HELP));
  EXPECT_EQ(w.window->StatusLine()->text().toStdString(), w.T(IDS_SERVERNOTACTIVE));
  EXPECT_EQ(w.window->ServerButton()->text().toStdString(), w.T(IDS_SERVERNOTACTIVE));
  EXPECT_FALSE(w.window->ServerButton()->isEnabled());
  // no text on screen is empty or a key
  for (QPushButton* b : w.window->findChildren<QPushButton*>()) {
    EXPECT_FALSE(b->text().isEmpty());
    EXPECT_FALSE(b->text().startsWith("IDS_")) << b->text().toStdString();
  }
}

TEST(AsciiMainWindow, SetupCommandsRunWhatTheyAreGivenUnlessPrintOnly) {
  for (bool printOnly : {false, true}) {
    CommandLine line;
    line.printOnly = printOnly;
    Window w(line);
    for (FrameCommand command : {FrameCommand::Options, FrameCommand::New}) {
      int ran = 0;
      EXPECT_FALSE(w.window->Action(command)->isEnabled());
      w.window->SetSetupCommand(command, [&] { ++ran; });
      EXPECT_EQ(w.window->Action(command)->isEnabled(), !printOnly);
      w.window->Action(command)->trigger();
      EXPECT_EQ(ran, printOnly ? 0 : 1);
    }
  }
}

TEST(AsciiMainWindow, ANewDataFileFillsTheListAndTheSearchNarrowsIt) {
  Window w;
  EXPECT_EQ(w.window->Records()->RowCount(), 0);
  EXPECT_FALSE(w.window->PrintButton()->isEnabled());
  EXPECT_EQ(w.window->SearchButton()->text().toStdString(), w.T(IDS_REFILL));
  std::ofstream(w.In("orders.txt")) << "x;AB;Box\ny;cd;Box\nz;ab;Box\n";
  ASSERT_TRUE(w.TicksUntil([&] { return w.window->Records()->RowCount() == 3; }));
  EXPECT_TRUE(w.window->PrintButton()->isEnabled());
  EXPECT_EQ(w.window->Records()->GetItemText(0, 1).toStdString(), "AB");
  w.window->SearchEdit()->setText("ab");
  EXPECT_EQ(w.window->SearchButton()->text().toStdString(), w.T(IDS_SEARCH));
  w.window->SearchButton()->click();
  ASSERT_EQ(w.window->Records()->RowCount(), 2);
  EXPECT_EQ(w.window->Records()->GetItemText(0, 0).toStdString(), "x");
  EXPECT_EQ(w.window->Records()->GetItemText(1, 0).toStdString(), "z");
  w.window->SearchEdit()->clear();
  EXPECT_EQ(w.window->SearchButton()->text().toStdString(), w.T(IDS_REFILL));
  w.window->SearchButton()->click();
  EXPECT_EQ(w.window->Records()->RowCount(), 3);
}

// The designer is asked for the label filled with the record of the selected row.
TEST(AsciiMainWindow, ThePreviewIsTheLabelFilledWithTheSelectedRecord) {
  Window w;
  auto pokes = [&] {
    std::vector<std::string> out;
    for (const auto& l : w.designer.Log())
      if (l.rfind("E:POKE \"Item\"", 0) == 0) out.push_back(l.substr(14));
    return out;
  };
  std::ofstream(w.In("orders.txt")) << "first;1;Box\nsecond;2;Box\n";
  ASSERT_TRUE(w.TicksUntil([&] { return w.window->Records()->RowCount() == 2; }));
  EXPECT_EQ(pokes(), std::vector<std::string>{"first"});
  const std::vector<std::string> log = w.designer.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "R:LABEL " + (w.f.tmp / "labels" / "Box.lblu").string()), log.end());
  w.window->Records()->selectRow(1);
  EXPECT_EQ(pokes(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(w.designer.printed, 0);  // a preview prints nothing
}

// With a label-name field the window shows the selected record's own label where the
// set-up's label line was; without one, the set-up's label line again.
TEST(AsciiMainWindow, TheRecordsOwnLabelTakesTheLabelLinesPlace) {
  Window w;
  std::ofstream(w.f.tmp / "labels" / "Crate.lblu") << "label";
  std::ofstream(w.In("orders.txt")) << "first;1;Box\nsecond;2;  Crate  \n";
  ASSERT_TRUE(w.TicksUntil([&] { return w.window->Records()->RowCount() == 2; }));
  QLineEdit* own = w.window->RecordLabelLine();
  EXPECT_TRUE(own->isVisible());
  EXPECT_FALSE(w.window->LabelLine()->isVisible());
  EXPECT_EQ(own->text().toStdString(), (w.f.tmp / "labels" / "Box.lblu").string());
  w.window->Records()->selectRow(1);
  EXPECT_EQ(own->text().toStdString(), (w.f.tmp / "labels" / "Crate.lblu").string());
  // what the print set-up names
  EXPECT_EQ(U8(w.window->LabelPath()), (w.f.tmp / "labels" / "Crate.lblu").string());
  bool captionShown = false;
  for (QLabel* l : w.window->findChildren<QLabel*>())
    if (l->isVisible() && l->text().toStdString() == w.T(IDS_FIELDTYP_LABELNAME)) captionShown = true;
  EXPECT_TRUE(captionShown);

  w.f.setup.file.fields[2].kind = FieldKind::Data;
  w.f.setup.file.labelName = u"Box.lblu";
  w.window->SetupChanged();
  ASSERT_TRUE(w.TicksUntil([&] { return w.window->LabelLine()->isVisible(); }));
  EXPECT_FALSE(own->isVisible());
  EXPECT_EQ(U8(w.window->LabelPath()), U8(w.window->LabelLine()->text().toStdU16String()));
}

TEST(AsciiMainWindow, ServerModePrintsTheFileAndTheCaptionCountsIt) {
  CommandLine line;
  line.automatic = true;
  Window w(line);
  EXPECT_TRUE(w.window->Serving());
  EXPECT_FALSE(w.window->Action(FrameCommand::ServeFolder)->isEnabled());
  std::ofstream(w.In("orders.txt")) << "a;1;Box\nb;2;Box\nc;3;Box\n";
  ASSERT_TRUE(w.TicksUntil([&] { return w.window->Server().ServedFiles() == 1; }));
  EXPECT_FALSE(fs::exists(w.In("orders.txt")));
  EXPECT_EQ(w.designer.printed, 12);
  EXPECT_EQ(w.window->StatusLine()->text().toStdString(),
            w.T(IDS_IDLE) + "  -  " + w.T(IDS_REQUESTEDLABELS) + ": 3  -  " + w.T(IDS_TOTALPRINTCOUNT) + ": 12");
  EXPECT_EQ(w.window->ServerButton()->text().toStdString(),
            w.T(IDS_SERVERMODE) + " - " + w.T(IDS_FDP_NO_PRINT_CMD) + ": 1");
  EXPECT_TRUE(w.window->ServerButton()->isChecked());
  w.window->Action(FrameCommand::StopServing)->trigger();
  EXPECT_FALSE(w.window->Serving());
  EXPECT_EQ(w.window->ServerButton()->text().toStdString(), w.T(IDS_SERVERNOTACTIVE));
}

TEST(AsciiMainWindow, MinimisingGoesToTheTrayOnlyWithTheOptionAndATray) {
  struct Case {
    bool option, trayExists, toTray;
  } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.option) + std::to_string(c.trayExists));
    Window w;
    w.f.setup.miniMizeToSystemTray = c.option ? 1 : 0;
    w.trayExists = c.trayExists;
    w.window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.TrayIcons(), c.toTray ? 1 : 0);
    EXPECT_EQ(w.window->isVisible(), !c.toTray);
    if (!c.toTray) {
      EXPECT_TRUE(w.window->isMinimized());
      continue;
    }
    // a second minimise adds no second icon
    w.window->setWindowState(Qt::WindowNoState);
    w.window->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.TrayIcons(), 1);
  }
}

TEST(AsciiMainWindow, TwoClicksOnTheTrayIconWithin300MsBringTheWindowBack) {
  Window w;
  w.f.setup.miniMizeToSystemTray = 1;
  w.window->showMinimized();
  QCoreApplication::processEvents();
  QSystemTrayIcon* tray = w.window->Tray();
  ASSERT_NE(tray, nullptr);
  emit tray->activated(QSystemTrayIcon::Trigger);
  w.ticks.now += 400;  // too late for a double click
  emit tray->activated(QSystemTrayIcon::Trigger);
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.window->isVisible());
  w.ticks.now += 250;
  emit tray->activated(QSystemTrayIcon::Trigger);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.window->isVisible());
  EXPECT_EQ(w.window->Tray(), nullptr);
}

TEST(AsciiMainWindow, TheCloseBoxAsksNothingAndClosesTheDesignerLinkOnce) {
  Window w;
  const std::size_t before = w.designer.Log().size();
  w.window->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(w.exits, 1);
  EXPECT_FALSE(w.channel.IsOpen());
  const std::vector<std::string> log = w.designer.Log();
  const std::vector<std::string> closing(log.begin() + static_cast<std::ptrdiff_t>(before), log.end());
  EXPECT_EQ(closing, (std::vector<std::string>{"E:?", "E:UNLOADLABEL", "E:ENDJOB"}));
  w.window->Action(FrameCommand::Exit)->trigger();
  w.window->close();
  EXPECT_EQ(w.exits, 1);
  EXPECT_EQ(w.designer.Log().size(), log.size());
}

// The look is a number kept in asciisrv.ini: read at the start, marked on the menu, stored
// when chosen, and taken up again after a label edit when another program changed it.
TEST(AsciiMainWindow, TheLookIsMarkedStoredAndTakenUpAgainAfterALabelEdit) {
  testsupport::TempFolder tmp;
  const fs::path ini = tmp / "asciisrv.ini";
  std::ofstream(ini) << "[Options]\nApplicationLook=216\n";
  Window w({}, true, asciitest::W(ini));
  EXPECT_EQ(w.window->Look(), 216);
  EXPECT_EQ(w.window->Action(FrameCommand::ViewMenu)->text().toStdString(), w.T(IDS_VIEW));
  EXPECT_EQ(w.window->Action(FrameCommand::LookMenu)->text().toStdString(), w.T(IDS_APPLICATIONLOOK));
  struct Case {
    int look, text;
  } cases[] = {
      {215, IDS_LOOKBLUE}, {216, IDS_LOOKBLACK}, {217, IDS_LOOKSILVER}, {218, IDS_LOOKAQUA}, {219, IDS_LOOKCLASSIC}};
  for (const Case& c : cases) {
    ASSERT_NE(w.window->LookAction(c.look), nullptr);
    EXPECT_EQ(w.window->LookAction(c.look)->text().toStdString(), w.T(c.text));
    EXPECT_EQ(w.window->LookAction(c.look)->isChecked(), c.look == 216);
  }
  w.window->LookAction(219)->trigger();
  EXPECT_EQ(w.window->Look(), 219);
  EXPECT_FALSE(w.window->LookAction(216)->isChecked());
  EXPECT_EQ(asciitest::ReadIni(ini).at("Options/ApplicationLook"), "219");
  // the designer's side wrote another look while the label was edited
  std::ofstream(ini) << "[Options]\nApplicationLook=217\n";
  w.window->TakeUpAfterLabelEdit(false);
  EXPECT_EQ(w.window->Look(), 217);
  EXPECT_TRUE(w.window->LookAction(217)->isChecked());
  // the caption for the server's mode, the status idle
  EXPECT_EQ(w.window->StatusLine()->text().toStdString(), w.T(IDS_IDLE));
  EXPECT_EQ(w.window->ServerButton()->text().toStdString(), w.T(IDS_SERVERNOTACTIVE));
}

TEST(AsciiMainWindow, TheCaptionBarIsHiddenAndShownWithItsCheckMark) {
  Window w;
  QAction* caption = w.window->Action(FrameCommand::CaptionBar);
  EXPECT_EQ(caption->text().toStdString(), w.T(IDS_CAPTIONBAR));
  EXPECT_TRUE(w.window->CaptionBar()->isVisible());
  EXPECT_TRUE(caption->isChecked());
  caption->trigger();
  EXPECT_FALSE(w.window->CaptionBar()->isVisible());
  EXPECT_FALSE(caption->isChecked());
  caption->trigger();
  EXPECT_TRUE(w.window->CaptionBar()->isVisible());
  EXPECT_TRUE(caption->isChecked());
}

// Sizing asks the designer for no picture at once; the preview is drawn again once, when
// the size has stayed for more than 300 ms.
TEST(AsciiMainWindow, AResizeDrawsThePreviewOnceWhenTheSizeHasStayed) {
  Window w;
  auto pictures = [&] {
    int n = 0;
    for (const auto& l : w.designer.Log()) n += l.rfind("R:EXSCREEN2DIB", 0) == 0 ? 1 : 0;
    return n;
  };
  std::ofstream(w.In("orders.txt")) << "first;1;Box\n";
  ASSERT_TRUE(w.TicksUntil([&] { return w.window->Records()->RowCount() == 1; }));
  w.ticks.now += 1000;
  w.window->Tick();  // whatever the first show left pending
  const int before = pictures();
  for (int width : {700, 720, 740}) {
    w.window->resize(width, 640);
    QCoreApplication::processEvents();
    w.ticks.now += 100;
    w.window->Tick();
  }
  EXPECT_EQ(pictures(), before);
  w.ticks.now += 250;
  w.window->Tick();
  EXPECT_EQ(pictures(), before + 1);
  w.ticks.now += 500;
  w.window->Tick();
  EXPECT_EQ(pictures(), before + 1);
}

// Without the list the search row goes too, and the preview has the room of both.
TEST(AsciiMainWindow, TheSearchRowGoesWithTheListAndThePreviewTakesItsRoom) {
  Window with;
  with.window->resize(700, 700);
  QCoreApplication::processEvents();
  const int shared = with.window->Preview()->height();
  EXPECT_TRUE(with.window->SearchEdit()->isVisible());
  Window without({}, false);
  without.window->resize(700, 700);
  QCoreApplication::processEvents();
  EXPECT_FALSE(without.window->SearchEdit()->isVisible());
  EXPECT_FALSE(without.window->SearchButton()->isVisible());
  EXPECT_FALSE(without.window->Records()->isVisible());
  EXPECT_GT(without.window->Preview()->height(), shared * 3 / 2);
}

// The notice of a label that cannot be shown comes once until the next label set-up.
TEST(AsciiMainWindow, TheMissingLabelNoticeComesOnceUntilTheNextLabelSetup) {
  Window w;
  w.f.setup.file.labelName = u"Box.lblu";
  w.window->SetupChanged();
  std::vector<std::string> shown;
  auto answer = [&] {
    int rounds = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
        box->accept();
      } else if (++rounds >= 2000) {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      }
    });
    poll.start();
    w.window->MissingLabelNotice();
    poll.stop();
  };
  answer();
  answer();
  const std::string want =
      w.T(IDS_ERROR) + "|" + w.T(IDS_CANNOTDISPLAYLABEL) + "\n\n\"" + (w.f.tmp / "labels" / "Box.lblu").string() + "\"";
  EXPECT_EQ(shown, std::vector<std::string>{want});
  w.window->LabelSetupEnded();
  answer();
  EXPECT_EQ(shown.size(), 2u);
}

// Runs `act` on each modal window as it opens while `run` goes on (bounded).
void WithModals(const std::function<void(QWidget*)>& act, const std::function<void()>& run) {
  int rounds = 0;
  QWidget* last = nullptr;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (++rounds >= 2000) {
      if (modal) modal->close();
      return;
    }
    if (modal && modal != last) {
      last = modal;
      act(modal);
    }
  });
  poll.start();
  run();
  poll.stop();
  EXPECT_LT(rounds, 2000);
}

// Print opens the print set-up; for selected records the viewer, whose checked rows and
// typed counts are exactly what the designer is asked to print.
TEST(AsciiMainWindow, PrintGoesThroughThePrintSetupAndTheViewer) {
  Window w;
  testsupport::TempFolder tmp;
  const std::u16string ini = asciitest::W(tmp / "asciisrv.ini");
  w.window->SetSetupCommand(FrameCommand::Print, [&] { RunPrintSetup(*w.window, w.f.setup, w.channel, ini, w.text); });
  std::ofstream(w.In("orders.txt")) << "a;1;Box\nb;2;Box\nc;3;Box\n";
  ASSERT_TRUE(w.TicksUntil([&] { return w.window->Records()->RowCount() == 3; }));
  WithModals(
      [&](QWidget* modal) {
        if (auto* setup = dynamic_cast<PrintSetupDialog*>(modal)) {
          setup->Selection()->setCurrentIndex(2);
          ASSERT_EQ(setup->Quantity()->count(), 3);
          setup->Quantity()->setCurrentIndex(1);  // typed per record
          setup->OkButton()->click();
        } else if (auto* viewer = dynamic_cast<RecordViewer*>(modal)) {
          for (int record : {0, 2}) {
            const int row = viewer->RowOf(record);
            viewer->List()->SetChecked(row, true);
            viewer->List()->onCheckToggled(record, row, 1);
          }
          viewer->List()->SetItemText(viewer->RowOf(2), viewer->CountColumn(), "4");
          viewer->OkButton()->click();
        }
      },
      [&] { w.window->PrintButton()->click(); });
  EXPECT_EQ(w.designer.Prints(), (std::vector<std::string>{"PRINT 1", "PRINT 4"}));
  EXPECT_EQ(asciitest::ReadIni(tmp / "asciisrv.ini").at("PrintOptions/SelectOption"), "2");
}

// A cancelled print set-up prints nothing and leaves the window working on its timer.
TEST(AsciiMainWindow, ACancelledPrintSetupLeavesTheWindowIdle) {
  Window w;
  w.window->SetSetupCommand(FrameCommand::Print, [&] { RunPrintSetup(*w.window, w.f.setup, w.channel, {}, w.text); });
  std::ofstream(w.In("orders.txt")) << "a;1;Box\n";
  ASSERT_TRUE(w.TicksUntil([&] { return w.window->Records()->RowCount() == 1; }));
  WithModals([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }, [&] { w.window->PrintButton()->click(); });
  EXPECT_TRUE(w.designer.Prints().empty());
  // the next file is still picked up by the timer
  std::filesystem::remove(w.In("orders.txt"));
  std::ofstream(w.In("more.txt")) << "x;1;Box\ny;1;Box\n";
  EXPECT_TRUE(w.TicksUntil([&] { return w.window->Records()->RowCount() == 2; }));
}

// "-P": the print set-up opens as soon as the data file is done being written, and the
// program ends once it has printed what was chosen.
TEST(AsciiMainWindow, PrintAndEndOpensThePrintSetupAndEndsAfterPrinting) {
  CommandLine line;
  line.printAndEnd = true;
  Window w(line);
  w.window->SetSetupCommand(FrameCommand::Print, [&] { RunPrintSetup(*w.window, w.f.setup, w.channel, {}, w.text); });
  std::ofstream(w.In("orders.txt")) << "a;1;Box\nb;2;Box\nc;3;Box\n";
  int setups = 0;
  WithModals(
      [&](QWidget* modal) {
        if (auto* setup = dynamic_cast<PrintSetupDialog*>(modal)) {
          ++setups;
          setup->Selection()->setCurrentIndex(1);
          setup->Quantity()->setCurrentIndex(0);  // from the data
          setup->Labels()->setValue(2);
          setup->OkButton()->click();
        }
      },
      [&] { EXPECT_TRUE(w.TicksUntil([&] { return w.exits == 1; })); });
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(w.designer.Prints(), (std::vector<std::string>{"PRINT 2", "PRINT 4", "PRINT 6"}));
  EXPECT_TRUE(fs::exists(w.In("orders.txt")));
}

// Setup > Label, then Edit Label: the designer edits the label it has open while the main
// window is out of the way; the window comes back with the stored look taken up, the
// language asked again, and the missing-label notice due again.
TEST(AsciiMainWindow, EditLabelFromTheLabelSetupBringsTheWindowBackWithItsStoredLook) {
  testsupport::TempFolder tmp;
  const fs::path ini = tmp / "asciisrv.ini";
  std::ofstream(ini) << "[Options]\nApplicationLook=215\n";
  Window w({}, true, asciitest::W(ini));
  w.f.setup.file.labelName = u"Box.lblu";
  w.designer.labelName = (w.f.tmp / "labels" / "Box.lblu").string();
  int languageAsked = 0;
  w.window->SetSetupCommand(FrameCommand::Label, [&] {
    RunLabelSetup(*w.window, w.f.setup, asciitest::W(tmp / "asciisrv.dqz"), w.channel, w.text, [&] {
      ++languageAsked;
      return false;
    });
  });
  std::ofstream(ini) << "[Options]\nApplicationLook=217\n";  // the designer's side changed it meanwhile
  // the window's hiding and showing, in order
  struct Seen : QObject {
    std::vector<QEvent::Type> events;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Hide || e->type() == QEvent::Show) events.push_back(e->type());
      return false;
    }
  } seen;
  WithModals(
      [&](QWidget* modal) {
        auto* setup = dynamic_cast<LabelSetupDialog*>(modal);
        if (!setup) return;
        ASSERT_TRUE(setup->EditLabel()->isEnabled());
        w.window->installEventFilter(&seen);
        setup->EditLabel()->click();
        w.window->removeEventFilter(&seen);
        setup->reject();
      },
      [&] { w.window->Action(FrameCommand::Label)->trigger(); });
  EXPECT_EQ(seen.events, (std::vector<QEvent::Type>{QEvent::Hide, QEvent::Show}));
  EXPECT_TRUE(w.window->isVisible());
  EXPECT_EQ(languageAsked, 1);
  EXPECT_EQ(w.window->Look(), 217);
  const std::vector<std::string> log = w.designer.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "E:EDIT"), log.end());
}

}  // namespace
