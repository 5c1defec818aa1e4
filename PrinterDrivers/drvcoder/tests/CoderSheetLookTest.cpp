// What the coder's service sheet shows: its words in German when the engine speaks German,
// the STATUS dialog of a coder whose start-up cannot be read, and the four pages and STATUS
// drawn offscreen against their reference pictures; the driver loaded as the engine loads
// it, the coder device on a pseudo-terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PrinterDrivers/drvcoder/tests/CoderDriverFixture.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/coder/CoderLinePeer.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "PrinterDrivers/drvcoder/tests/CoderServiceFixture.h"
#include "PrinterDrivers/framework/tests/DialogPictures.h"

namespace {

using coderservice::kCredential;
using coderservice::On;
using coderservice::Quit;
using coderservice::TypePassword;

// The texts of each block of the shipped words file, by key; the file is in the ANSI code
// page, whose letters of German words read as Latin-1 does.
std::map<std::string, std::map<std::string, QString>> ShippedBlocks() {
  std::map<std::string, std::map<std::string, QString>> blocks;
  std::ifstream file(std::filesystem::path(testsupport::BinDir()) / "DrvCoder.atx", std::ios::binary);
  std::string line, section;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t eq = line.find(" = \"");
    if (eq == std::string::npos || line.back() != '"') continue;
    const std::string value = line.substr(eq + 4, line.size() - eq - 5);
    blocks[section][line.substr(0, eq)] = QString::fromLatin1(value.data(), qsizetype(value.size()));
  }
  return blocks;
}

// Every text a window shows: its title, its buttons, labels, group titles and tab titles.
QStringList ShownTexts(QWidget* window) {
  QStringList out{window->windowTitle()};
  for (auto* b : window->findChildren<QAbstractButton*>()) out << b->text();
  for (auto* l : window->findChildren<QLabel*>()) out << l->text();
  for (auto* g : window->findChildren<QGroupBox*>()) out << g->title();
  for (auto* t : window->findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
  out.removeAll(QString());
  return out;
}

void ClickLater(QPushButton* button) {
  QTimer::singleShot(0, button, [button] { button->click(); });
}

}  // namespace

// An engine that speaks German gets the sheet, its pages and STATUS in the German block of
// the shipped words file: no text that block words differently is left in English.
TEST_F(CoderService, TheSheetInGermanShowsTheGermanWordsOfTheShippedFile) {
  SetCredential();
  auto blocks = ShippedBlocks();
  const auto& english = blocks["English"];
  const auto& german = blocks["Deutsch"];
  ASSERT_EQ(german.size(), english.size());
  std::set<QString> englishOnly;
  for (const auto& [key, text] : english) {
    ASSERT_TRUE(german.count(key)) << key;
    if (german.at(key) != text) englishOnly.insert(text);
  }
  label.formatValues[0] = 'd';
  label.formatValues[1] = 'e';
  Function(subcode::ServerFunction, reinterpret_cast<PrnWord>(&label));
  testsupport::CoderLinePeer coder;
  QStringList tabs, sheetTexts, statusTexts;
  QString speedButton, statusLine;
  Service(coder, u"TT64",
          {{"SYSPASSWORD",
            [&](QWidget* w) {
              sheetTexts << ShownTexts(w);
              TypePassword(w, kCredential);
            }},
           {"SERVICESHEET",
            [&](QWidget* w) {
              auto* t = w->findChild<QTabWidget*>();
              for (int i = 0; i < t->count(); ++i) tabs << t->tabText(i);
              sheetTexts << ShownTexts(w);
              speedButton = On<QPushButton>(w, "PS_PARAMETERS", 1205)->text();
              ClickLater(On<QPushButton>(w, "PS_PARAMETERS", 1210));
            }},
           {"STATUS",
            [&](QWidget* s) {
              statusTexts = ShownTexts(s);
              statusLine = s->findChild<QLabel*>(QStringLiteral("1291"))->text();
              s->findChild<QPushButton*>(QStringLiteral("1"))->click();
            }},
           {"SERVICESHEET", [](QWidget* w) { Quit(w); }}});
  EXPECT_EQ(tabs, QStringList({"Parameter", "Farbband", "Einstellungen", "Sprache"}));
  EXPECT_EQ(speedButton, QString::fromUtf8("Druckgeschwindigkeit stellen"));
  EXPECT_EQ(statusLine, "Kein Fehler");
  EXPECT_TRUE(statusTexts.contains("Status des Coders (TT64)")) << statusTexts.join(" | ").toStdString();
  EXPECT_TRUE(statusTexts.contains(QString::fromUtf8("Schwärzung"))) << statusTexts.join(" | ").toStdString();
  EXPECT_TRUE(sheetTexts.contains("Beenden"));
  EXPECT_TRUE(sheetTexts.contains("Passwort"));  // the password dialog before the sheet
  for (const QString& shown : sheetTexts + statusTexts) EXPECT_FALSE(englishOnly.count(shown)) << shown.toStdString();
}

// A coder whose configuration cannot be read at the sheet's start-up: the STATUS dialog
// opens before the sheet with what the coder's status says (nothing from a coder that says
// nothing), and the page reads no more.
TEST_F(CoderService, AStartUpThatCannotReadTheCoderShowsItsStatus) {
  SetCredential();
  struct Case {
    const char* name;
    bool answers;
    const char* status;
    QColor ink, paper;
    const char* format;
  } cases[] = {
      {"a coder that tells its status only", true, "Print head error", QColor(Qt::red), QColor(Qt::white), "BOX"},
      {"a silent coder", false, "", QColor(), QColor(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::CoderLinePeer coder(testsupport::CoderPrinterModel(), c.answers);
    testsupport::CoderDeviceState d;
    d.answersConfig = false;
    d.errorCode = 3;
    coder.SetDevice(d);
    std::string status, format, pageLine;
    QColor ink, paper;
    bool sheetBeforeStatus = false;
    std::vector<std::string> askedBeforeStatus;
    Service(coder, u"TT64",
            {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
             {"STATUS",
              [&](QWidget* s) {
                askedBeforeStatus = Sent(coder);
                for (QWidget* top : QApplication::topLevelWidgets())
                  if (top->objectName() == "SERVICESHEET" && top->isVisible()) sheetBeforeStatus = true;
                auto* line = s->findChild<QLabel*>(QStringLiteral("1291"));
                status = line->text().toStdString();
                if (!status.empty()) {
                  ink = line->palette().color(QPalette::WindowText);
                  paper = line->palette().color(QPalette::Window);
                }
                format = s->findChild<QLabel*>(QStringLiteral("1292"))->text().toStdString();
                s->findChild<QPushButton*>(QStringLiteral("1"))->click();
              }},
             {"SERVICESHEET", [&](QWidget* w) {
                pageLine = On<QLabel>(w, "PS_PARAMETERS", 1199)->text().toStdString();
                Quit(w);
              }}});
    EXPECT_FALSE(sheetBeforeStatus);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(ink, c.ink);
    EXPECT_EQ(paper, c.paper);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(pageLine, "TT64");
    // the start-up before the password, the page's, then the status only
    const std::vector<std::string> expected = {"ZRC", "ZRC", "ZRS"};
    EXPECT_EQ(askedBeforeStatus, expected);
    EXPECT_EQ(Sent(coder), expected);
  }
}

// The four pages and STATUS drawn offscreen with the pinned face, against their reference
// pictures; the PC's running clock on the Parameters page and in STATUS is masked.
TEST_F(CoderService, TheSheetsPagesAndStatusLookAsTheirReferencePictures) {
  ASSERT_EQ(dialogpictures::PinnedFace::Missing(), "");
  SetCredential();
  dialogpictures::PinnedFace face;
  const std::filesystem::path data = testsupport::SourcePath("PrinterDrivers/drvcoder/tests/data");
  testsupport::TempFolder tmp;
  testsupport::CoderLinePeer coder;
  const char* pages[] = {"parameters", "ribbon", "configuration", "language"};
  Service(coder, u"TT64",
          {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
           {"SERVICESHEET",
            [&](QWidget* w) {
              auto* tabs = w->findChild<QTabWidget*>();
              ASSERT_EQ(tabs->count(), 4);
              for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QImage picture = dialogpictures::DrawnAtItsSize(*w);
                if (i == 0) dialogpictures::MaskControl(picture, *w, *On<QLabel>(w, "PS_PARAMETERS", 1211));
                dialogpictures::ExpectLooksAsReference(picture, data, tmp.path(), std::string("sheet-") + pages[i]);
              }
              tabs->setCurrentIndex(0);
              ClickLater(On<QPushButton>(w, "PS_PARAMETERS", 1210));
            }},
           {"STATUS",
            [&](QWidget* s) {
              QImage picture = dialogpictures::DrawnAtItsSize(*s);
              dialogpictures::MaskControl(picture, *s, *s->findChild<QLabel*>(QStringLiteral("1290")));
              dialogpictures::ExpectLooksAsReference(picture, data, tmp.path(), "status");
              s->findChild<QPushButton*>(QStringLiteral("1"))->click();
            }},
           {"SERVICESHEET", [](QWidget* w) { Quit(w); }}});
}
