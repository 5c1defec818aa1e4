// The run log: appended whole by every entry in the user's state folder, and never a window
// or a stop when it cannot be written.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <cstdlib>

#include "logoeditor/tests/LogoTestHost.h"

namespace {

// The state folder pointed at a temporary one for the test's length.
class StateHome {
 public:
  StateHome() {
    if (const char* old = std::getenv("XDG_STATE_HOME")) old_ = old, had_ = true;
    setenv("XDG_STATE_HOME", dir.path().c_str(), 1);
  }
  ~StateHome() {
    if (had_)
      setenv("XDG_STATE_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_STATE_HOME");
  }
  testsupport::TempFolder dir;

 private:
  std::string old_;
  bool had_ = false;
};

bool AnyMessageBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMessageBox*>(w)) return true;
  return false;
}

TEST(LogoTraceLog, EntriesAppendWholeInTheStateFolder) {
  StateHome home;
  const std::filesystem::path path = logo::TraceLog::DefaultPath();
  EXPECT_EQ(path, home.dir / "orvane" / "LogoEditor.log");
  const logo::TraceLog log(path);
  ASSERT_TRUE(log.Create());
  std::string want;
  for (const char* entry : {"UpdateImage failed", "OnPaint() called\n", "GetIniFileInfo failed", "SetIniFileInfo() called\n"}) {
    log.Write(entry);
    want += entry;
    EXPECT_EQ(testsupport::ReadAll(path), want) << entry;  // whole after every call
  }
  // an entry without a line end runs on into the next one
  EXPECT_EQ(want.substr(0, want.find('\n') + 1), "UpdateImage failedOnPaint() called\n");
  EXPECT_EQ(log.FailedWrites(), 0u);
}

TEST(LogoTraceLog, ARunLogsItsOperations) {
  int size[2] = {20, 20};
  logotest::LogoHost host({.logoSize = size});
  host.Open();
  host.Show(50, 50);
  host.Close(true);
  const std::string text = host.LogText();
  for (const char* line : {"InitializeBitmapInfo() called\n", "GetIniFileInfo() called\n", "OnPaint() called\n",
                           "UpdateImage() called\n", "SaveCurrImage()  called\n", "~CChildView() called\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(LogoTraceLog, DeletedLogShowsNoWindowAndTheRunGoesOn) {
  logotest::EnsureApp();
  int size[2] = {20, 20};
  logotest::LogoHost host({.logoSize = size});
  logo::LogoView& view = host.Open();
  std::filesystem::remove(host.state->log.Path());
  host.state->SetZoomPercent(300);
  view.OnToggleGrid();
  host.Show(80, 80);
  view.OnVScroll(logo::kLineDown);
  QApplication::processEvents();
  EXPECT_FALSE(AnyMessageBox());
  EXPECT_GT(host.state->log.FailedWrites(), 0u);
  EXPECT_FALSE(std::filesystem::exists(host.state->log.Path()));  // not made again
  HBITMAP back = host.Close(true);
  ASSERT_NE(back, nullptr);
  BITMAP bm{};
  ASSERT_NE(GetObject(back, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmWidth, 20);
}

}  // namespace
