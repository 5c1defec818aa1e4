// The serial port and production windows against the ticket printer model, and the words
// every window of the tool shows.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>

#include "tools/mzr/core/Diagnostics.h"
#include "tools/mzr/program/CommandEditor.h"
#include "tools/mzr/program/CustomerWindow.h"
#include "tools/mzr/program/FontsWindow.h"
#include "tools/mzr/program/ParametersWindow.h"
#include "tools/mzr/program/ProductionWindow.h"
#include "tools/mzr/program/SerialNoWindow.h"
#include "tools/mzr/program/SerialSetupWindow.h"
#include "tools/mzr/program/tests/WindowHost.h"

namespace {

using mzrtest::Until;
using mzrtest::WindowHost;

QListWidgetItem* PortItem(QListWidget* list, const QString& name) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().startsWith(name + " ")) return list->item(i);
  return nullptr;
}

TEST(MzrSerialSetup, TheSearchedPortsAreKeptAndAPortOpensByHand) {
  WindowHost h;
  h.Click("Button_SerialSetup");
  mzr::SerialSetupWindow& s = h.window->SerialSetup();
  ASSERT_TRUE(s.isVisible());
  QListWidgetItem* com1 = PortItem(s.Ports(), "COM1");
  QListWidgetItem* com2 = PortItem(s.Ports(), "COM2");
  ASSERT_TRUE(com1 && com2);
  EXPECT_EQ(com1->checkState(), Qt::Checked);  // listed in the settings
  EXPECT_EQ(com2->checkState(), Qt::Unchecked);
  com2->setCheckState(Qt::Checked);
  s.KeepCandidates();
  const std::string read = testsupport::RunCommand(
      "python3 -c 'import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; c.read(sys.argv[1]); "
      "print(c[\"Serial\"][\"Candidates\"])' " +
      testsupport::ShellQuote((h.tmp / "MZR.ini").string()));
  EXPECT_EQ(read, "COM1 COM2\n");
  EXPECT_EQ(h.printer.Received(), "");  // listing a port writes nothing to it
  s.Ports()->setCurrentItem(com1);
  s.Rate()->setCurrentText("9600");
  s.OpenButton()->click();
  ASSERT_TRUE(h.window->Link().IsSerial());
  EXPECT_EQ(h.Find<QLineEdit>("Edit_Status")->text(), "COM1: 9600, 8, N, 1");
  EXPECT_TRUE(h.printer.SttyWords().count("9600"));
  EXPECT_TRUE(h.Find<QPushButton>("Button_Parameters")->isEnabled());
  // The printer answers at this rate.
  h.Click("Button_FW");
  EXPECT_EQ(h.Find<QLineEdit>("Edit_FW")->text(), "MZR Ver 2.30");
}

TEST(MzrProduction, ThePortIsPickedAndTheTestTicketGoesOut) {
  WindowHost h;
  h.Connect();
  mzr::ProductionWindow& p = h.window->Production();
  bool listedQuietly = false, closedOnOpen = false;
  std::vector<std::string> commands;
  h.answers.onDialog = [&](QDialog* d) {
    if (d != &p || !commands.empty()) return;
    closedOnOpen = !h.window->Link().IsOpen();
    const std::size_t before = h.printer.Commands().size();
    listedQuietly = p.Ports()->findText("COM1") >= 0 && p.Ports()->findText("COM2") >= 0 && h.idle.Read(1, 100).empty();
    p.Ports()->setCurrentIndex(p.Ports()->findText("COM1"));
    emit p.Ports()->activated(p.Ports()->currentIndex());
    p.TestButton()->click();
    commands = h.CommandsSince(before, mzr::ProductionTicket().size());
    p.reject();
  };
  h.Click("Button_Production");
  EXPECT_TRUE(closedOnOpen);
  EXPECT_TRUE(listedQuietly);
  EXPECT_EQ(commands, mzr::ProductionTicket());
  EXPECT_FALSE(h.window->Link().IsOpen());  // the window gives the port back
}

// A text a missing key would show: its capitals and underscores.
bool LooksLikeAKey(const QString& text) {
  static const QRegularExpression key("^[A-Z0-9]+(_[A-Z0-9]+)+$");
  return key.match(text.trimmed()).hasMatch();
}

TEST(MzrWindowTexts, EveryWindowShowsWordsNotKeys) {
  WindowHost h;
  h.Connect();
  h.Click("Button_PollSensors");
  std::vector<QWidget*> windows{h.window.get(),          &h.window->Parameters(),     &h.window->Fonts(),
                                &h.window->Customer(),   &h.window->SerialNo(),       &h.window->SerialSetup(),
                                &h.window->Production(), h.window->NewCommandEditor()};
  for (QWidget* w : windows) {
    std::vector<QString> texts{w->windowTitle()};
    EXPECT_FALSE(w->windowTitle().isEmpty()) << w->objectName().toStdString();
    for (auto* b : w->findChildren<QAbstractButton*>()) texts.push_back(b->text());
    for (auto* l : w->findChildren<QLabel*>()) texts.push_back(l->text());
    for (auto* g : w->findChildren<QGroupBox*>()) texts.push_back(g->title());
    for (auto* t : w->findChildren<QTabWidget*>())
      for (int i = 0; i < t->count(); ++i) texts.push_back(t->tabText(i));
    for (auto* c : w->findChildren<QComboBox*>())
      for (int i = 0; i < c->count(); ++i) texts.push_back(c->itemText(i));
    for (const QString& t : texts)
      EXPECT_FALSE(LooksLikeAKey(t)) << w->objectName().toStdString() << ": " << t.toStdString();
  }
}

}  // namespace
