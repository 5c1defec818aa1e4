// The main window's state over the program's life, offscreen: `[WindowSize] Maximized` as
// the user maximises and restores, the placement stored at the close and taken at the next
// start, a remote start's minimised window, and the recent-file list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <QLabel>
#include <QPushButton>

#include "designer/shell/AboutBox.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/DesignerWindow.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "testsupport/TempFolder.h"
#include "ui/tests/UiTestApp.h"

namespace {

namespace fs = std::filesystem;
using designertest::IniValue;

// The application exists before anything of the engine could make a GUI-less one.
struct AppFirst {
  AppFirst() { uitest::EnsureApp(); }
};

struct WindowFixture : testing::Test {
  AppFirst app;
  WindowFixture() {
    tmp.Write("Ovn.ini", "[WindowSize]\r\nMaximized=0\r\n");
    state.settingsFile = plat::WideFromPath(tmp / "Ovn.ini");
    state.programTitle = u"Orvane Designer";
  }
  std::string Maximized() const { return IniValue(tmp / "Ovn.ini", "WindowSize", "Maximized"); }
  void SetMaximized(const char* value) { tmp.Write("Ovn.ini", std::string("[WindowSize]\r\nMaximized=") + value + "\r\n"); }

  testsupport::TempFolder tmp;
  designer::DesignerStartup state;
  designer::WindowProfile profile{QString::fromStdString((tmp / "Orvane7.ini").string()), "/opt/ovn/OVN"};
};

TEST_F(WindowFixture, MaximisingAndRestoringWriteTheSettingAtOnce) {
  designer::DesignerWindow window(state, profile);
  EXPECT_EQ(window.windowTitle(), "Orvane Designer");
  EXPECT_FALSE(window.windowIcon().isNull());
  state.switches.maximise = true;
  window.ShowFirst();
  EXPECT_TRUE(window.isMaximized());
  EXPECT_EQ(Maximized(), "0");  // the maximise option is not the user's maximising
  window.showNormal();
  EXPECT_EQ(Maximized(), "0");
  window.showMaximized();
  EXPECT_EQ(Maximized(), "1");
  window.showNormal();
  EXPECT_EQ(Maximized(), "0");
  // a window restored from the task bar is not restored from maximised
  SetMaximized("7");
  window.showMinimized();
  window.showNormal();
  EXPECT_EQ(Maximized(), "7");
}

TEST_F(WindowFixture, TheCloseStoresThePlacementAndTheNextStartTakesIt) {
  QPoint corner;
  {
    designer::DesignerWindow window(state, profile);
    window.ShowFirst();
    window.setGeometry(100, 120, 640, 480);
    corner = window.frameGeometry().topLeft();
    window.close();
  }
  designer::WindowPlacement p;
  ASSERT_TRUE(profile.ReadPlacement(p));
  EXPECT_EQ(p.right - p.left, 640);
  EXPECT_EQ(p.bottom - p.top, 480);
  EXPECT_EQ(p.showCmd, 1);
  EXPECT_EQ(p.flags, 0);
  designer::DesignerWindow next(state, profile);
  next.ShowFirst();
  EXPECT_EQ(next.geometry().size(), QSize(640, 480));
  EXPECT_EQ(next.frameGeometry().topLeft(), corner);
  EXPECT_FALSE(next.isMaximized());
}

// The first start, and a stored placement whose title bar would be off the work area, both
// show the window whole on the work area, centred and of a size to work in.
TEST_F(WindowFixture, AFirstStartOrAPlacementOffTheWorkAreaIsCentredOnIt) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    bool firstStart;
    designer::WindowPlacement stored;
  } cases[] = {
      {"first start", true, designer::WindowPlacement{}},
      {"title above the screen", false, {area.width() / 4, -30, area.width() / 4 + 500, 370, 0, 1}},
      {"left of the screen", false, {-1200, 40, -200, 500, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(profile.WritePlacement(c.stored));
    state.firstStart = c.firstStart;
    designer::DesignerWindow window(state, profile);
    window.ShowFirst();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 2);
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 2);
    EXPECT_GE(window.width(), area.width() * 3 / 4);
    EXPECT_GE(window.height(), area.height() * 3 / 4);
    window.hide();
  }
}

TEST_F(WindowFixture, AWindowClosedMaximisedStartsMaximised) {
  {
    designer::DesignerWindow window(state, profile);
    window.ShowFirst();
    window.showMaximized();
    window.close();
  }
  designer::WindowPlacement p;
  ASSERT_TRUE(profile.ReadPlacement(p));
  EXPECT_EQ(p.showCmd, 3);
  EXPECT_EQ(p.flags, 2);
  designer::DesignerWindow next(state, profile);
  next.ShowFirst();
  EXPECT_TRUE(next.isMaximized());
}

// The first show by the command line, over a profile that stored a normal window.
struct ShowCase {
  const char* name;
  std::u16string line;
  bool minimised, maximised;
};
// printed by name: GoogleTest would otherwise print the struct's bytes, padding and all
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }
const ShowCase kShows[] = {
    {"Plain", u"", false, false},
    {"MaximiseOption", u"-M", false, true},
    {"MinimiseWinsOverMaximise", u"-I -M", true, false},
    {"RemoteStartEvenWithMaximise", u"-Z -M", true, false},
    {"W64", u"-w64", true, false},
};
class FirstShow : public WindowFixture, public testing::WithParamInterface<ShowCase> {};

TEST_P(FirstShow, FollowsTheOptions) {
  state.switches = designer::ParseCommandLine(GetParam().line);
  designer::DesignerWindow window(state, profile);
  window.ShowFirst();
  EXPECT_EQ(window.isMinimized(), GetParam().minimised);
  EXPECT_EQ(window.isMaximized() && !window.isMinimized(), GetParam().maximised);
}
INSTANTIATE_TEST_SUITE_P(Options, FirstShow, testing::ValuesIn(kShows),
                         [](const testing::TestParamInfo<ShowCase>& i) { return std::string(i.param.name); });

TEST_F(WindowFixture, AMinimisedRemoteWindowIsRestoredBeforeItsStateIsSaved) {
  state.switches = designer::ParseCommandLine(u"-Z");
  {
    designer::DesignerWindow window(state, profile);
    window.ShowFirst();
    window.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
    SetMaximized("0");
    window.close();
  }
  EXPECT_EQ(Maximized(), "1");
  designer::WindowPlacement p;
  ASSERT_TRUE(profile.ReadPlacement(p));
  EXPECT_EQ(p.showCmd, 3);

  // a normal start's minimised window is saved as it is
  state.switches = {};
  SetMaximized("0");
  {
    designer::DesignerWindow window(state, profile);
    window.ShowFirst();
    window.showMinimized();
    window.close();
  }
  EXPECT_EQ(Maximized(), "0");
  ASSERT_TRUE(profile.ReadPlacement(p));
  EXPECT_EQ(p.showCmd, 2);
}

TEST_F(WindowFixture, APrinterConfigurationOnlyStartShowsNoWindowAndClosesAfterTheDialog) {
  state.switches = designer::ParseCommandLine(u"-spc -M");
  int ran = 0;
  bool visibleMeanwhile = true;
  designer::DesignerWindow window(state, profile);
  state.printerConfiguration = [&] {
    ++ran;
    visibleMeanwhile = window.isVisible();
  };
  window.ShowFirst();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(state.switches.minimise);
  EXPECT_EQ(ran, 0);  // not before the event loop runs
  EXPECT_TRUE(QTest::qWaitFor([&] { return ran == 1; }, 5000));
  EXPECT_FALSE(visibleMeanwhile);
  EXPECT_FALSE(window.isVisible());
  // the hidden window's placement is not stored
  designer::WindowPlacement p;
  EXPECT_FALSE(profile.ReadPlacement(p));
}

TEST(AboutBox, ShowsTitleVersionAndMakerOnWhiteAndOpensItsHelpTopic) {
  uitest::EnsureApp();
  std::vector<int> topics;
  designer::AboutBox box("Orvane Designer", "Close", [&](int topic) { topics.push_back(topic); });
  box.show();
  EXPECT_TRUE(box.VersionLine().startsWith("Orvane Designer "));
  EXPECT_FALSE(box.CompanyLine().isEmpty());
  EXPECT_EQ(box.palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(box.findChild<QLabel*>()->pixmap().size(), QSize(240, 64));
  QTest::keyClick(&box, Qt::Key_F1);
  EXPECT_EQ(topics, std::vector<int>{10437});
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_FALSE(box.isVisible());
  // and a click on its button closes it
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  EXPECT_TRUE(box.windowFlags() & Qt::WindowCloseButtonHint);
  auto* close = box.findChild<QPushButton*>("close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), "Close");
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(RecentFiles, KeepsTheEightNewestOnceEachNewestFirst) {
  testsupport::TempFolder tmp;
  designer::WindowProfile profile(QString::fromStdString((tmp / "Orvane7.ini").string()), "/opt/ovn/OVN");
  for (int i = 1; i <= 10; ++i) profile.AddRecentFile(QString("/labels/%1.lbld").arg(i));
  QStringList files = profile.RecentFiles();
  ASSERT_EQ(files.size(), 8);
  EXPECT_EQ(files.front(), "/labels/10.lbld");
  EXPECT_EQ(files.back(), "/labels/3.lbld");
  profile.AddRecentFile("/labels/5.lbld");
  files = profile.RecentFiles();
  ASSERT_EQ(files.size(), 8);
  EXPECT_EQ(files.front(), "/labels/5.lbld");
  EXPECT_EQ(files.count("/labels/5.lbld"), 1);
  // Python's configparser reads the list from the profile file
  const std::string all = designertest::ReadFile(tmp / "Orvane7.ini");
  EXPECT_NE(all.find("File1=/labels/5.lbld"), std::string::npos) << all;
  // another installation has its own list
  designer::WindowProfile other(QString::fromStdString((tmp / "Orvane7.ini").string()), "/srv/ovn/OVN");
  EXPECT_TRUE(other.RecentFiles().isEmpty());
}

}  // namespace
