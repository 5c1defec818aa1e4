// The main window over the configuration database's labellers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QAction>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTest>
#include <fstream>
#include <set>

#include "designer/datadialogs/tests/IniReadBack.h"
#include "tools/etipackutil/program/PanelTexts.h"
#include "tools/etipackutil/program/SpinField.h"
#include "tools/etipackutil/program/SubWindows.h"
#include "tools/etipackutil/program/tests/ModalUser.h"
#include "ui/tests/UiTestApp.h"

#include "tools/etipackutil/program/MainWindow.h"
#include "testsupport/FontFaces.h"
#include "testsupport/ImageCompare.h"
#include "testsupport/TestPaths.h"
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

namespace {

class EtipackMainMenu : public PanelOnLine {
 protected:
  etipack::MainWindow* Open() {
    panel->Command(etipack::kOpenMain);
    return dynamic_cast<etipack::MainWindow*>(panel->OpenWindow());
  }
  void Choose(const std::filesystem::path& file) {
    user.On<QFileDialog>([file](QFileDialog* d) { uitest::ChooseFile(d, QString::fromStdString(file.string())); });
  }
  QAction* Item(QWidget* w, int id) { return w->findChild<QAction*>(QString::number(id)); }
  ModalUser user;
};

TEST_F(EtipackMainMenu, OpeningASetupFileLoadsItsPrintersUntilABadNumber) {
  etipack::MainWindow* w = Open();
  ASSERT_TRUE(w);
  const std::filesystem::path other = folder / "other" / "LINE.INI";
  folder.Write("other/LINE.INI",
               "[CONFIG]\nPASSWORD=\"" + etipack::HashPassword("night") + "\"\n[PRINTER1]\nPRINTERNUMBER=4\n"
               "PRINTERNAME=Night shift\n[PRINTER2]\nPRINTERNUMBER=12a\nPRINTERNAME=Not read\n[PRINTER3]\n"
               "PRINTERNUMBER=9\nPRINTERNAME=After the bad one\n");
  Choose(other);
  Item(w, 2001)->trigger();
  ASSERT_TRUE(user.Done());
  EXPECT_EQ(panel->setupFile, other);
  EXPECT_EQ(panel->records[0].printerNumber, 4);
  EXPECT_EQ(panel->records[0].name, "Night shift");
  EXPECT_EQ(panel->records[1].name, "Line 2");
  EXPECT_NE(panel->records[2].name, "After the bad one");
  EXPECT_EQ(panel->gate->Check("night"), etipack::PasswordAnswer::kAccepted);

  // saved under another name: the new file is current and holds the twelve sections
  const std::filesystem::path copy = folder / "other" / "COPY.INI";
  Choose(copy);
  panel->setupChanged = true;
  Item(w, 2003)->trigger();
  ASSERT_TRUE(user.Done());
  EXPECT_EQ(panel->setupFile, copy);
  EXPECT_FALSE(panel->setupChanged);
  const dialogtest::IniSections ini = dialogtest::ReadIni(copy);
  EXPECT_EQ(ini.size(), 13u);
  EXPECT_EQ(ini.at("PRINTER1").at("PRINTERNAME"), "Night shift");
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(EtipackMainMenu, TheAboutBoxesAndTheWalkingFigure) {
  etipack::MainWindow* w = Open();
  ASSERT_TRUE(w);
  bool plainStill = false;
  user.On<etipack::AboutBox>([&](etipack::AboutBox* box) {
    plainStill = box->Steps() == 0;
    etipack::Control<QPushButton>(box, 1)->click();
  });
  Item(w, 2000)->trigger();
  ASSERT_TRUE(user.Done());
  EXPECT_TRUE(plainStill);

  // a click on the logo: the figure walks its thirty steps and stops
  int steps = -1;
  user.On<etipack::AboutBox>([&](etipack::AboutBox* box) {
    EXPECT_TRUE(Until([&] { return box->Steps() == 30; }));
    EXPECT_FALSE(box->Walking());
    steps = box->Steps();
    etipack::Control<QPushButton>(box, 1)->click();
  });
  QWidget* logo = etipack::Control<QWidget>(w, 1350);
  ASSERT_TRUE(logo);
  QTest::mouseClick(logo, Qt::LeftButton);
  ASSERT_TRUE(user.Done());
  EXPECT_EQ(steps, 30);
}

TEST_F(EtipackMainMenu, EveryLanguageHasEveryText) {
  // the keys of the language file beside the program, read line by line
  std::ifstream in(std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "EtipackTexts.lng");
  std::set<int> keys;
  for (std::string line; std::getline(in, line);) {
    const std::size_t eq = line.find(" = \"");
    if (eq != std::string::npos && line.ends_with('"')) keys.insert(std::stoi(line.substr(0, eq)));
  }
  std::vector<int> english(keys.begin(), keys.lower_bound(1000));
  EXPECT_GT(english.size(), 150u);
  for (int base : {1000, 2000, 3000, 4000})
    for (int id : english) EXPECT_TRUE(keys.contains(id + base)) << id + base;
  // and the windows read them: a text of each language through the panel's loader
  const std::pair<int, const char*> shown[] = {
      {0, "Send to printer?"}, {1000, "Inviare alla stampante?"}, {2000, "Envoyer à l'imprimante ?"},
      {3000, "An den Drucker senden?"}, {4000, "¿Enviar a la impresora?"}};
  for (const auto& [base, text] : shown) {
    etipack::SetLanguageBase(base);
    EXPECT_EQ(etipack::Text(533).toStdString(), text);
  }
  etipack::SetLanguageBase(0);
}

TEST_F(EtipackMainMenu, TheWindowsOfTheItalianSetSpeakItalian) {
  etipack::SetLanguageBase(1000);
  etipack::MainWindow* w = Open();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->windowTitle().startsWith("Pannello etichettatrice - COM1"));
  panel->Command(etipack::kOpenConfig);
  QWidget* config = panel->OpenWindow();
  ASSERT_TRUE(config);
  EXPECT_EQ(etipack::Control<QPushButton>(config, 1340)->text().toStdString(), "Avanzate ..");
  // the fourth mode is offered in the English and Spanish sets only
  EXPECT_TRUE(etipack::Control<QWidget>(config, 703)->isHidden());
  etipack::SetLanguageBase(0);
}

}  // namespace

namespace {

// The main window drawn offscreen with a pinned face, against its reference picture.
TEST_F(EtipackMainWindow, LooksAsItsReferencePicture) {
  ASSERT_EQ(testsupport::MissingFaces("DejaVu Sans"), "");
  const QFont kept = QApplication::font();
  QFont face("DejaVu Sans");
  face.setPixelSize(12);
  face.setHintingPreference(QFont::PreferNoHinting);
  QApplication::setFont(face);
  panel->Command(etipack::kOpenMain);
  auto* main = dynamic_cast<etipack::MainWindow*>(panel->OpenWindow());
  ASSERT_TRUE(main);
  main->resize(360, 420);
  QCoreApplication::processEvents();
  const std::string file = (folder / "main.png").string();
  ASSERT_TRUE(main->grab().save(QString::fromStdString(file)));
  QApplication::setFont(kept);
  const long different = testsupport::DifferentPixels(file, OVN_TEST_SOURCE_DIR + "/data/main-window.png");
  EXPECT_GE(different, 0) << file;
  EXPECT_LT(different, 200) << file;
}

}  // namespace
