// The copied connection information as another program reads it from a real X server:
// this test program runs again under Xvfb on the xcb platform, copies, and has xclip read
// the clipboard while it keeps serving it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <cstdlib>

#include "modules/dblink/ui/DbInfoDialog.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "testsupport/VirtualDisplay.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace {

namespace tdb = testsupport::db;
// The parent test sets this variable in front of its command, and the child test looks for it. An
// ordinary run of the whole program finds it unset, so the child skips and does not depend on the
// display and platform the parent arranges.
constexpr const char* kChildVariable = "DBLINK_CLIPBOARD_CHILD";

TEST(InfoClipboardChild, CopyAndReadWithXclip) {
  if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs only under InfoClipboard.XclipReadsTheCopiedText";
  tdb::UseTestOdbcConfig();
  testsupport::TempFolder folder;
  std::string error;
  auto conns = tdb::WriteSqliteConnection(folder.path(), "Shop", "orders",
                                          "CREATE TABLE orders(id INTEGER, name TEXT);",
                                          {{"id", "", "", ""}, {"name", "Product", "", ""}}, &error);
  ASSERT_FALSE(conns.empty()) << error;
  auto session = dialogtest::MakeSession(conns);
  dblink::DbInfoDialog dialog(*session, u"Shop");
  ASSERT_TRUE(dialog.Prepare());
  {
    dialogtest::MessageBoxes boxes;
    dialog.OnCopyInformation();
    ASSERT_EQ(boxes.texts.size(), 1u);
  }
  QProcess xclip;
  xclip.start("xclip", {"-o", "-selection", "clipboard"});
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The owner of an X selection hands over its data on request, through its own event loop. A
  // blocking wait for xclip would leave that request unanswered and both programs waiting, so the
  // loop pumps events in short slices until xclip ends or 20 seconds have passed.
  while (xclip.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < until)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(xclip.state(), QProcess::NotRunning);
  EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
  EXPECT_EQ(xclip.readAllStandardOutput().toStdString(), QString::fromStdU16String(dialog.CopyText()).toStdString());
}

TEST(InfoClipboard, XclipReadsTheCopiedText) {
  const testsupport::VirtualDisplay display("1024x768x24");
  ASSERT_TRUE(display.ready);
  int status = -1;
  const std::string out = testsupport::RunCommand(
      std::string(kChildVariable) + "=1 QT_QPA_PLATFORM=xcb DISPLAY=" + display.Name() + " timeout 120 " +
          testsupport::ShellQuote(testsupport::ProgramDir() + "/DbLinkDialogTests") +
          " --gtest_filter=InfoClipboardChild.* 2>&1",
      &status);
  EXPECT_EQ(status, 0) << out;
  // A skipped test or a filter that matches nothing also ends with status 0. The passed count and
  // the missing SKIPPED are what prove that the child really copied and compared the text.
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
  EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
}

}  // namespace
