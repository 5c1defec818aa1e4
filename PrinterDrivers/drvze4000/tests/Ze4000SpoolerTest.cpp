// The driver's jobs through a spooler queue of a private CUPS scheduler whose device is the
// ZE4000 printer peer (a raw socket:// queue), and the service panel's way to that printer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PrinterDrivers/drvze4000/tests/Ze4000DriverFixture.h"
#include "engine/core/workspace/Stores.h"
#include "engine/core/workspace/Workspace.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"
#include "platform/module/Module.h"
#include "testsupport/driver/ModalBoxCanceller.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/cups/PrivateCups.h"
#include "testsupport/ze4000/Ze4000PrinterPeer.h"
// Qt after the engine's headers, which use its words as names
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include "PrinterDrivers/drvze4000/tests/Ze4000DialogChecks.h"
#include "platform/secret/Credential.h"
#include "testsupport/ConfigFolder.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>

namespace {

class Ze4000Spooler : public Ze4000DriverTest {
 protected:
  void SetUp() override {
    Ze4000DriverTest::SetUp();
    SetPortTableFile(tmp_.path() / "OvnPorts.ini");
    ASSERT_NO_FATAL_FAILURE(cups_.Start());
    ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("ze_peer", {}, "socket://127.0.0.1:" + std::to_string(printer_.Port())));
  }
  void TearDown() override {
    cups_.Stop();
    SetPortTableFile({});
    Ze4000DriverTest::TearDown();
  }
  testsupport::TempFolder tmp_;
  testsupport::PrivateCups cups_{tmp_};
  testsupport::Ze4000PrinterPeer printer_;
};

TEST_F(Ze4000Spooler, TheLabelReachesThePrinterInEitherDialect) {
  struct Case {
    const char16_t* params;
  } cases[] = {{u"55sst(I)"}, {u"53XL80U"}};
  std::vector<std::uint8_t> bits(4 * 16, 0xFF);
  for (int y = 0; y < 16; ++y) bits[std::size_t(y * 4)] = 0x0F;  // the first 4 columns inked
  HBITMAP picture = CreateBitmap(24, 16, 1, 1, bits.data());
  int connections = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.params, c.params + std::char_traits<char16_t>::length(c.params)));
    Params(c.params);
    LabelSize(500, 300);
    const std::string queue = "ze_peer";
    ASSERT_EQ(Job(
                  [&] {
                    EXPECT_EQ(Text(Box(100, 50, 400, 100), u"LOT 42", 101), 1);
                    RECT code = Box(50, 150, 300, 250);
                    EXPECT_EQ(label.printer.IO_pBarCode(&code, 108, 0, 2, Dots(60), 1, 0, u"ORV123", 0), 1);
                    RECT line = Box(10, 280, 490, 290);
                    EXPECT_EQ(label.printer.IO_pLine(&line, 0, 0), 1);
                    EXPECT_EQ(label.printer.IO_pBitBlt(Dots(400), Dots(20), picture), 1);
                  },
                  u"SAMPLE", 2, 0, 0, &queue),
              1)
        << cups_.Log();
    ASSERT_TRUE(cups_.WaitDone("ze_peer")) << cups_.Describe("ze_peer");
    ASSERT_TRUE(printer_.WaitForConnectionsEnded(++connections)) << cups_.Describe("ze_peer");
    printer_.WithModel([&](testsupport::Ze4000PrinterModel& m) {
      std::string refused;
      for (const std::string& r : m.refusals) refused += r + "\n";
      EXPECT_EQ(refused, "");
      ASSERT_EQ(m.printed.size(), std::size_t(connections));
      const testsupport::Ze4000PrintedLabel& l = m.printed.back();
      EXPECT_EQ(l.format, "SAMPLE");
      EXPECT_EQ(l.quantity, 2);
      EXPECT_EQ(l.widthDots, Dots(500));
      EXPECT_EQ(l.heightDots, Dots(300));
      ASSERT_EQ(l.fields.size(), 4u);
      // by kind: the angle dialect places its pictures first
      auto field = [&](char kind) {
        for (const testsupport::Ze4000PrintedField& f : l.fields)
          if (f.kind == kind) return f;
        return testsupport::Ze4000PrintedField{};
      };
      EXPECT_EQ(field('T').data, "LOT 42");
      EXPECT_EQ(field('T').x, Dots(100));
      EXPECT_EQ(field('B').data, "ORV123");
      EXPECT_EQ(field('B').barcodeType, 4);  // Code 128
      EXPECT_EQ(field('B').x, Dots(50));
      EXPECT_EQ(field('B').y, Dots(210));  // the symbol's top and its height
      EXPECT_EQ(field('L').y, Dots(280));
      EXPECT_NEAR(field('L').length, Dots(480), 1);
      EXPECT_EQ(field('G').x, Dots(400));
      EXPECT_EQ(field('G').y, Dots(20));
      ASSERT_EQ(m.graphics.count(field('G').data), 1u);
      const testsupport::Ze4000Graphic& g = m.graphics.at(field('G').data);
      ASSERT_EQ(g.width, 24);
      ASSERT_EQ(g.rows, 16);
      for (int x = 0; x < 24; ++x) EXPECT_EQ(g.ink[5][std::size_t(x)], x < 4) << x;
    });
  }
  DeleteObject(picture);
}

// The printers of the set-up that use this driver, by their ports.
class Ze4000Printers : public IPrinterStore {
 public:
  explicit Ze4000Printers(std::vector<std::u16string> ports) : ports_(std::move(ports)) {}
  bool GetSlotTexts(int index, PrinterSlotTexts& texts) const override {
    if (index < 0 || index >= int(ports_.size())) return false;
    texts = {ports_[std::size_t(index)], u"DrvZe4000", u"55sst(I)", u"overprinter"};
    return true;
  }

 private:
  std::vector<std::u16string> ports_;
};

// The service panel talks to the printer behind a queue directly, at the queue's socket
// address: with one printer configured, with two of which one has such an address (the
// choice of one confirms itself), and with two that both have one (the user picks).
// The panel beside the driver, with no service password set up, says so and sends nothing:
// the port is opened and closed again. A queue whose device is a file gives no printer to
// talk to.
TEST_F(Ze4000Spooler, TheServicePanelReachesThePrinterBehindTheQueue) {
  testsupport::ModalBoxCanceller noPassword("SVCPANELNOPASSWORD");
  testsupport::Ze4000PrinterPeer other;
  ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("ze_file"));
  ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("ze_other", {}, "socket://127.0.0.1:" + std::to_string(other.Port())));
  CWorkspace workspace;
  label.workspace = &workspace;
  struct Case {
    std::vector<std::u16string> ports;
    PrnWord answer;
    int peerConnections, otherConnections;  // after the case
    const char* pick;  // the entry SELECTPORT is given, null when it must not show
  } cases[] = {
      {{u"ze_peer"}, 1, 1, 0, nullptr},
      {{u"ze_file", u"ze_peer", u"ze_file"}, 1, 2, 0, nullptr},
      {{u"ze_peer", u"ze_other"}, 1, 2, 1, "ip:127.0.0.1:"},
      {{u"ze_file"}, 0, 2, 1, nullptr},
      {{}, 0, 2, 1, nullptr},
  };
  const std::string otherAddress = "ip:127.0.0.1:" + std::to_string(other.Port());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ports.size());
    workspace.SetStores(std::make_unique<Ze4000Printers>(c.ports), nullptr);
    std::vector<std::string> listed;
    int shown = 0;
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || d->objectName() != QStringLiteral("SELECTPORT")) return;
      ++shown;
      ExpectCentredInWorkArea(d);
      // its words from the shipped file; the list holds ports, which are no words
      const QSet<QString> shipped = ShippedWords("PrinterDrivers/drvze4000/DrvZe4000.atx");
      EXPECT_TRUE(shipped.contains(d->windowTitle())) << d->windowTitle().toStdString();
      for (const QLabel* l : d->findChildren<QLabel*>())
        EXPECT_TRUE(shipped.contains(l->text())) << l->text().toStdString();
      for (const QAbstractButton* b : d->findChildren<QAbstractButton*>())
        EXPECT_TRUE(shipped.contains(b->text())) << b->text().toStdString();
      auto* list = d->findChild<QComboBox*>(QStringLiteral("101"));
      for (int i = 0; i < list->count(); ++i) listed.push_back(list->itemText(i).toStdString());
      list->setCurrentIndex(list->findText(QString::fromStdString(otherAddress)));
      d->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    picker.start(20);
    EXPECT_EQ(Function(subcode::ServiceDialog), c.answer);
    picker.stop();
    EXPECT_EQ(shown, c.pick ? 1 : 0);
    if (c.pick) {
      EXPECT_EQ(listed, (std::vector<std::string>{"ip:127.0.0.1:" + std::to_string(printer_.Port()), otherAddress}));
    }
    EXPECT_TRUE(printer_.WaitForConnectionsEnded(c.peerConnections));
    if (c.otherConnections) {
      EXPECT_TRUE(other.WaitForConnectionsEnded(c.otherConnections));
    }
  }
  label.workspace = nullptr;
}

}  // namespace

namespace {

// With a service panel module beside the driver: the menu offers it once, and the panel
// reaches the printer behind the queue through the driver's callback, which also reads back
// what the printer answers.
TEST_F(Ze4000Spooler, TheServicePanelModuleUsesTheDriversCallback) {
  testsupport::TempFolder driver;
  const std::filesystem::path bin = testsupport::BinDir();
  std::filesystem::copy_file(bin / "DrvZe4000.d32", driver.path() / "DrvZe4000.d32");
  std::filesystem::copy_file(bin / "DrvZe4000.atx", driver.path() / "DrvZe4000.atx");
  std::filesystem::copy_file(OVN_ZE4000_PANEL, driver.path() / "SvcConsole.so");
  // the TCP transport the driver loads from its own folder
  std::filesystem::copy_file(bin / plat::ModuleFileName("SockHub.dll"), driver.path() / plat::ModuleFileName("SockHub.dll"));
  testsupport::ModalBoxCanceller boxes("ZE4000SERVICEPORT");  // a port that does not open ends the test
  label.printer.FreeLabelDriver(nullptr);
  label.printer.SetDriverFolder(driver.path());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvZe4000", nullptr), 1) << label.printer.LastError();
  DriverMenuValues menu;
  Function(subcode::AddServiceMenu, DriverWindowWord<IDriverMenu>(&menu));
  Function(subcode::AddServiceMenu, DriverWindowWord<IDriverMenu>(&menu));
  ASSERT_TRUE(menu.Has(250));
  EXPECT_EQ(menu.items.size(), 1u);
  Function(subcode::RemoveMenu, DriverWindowWord<IDriverMenu>(&menu));
  EXPECT_FALSE(menu.Has(250));

  CWorkspace workspace;
  workspace.SetStores(std::make_unique<Ze4000Printers>(std::vector<std::u16string>{u"ze_peer"}), nullptr);
  label.workspace = &workspace;
  EXPECT_EQ(Function(subcode::ServiceDialog), 1u);
  label.workspace = nullptr;
  // the panel's bytes reach the printer, then it opens the port once more
  ASSERT_TRUE(printer_.WaitForConnectionsEnded(2));
  EXPECT_EQ(printer_.Received(), "C00C20{VI,Lot_1,A7}{VL}");
  auto panel = plat::Module::Open(driver.path() / "SvcConsole.so");
  ASSERT_NE(panel, nullptr);
  const auto log = reinterpret_cast<const char* (*)()>(panel->Symbol("FakeServicePanelLog"));
  ASSERT_NE(log, nullptr);
  const std::string address = "ip:127.0.0.1:" + std::to_string(printer_.Port());
  EXPECT_EQ(std::string(log()), "port " + std::to_string(address.size()) + " " + address +
                                    "\ntext 17 Cannot open port:\nwrite 1\nreopen 1\nwrite 1\nreply {1,Lot_1}\nunknown 0\n");
}

}  // namespace

namespace {

// The shipped panel beside the driver, through the driver's callback to the printer behind
// the queue: the password the administrator set, the identification of an XL printer in
// the main menu with its words from the driver's file, its setup sheet and its status.
TEST_F(Ze4000Spooler, TheShippedServicePanelIdentifiesThePrinterAndShowsItsStatus) {
  testsupport::TempFolder driver;
  const std::filesystem::path bin = testsupport::BinDir();
  for (const char* file : {"DrvZe4000.d32", "DrvZe4000.atx", "SvcConsole.so"})
    std::filesystem::copy_file(bin / file, driver.path() / file);
  std::filesystem::copy_file(bin / plat::ModuleFileName("SockHub.dll"), driver.path() / plat::ModuleFileName("SockHub.dll"));
  // the administrator's own command sets the password, for a user of the test's own
  testsupport::ConfigFolder user;
  int set = -1;
  testsupport::RunCommand("printf '61724\\n' | " +
                              testsupport::ShellQuote((bin / plat::kServiceCredentialCommand).string()) + " 2>/dev/null",
                          &set);
  ASSERT_EQ(set, 0);
  printer_.WithModel([](testsupport::Ze4000PrinterModel& m) {
    m.identification = {"14", "0", "X1 Y2"};
    m.angleIdentification = true;
    m.status = {"0", "0", "0"};
    m.groups = {{"PG", {"5", "1", "275", "300", "1200", "1", "0"}}, {"PT", {"1", "2", "3", "4", "5", "6"}},
                {"AT", {"1", "3", "0", "0"}}, {"PS", {"0", "0", "1265"}}};
  });
  testsupport::ModalBoxCanceller boxes("SVCPANELIDENTIFY");
  label.printer.FreeLabelDriver(nullptr);
  label.printer.SetDriverFolder(driver.path());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvZe4000", nullptr), 1) << label.printer.LastError();
  CWorkspace workspace;
  workspace.SetStores(std::make_unique<Ze4000Printers>(std::vector<std::u16string>{u"ze_peer"}), nullptr);
  label.workspace = &workspace;
  QString model, title, status, error, separation;
  bool statusSeen = false, setupDone = false;
  int pages = 0;
  // each press after the timer's slot has returned: a window it opens runs its own loop
  auto press = [](QDialog* d, const char* id) {
    QTimer::singleShot(0, d->findChild<QPushButton*>(QString::fromLatin1(id)), &QPushButton::click);
  };
  QTimer driverUser;
  QObject::connect(&driverUser, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    if (d->objectName() == QStringLiteral("3002")) {
      d->findChild<QLineEdit*>(QStringLiteral("3003"))->setText(QStringLiteral("61724"));
      press(d, "1");
    } else if (d->objectName() == QStringLiteral("3003")) {
      model = d->findChild<QLineEdit*>(QStringLiteral("3010"))->text();
      title = d->windowTitle();
      press(d, !setupDone ? "3004" : statusSeen ? "1" : "3008");
    } else if (d->objectName() == QStringLiteral("2060") && !setupDone) {
      // the setup sheet: the print separation read, one timing value changed and sent
      setupDone = true;
      pages = d->findChild<QTabWidget*>()->count();
      separation = d->findChild<QWidget*>(QStringLiteral("3008"))->findChild<QComboBox*>(QStringLiteral("3034"))->currentText();
      d->findChild<QWidget*>(QStringLiteral("3103"))->findChild<QLineEdit*>(QStringLiteral("3034"))->setText(QStringLiteral("42"));
      press(d, "c1");
    } else if (auto* question = qobject_cast<QMessageBox*>(d); question && d->objectName() == QStringLiteral("SVCPANELSETUPWRITE")) {
      QTimer::singleShot(0, question->button(QMessageBox::Yes), &QPushButton::click);
    } else if (d->objectName() == QStringLiteral("3001")) {
      status = d->findChild<QLineEdit*>(QStringLiteral("3013"))->text();
      error = d->findChild<QLineEdit*>(QStringLiteral("3014"))->text();
      if (status.isEmpty()) return;
      statusSeen = true;
      press(d, "1");
    }
  });
  driverUser.start(20);
  EXPECT_EQ(Function(subcode::ServiceDialog), 1u);
  driverUser.stop();
  label.workspace = nullptr;
  EXPECT_EQ(boxes.Cancelled(), 0);
  EXPECT_EQ(model, QStringLiteral("53XL40 - X1"));
  EXPECT_EQ(title, QStringLiteral("Main Menu"));
  EXPECT_EQ(status, QStringLiteral("Printer state 0"));
  EXPECT_EQ(error, QStringLiteral("No error"));
  const std::string received = printer_.Received();
  // identified; stopped and checked before the sheet, which reads its four groups and
  // writes the changed one; then the status
  EXPECT_EQ(received.rfind("{PSO}C10C00C11<PGO><PTO><ATO><PSO><PTI,6,42,2,3,4,5,6>C11", 0), 0u) << received;
  EXPECT_EQ(pages, 4);
  EXPECT_EQ(separation, QStringLiteral("1200"));
  printer_.WithModel([](testsupport::Ze4000PrinterModel& m) {
    EXPECT_EQ(m.groups["PT"], (std::vector<std::string>{"42", "2", "3", "4", "5", "6"}));
  });
}

}  // namespace
