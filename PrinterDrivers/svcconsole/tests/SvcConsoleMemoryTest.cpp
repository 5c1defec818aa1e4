// The memory window against the printer model: the stored formats of either dialect, the
// deletes of chosen ones and the two questions before a reset.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/svcconsole/PanelMemoryDialog.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "PrinterDrivers/svcconsole/tests/SvcConsoleLink.h"

namespace {

// Runs the memory window over a printer model in the same process, so that a click ends as command
// text in `sent` and as a change in the model's formats. Each test fills the model before the
// dialog starts, since the list shows what the start read from it. Answers to the message boxes
// are laid out by id in a HostAnswerTable before the click that raises them, with 1 for Yes and 0
// for No.
class SvcConsoleMemory : public ::testing::Test {
 protected:
  void SetUp() override { EnsureDialogTestApp(); }
  QStringList Listed(svc::PanelMemoryDialog& d) {
    QStringList names;
    auto* list = d.findChild<QListWidget*>(QStringLiteral("3017"));
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }
  // Declared before the session, so the stepping clock is in place when the session is built and
  // is taken down after it.
  svctest::SteppingTicks ticks;
  svctest::ModelLink link;
  svc::PanelSession session{link.Channel(), {}, {}, {}};
};

TEST_F(SvcConsoleMemory, ListsTheFormatsOfEitherDialect) {
  for (bool angle : {false, true}) {
    SCOPED_TRACE(angle);
    // A fresh link for each dialect, so `sent` holds the traffic of this one start and nothing
    // from the turn before.
    svctest::ModelLink printer;
    // LABEL2 goes in before LABEL1, while the list is expected in name order.
    printer.model.formats["LABEL2"].angle = angle;
    printer.model.formats["LABEL1"].angle = angle;
    svc::PanelSession s{printer.Channel(), {}, {}, {}};
    // The session must speak the dialect the formats were stored in: true gives commands in angle
    // brackets, false in braces.
    s.printer.angle = angle;
    s.printer.model = angle ? 14 : 0;
    svc::PanelMemoryDialog d(nullptr, s);
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(Listed(d), (QStringList{QStringLiteral("LABEL1"), QStringLiteral("LABEL2")}));
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("3015"))->text().toULongLong(), printer.model.FreeMemory());
    EXPECT_EQ(printer.sent, angle ? "<M?><LL>" : "{M?}{FL}");
  }
}

TEST_F(SvcConsoleMemory, DeletesTheChosenFormatsAndAsksTwiceBeforeAReset) {
  // Naming the key is enough to create a format with default contents.
  for (const char* name : {"A", "B", "C", "D"}) link.model.formats[name];
  svc::PanelMemoryDialog d(nullptr, session);
  ASSERT_TRUE(d.Start());
  auto* list = d.findChild<QListWidget*>(QStringLiteral("3017"));
  EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("3018"))->isEnabled());
  // Rows 0, 2 and 3 are A, C and D, which leaves B as the one format to survive.
  for (int i : {0, 2, 3}) list->item(i)->setSelected(true);
  HostAnswerTable boxes({{"SVCPANELCLEARFORMATS", 1}, {"SVCPANELRESET", 0}, {"SVCPANELRESET", 1}, {"SVCPANELRESETSURE", 0}});
  // Drops the reads made by the start, so the next comparison sees the delete's traffic alone.
  link.sent.clear();
  d.findChild<QPushButton*>(QStringLiteral("3018"))->click();
  // One delete command goes out for each chosen format, then the free memory and the list are read
  // again.
  EXPECT_EQ(link.sent, "{FD,A}{FD,C}{FD,D}{M?}{FL}");
  EXPECT_EQ(Listed(d), QStringList{QStringLiteral("B")});
  link.sent.clear();
  d.findChild<QPushButton*>(QStringLiteral("3020"))->click();
  d.findChild<QPushButton*>(QStringLiteral("3020"))->click();
  EXPECT_EQ(link.sent, "") << "No at either question sends nothing";
  // One box for the clear, one for the first reset click (No), two for the second (Yes, then No):
  // four in all.
  EXPECT_EQ(boxes.AskedSoFar().size(), 4u);
  HostAnswerTable yes({{"SVCPANELCLEARALL", 1}});
  d.findChild<QPushButton*>(QStringLiteral("3019"))->click();
  EXPECT_TRUE(link.model.formats.empty());
  EXPECT_TRUE(Listed(d).isEmpty());
  EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("3019"))->isEnabled());
}

}  // namespace
