// The main window on the offscreen platform with the shipped English texts, over the real
// CmdLink module and a designer's command pipe hosted here: menus, the caption bar, the
// records of a real data file with their search, server mode, the tray and the exit path.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSystemTrayIcon>

#include <algorithm>
#include <fstream>

#include "asciisrv/core/AsciiLanguage.h"
#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/tests/ChannelTestSupport.h"
#include "asciisrv/core/tests/PipeDesigner.h"
#include "asciisrv/dialogs/MainWindow.h"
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

  explicit Window(CommandLine line = {}, bool showList = true) {
    uitest::EnsureApp();
    EXPECT_TRUE(language.LoadFile(asciitest::W(testsupport::SourcePath("data/lang/DqzEng.lng"))));
    text = [this](int n) { return language.Text(n); };
    EXPECT_TRUE(channel.Open(asciitest::Running()));
    f.setup.showDataFileInMainScreen = showList ? 1 : 0;
    MainWindow::Options options;
    options.line = line;
    options.trayExists = [this] { return trayExists; };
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
    int ran = 0;
    EXPECT_FALSE(w.window->Action(FrameCommand::Options)->isEnabled());
    w.window->SetSetupCommand(FrameCommand::Options, [&] { ++ran; });
    EXPECT_EQ(w.window->Action(FrameCommand::Options)->isEnabled(), !printOnly);
    w.window->Action(FrameCommand::Options)->trigger();
    EXPECT_EQ(ran, printOnly ? 0 : 1);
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

}  // namespace
