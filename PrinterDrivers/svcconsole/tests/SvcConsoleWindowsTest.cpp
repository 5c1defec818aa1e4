// The panel's windows under Qt: the password against a hashed secret with its lock-out, the
// main menu's readiness check and port set-up rule, and the status window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/svcconsole/PanelMainMenu.h"
#include "PrinterDrivers/svcconsole/PanelPasswordDialog.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "PrinterDrivers/svcconsole/PanelStatusDialog.h"
#include "PrinterDrivers/svcconsole/tests/SvcConsoleLink.h"
#include "platform/secret/Credential.h"
#include "testsupport/ConfigFolder.h"
#include "testsupport/TempFolder.h"

namespace {

using svctest::ModelLink;

// Qt refuses to build a widget without a running application, so the fixture sees to one before
// each test. Links, sessions and dialogs are locals of the tests, so nothing passes between tests
// through the fixture.
class SvcConsoleWindows : public ::testing::Test {
 protected:
  void SetUp() override { EnsureDialogTestApp(); }
};

// Types into the dialog and presses OK; whether the dialog is still open.
bool Try(svc::PanelPasswordDialog& d, const char* typed) {
  // Controls are found by object name, which is the control's number as text. A renumbered control
  // makes findChild return null, and the test then crashes here instead of failing an expectation.
  d.findChild<QLineEdit*>(QStringLiteral("3003"))->setText(QString::fromLatin1(typed));
  auto* ok = d.findChild<QPushButton*>(QStringLiteral("1"));
  // A click on a disabled button does nothing, so without this check a disabled OK would look like
  // a refused password that left the dialog open.
  EXPECT_TRUE(ok->isEnabled());
  ok->click();
  // QDialog::Rejected is 0, the same as the result of a dialog not yet finished, so the result
  // alone cannot tell an open dialog from a cancelled one. Visibility decides between them, which
  // is why the dialog must be shown before the first try.
  return d.result() == 0 && d.isVisible();
}

// The passwords are the administrator's, set with the shared command: only their hash is on
// disk; each opening allows four tries and the gate's count of wrong tries carries across
// openings until it shuts the gate for every later opening, the right password included.
TEST_F(SvcConsoleWindows, PasswordTriesAndLockOutAcrossOpenings) {
  testsupport::ConfigFolder user;
  const auto entry = svc::PanelGateFile(svc::PanelSecret::Entry);
  ASSERT_TRUE(entry);
  EXPECT_EQ(*entry, plat::ServiceGate::DefaultFile());
  EXPECT_EQ(svc::PanelGateCommand(svc::PanelSecret::Entry), plat::kServiceCredentialCommand);
  // The entry gate lives in the command's default file; the memory gate does not, so its command
  // has to name the file.
  EXPECT_EQ(svc::PanelGateCommand(svc::PanelSecret::Memory),
            std::string(plat::kServiceCredentialCommand) + " --file " + svc::PanelGateFile(svc::PanelSecret::Memory)->string());
  // Gates here are short-lived objects built from the path. Whatever one check sees of another's
  // work has therefore gone through the file.
  ASSERT_TRUE(plat::ServiceGate(*entry).Set("48213"));
  std::ifstream file(*entry);
  const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Argon2's encoded form carries this tag in front of its parameters, salt and hash.
  EXPECT_NE(stored.find("$argon2id$"), std::string::npos) << "only the hash is stored";
  EXPECT_EQ(stored.find("48213"), std::string::npos);
  ModelLink link;
  svc::PanelSession session{link.Channel(), {}, {}, {}};
  // A new dialog per call starts its own four tries afresh, while the gate's count stays in the
  // file. The dialog is shown, not executed: the tries run synchronously and the result is read
  // straight after them.
  auto open = [&](svc::PanelSecret which, auto&& tries) {
    svc::PanelPasswordDialog d(nullptr, session, which);
    EXPECT_TRUE(d.Start());
    d.show();
    tries(d);
    return d.result();
  };
  {
    HostAnswerTable boxes({});
    EXPECT_EQ(open(svc::PanelSecret::Entry,
                   [](svc::PanelPasswordDialog& d) {
                     EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("1"))->isEnabled()) << "OK waits for a typed text";
                     EXPECT_EQ(d.windowTitle(), QStringLiteral("T%1").arg(IDS_PASSWORD));
                     for (const char* wrong : {"1", "48212", "x"}) EXPECT_TRUE(Try(d, wrong)) << wrong;
                     // The fourth try is still accepted. Success also clears the gate's count: the
                     // next block adds four wrong tries, and 3 + 4 would otherwise pass the limit
                     // of five.
                     EXPECT_FALSE(Try(d, "48213"));
                   }),
              QDialog::Accepted);
    EXPECT_TRUE(boxes.AskedSoFar().empty());
  }
  {
    HostAnswerTable boxes({});
    EXPECT_EQ(open(svc::PanelSecret::Entry,
                   [](svc::PanelPasswordDialog& d) {
                     for (const char* wrong : {"1", "2", "3"}) EXPECT_TRUE(Try(d, wrong));
                     EXPECT_FALSE(Try(d, "4"));
                   }),
              QDialog::Rejected)
        << "a fourth wrong try cancels";
    EXPECT_TRUE(boxes.AskedSoFar().empty()) << "four wrong tries do not shut the gate yet";
    EXPECT_EQ(plat::ServiceGate(*entry).ShutFor().count(), 0);
  }
  {
    // the next opening's first wrong try is the gate's fifth in a row: it shuts
    HostAnswerTable boxes({{"SVCPANELLOCKED", 1}});
    EXPECT_EQ(open(svc::PanelSecret::Entry, [](svc::PanelPasswordDialog& d) { EXPECT_FALSE(Try(d, "5")); }),
              QDialog::Rejected);
    ASSERT_EQ(boxes.AskedSoFar().size(), 1u);
    EXPECT_GT(plat::ServiceGate(*entry).ShutFor().count(), 0) << "the lock-out is on disk";
  }
  {
    HostAnswerTable boxes({{"SVCPANELLOCKED", 1}});
    // Try answers false for an accepted and for a cancelled dialog alike, so the refusal shows
    // only in the result compared below.
    EXPECT_EQ(open(svc::PanelSecret::Entry, [](svc::PanelPasswordDialog& d) { EXPECT_FALSE(Try(d, "48213")); }),
              QDialog::Rejected)
        << "even the right password waits for the lock-out to pass";
  }
  {
    // The entry gate was shut just above, yet this box reports a missing password and not a
    // lock-out: the two gates share no state.
    HostAnswerTable boxes({{"SVCPANELNOPASSWORD", 1}});
    EXPECT_EQ(open(svc::PanelSecret::Memory, [](svc::PanelPasswordDialog& d) { EXPECT_FALSE(Try(d, "48213")); }),
              QDialog::Rejected)
        << "no memory password set up";
    ASSERT_EQ(boxes.AskedSoFar().size(), 1u);
  }
  ASSERT_TRUE(plat::ServiceGate(*svc::PanelGateFile(svc::PanelSecret::Memory)).Set("7M"));
  {
    HostAnswerTable boxes({});
    EXPECT_EQ(open(svc::PanelSecret::Memory, [](svc::PanelPasswordDialog& d) { EXPECT_FALSE(Try(d, "7m")); }),
              QDialog::Accepted)
        << "the memory gate is its own, typed in any case";
  }
}

// The port set-up library's numbers become the driver's texts; others give nothing.
TEST_F(SvcConsoleWindows, PortSetUpTexts) {
  ModelLink link;
  svc::PanelSession session{link.Channel(), {}, {}, {}};
  svc::PanelMainMenu menu(nullptr, session);
  // From 1500 to 1513 the text id is the number plus 900, so 1513 gives 2413; 1514 and 1515 map to
  // ids of their own. 1499 and 1516 are the first numbers outside the range, and a non-zero flag
  // yields nothing even for a valid number. The tests' text for an id is T and the id.
  struct Case {
    int number, flag;
    const char* text;
  } cases[] = {{1500, 0, "T2400"}, {1513, 0, "T2413"}, {1514, 0, "T1002"}, {1515, 0, "T1001"}, {1516, 0, ""}, {1499, 0, ""}, {1500, 1, ""}};
  for (const Case& c : cases) {
    // Cleared for each case, so the empty string is also what is read when the call writes
    // nothing.
    char buffer[300] = {};
    // The block is two pointer-sized words, the number and the address of the buffer to fill. The
    // return value is the text's length without its terminator.
    std::intptr_t block[2] = {c.number, reinterpret_cast<std::intptr_t>(buffer)};
    EXPECT_EQ(svc::PortWizardText(&menu, c.flag, block), int(std::strlen(c.text))) << c.number;
    EXPECT_STREQ(buffer, c.text);
  }
  std::intptr_t block[2] = {1500, 0};
  EXPECT_EQ(svc::PortWizardText(nullptr, 0, block), 0);
}

// A serial name is COM in any case followed by one or two digits. The refused names cover a third
// digit, another prefix, a letter for the digit, no digit at all and a network address.
TEST_F(SvcConsoleWindows, SerialPortNames) {
  for (const char* yes : {"com12", "COM1", "Com9"}) EXPECT_TRUE(svc::IsSerialPanelPort(yes)) << yes;
  for (const char* no : {"COM123", "LPT1", "COMX", "COM", "ip:1.2.3.4:9100"}) EXPECT_FALSE(svc::IsSerialPanelPort(no)) << no;
}

// The setup button stops the printer and checks it: a printer that reports an error gets a
// box naming it and nothing more; a ready one no box. Without the port set-up library the
// button is disabled; the fonts button shows only for the angle dialect.
TEST_F(SvcConsoleWindows, MainMenuKeepsServiceClosedWhileThePrinterReportsAnError) {
  // The ready and the failing printer differ only in the second string, "0" against "3". An empty
  // list is a printer that does not answer, which counts as not ready.
  struct Case {
    std::vector<std::string> status;
    bool boxed;
  } cases[] = {{{"\x82", "3", "0"}, true}, {{"\x82", "0", "0"}, false}, {{}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status.size() > 1 ? c.status[1] : "silent");
    svctest::SteppingTicks ticks;
    ModelLink link;
    link.port = "com12";
    link.model.status = c.status;
    testsupport::TempFolder folder;
    svc::PanelSession session{link.Channel(), folder.path(), {}, {}};
    session.printer.model = 0;
    session.printer.modelName = "55sst(I)";
    session.printer.detail = "1.0";
    HostAnswerTable boxes({{"SVCPANELNOTREADY", 1}});
    svc::PanelMainMenu menu(nullptr, session);
    ASSERT_TRUE(menu.Start());
    EXPECT_EQ(menu.findChild<QLineEdit*>(QStringLiteral("3010"))->text(), QStringLiteral("55sst(I) - 1.0"));
    EXPECT_FALSE(menu.findChild<QPushButton*>(QStringLiteral("3011"))->isEnabled());
    // The menu is never shown here, so isVisible would be false for every child; isHidden reports
    // whether the button itself was hidden.
    EXPECT_TRUE(menu.findChild<QPushButton*>(QStringLiteral("3012"))->isHidden());
    // a ready printer gets the setup sheet, which the technician closes at once
    bool sheetSeen = false;
    // The click below does not return while the sheet is open, so the sheet has to be closed from
    // inside its own event loop. The timer must be running before the click.
    QTimer technician;
    QObject::connect(&technician, &QTimer::timeout, [&] {
      auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // Another modal window, or none yet, is left alone, and the next tick looks again.
      if (!sheet || sheet->objectName() != QString::number(IDS_PANEL_SU_TITLE)) return;
      sheetSeen = true;
      sheet->reject();
    });
    technician.start(10);
    menu.findChild<QPushButton*>(QStringLiteral("3004"))->click();
    technician.stop();
    EXPECT_EQ(sheetSeen, !c.boxed);
    // The stop and the check go out in every case, before the outcome is known. Bytes after these
    // six can therefore only come from the setup sheet.
    EXPECT_EQ(link.sent.substr(0, 6), "C00C11");
    EXPECT_EQ(link.sent.size() > 6, !c.boxed) << "the sheet reads the printer's groups";
    const auto ready = std::count_if(boxes.AskedSoFar().begin(), boxes.AskedSoFar().end(),
                                     [](const HostAnswerTable::Asked& a) { return a.id == "SVCPANELNOTREADY"; });
    EXPECT_EQ(ready, c.boxed ? 1 : 0);
    if (c.boxed) {
      // The reported error and the silent printer must both contain this text.
      EXPECT_NE(boxes.AskedSoFar()[0].text.find("T2294"), std::string::npos);
      EXPECT_EQ(boxes.AskedSoFar()[0].title, "T1000");
    }
  }
}

// On an XL printer the fonts button opens the fonts window at once, with the printer's fonts.
TEST_F(SvcConsoleWindows, FontsButtonOpensTheFontsWindow) {
  svctest::SteppingTicks ticks;
  ModelLink link;
  link.model.fonts = {{"Arial", "AR1", "x"}};
  svc::PanelSession session{link.Channel(), {}, {}, {}};
  session.printer.model = 14;
  session.printer.angle = true;
  svc::PanelMainMenu menu(nullptr, session);
  ASSERT_TRUE(menu.Start());
  auto* fonts = menu.findChild<QPushButton*>(QStringLiteral("3012"));
  ASSERT_FALSE(fonts->isHidden());
  // Stays -1 if the window never opens, which sets that failure apart from a window with an empty
  // list.
  int printerFonts = -1;
  QTimer technician;
  QObject::connect(&technician, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || d->objectName() != QStringLiteral("3109")) return;
    printerFonts = d->findChild<QAbstractItemView*>(QStringLiteral("3111"))->model()->rowCount();
    // Closing the window ends its event loop and lets the click on the fonts button return.
    d->findChild<QPushButton*>(QStringLiteral("1"))->click();
  });
  technician.start(10);
  fonts->click();
  technician.stop();
  EXPECT_EQ(printerFonts, 1);
  // The whole stream is compared, so an extra or reordered command fails the test too.
  EXPECT_EQ(link.sent, "C00<Y?><YL>");
}

// Model 7 answers with one raw comma-separated text, model 0 with a list of strings. In
// "\x80,12,40" the second part, 12, is the count shown in field 3096. The print buttons appear for
// only one of the two model 0 answers, so the model alone does not decide them.
TEST_F(SvcConsoleWindows, StatusWindowShowsCountsAndPrintButtons) {
  struct Case {
    int model;
    std::vector<std::string> status;
    std::string raw;
    QString statusText, errorText, printed;
    bool printButtons;
  } cases[] = {
      {7, {}, "\x80,12,40", QStringLiteral("T2209"), QStringLiteral("T2197"), QStringLiteral("12"), false},
      {0, {"\x82", "0", "0"}, "", QStringLiteral("T2195"), QStringLiteral("T2197"), QString(), true},
      {0, {"\x8A", "0", "0"}, "", QStringLiteral("T2194"), QStringLiteral("T2197"), QString(), false},
  };
  for (const Case& c : cases) {
    svctest::SteppingTicks ticks;
    ModelLink link;
    link.model.status = c.status;
    link.model.rawStatus = c.raw;
    svc::PanelSession session{link.Channel(), {}, {}, {}};
    session.printer.model = c.model;
    svc::PanelStatusDialog d(nullptr, session);
    ASSERT_TRUE(d.Start());
    // Children count as visible only once their window is shown, and the checks below rely on
    // isVisible.
    d.show();
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("3013"))->text(), c.statusText);
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("3014"))->text(), c.errorText);
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("3096"))->isVisible(), c.model == 7);
    // The expected count is compared for model 7 only; the empty strings in the other cases are
    // never read.
    if (c.model == 7) EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("3096"))->text(), c.printed);
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("3107"))->isVisible(), c.printButtons);
    if (c.printButtons) {
      // Opening the window may already have sent commands. Clearing them leaves only what the
      // print button sends.
      link.sent.clear();
      d.findChild<QPushButton*>(QStringLiteral("3107"))->click();
      EXPECT_EQ(link.sent, "C20");
      EXPECT_EQ(link.model.starts, 1);
    }
    d.findChild<QPushButton*>(QStringLiteral("1"))->click();
  }
}

}  // namespace
