// The "Critical Error!" dialog of the older port layer on the offscreen platform, its clock
// injected: left alone it ends as Cancel once ten seconds have passed on that clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <atomic>
#include <chrono>

#include "PrinterDrivers/framework/portrec/PortRec.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "platform/trace/Clock.h"
#include "testsupport/TempFolder.h"

namespace {

// The clock the dialog reads; a test moves it by hand, so ten seconds can pass without waiting for
// them.
std::atomic<std::uint32_t> gTicks{0};

class CriticalErrorDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureDialogTestApp();
    gTicks = 50000;
    // Installed before a dialog can start, so its start time is already taken from gTicks.
    plat::SetTickSource([] { return gTicks.load(); });
    record_ = PortRecOpenFlags((tmp_ / "out.prn").c_str(), "job", 1, nullptr, 0);
    ASSERT_TRUE(record_);
    PortRecInstallErrorDialog(record_, &abort_);
  }
  // Runs even when SetUp failed; record_ may then be null, which PortRecClose accepts.
  void TearDown() override {
    plat::SetTickSource({});
    PortRecClose(record_);
  }
  testsupport::TempFolder tmp_;
  PortRec* record_ = nullptr;
  // Starts at 5, neither of the values the tests expect, so both the 1 after Cancel and the 0
  // after Retry prove a write.
  volatile int abort_ = 5;
};

TEST_F(CriticalErrorDialog, UnansweredEndsAsCancelAfterTenSecondsOfItsClock) {
  QString title, message;
  bool openAt9999 = false;
  // The dialog blocks its caller, so the checks are queued beforehand and run inside its own event
  // loop.
  QTimer::singleShot(50, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->objectName(), "CRITICALERROR");
    title = box->windowTitle();
    message = box->findChild<QLabel*>("10")->text();
    gTicks += 9999;
    // The box pointer is captured by value because the outer lambda has returned by the time this
    // runs. The clock then stands at 59999, one tick short of the limit; adding 1 makes it 60000,
    // which is 10000 after the start.
    QTimer::singleShot(1300, [&openAt9999, box] {  // a tick of the dialog's timer has passed
      openAt9999 = QApplication::activeModalWidget() == box;
      gTicks += 1;
    });
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ShowCriticalErrorDialog("COM3", record_), 2);
  // Real time stays below ten seconds, which shows that the injected clock ended the dialog and
  // not the real one.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
  EXPECT_EQ(title, "Critical Error!");
  EXPECT_EQ(message, "COM3");
  EXPECT_TRUE(openAt9999);
  EXPECT_EQ(abort_, 1);
}

TEST_F(CriticalErrorDialog, StandsCentredAboveAllAndRetryClearsTheCallersFlag) {
  QTimer::singleShot(50, [] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    const QRect area = box->screen()->availableGeometry();
    const QRect frame = box->frameGeometry();
    // The free space on opposite sides may differ by one pixel, since an odd remainder cannot be
    // halved.
    EXPECT_NEAR(frame.left() - area.left(), area.right() - frame.right(), 1);
    EXPECT_NEAR(frame.top() - area.top(), area.bottom() - frame.bottom(), 1);
    box->findChild<QPushButton*>("1")->click();
  });
  EXPECT_EQ(ShowCriticalErrorDialog("COM3", record_), 1);
  EXPECT_EQ(abort_, 0);
  // A zeroed record lacks the check word, so 0 comes back at once and no dialog waits for an
  // answer.
  PortRec forged{};
  EXPECT_EQ(ShowCriticalErrorDialog("COM3", &forged), 0);
}

}  // namespace
