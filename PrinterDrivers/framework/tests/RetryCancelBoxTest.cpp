// The ports' Retry/Cancel boxes on the offscreen platform: the critical-error box closes
// itself as Cancel when nobody answers, and its answer sets the caller's abort flag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/dialogs/RetryCancelBox.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"
#include "testsupport/TempFolder.h"

namespace {

struct Seen {
  QString title, text, message, retry;
  QStringList strays;  // words of the box that its shipped file lacks
};

// Once the box is up: notes what it shows and, unless `button` is empty, presses that button.
void Answer(Seen* seen, const char* button) {
  QTimer::singleShot(50, [seen, button] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    seen->title = box->windowTitle();
    const auto labels = box->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    seen->text = labels[0]->text();
    seen->message = box->findChild<QLabel*>("10")->text();
    seen->strays = WordsNotShipped(box, ShippedWords("PrinterDrivers/framework/dialogs/DriverBoxes.atx"));
    seen->retry = box->findChild<QPushButton*>("1")->text();
    if (*button) box->findChild<QPushButton*>(button)->click();
  });
}

TEST(RetryCancelBox, UnansweredClosesAsCancel) {
  EnsureDialogTestApp();
  Seen seen;
  Answer(&seen, "");
  EXPECT_EQ(RetryCancelBox("Critical Error!", "Cannot write to device", "LPT1", 1), 0);
  EXPECT_EQ(seen.title, "Critical Error!");
  EXPECT_EQ(seen.text, "Cannot write to device");
  EXPECT_EQ(seen.message, "LPT1");
  EXPECT_EQ(seen.retry, "Retry");
  // the caller's words aside, the box's own come from its file
  EXPECT_EQ(seen.strays.join(" | ").toStdString(), "Critical Error! | Cannot write to device | LPT1");
}

TEST(RetryCancelBox, CriticalErrorAnswerSetsTheAbortFlag) {
  EnsureDialogTestApp();
  SetCriticalErrorPrompt(nullptr);
  testsupport::TempFolder tmp;
  PORT_RECORD* port = PortOpenDefault((tmp / "out.prn").c_str(), "job", 1, nullptr, 0);
  ASSERT_TRUE(port);
  volatile int abortFlag = 7;
  PortSetErrorHandler(port, &ShowCriticalError, &abortFlag);
  const struct {
    const char* button;  // "1" Retry, "2" Cancel
    int result, flag;
  } cases[] = {{"1", 1, 0}, {"2", 0, 1}};
  for (const auto& c : cases) {
    Seen seen;
    Answer(&seen, c.button);
    EXPECT_EQ(ShowCriticalError("Printer \"LPT1\" is off line", port), c.result);
    EXPECT_EQ(abortFlag, c.flag);
    EXPECT_EQ(seen.title, "Critical Error!");
    EXPECT_EQ(seen.message, "Printer \"LPT1\" is off line");
  }
  PortRelease(port);
}

}  // namespace
