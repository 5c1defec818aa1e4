// The time and date window against the printer model: what it shows, what it sends and when
// it reports the clock as set.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "PrinterDrivers/svcconsole/PanelTimeDialog.h"
#include "PrinterDrivers/svcconsole/tests/SvcConsoleLink.h"
#include "testsupport/LocalTime.h"

namespace {

// Checks the time and date window in both directions: the model's groups P7 and PO fill the
// rollover and offset controls at the start, and the buttons send the controls back as commands
// that change those groups. Controls are found by their number as object name. Tests that follow a
// running clock show the dialog and let the event loop turn until the field fills, while those on
// offset and rollover compare right after the click.
class SvcConsoleTime : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureDialogTestApp();
    // The order matters: entry 2 of combo box 3061, then 6 for edit 3062 and 30 for edit 3064.
    link.model.groups["P7"] = {"2", "6", "30"};
    link.model.groups["PO"] = {"-5", "-30"};
  }
  QLineEdit* Edit(svc::PanelTimeDialog& d, int id) { return d.findChild<QLineEdit*>(QString::number(id)); }
  QPushButton* Button(svc::PanelTimeDialog& d, int id) { return d.findChild<QPushButton*>(QString::number(id)); }

  svctest::SteppingTicks ticks;
  svctest::ModelLink link;
  svc::PanelSession session{link.Channel(), {}, {}, {}};
};

TEST_F(SvcConsoleTime, ShowsAndSendsTheOffsetAndTheRollover) {
  svc::PanelTimeDialog d(nullptr, session);
  ASSERT_TRUE(d.Start());
  EXPECT_TRUE(d.ClockReadable());
  EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("3061"))->currentIndex(), 2);
  EXPECT_EQ(Edit(d, 3062)->text(), QStringLiteral("06"));
  EXPECT_EQ(Edit(d, 3064)->text(), QStringLiteral("30"));
  // Shown padded to two digits after the sign, though the model holds "-5" and the command below
  // sends "-5" as well.
  EXPECT_EQ(Edit(d, 3069)->text(), QStringLiteral("-05"));
  EXPECT_EQ(Edit(d, 3070)->text(), QStringLiteral("-30"));
  HostAnswerTable boxes({{"SVCPANELOFFSETSET", 1}, {"SVCPANELROLLOVERSET", 1}});
  link.sent.clear();
  Button(d, 3073)->click();
  // The first number is the count of values that follow, here two.
  EXPECT_EQ(link.sent, "{POI,2,-5,-30}");
  EXPECT_EQ(link.model.groups["PO"], (std::vector<std::string>{"-5", "-30"}));
  // 24 is past the last hour of a day; one bad edit disables both send buttons, the offset's
  // included, until it is mended.
  Edit(d, 3062)->setText(QStringLiteral("24"));
  EXPECT_FALSE(Button(d, 3065)->isEnabled());
  EXPECT_FALSE(Button(d, 3073)->isEnabled());
  Edit(d, 3062)->setText(QStringLiteral("7"));
  EXPECT_TRUE(Button(d, 3065)->isEnabled());
  link.sent.clear();
  Button(d, 3065)->click();
  // Three values: the combo's index 2, the hour as typed without padding, and the untouched 30.
  EXPECT_EQ(link.sent, "{P7I,3,2,7,30}");
  EXPECT_EQ(link.model.groups["P7"], (std::vector<std::string>{"2", "7", "30"}));
  EXPECT_EQ(boxes.AskedSoFar().size(), 2u);
}

// The PC's clock is shown and sent as it is; the success box comes only when the printer's
// clock, read back, holds it. The printer's time is polled and shown.
TEST_F(SvcConsoleTime, SetsTheClockAndReadsItBack) {
  // Pins the PC's clock before the dialog exists, so that the shown and sent times can be compared
  // exactly.
  plat::ScopedClock pc(testsupport::LocalTimePoint(2024, 3, 9, 7, 5, 3));
  svc::PanelTimeDialog d(nullptr, session);
  ASSERT_TRUE(d.Start());
  d.show();
  // The field fills while events run, so the test waits for it, for at most 20 seconds of real
  // time.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Edit(d, 3054)->text().isEmpty(); }, 20000));
  EXPECT_EQ(Edit(d, 3054)->text(), QStringLiteral("2024-03-09 07:05:03"));
  HostAnswerTable boxes({{"SVCPANELCLOCKSET", 1}});
  link.sent.clear();
  Button(d, 3057)->click();
  // The read back follows in `sent`, so the text is cut after the first closing brace. The six
  // values run day, month, two-digit year, hour, minute, second: 9 March 2024, 07:05:03 becomes
  // 09,03,24,07,05,03.
  EXPECT_EQ(link.sent.substr(0, link.sent.find('}') + 1), "{PFI,6,09,03,24,07,05,03}");
  ASSERT_EQ(boxes.AskedSoFar().size(), 1u);
  EXPECT_EQ(boxes.AskedSoFar()[0].id, "SVCPANELCLOCKSET");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Edit(d, 3056)->text() == QStringLiteral("2024-03-09 07:05:03"); }, 20000));
  // a printer that keeps its old clock is not reported as set
  link.model.groups["PF"] = {"01", "01", "20", "00", "00", "00"};
  HostAnswerTable refused({{"SVCPANELCLOCKNOTSET", 1}});
  Button(d, 3057)->click();
  ASSERT_EQ(refused.AskedSoFar().size(), 1u);
  EXPECT_EQ(refused.AskedSoFar()[0].text, "T2298");
}

TEST_F(SvcConsoleTime, APrinterThatDoesNotAnswerIsNotPolled) {
  // Takes away the group SetUp stored, so the first read of the start finds nothing.
  link.model.groups.erase("P7");
  link.model.identification.clear();
  svc::PanelTimeDialog d(nullptr, session);
  ASSERT_TRUE(d.Start());
  d.show();
  EXPECT_FALSE(d.ClockReadable());
  // The PC's time appearing shows that the window has been updating, which gives the empty printer
  // field and the single read below their meaning.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Edit(d, 3054)->text().isEmpty(); }, 20000));
  EXPECT_TRUE(Edit(d, 3056)->text().isEmpty());
  EXPECT_EQ(link.sent, "{P7O}") << "nothing polled";
}

TEST_F(SvcConsoleTime, QuitAsksAboutUnsentChanges) {
  svc::PanelTimeDialog d(nullptr, session);
  ASSERT_TRUE(d.Start());
  d.show();
  // Differs from the "-05" read at the start and is never sent, so it counts as an unsent change.
  Edit(d, 3069)->setText(QStringLiteral("3"));
  // One answer for each click on Quit: No for the first, Yes for the second.
  HostAnswerTable boxes({{"SVCPANELUNSENT", 0}, {"SVCPANELUNSENT", 1}});
  Button(d, 1)->click();
  EXPECT_TRUE(d.isVisible()) << "No keeps it open";
  Button(d, 1)->click();
  EXPECT_FALSE(d.isVisible());
  ASSERT_EQ(boxes.AskedSoFar().size(), 2u);
  EXPECT_EQ(boxes.AskedSoFar()[0].text, "T2260\nT2262");
}

}  // namespace
