// The port set-up module loaded from the program folder as a driver loads it, its dialog
// driven on the offscreen platform; the port opened afterwards through the port table is a
// pseudo-terminal whose line settings `stty -a` reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <asm/termbits.h>

#include <cstring>
#include <functional>
#include <map>

#include "modules/portwizard/PortWizard.h"
#include "platform/module/Module.h"
#include "platform/serial/PortTable.h"
#include "platform/serial/SerialPort.h"
#include "testsupport/PtyPair.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "ui/tests/UiTestApp.h"

namespace portwizardtest {

using Entry = int (*)(std::intptr_t, void*, portwizard::TextCallback, char*);

Entry Loaded() {
  static std::unique_ptr<plat::Module> module;
  static Entry entry = [] {
    uitest::EnsureApp();
    module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / plat::ModuleFileName("PortWizard.dll"));
    return module ? module->Get<Entry>("ComSetup_ChangeSettings") : nullptr;
  }();
  return entry;
}

// The caller's texts: "T<id>" for every id, and what was asked.
struct Asked {
  std::intptr_t user;
  std::int32_t flag, id;
};
std::vector<Asked> g_asked;
std::int32_t Texts(std::intptr_t user, std::int32_t flag, portwizard::TextRequest* request) {
  g_asked.push_back({user, flag, request->textId});
  const std::string text = "T" + std::to_string(request->textId);
  std::memcpy(request->text, text.c_str(), text.size() + 1);
  return static_cast<std::int32_t>(text.size());
}

QDialog* OpenDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "portwizard" && w->isVisible()) return static_cast<QDialog*>(w);
  return nullptr;
}

// Runs the entry point with `act` working on its dialog; the dialog is cancelled if `act`
// leaves it open, and a call that shows none is failed.
int WithDialog(const char* port, std::function<void(QDialog*)> act, bool* shown = nullptr) {
  bool seen = false;
  // the timer goes with the call, so that it never fires into a later one
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QDialog* d = OpenDialog();
    if (!d) return;
    seen = true;
    act(d);
    if (d->isVisible()) d->reject();
  });
  timer.start(0);
  char name[portwizard::kPortNameChars + 1] = {};
  std::strncpy(name, port, portwizard::kPortNameChars);
  const int result = Loaded()(4711, nullptr, &Texts, name);
  EXPECT_STREQ(name, port) << "the port name stays";
  if (shown) *shown = seen;
  return result;
}

void Choose(QDialog* d, const char* box, const QString& item) {
  auto* combo = d->findChild<QComboBox*>(box);
  ASSERT_NE(combo, nullptr) << box;
  const int at = combo->findText(item);
  ASSERT_GE(at, 0) << box << ": " << item.toStdString();
  combo->setCurrentIndex(at);
}

void Press(QDialog* d, const char* button) {
  auto* b = d->findChild<QPushButton*>(button);
  ASSERT_NE(b, nullptr) << button;
  QTest::mouseClick(b, Qt::LeftButton);
}

// A port table whose COM3 is the pseudo-terminal, set as the process's table.
struct Table {
  Table() {
    file = folder.Write("OvnPorts.ini", "[devices]\nCOM3=" + pty.TerminalPath() + "\n[ports]\nCOM3:=9600,n,8,1\n");
    plat::serial::SetPortTableFile(file);
  }
  ~Table() { plat::serial::SetPortTableFile({}); }
  testsupport::TempFolder folder;
  testsupport::PtyPair pty;
  std::filesystem::path file;
};

// Opens the port as a driver does, through the table, and keeps it open while it asks
// `stty -a` of the terminal side. A pseudo-terminal keeps the speed, stop bits and flow
// control; it forces eight data bits without parity, so those are checked on the terminal
// flags the line was opened with (`*cflag`).
std::set<std::string> OpenedLine(const Table& t, const char* port, unsigned* cflag) {
  const std::string device = plat::serial::DevicePath(t.file, port);
  const auto settings = plat::serial::ComLineSettings(t.file, port);
  EXPECT_EQ(device, t.pty.TerminalPath());
  if (!settings) {
    ADD_FAILURE() << "no line settings for " << port;
    return {};
  }
  ComLineFlags flags;
  EXPECT_TRUE(ComLineFor(settings->Word(), static_cast<int>(settings->flow), &flags));
  *cflag = flags.cflag & (CSIZE | PARENB | PARODD | CSTOPB);
  ComPort* com = ComPortCreate(1024, 1024);
  EXPECT_EQ(OpenComPort(com, device.c_str(), settings->Word(), static_cast<int>(settings->flow)), 0);
  auto words = t.pty.SttyWords();
  ComPortClose(com);
  return words;
}

TEST(PortWizard, ChosenSettingsReachTheTableAndTheNextOpenOfThePort) {
  ASSERT_NE(Loaded(), nullptr) << "PortWizard.so or its entry point missing from the program folder";
  struct Case {
    const char *baud, *parity, *data, *stop, *flow;
    const char* row;
    std::vector<std::string> stty;
    unsigned cflag;
  };
  const Case cases[] = {
      {"19200", "T1510", "7 T1507", "T1506", "T1511", "19200,e,7,1", {"19200", "-cstopb", "-crtscts", "-ixon"},
       CS7 | PARENB},
      {"4800", "T1509", "8 T1507", "2 T1507", "T1513", "4800,o,8,2,p", {"4800", "cstopb", "crtscts", "-ixon"},
       CS8 | PARENB | PARODD | CSTOPB},
      {"38400", "T1508", "8 T1507", "T1506", "T1512", "38400,n,8,1,x",
       {"38400", "-cstopb", "-crtscts", "ixon", "ixoff"}, CS8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Table t;
    const int result = WithDialog("COM3", [&](QDialog* d) {
      Choose(d, "baud", c.baud);
      Choose(d, "parity", c.parity);
      Choose(d, "dataBits", c.data);
      Choose(d, "stopBits", c.stop);
      Choose(d, "flow", c.flow);
      Press(d, "ok");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(testsupport::ReadAll(t.file).find("COM3:=9600"), std::string::npos);
    EXPECT_NE(testsupport::ReadAll(t.file).find(std::string("COM3:=") + c.row), std::string::npos)
        << testsupport::ReadAll(t.file);
    unsigned cflag = 0;
    const auto words = OpenedLine(t, "COM3", &cflag);
    for (const std::string& w : c.stty) EXPECT_TRUE(words.count(w)) << w << " not in " << t.pty.SttyAll();
    EXPECT_EQ(cflag, c.cflag);
  }
}

TEST(PortWizard, TheDialogStartsFromTheRowAndCancelChangesNothing) {
  ASSERT_NE(Loaded(), nullptr);
  Table t;
  ASSERT_TRUE(plat::serial::SetComLineSettings(t.file, "COM3", *plat::serial::ParseLineSettings("2400,o,7,2,x")));
  const std::string before = testsupport::ReadAll(t.file);
  std::map<std::string, QString> shown;
  const int result = WithDialog("com3", [&](QDialog* d) {
    for (const char* box : {"baud", "parity", "dataBits", "stopBits", "flow"})
      shown[box] = d->findChild<QComboBox*>(box)->currentText();
    Choose(d, "baud", "115200");
    Press(d, "cancel");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown["baud"], "2400");
  EXPECT_EQ(shown["parity"], "T1509");
  EXPECT_EQ(shown["dataBits"], "7 T1507");
  EXPECT_EQ(shown["stopBits"], "2 T1507");
  EXPECT_EQ(shown["flow"], "T1512");
  EXPECT_EQ(testsupport::ReadAll(t.file), before);
}

TEST(PortWizard, OnlyComPortsWithANumberGetTheDialog) {
  ASSERT_NE(Loaded(), nullptr);
  Table t;
  const std::string before = testsupport::ReadAll(t.file);
  for (const char* port : {"LPT1", "USB2", "COM", "COM0", "COM100", "ip:10.0.0.1:9100", ""}) {
    bool shown = true;
    EXPECT_EQ(WithDialog(port, [](QDialog*) {}, &shown), 0) << port;
    EXPECT_FALSE(shown) << port;
  }
  EXPECT_EQ(testsupport::ReadAll(t.file), before);
  EXPECT_EQ(Loaded()(1, nullptr, &Texts, nullptr), 0);
}

TEST(PortWizard, EveryCaptionComesThroughTheCallback) {
  ASSERT_NE(Loaded(), nullptr);
  Table t;
  g_asked.clear();
  QString title, ok, cancel;
  QStringList labels, items;
  WithDialog("COM3", [&](QDialog* d) {
    title = d->windowTitle();
    ok = d->findChild<QPushButton*>("ok")->text();
    cancel = d->findChild<QPushButton*>("cancel")->text();
    for (QLabel* l : d->findChildren<QLabel*>()) labels << l->text();
    for (QComboBox* c : d->findChildren<QComboBox*>())
      for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
  });
  EXPECT_EQ(title, "COM3 T1500");
  EXPECT_EQ(ok, "T1514");
  EXPECT_EQ(cancel, "T1515");
  for (const char* label : {"T1501", "T1502", "T1503", "T1504", "T1505"})
    EXPECT_TRUE(labels.contains(label)) << label;
  for (const char* item : {"T1506", "2 T1507", "7 T1507", "8 T1507", "T1508", "T1509", "T1510", "T1511", "T1512", "T1513"})
    EXPECT_TRUE(items.contains(item)) << item;
  std::set<int> ids;
  for (const Asked& a : g_asked) {
    EXPECT_EQ(a.user, 4711);
    EXPECT_EQ(a.flag, 0);
    ids.insert(a.id);
  }
  std::set<int> all;
  for (int id = 1500; id <= 1515; ++id) all.insert(id);
  EXPECT_EQ(ids, all);
}

// A caller without a text for an id, or one that answers a length beyond the buffer, leaves
// no stray bytes in the caption.
std::int32_t Unruly(std::intptr_t, std::int32_t, portwizard::TextRequest* request) {
  if (request->textId == portwizard::kTextOk) {
    std::memset(request->text, 'x', sizeof request->text);
    return 100000;
  }
  return 0;
}

TEST(PortWizard, MissingAndOverlongTextsStayInsideTheBuffer) {
  ASSERT_NE(Loaded(), nullptr);
  Table t;
  QString title, ok;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (QDialog* d = OpenDialog()) {
      title = d->windowTitle();
      ok = d->findChild<QPushButton*>("ok")->text();
      d->reject();
    }
  });
  timer.start(0);
  char name[] = "COM3";
  EXPECT_EQ(Loaded()(1, nullptr, &Unruly, name), 0);
  EXPECT_EQ(title, "COM3 ");
  EXPECT_EQ(ok, QString(portwizard::kTextChars, 'x'));
}

}  // namespace portwizardtest
