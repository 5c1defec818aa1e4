// The coder's service as a technician meets it: sub-code 161 through the loaded driver, the
// access gate with the administrator's credential in a private folder of the test's own,
// and the sheet's pages talking to the coder device on a pseudo-terminal; real widgets on
// the offscreen platform, driven as a user does while the driver's call runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "PrinterDrivers/drvcoder/tests/CoderDriverFixture.h"
#include "platform/secret/Credential.h"
#include "testsupport/TestPaths.h"
#include "testsupport/coder/CoderLinePeer.h"
#include "testsupport/driver/ModalBoxAnswers.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTabWidget>
#include <QTimer>

#include "PrinterDrivers/drvcoder/tests/CoderServiceFixture.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

OVN_EXPORT int CoderDialogs_SelectPort(QWidget* parent, const std::vector<std::string>* ports, std::string* chosen);

namespace {

using coderservice::kCredential;
using coderservice::ModalSteps;
using coderservice::On;
using coderservice::Page;
using coderservice::Quit;
using coderservice::TypePassword;

// Who gets in: one table of typed texts against the administrator's credential and the
// coder's own password.
TEST_F(CoderService, TheGateTakesTheServiceCredentialAndThePrintersPassword) {
  struct Case {
    const char* name;
    bool credentialSet;
    const char* typed;
    bool sheet;
    const char* box;  // the box the gate shows, or ""
  } cases[] = {
      {"the credential in lower case with blanks", true, "service7   ", true, ""},
      {"the coder's password", true, "secret", true, ""},
      {"a wrong text", true, "SERVICE8", false, "CoderBadPassword"},
      {"a fixed word and today's date", true, "PENNA20261229", false, "CoderBadPassword"},
      {"no credential set", false, "service7", false, "CoderServiceNotSet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder fresh;
    ::setenv("XDG_CONFIG_HOME", fresh.path().c_str(), 1);
    if (c.credentialSet) SetCredential();
    testsupport::CoderLinePeer coder;
    bool sheetShown = false;
    testsupport::ModalBoxAnswers boxes({});
    std::vector<ModalSteps::Step> steps = {{"SYSPASSWORD", [&](QWidget* w) { TypePassword(w, c.typed); }}};
    if (c.sheet) steps.push_back({"SERVICESHEET", [&](QWidget* w) {
                                    sheetShown = true;
                                    Quit(w);
                                  }});
    EXPECT_EQ(Service(coder, u"TT64", steps), 1u);
    EXPECT_EQ(sheetShown, c.sheet);
    const auto& shown = boxes.ShownSoFar();
    if (*c.box) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].name, c.box);
      if (!c.credentialSet) {
        EXPECT_NE(shown[0].text.find(plat::kServiceCredentialCommand), std::string::npos);
      }
    } else {
      EXPECT_TRUE(shown.empty());
    }
  }
}

// Five wrong tries shut the gate for the lock-out time, the right credential too, also at
// the next opening of the sheet.
TEST_F(CoderService, FiveWrongTriesShutTheGateAcrossOpenings) {
  SetCredential();
  testsupport::CoderLinePeer coder;
  for (int i = 0; i < plat::kServiceTries; ++i) {
    testsupport::ModalBoxAnswers boxes({});
    Service(coder, u"TT64", {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, "WRONG"); }}});
    ASSERT_EQ(boxes.ShownSoFar().size(), 1u);
    // the last wrong try already shuts the gate
    EXPECT_EQ(boxes.ShownSoFar()[0].name, i + 1 < plat::kServiceTries ? "CoderBadPassword" : "CoderServiceLocked");
  }
  testsupport::ModalBoxAnswers boxes({});
  Service(coder, u"TT64", {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }}});
  ASSERT_EQ(boxes.ShownSoFar().size(), 1u);
  EXPECT_EQ(boxes.ShownSoFar()[0].name, "CoderServiceLocked");
}

// The Parameters page against the coder: what it reads, and the density and speed set with
// the checks of each coder class; one table of the bytes the coder received.
TEST_F(CoderService, TheParametersPageSetsDensityAndSpeedWithinTheCodersLimits) {
  SetCredential();
  struct Case {
    const char* name;
    bool longForm;
    int button;
    const char* typed;
    const char* box;  // the refusal, or "" for the question answered Yes
    const char* sent;  // the set command the coder received, or ""
    const char* boxText;
  } cases[] = {
      {"density 7 on a TT53", true, 1204, "7", "", "D07", ""},
      {"density above the limits", true, 1204, "17", "CoderBadDensity", "", "1-16"},
      {"a TT53 speed not a multiple of 20", true, 1205, "130", "CoderBadSpeed", "", "100-280 in steps of 20"},
      {"a TT53 speed of 100", true, 1205, "100", "", "S002", ""},
      {"a TT64 takes multiples of 5", false, 1205, "55", "", "S003", ""},
      {"a TT64 speed below its range", false, 1205, "45", "CoderBadSpeed", "", "50-200 in steps of 5"},
      {"a TT64 density of 550", false, 1204, "550", "", "D08", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::CoderLinePeer coder;
    if (c.longForm) coder.SetDevice(LongFormCoder());
    testsupport::ModalBoxAnswers boxes({{"CoderSetDensity", true}, {"CoderSetSpeed", true}});
    std::string shownSpeed, shownStatus, clockShown;
    std::size_t queriesBefore = 0;
    Service(coder, c.longForm ? u"TT53" : u"TT64",
            {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
             {"SERVICESHEET", [&](QWidget* w) {
                // the PC's clock line follows the timer
                auto* clock = On<QLabel>(w, "PS_PARAMETERS", 1211);
                EXPECT_TRUE(QTest::qWaitFor([clock] { return clock->text().size() == 19; }, 10000));
                clockShown = clock->text().toStdString();
                shownSpeed = On<QLineEdit>(w, "PS_PARAMETERS", 1201)->text().toStdString();
                shownStatus = On<QLabel>(w, "PS_PARAMETERS", 1199)->text().toStdString();
                queriesBefore = coder.Device().queries.size();
                auto* field = On<QLineEdit>(w, "PS_PARAMETERS", c.button == 1204 ? 1202 : 1201);
                field->setText(QString::fromLatin1(c.typed));
                On<QPushButton>(w, "PS_PARAMETERS", c.button)->click();
                Quit(w);
              }}});
    EXPECT_EQ(shownSpeed, c.longForm ? "300" : "100");  // the device's step 12
    EXPECT_EQ(clockShown.substr(0, 2), "20");
    EXPECT_EQ(shownStatus, c.longForm ? "TT53 IM" : "TT64");
    const std::vector<std::string> queries = Sent(coder);
    const std::vector<std::string> after(queries.begin() + std::ptrdiff_t(queriesBefore), queries.end());
    if (*c.sent) {
      ASSERT_EQ(after.size(), 2u);
      EXPECT_EQ(after[0], c.sent);
      EXPECT_EQ(after[1], "ZRC");  // read back
    } else {
      EXPECT_TRUE(after.empty());
    }
    const auto& shown = boxes.ShownSoFar();
    ASSERT_EQ(shown.size(), 1u);
    if (*c.box) {
      EXPECT_EQ(shown[0].name, c.box);
      EXPECT_NE(shown[0].text.find(c.boxText), std::string::npos) << shown[0].text;
    }
    EXPECT_TRUE(coder.Device().refused.empty());
  }
}

// The density in percent of its range: the unit button flips the field, and a percent
// outside 1 to 100 is refused with those limits.
TEST_F(CoderService, TheDensityInPercentOfItsRange) {
  SetCredential();
  struct Case {
    const char* typed;
    const char* box;
    const char* sent;
  } cases[] = {{"0", "CoderBadDensity", ""}, {"50", "CoderSetDensity", "D09"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    testsupport::CoderLinePeer coder;
    coder.SetDevice(LongFormCoder());  // density 5 of 1-16
    testsupport::ModalBoxAnswers boxes({{"CoderSetDensity", true}});
    std::string shown, unit;
    std::size_t before = 0;
    Service(coder, u"TT53",
            {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
             {"SERVICESHEET", [&](QWidget* w) {
                On<QPushButton>(w, "PS_PARAMETERS", 1203)->click();
                shown = On<QLineEdit>(w, "PS_PARAMETERS", 1202)->text().toStdString();
                unit = On<QPushButton>(w, "PS_PARAMETERS", 1203)->text().toStdString();
                before = coder.Device().queries.size();
                On<QLineEdit>(w, "PS_PARAMETERS", 1202)->setText(QString::fromLatin1(c.typed));
                On<QPushButton>(w, "PS_PARAMETERS", 1204)->click();
                Quit(w);
              }}});
    EXPECT_EQ(shown, "27");  // 100 * (5 - 1) / (16 - 1), rounded
    EXPECT_EQ(unit, "%");
    ASSERT_EQ(boxes.ShownSoFar().size(), 1u);
    EXPECT_EQ(boxes.ShownSoFar()[0].name, c.box);
    if (!*c.sent) {
      EXPECT_NE(boxes.ShownSoFar()[0].text.find("1-100%"), std::string::npos) << boxes.ShownSoFar()[0].text;
    }
    const std::vector<std::string> queries = Sent(coder);
    const std::vector<std::string> sent(queries.begin() + std::ptrdiff_t(before), queries.end());
    EXPECT_EQ(sent.empty() ? std::string() : sent.front(), c.sent);
  }
}

// The sheet's reading: every query the page sends at its opening, in order.
TEST_F(CoderService, TheSheetReadsTheCoderInOrderAndThePasswordNeverShows) {
  SetCredential();
  testsupport::CoderLinePeer coder;
  coder.SetDevice(LongFormCoder());
  std::string echo;
  Service(coder, u"TT53",
          {{"SYSPASSWORD",
            [&](QWidget* w) {
              echo = QString::number(w->findChild<QLineEdit*>(QStringLiteral("1270"))->echoMode()).toStdString();
              TypePassword(w, kCredential);
            }},
           {"SERVICESHEET", [](QWidget* w) { Quit(w); }}});
  EXPECT_EQ(echo, std::to_string(int(QLineEdit::Password)));
  std::vector<std::string> queries = Sent(coder);
  // the printer's password first, then the page's reading
  const std::vector<std::string> expected = {"ZRC", "ZRP", "ZRB", "ZRC", "ZRP", "ZRS", "ZRC",
                                             "ZRE", "ZRT", "ZRB", "ZRM", "ZRI"};
  EXPECT_EQ(queries, expected);
}

// The Language page sends "ZU" and the first checked button's place, 1 when none is checked.
TEST_F(CoderService, TheLanguagePageSendsTheCheckedLanguage) {
  SetCredential();
  struct Case {
    int button;  // 0: none checked
    const char* sent;
  } cases[] = {{1215, "ZU4"}, {0, "ZU1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    testsupport::CoderLinePeer coder;
    Service(coder, u"TT64",
            {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
             {"SERVICESHEET", [&](QWidget* w) {
                for (int id = 1212; id <= 1218; ++id) {
                  auto* b = On<QRadioButton>(w, "PS_LANGUAGE", id);
                  b->setAutoExclusive(false);
                  b->setChecked(id == c.button);
                }
                On<QPushButton>(w, "PS_LANGUAGE", 1206)->click();
                Quit(w);
              }}});
    const std::vector<std::string> queries = Sent(coder);
    ASSERT_FALSE(queries.empty());
    EXPECT_EQ(queries.back(), c.sent);
    EXPECT_EQ(coder.Device().language, c.sent[2] - '0');
  }
}

// Port Setup on the Parameters page: the PortWizard module with the driver's words changes
// the port map's row, and the next job opens the line with the settings chosen.
TEST_F(CoderService, PortSetupChangesTheLineTheNextJobOpens) {
  SetCredential();
  testsupport::CoderLinePeer coder;
  bool enabled = false;
  std::string caption, settingsTitle, parity;
  Service(coder, u"TT64 ND",
          {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
           {"SERVICESHEET",
            [&](QWidget* w) {
              auto* setup = On<QPushButton>(w, "PS_PARAMETERS", 1252);
              enabled = setup->isEnabled();
              caption = setup->text().toStdString();
              // the wizard runs modally from the click: clicked after this step returns
              QTimer::singleShot(0, setup, [setup] { setup->click(); });
            }},
           {"portwizard",
            [&](QWidget* d) {
              settingsTitle = d->windowTitle().toStdString();
              auto choose = [&](const char* box, const char* item) {
                auto* combo = d->findChild<QComboBox*>(QString::fromLatin1(box));
                ASSERT_NE(combo, nullptr) << box;
                const int at = combo->findText(QString::fromLatin1(item));
                ASSERT_GE(at, 0) << box << ": " << item;
                combo->setCurrentIndex(at);
              };
              choose("baud", "19200");
              choose("parity", "Even");
              choose("dataBits", "7 bits");
              choose("stopBits", "1 bit");
              parity = d->findChild<QComboBox*>(QStringLiteral("parity"))->currentText().toStdString();
              d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
            }},
           {"SERVICESHEET", [](QWidget* w) { Quit(w); }}});
  EXPECT_TRUE(enabled);
  EXPECT_EQ(caption, "COM1 Port Setup");
  EXPECT_EQ(settingsTitle, "COM1 Serial settings");  // the driver's words through the callback
  EXPECT_EQ(parity, "Even");
  EXPECT_NE(testsupport::ReadAll(tables / "OvnPorts.ini").find("COM1:=19200,e,7,1"), std::string::npos)
      << testsupport::ReadAll(tables / "OvnPorts.ini");
  const std::string port = "COM1";
  ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 1, &port), 1);
  const std::string stty = coder.SttyAll();
  label.printer.IO_EndPrintLabel(0);
  EXPECT_NE(stty.find("19200"), std::string::npos) << stty;
  EXPECT_NE(stty.find("-cstopb"), std::string::npos) << stty;
}

// Port Setup stays off for a port other than a numbered COM port.
TEST_F(CoderService, PortSetupOnlyForComPorts) {
  SetCredential();
  testsupport::CoderLinePeer coder;
  Map("COM1", coder.TerminalPath());
  Params(u"TT64");
  Function(subcode::PortText, reinterpret_cast<PrnWord>(u"FILE:out.cod"));
  bool enabled = true;
  ModalSteps driver({{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
                     {"SERVICESHEET", [&](QWidget* w) {
                        enabled = On<QPushButton>(w, "PS_PARAMETERS", 1252)->isEnabled();
                        Quit(w);
                      }}});
  testsupport::ModalBoxAnswers boxes({});
  EXPECT_EQ(Function(subcode::ServiceDialog), 1u);
  EXPECT_TRUE(driver.Done());
  EXPECT_FALSE(enabled);
}

// STATUS from the Parameters page: one reading, the status line's colours by the error.
TEST_F(CoderService, TheStatusDialogShowsTheErrorInRedAndNoErrorInGreen) {
  SetCredential();
  struct Case {
    int error;
    bool longForm, continuous;
    const char* text;
    QColor ink, paper;
  } cases[] = {
      {0, false, false, "No error", QColor(0, 255, 0), QColor(255, 255, 0)},
      {3, true, true, "", QColor(Qt::red), QColor(Qt::white)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    testsupport::CoderLinePeer coder;
    testsupport::CoderDeviceState d = c.longForm ? LongFormCoder() : testsupport::CoderDeviceState{};
    d.errorCode = c.error;
    d.continuous = c.continuous;
    coder.SetDevice(d);
    std::string status, title, run, format;
    QColor ink, paper;
    bool resistanceShown = false;
    std::size_t before = 0;
    Service(coder, c.longForm ? u"TT53" : u"TT64",
            {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
             {"SERVICESHEET",
              [&](QWidget* w) {
                before = coder.Device().queries.size();
                auto* button = On<QPushButton>(w, "PS_PARAMETERS", 1210);
                QTimer::singleShot(0, button, [button] { button->click(); });
              }},
             {"STATUS",
              [&](QWidget* s) {
                auto* line = s->findChild<QLabel*>(QStringLiteral("1291"));
                status = line->text().toStdString();
                ink = line->palette().color(QPalette::WindowText);
                paper = line->palette().color(QPalette::Window);
                title = s->windowTitle().toStdString();
                run = s->findChild<QLabel*>(QStringLiteral("1295"))->text().toStdString();
                format = s->findChild<QLabel*>(QStringLiteral("1292"))->text().toStdString();
                resistanceShown = s->findChild<QLabel*>(QStringLiteral("1296"))->isVisibleTo(s);
                s->findChild<QPushButton*>(QStringLiteral("1"))->click();
              }},
             {"SERVICESHEET", [](QWidget* w) { Quit(w); }}});
    if (*c.text) {
      EXPECT_EQ(status, c.text);
    }
    EXPECT_FALSE(status.empty());
    EXPECT_EQ(ink, c.ink);
    EXPECT_EQ(paper, c.paper);
    EXPECT_EQ(title, std::string("Coder status") + (c.longForm ? " (TT53)" : " (TT64)"));
    EXPECT_EQ(resistanceShown, c.longForm);
    EXPECT_EQ(format, "BOX");
    EXPECT_EQ(run, c.continuous ? "Continuous" : "100");
    const std::vector<std::string> queries = Sent(coder);
    const std::vector<std::string> asked(queries.begin() + std::ptrdiff_t(before), queries.end());
    // the maintenance count only when the coder reports no error
    const std::vector<std::string> expected =
        c.error ? std::vector<std::string>{"ZRS"} : std::vector<std::string>{"ZRS", "ZRM"};
    EXPECT_EQ(asked, expected);
  }
}

// The Configuration page's dialogs against the coder: what each sends, one table.
TEST_F(CoderService, TheConfigurationDialogsSendWhatTheCoderTakes) {
  SetCredential();
  struct Case {
    const char* name;
    bool extended;
    int button;
    std::function<void(QWidget*)> fill;
    bool stays;  // the dialog refused the value
    std::vector<std::string> sent;
  } cases[] = {
      {"delay 0", false, 1242, [](QWidget* d) { d->findChild<QLineEdit*>(QStringLiteral("1360"))->setText("0"); },
       false, {"ZRG", "ZG0000"}},
      {"delay 2000", false, 1242,
       [](QWidget* d) { d->findChild<QLineEdit*>(QStringLiteral("1360"))->setText("2000"); }, false, {"ZRG", "ZG2000"}},
      {"delay 2001", false, 1242,
       [](QWidget* d) { d->findChild<QLineEdit*>(QStringLiteral("1360"))->setText("2001"); }, true, {"ZRG"}},
      {"date format on a TT64", false, 1244,
       [](QWidget* d) {
         d->findChild<QRadioButton*>(QStringLiteral("1208"))->setChecked(true);
         d->findChild<QRadioButton*>(QStringLiteral("1228"))->setChecked(true);
         EXPECT_FALSE(d->findChild<QWidget*>(QStringLiteral("1231"))->isVisibleTo(d));
       },
       false, {"ZC1", "ZY2"}},
      {"date format with extended status", true, 1244, [](QWidget*) {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::CoderLinePeer coder;
    testsupport::CoderDeviceState d = c.extended ? LongFormCoder() : testsupport::CoderDeviceState{};
    if (c.extended) d.printerType = 12;
    d.printDelay = 150;
    coder.SetDevice(d);
    std::size_t before = 0;
    bool stayed = false;
    QString shownDelay;
    Service(coder, c.extended ? u"NG8" : u"TT64",
            {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
             {"SERVICESHEET",
              [&](QWidget* w) {
                before = coder.Device().queries.size();
                auto* button = On<QPushButton>(w, "PS_SETUP", c.button);
                QTimer::singleShot(0, button, [button] { button->click(); });
              }},
             {c.button == 1242 ? "SETDELAY" : "DATEFORMAT",
              [&](QWidget* dialog) {
                if (auto* delay = dialog->findChild<QLineEdit*>(QStringLiteral("1360"))) shownDelay = delay->text();
                c.fill(dialog);
                dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
                stayed = dialog->isVisible();
                if (stayed) static_cast<QDialog*>(dialog)->reject();
              }},
             {"SERVICESHEET", [](QWidget* w) { Quit(w); }}});
    if (c.button == 1242) {
      EXPECT_EQ(shownDelay, QStringLiteral("150"));
    }
    EXPECT_EQ(stayed, c.stays);
    const std::vector<std::string> queries = Sent(coder);
    const std::vector<std::string> sent(queries.begin() + std::ptrdiff_t(before), queries.end());
    EXPECT_EQ(sent, c.sent);
    EXPECT_TRUE(coder.Device().refused.empty());
  }
}

// The coder's password opens the sheet, but changing that password asks again and takes
// only the service credential; the new one goes out padded to ten characters.
TEST_F(CoderService, ChangingThePasswordAsksForTheServiceCredentialAgain) {
  SetCredential();
  testsupport::CoderLinePeer coder;
  testsupport::ModalBoxAnswers boxes({});
  std::string echo;
  const auto change = [&](QWidget* w) {
    auto* button = On<QPushButton>(w, "PS_SETUP", 1224);
    QTimer::singleShot(0, button, [button] { button->click(); });
  };
  Service(coder, u"TT64",
          {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, "secret"); }},
           {"SERVICESHEET", change},
           {"SYSPASSWORD", [](QWidget* w) { TypePassword(w, "secret"); }},  // refused here
           {"SERVICESHEET", change},
           {"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
           {"CHANGEPASSWORD",
            [&](QWidget* d) {
              echo = std::to_string(int(d->findChild<QLineEdit*>(QStringLiteral("1421"))->echoMode()));
              d->findChild<QLineEdit*>(QStringLiteral("1420"))->setText("Secret ");
              d->findChild<QLineEdit*>(QStringLiteral("1421"))->setText("abcd");
              d->findChild<QLineEdit*>(QStringLiteral("1422"))->setText("ABCD");
              d->findChild<QPushButton*>(QStringLiteral("1"))->click();
            }},
           {"SERVICESHEET", [](QWidget* w) { Quit(w); }}});
  ASSERT_EQ(boxes.ShownSoFar().size(), 1u);
  EXPECT_EQ(boxes.ShownSoFar()[0].name, "CoderBadPassword");
  EXPECT_EQ(echo, std::to_string(int(QLineEdit::Password)));
  const std::vector<std::string> queries = Sent(coder);
  ASSERT_GE(queries.size(), 2u);
  EXPECT_EQ(queries[queries.size() - 2], "ZBABCD      ");
  EXPECT_EQ(queries.back(), "ZRB");
  EXPECT_EQ(coder.Device().password, "ABCD");
}

// MINMAX behind the service credential asked again: each limit checked against the class's
// range in order, and the valid ones sent.
TEST_F(CoderService, MinMaxChecksEachLimitAndSendsThemAll) {
  SetCredential();
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> typed;
    const char* box;
    std::vector<std::string> sent;
  } cases[] = {
      {"the maximum speed below the minimum",
       {{1280, "1100"}, {1281, "1400"}, {1282, "200"}, {1283, "180"}},
       "CoderBadMaximum",
       {}},
      {"a resistance outside 1000-1500", {{1280, "900"}}, "CoderBadMinimum", {}},
      {"valid limits",
       {{1280, "1100"}, {1281, "1400"}, {1282, "100"}, {1283, "280"}, {1284, "1"}, {1285, "16"}},
       "",
       {"ZIP1100", "ZAP1400", "ZID01", "ZAD16", "ZIS100", "ZAS280", "ZRE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::CoderLinePeer coder;
    coder.SetDevice(LongFormCoder());
    testsupport::ModalBoxAnswers boxes({});
    std::size_t before = 0;
    bool stayed = false;
    Service(coder, u"TT53",
            {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, "secret"); }},
             {"SERVICESHEET",
              [&](QWidget* w) {
                auto* button = On<QPushButton>(w, "PS_SETUP", 1221);
                QTimer::singleShot(0, button, [button] { button->click(); });
              }},
             {"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
             {"MINMAX",
              [&](QWidget* d) {
                before = coder.Device().queries.size();
                for (const auto& [id, text] : c.typed)
                  d->findChild<QLineEdit*>(QString::number(id))->setText(QString::fromLatin1(text));
                d->findChild<QPushButton*>(QStringLiteral("1"))->click();
                stayed = d->isVisible();
                if (stayed) static_cast<QDialog*>(d)->reject();
              }},
             {"SERVICESHEET", [](QWidget* w) { Quit(w); }}});
    const std::vector<std::string> queries = Sent(coder);
    const std::vector<std::string> sent(queries.begin() + std::ptrdiff_t(before), queries.end());
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(stayed, *c.box != 0);
    if (*c.box) {
      ASSERT_EQ(boxes.ShownSoFar().size(), 1u);
      EXPECT_EQ(boxes.ShownSoFar()[0].name, c.box);
    } else {
      EXPECT_EQ(coder.Device().setSpeedMax, 280);
      EXPECT_EQ(coder.Device().setResistanceMin, 1100);
    }
  }
}

// The Ribbon page's buttons against the coder, one table of what each sends.
TEST_F(CoderService, TheRibbonPageSendsResetsAndRestoresTheRibbonLength) {
  SetCredential();
  struct Case {
    const char* name;
    int button;
    const char* length;  // typed first, or null
    std::vector<std::string> sent;
    const char* box;
    int ribbonAfter;
  } cases[] = {
      {"send", 1206, "800", {"ZW25", "ZL0800", "ZRE"}, "CoderDataSent", 800},
      {"the default length", 1236, nullptr, {"ZW25", "ZL0450", "ZRE"}, "CoderDataSent", 450},
      {"a length over 1000", 1206, "1001", {}, "CoderBadRibbon", 600},
      {"reset after the question", 1226, nullptr, {"ZL0600", "ZRE"}, "CoderResetRibbon", 600},
      {"restore the counter", 1238, nullptr, {"ZRE", "ZL0600"}, "CoderDataSent", 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::CoderLinePeer coder;
    testsupport::ModalBoxAnswers boxes({{"CoderResetRibbon", true}});
    std::size_t before = 0;
    std::string shown;
    Service(coder, u"TT64",
            {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
             {"SERVICESHEET", [&](QWidget* w) {
                shown = On<QLineEdit>(w, "PS_RIBBON", 1220)->text().toStdString();
                before = coder.Device().queries.size();
                if (c.length) On<QLineEdit>(w, "PS_RIBBON", 1220)->setText(QString::fromLatin1(c.length));
                On<QPushButton>(w, "PS_RIBBON", c.button)->click();
                Quit(w);
              }}});
    EXPECT_EQ(shown, "600");
    const std::vector<std::string> queries = Sent(coder);
    const std::vector<std::string> sent(queries.begin() + std::ptrdiff_t(before), queries.end());
    EXPECT_EQ(sent, c.sent);
    ASSERT_EQ(boxes.ShownSoFar().size(), 1u);
    EXPECT_EQ(boxes.ShownSoFar()[0].name, c.box);
    EXPECT_EQ(coder.Device().ribbonLength, c.ribbonAfter);
  }
}

// The Parameters page's count and clock buttons, one table of what each sends and shows.
TEST_F(CoderService, ThePrintCountAndTheClockFromTheParametersPage) {
  SetCredential();
  struct Case {
    const char* name;
    int button;
    const char* query;  // the first query the button sends (its prefix)
    std::size_t length;
    const char* box;
  } cases[] = {
      {"reset the print count", 1222, "ZQ", 2, "CoderResetCount"},
      {"set the coder's clock with the weekday", 1223, "ZT", 15, "CoderClockSet"},
      {"show the coder's clock", 1504, "ZRT", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::CoderLinePeer coder;
    testsupport::ModalBoxAnswers boxes({{"CoderResetCount", true}, {"CoderSetClock", true}});
    std::size_t before = 0;
    std::string count, printerTime, pcTime;
    Service(coder, u"TT64",
            {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
             {"SERVICESHEET", [&](QWidget* w) {
                before = coder.Device().queries.size();
                On<QPushButton>(w, "PS_PARAMETERS", c.button)->click();
                count = On<QLabel>(w, "PS_PARAMETERS", 1234)->text().toStdString();
                printerTime = On<QLabel>(w, "PS_PARAMETERS", 1501)->text().toStdString();
                pcTime = On<QLabel>(w, "PS_PARAMETERS", 1502)->text().toStdString();
                Quit(w);
              }}});
    const std::vector<std::string> queries = Sent(coder);
    ASSERT_GT(queries.size(), before);
    const std::string first = queries[before];
    EXPECT_EQ(first.substr(0, std::strlen(c.query)), c.query);
    EXPECT_EQ(first.size(), c.length) << first;
    const testsupport::CoderDeviceState after = coder.Device();
    switch (c.button) {
      case 1222:
        EXPECT_EQ(queries.back(), "ZRS");
        EXPECT_EQ(after.printNumber, 0);
        EXPECT_EQ(count, "0");
        break;
      case 1223:
        EXPECT_EQ(queries.back(), "ZRT");
        EXPECT_GE(after.weekday, 1);
        EXPECT_LE(after.weekday, 7);
        EXPECT_EQ(after.clock.substr(0, 2), first.substr(2, 2));  // the hour it was sent
        break;
      default:
        EXPECT_EQ(printerTime, "Coder time 2049-11-23 14:05:09");
        EXPECT_EQ(pcTime.substr(0, 14), "Computer time ");
        break;
    }
    const auto& shown = boxes.ShownSoFar();
    std::vector<std::string> names;
    for (const auto& b : shown) names.push_back(b.name);
    if (*c.box) {
      EXPECT_NE(std::find(names.begin(), names.end(), c.box), names.end());
    } else {
      EXPECT_TRUE(names.empty());
    }
    EXPECT_TRUE(after.refused.empty());
  }
}

// FORMATORIENTATION: the coder's code of the checked button, then the limits read back.
TEST_F(CoderService, TheOrientationDialogSendsTheCodeOfTheCheckedButton) {
  SetCredential();
  testsupport::CoderLinePeer coder;
  bool startsOnMirror = false;
  std::size_t before = 0;
  Service(coder, u"TT64",
          {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
           {"SERVICESHEET",
            [&](QWidget* w) {
              before = coder.Device().queries.size();
              auto* button = On<QPushButton>(w, "PS_SETUP", 1240);
              QTimer::singleShot(0, button, [button] { button->click(); });
            }},
           {"FORMATORIENTATION",
            [&](QWidget* d) {
              startsOnMirror = d->findChild<QRadioButton*>(QStringLiteral("1332"))->isChecked();  // the coder's 2
              d->findChild<QRadioButton*>(QStringLiteral("1331"))->setChecked(true);
              d->findChild<QPushButton*>(QStringLiteral("1"))->click();
            }},
           {"SERVICESHEET", [](QWidget* w) { Quit(w); }}});
  EXPECT_TRUE(startsOnMirror);
  const std::vector<std::string> queries = Sent(coder);
  const std::vector<std::string> sent(queries.begin() + std::ptrdiff_t(before), queries.end());
  const std::vector<std::string> expected = {"ZF3", "ZRE"};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(coder.Device().orientation, 3);
}

// The print-head dialog behind the service credential asked again: the counter reset, the
// history listed, and the head's resistance set within the coder's limits; from the
// resistance button without the password and with the counter disabled.
TEST_F(CoderService, ThePrintHeadDialogResetsTheCounterAndSetsTheResistance) {
  SetCredential();
  testsupport::CoderLinePeer coder;
  testsupport::CoderDeviceState d = LongFormCoder();
  d.history = {{1205, "150349", 3}, {1190, "010150", 4}};
  coder.SetDevice(d);
  testsupport::ModalBoxAnswers boxes({{"CoderResetMaintenance", true}});
  std::string counter;
  int historyLines = 0;
  bool resistanceOnlyEnabled = true;
  std::vector<std::string> sent;
  std::size_t before = 0;
  const auto open = [](int id) {
    return [id](QWidget* w) {
      auto* button = On<QPushButton>(w, "PS_SETUP", id);
      QTimer::singleShot(0, button, [button] { button->click(); });
    };
  };
  Service(coder, u"TT53",
          {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, "secret"); }},
           {"SERVICESHEET", open(1200)},
           {"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
           {"TT53PRINTHEAD",
            [&](QWidget* h) {
              historyLines = h->findChild<QListWidget*>(QStringLiteral("1263"))->count();
              before = coder.Device().queries.size();
              h->findChild<QPushButton*>(QStringLiteral("1262"))->click();
              counter = h->findChild<QLabel*>(QStringLiteral("1260"))->text().toStdString();
              auto* set = h->findChild<QPushButton*>(QStringLiteral("1261"));
              QTimer::singleShot(0, set, [set] { set->click(); });
            }},
           {"SETHEADRESISTANCE",
            [&](QWidget* r) {
              r->findChild<QLineEdit*>(QStringLiteral("1311"))->setText("12a");
              r->findChild<QLineEdit*>(QStringLiteral("1310"))->setText("1200");
              r->findChild<QPushButton*>(QStringLiteral("1"))->click();  // refused: the serial number
              r->findChild<QLineEdit*>(QStringLiteral("1311"))->setText("42");
              r->findChild<QPushButton*>(QStringLiteral("1"))->click();
            }},
           {"TT53PRINTHEAD",
            [&](QWidget* h) {
              const std::vector<std::string> q = coder.Device().queries;
              sent.assign(q.begin() + std::ptrdiff_t(before), q.end());
              static_cast<QDialog*>(h)->reject();
            }},
           {"SERVICESHEET", open(1237)},
           {"TT53PRINTHEAD",
            [&](QWidget* h) {
              resistanceOnlyEnabled = h->findChild<QPushButton*>(QStringLiteral("1262"))->isEnabled();
              static_cast<QDialog*>(h)->reject();
            }},
           {"SERVICESHEET", [](QWidget* w) { Quit(w); }}});
  EXPECT_EQ(historyLines, 2);
  EXPECT_EQ(counter, "0");
  const std::vector<std::string> expected = {"ZM", "ZRM", "ZN0042", "P1200", "ZRI"};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(coder.Device().resistance, 1200);
  EXPECT_EQ(coder.Device().headSerial, 42);
  EXPECT_FALSE(resistanceOnlyEnabled);
  std::vector<std::string> names;
  for (const auto& b : boxes.ShownSoFar()) names.push_back(b.name);
  const std::vector<std::string> boxesShown = {"CoderResetMaintenance", "CoderBadSerial"};
  EXPECT_EQ(names, boxesShown);
}

// PRINTSIGNAL: the buffer read with "R32", the edge from the limits reply where the coder
// has one; OK sends the edge ("X08" with extended status) and the buffer ("X14").
TEST_F(CoderService, ThePrintSignalDialogSendsTheBufferAndTheEdge) {
  SetCredential();
  struct Case {
    const char* name;
    bool extended;
    bool offShown, edgeEnabled, risingShown;
    std::vector<std::string> sent;
  } cases[] = {
      {"a TT64 without an edge", false, true, false, false, {"R32", "X140", "ZRE"}},
      {"extended status with the rising edge", true, true, true, true, {"R32", "X081", "X140", "ZRE", "R23"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::CoderLinePeer coder;
    testsupport::CoderDeviceState d = c.extended ? LongFormCoder() : testsupport::CoderDeviceState{};
    if (c.extended) d.printerType = 12;
    d.signalOff = 1;
    coder.SetDevice(d);
    bool offShown = false, edgeEnabled = true, risingShown = false;
    std::size_t before = 0;
    Service(coder, c.extended ? u"NG8" : u"TT64",
            {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
             {"SERVICESHEET",
              [&](QWidget* w) {
                before = coder.Device().queries.size();
                auto* button = On<QPushButton>(w, "PS_SETUP", 1243);
                QTimer::singleShot(0, button, [button] { button->click(); });
              }},
             {"PRINTSIGNAL",
              [&](QWidget* p) {
                offShown = p->findChild<QRadioButton*>(QStringLiteral("1371"))->isChecked();
                edgeEnabled = p->findChild<QRadioButton*>(QStringLiteral("1373"))->isEnabled();
                risingShown = p->findChild<QRadioButton*>(QStringLiteral("1373"))->isChecked();
                p->findChild<QRadioButton*>(QStringLiteral("1370"))->setChecked(true);  // buffer on
                p->findChild<QPushButton*>(QStringLiteral("1"))->click();
              }},
             {"SERVICESHEET", [](QWidget* w) { Quit(w); }}});
    EXPECT_EQ(offShown, c.offShown);
    EXPECT_EQ(edgeEnabled, c.edgeEnabled);
    EXPECT_EQ(risingShown, c.risingShown);
    const std::vector<std::string> queries = Sent(coder);
    const std::vector<std::string> sent(queries.begin() + std::ptrdiff_t(before), queries.end());
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(coder.Device().signalOff, 0);
    EXPECT_TRUE(coder.Device().refused.empty());
  }
}

// The driver and its modules loaded from a folder of their own, where the service writes
// its settings file.
class CoderServiceFolder : public CoderService {
 protected:
  void LoadFromOwnFolder() {
    for (const char* f : {"DrvCoder.d32", "DrvCoder.atx", "CoderDialogs.so", "DriverBoxes.so", "PortWizard.so"})
      if (!std::filesystem::exists(own_.path() / f))
        std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / f, own_.path() / f);
    label.printer.FreeLabelDriver(nullptr);
    label.printer.SetDriverFolder(own_.path());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvCoder", nullptr), 1);
  }
  testsupport::TempFolder own_;
};

// KODERPARAMS from the speed button of a continuous-motion coder: a delay that is not a
// number keeps the dialog open; 0 is written to the settings file and sent as "ZG0000".
TEST_F(CoderServiceFolder, KoderParamsWritesTheSettingsFileAndSendsTheDelay) {
  SetCredential();
  ASSERT_NO_FATAL_FAILURE(LoadFromOwnFolder());
  testsupport::CoderLinePeer coder;
  coder.SetDevice(LongFormCoder());
  bool speedHidden = false, stayed = false;
  std::string button;
  std::size_t before = 0;
  Service(coder, u"TT53CM",
          {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
           {"SERVICESHEET",
            [&](QWidget* w) {
              speedHidden = On<QLineEdit>(w, "PS_PARAMETERS", 1201)->isHidden();
              auto* speed = On<QPushButton>(w, "PS_PARAMETERS", 1205);
              button = speed->text().toStdString();
              before = coder.Device().queries.size();
              QTimer::singleShot(0, speed, [speed] { speed->click(); });
            }},
           {"KODERPARAMS",
            [&](QWidget* d) {
              auto* delay = d->findChild<QLineEdit*>(QStringLiteral("1320"));
              EXPECT_EQ(delay->text(), QStringLiteral("0"));
              delay->setText(QStringLiteral("12a"));
              d->findChild<QPushButton*>(QStringLiteral("1"))->click();
              stayed = d->isVisible();
              delay->setText(QStringLiteral("0"));
              d->findChild<QCheckBox*>(QStringLiteral("1321"))->click();
              d->findChild<QPushButton*>(QStringLiteral("1"))->click();
            }},
           {"SERVICESHEET", [](QWidget* w) { Quit(w); }}});
  EXPECT_TRUE(speedHidden);
  EXPECT_EQ(button, "Coder parameters");
  EXPECT_TRUE(stayed);
  const std::vector<std::string> queries = Sent(coder);
  const std::vector<std::string> sent(queries.begin() + std::ptrdiff_t(before), queries.end());
  const std::vector<std::string> expected = {"ZG0000", "ZP1", "ZE0"};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(coder.Device().printSignal, 1);
  // the file as Python's configparser reads it
  int status = 0;
  const std::string read = testsupport::RunCommand(
      "python3 -c " +
          testsupport::ShellQuote("import configparser,sys\n"
                                  "c = configparser.ConfigParser()\n"
                                  "c.read(sys.argv[1])\n"
                                  "k = c['KoderParameters']\n"
                                  "print(k['PrintDelay'], k['PrintSignal'], k['PrintEnable'])") +
          " " + testsupport::ShellQuote((own_.path() / "CoderSvc.ini").string()),
      &status);
  EXPECT_EQ(status, 0) << read;
  EXPECT_EQ(read, "0 1 0\n");
}

// An engine that speaks German ("de") gets the sheet in the German texts of the driver's file,
// English where the file has none; another language keeps the English.
TEST_F(CoderServiceFolder, AGermanEngineGetsTheGermanTexts) {
  SetCredential();
  std::ofstream(own_.path() / "DrvCoder.atx")
      << "[Program]\r\nIDS_PROGRAM = DrvCoderDriver\r\n[Languages]\r\neng = English\r\nDEM = Deutsch\r\n"
         "[English]\r\nIDS_PARAMETERS = \"Parameters\"\r\nIDS_LANGUAGE = \"Language\"\r\n"
         "[Deutsch]\r\nIDS_PARAMETERS = \"Parameter\"\r\n";
  ASSERT_NO_FATAL_FAILURE(LoadFromOwnFolder());
  struct Case {
    char first, second;
    const char* parameters;
  } cases[] = {{'d', 'e', "Parameter"}, {'E', 'N', "Parameters"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    label.formatValues[0] = c.first;
    label.formatValues[1] = c.second;
    Function(subcode::ServerFunction, reinterpret_cast<PrnWord>(&label));
    testsupport::CoderLinePeer coder;
    std::string first, language;
    Service(coder, u"TT64",
            {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
             {"SERVICESHEET", [&](QWidget* w) {
                auto* tabs = w->findChild<QTabWidget*>();
                first = tabs->tabText(0).toStdString();
                language = tabs->tabText(tabs->count() - 1).toStdString();
                Quit(w);
              }}});
    EXPECT_EQ(first, c.parameters);
    EXPECT_EQ(language, "Language");  // no German text: the English one
  }
}

// A coder that cannot be reached: the status line and a box say which port.
TEST_F(CoderService, APortThatDoesNotOpenIsToldOnTheParametersPage) {
  SetCredential();
  Map("COM3", (config_.path() / "no-such-terminal").string());
  Params(u"TT64");
  Function(subcode::PortText, reinterpret_cast<PrnWord>(u"COM3"));
  testsupport::ModalBoxAnswers boxes({});
  std::string status;
  ModalSteps driver({{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
                     {"SERVICESHEET", [&](QWidget* w) {
                        status = On<QLabel>(w, "PS_PARAMETERS", 1199)->text().toStdString();
                        Quit(w);
                      }}});
  EXPECT_EQ(Function(subcode::ServiceDialog), 1u);
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(status, "Cannot open port: COM3");
  ASSERT_EQ(boxes.ShownSoFar().size(), 1u);
  EXPECT_EQ(boxes.ShownSoFar()[0].name, "CoderCannotOpenPort");
  EXPECT_EQ(boxes.ShownSoFar()[0].text, "Cannot open port: COM3");
}

// SELECTPORT: only names a service exchange can use, each once; a single one confirms itself;
// none leaves OK disabled and Cancel answers 0.
TEST(CoderSelectPort, ListsUsablePortsOnceAndConfirmsASingleOne) {
  EnsureDialogTestApp();
  struct Case {
    std::vector<std::string> ports;
    std::vector<std::string> listed;
    int answer;
    const char* chosen;
  } cases[] = {
      {{"LPT1", "LPT2"}, {}, 0, ""},
      {{"COM1", "LPT1", "COM1"}, {"COM1"}, 1, "COM1"},
      {{"COM1", "COM12", "COM123", "ip:10.0.0.5:9100"}, {"COM1", "COM12", "ip:10.0.0.5:9100"}, 1, "COM12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ports.front());
    std::vector<std::string> listed;
    bool okEnabled = true;
    ModalSteps user({{"SELECTPORT", [&](QWidget* w) {
                        auto* list = w->findChild<QComboBox*>(QStringLiteral("1350"));
                        for (int i = 0; i < list->count(); ++i) listed.push_back(list->itemText(i).toStdString());
                        okEnabled = w->findChild<QPushButton*>(QStringLiteral("1"))->isEnabled();
                        if (c.answer)
                          w->findChild<QPushButton*>(QStringLiteral("1"))->click();
                        else
                          w->findChild<QPushButton*>(QStringLiteral("2"))->click();
                      }}});
    std::string chosen = "COM12";  // the port chosen last
    const bool single = c.listed.size() == 1;
    EXPECT_EQ(CoderDialogs_SelectPort(nullptr, &c.ports, &chosen), c.answer);
    if (!single) {
      EXPECT_TRUE(user.Done());
      EXPECT_EQ(listed, c.listed);
      EXPECT_EQ(okEnabled, !c.listed.empty());
    }
    if (c.answer) {
      EXPECT_EQ(chosen, c.chosen);
    }
  }
}

// A job started while the sheet is open is refused and writes nothing.
TEST_F(CoderService, AJobWhileTheSheetIsOpenIsRefused) {
  SetCredential();
  testsupport::CoderLinePeer coder;
  int started = -1;
  Service(coder, u"TT64",
          {{"SYSPASSWORD", [](QWidget* w) { TypePassword(w, kCredential); }},
           {"SERVICESHEET", [&](QWidget* w) {
              testsupport::ModalBoxAnswers boxes({});
              const std::string port = "COM1";
              started = Start(u"C:\\Labels\\box.lbl", 1, &port);
              Quit(w);
            }}});
  EXPECT_EQ(started, 0);
  EXPECT_EQ(coder.Model().printed.size(), 0u);
}

}  // namespace
