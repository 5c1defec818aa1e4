// The main window over the configuration database's labellers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <fstream>

#include "tools/etipackutil/program/MainWindow.h"
#include "testsupport/cups/PrivateCups.h"
#include "tools/etipackutil/program/tests/PanelOnLine.h"

namespace {

using EtipackMainWindow = PanelOnLine;

TEST_F(EtipackMainWindow, ListsTheLabellersOfTheConfiguration) {
  panel->Command(etipack::kOpenMain);
  auto* main = dynamic_cast<etipack::MainWindow*>(panel->OpenWindow());
  ASSERT_TRUE(main);
  ASSERT_EQ(main->List()->count(), 2);
  EXPECT_EQ(main->List()->item(0)->text().toStdString(), "1 - com1: (38400,n,8,2)");
  EXPECT_EQ(main->List()->item(1)->text().toStdString(), "2 - com2: (9600,e,7,1 b)");
  EXPECT_EQ(main->NameLabel()->text().toStdString(), "Line 1");
  main->List()->setCurrentRow(1);
  EXPECT_EQ(panel->current, 1);
  EXPECT_EQ(main->NameLabel()->text().toStdString(), "Line 2");
  EXPECT_TRUE(main->windowTitle().endsWith(" - COM2"));
}

TEST_F(EtipackMainWindow, QuitAsksAboutUnsavedChangesAndKeepsTheMarkWhenSavingFails) {
  panel->Command(etipack::kOpenMain);
  auto* main = dynamic_cast<etipack::MainWindow*>(panel->OpenWindow());
  ASSERT_TRUE(main);
  panel->setupChanged = true;
  answer = QMessageBox::Cancel;
  main->QuitButton()->click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with("Save current changes to file: ")) << boxes[0];
  EXPECT_TRUE(panel->setupChanged);

  // a setup file that cannot be written: the mark stays, so the next question still comes
  panel->setupFile = folder / "missing" / "ETIPANEL.INI";
  answer = QMessageBox::Yes;
  main->QuitButton()->click();
  EXPECT_TRUE(panel->setupChanged);
  panel->setupFile = folder / "program" / "ETIPANEL.INI";
  EXPECT_TRUE(panel->SaveSetup());
  EXPECT_FALSE(panel->setupChanged);
}

TEST_F(EtipackMainWindow, PortSetupRunsTheConfigurationProgramAndReadsTheLabellersAgain) {
  panel->Command(etipack::kOpenMain);
  auto* main = dynamic_cast<etipack::MainWindow*>(panel->OpenWindow());
  ASSERT_TRUE(main);
  ASSERT_EQ(main->List()->count(), 2);
  // a stand-in configuration program: it notes how it was called and drops the second labeller
  const std::filesystem::path setup = panel->folders.setupFolder;
  const std::filesystem::path script = setup / "OvConfig";
  const std::string db = (folder / "setup" / "Ovn.dbc").string();
  {
    std::ofstream out(script);
    out << "#!/bin/sh\necho \"$# $1 $(pwd)\" > called.txt\nsqlite3 '" << db
        << "' \"DELETE FROM Printers WHERE Number = '2';\"\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  main->PortSetupButton()->click();
  std::ifstream called(setup / "called.txt");
  std::string line;
  std::getline(called, line);
  EXPECT_EQ(line, "1 -l " + std::filesystem::canonical(setup).string());
  EXPECT_EQ(main->List()->count(), 1);
  EXPECT_TRUE(main->isVisible());
}

TEST_F(EtipackMainWindow, TheOutsideConfigurationProgramIsOneOfTheSetupFolderStartedWithoutAShell) {
  const std::filesystem::path setup = panel->folders.setupFolder;
  {
    std::ofstream out(setup / "LabelCfg");
    out << "#!/bin/sh\necho \"$#|$1|$2\" > cfg-called.txt\n";
  }
  std::filesystem::permissions(setup / "LabelCfg", std::filesystem::perms::owner_all);
  struct Case {
    std::string setting;
    bool started;
  };
  const Case cases[] = {
      {"", false},
      {"*", false},
      {"LabelCfg; touch injected", false},
      {"../program/LabelCfg", false},
      {"/bin/sh", false},
      {"LabelCfg", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    panel->config.runConfig = c.setting;
    EXPECT_EQ(panel->RunConfigProgram(), c.started);
  }
  ASSERT_TRUE(Until([&] { return std::filesystem::exists(setup / "cfg-called.txt"); }));
  std::string line;
  ASSERT_TRUE(Until([&] {
    std::ifstream in(setup / "cfg-called.txt");
    std::getline(in, line);
    return !line.empty();
  }));
  EXPECT_EQ(line, "2|COM1|38400,N,8,2");
  EXPECT_FALSE(std::filesystem::exists(setup / "injected"));
}

}  // namespace

namespace {

// A labeller behind a spooler queue that prints to a TCP/IP address (a raw socket:// queue
// of a private CUPS scheduler): the main window names that address.
class EtipackQueueLabeller : public PanelOnLine {
 public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(cups.Start());
    ASSERT_NO_FATAL_FAILURE(cups.AddQueue("labeller_q", {}, "socket://127.0.0.1:9107"));
    ASSERT_NO_FATAL_FAILURE(cups.AddQueue("office_q"));
    PanelOnLine::SetUp();
  }
  void TearDown() override {
    PanelOnLine::TearDown();
    cups.Stop();
  }
  std::string Database() override {
    return "CREATE TABLE \"Printers\" (AppName, Number, KeyName, KeyValue);" +
           Slot(0, "DrvRs485.d32", "labeller_q", "", "Line 3") + Slot(1, "DrvRs485.d32", "office_q", "", "Office") +
           Slot(2, "DrvRs485.d32", "COM1:", "", "Line 1");
  }
  testsupport::TempFolder cupsFolder;
  testsupport::PrivateCups cups{cupsFolder};
};

TEST_F(EtipackQueueLabeller, TheMainWindowNamesTheQueuesAddress) {
  panel->Command(etipack::kOpenMain);
  auto* main = dynamic_cast<etipack::MainWindow*>(panel->OpenWindow());
  ASSERT_TRUE(main);
  ASSERT_EQ(main->List()->count(), 3);
  EXPECT_EQ(main->NameLabel()->text().toStdString(), "         (IP: 127.0.0.1 - 9107)");
  EXPECT_TRUE(main->windowTitle().endsWith(" - labeller_q"));
  EXPECT_EQ(panel->records[0].ipPort, 9107);
  // a queue printing elsewhere and a serial port have no address
  main->List()->setCurrentRow(1);
  EXPECT_EQ(main->NameLabel()->text().toStdString(), "Office");
  EXPECT_TRUE(panel->records[1].ipAddress.empty());
  main->List()->setCurrentRow(2);
  EXPECT_EQ(main->NameLabel()->text().toStdString(), "Line 1");
}

}  // namespace
