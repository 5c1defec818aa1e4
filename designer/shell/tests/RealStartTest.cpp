// Real starts of the program under Xvfb: the window's title and state as xwininfo and xprop
// (x11-utils) read them, closing it the way a window manager asks, the files it leaves, and
// a failed start that shows its message and no window.
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "designer/shell/tests/DesignerInstallation.h"
#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Eventually.h"
#include "testsupport/VirtualDisplay.h"

namespace {

using designertest::Installation;
using designertest::IniValue;
using testsupport::ChildProcess;
namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kLookEvery(200);

using Display = testsupport::VirtualDisplay;

// The id of the top-level window with that title, empty while there is none.
std::string WindowWithTitle(const Display& d, const std::string& title) {
  const std::string tree =
      testsupport::RunCommand("DISPLAY=" + d.Name() + " xwininfo -root -tree 2>/dev/null");
  const std::size_t at = tree.find("\"" + title + "\"");
  if (at == std::string::npos) return {};
  const std::size_t line = tree.rfind('\n', at);
  const std::size_t start = tree.find("0x", line == std::string::npos ? 0 : line);
  return tree.substr(start, tree.find(' ', start) - start);
}

std::string Properties(const Display& d, const std::string& id) {
  return testsupport::RunCommand("DISPLAY=" + d.Name() + " xprop -id " + id + " _NET_WM_STATE WM_HINTS");
}

// What a window manager sends when the user closes the window.
void AskToClose(const Display& d, const std::string& id) {
  ::Display* x = XOpenDisplay(d.Name().c_str());
  ASSERT_NE(x, nullptr);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = std::stoul(id, nullptr, 16);
  e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, e.xclient.window, False, NoEventMask, &e);
  XFlush(x);
  XCloseDisplay(x);
}

std::unique_ptr<ChildProcess> StartDesigner(const Display& d, const Installation& inst,
                                            const std::vector<std::string>& args) {
  std::filesystem::create_directories(inst.tmp / "run");
  std::filesystem::permissions(inst.tmp / "run", std::filesystem::perms::owner_all);
  // leaks inside libraries we do not own are not the program's (as in every test program)
  inst.tmp.Write("lsan.supp", "leak:libfontconfig\nleak:libQt6\nleak:libdbus\n");
  std::vector<std::string> argv = {"/usr/bin/env",
                                   "LSAN_OPTIONS=suppressions=" + (inst.tmp / "lsan.supp").string(),
                                   "XDG_RUNTIME_DIR=" + (inst.tmp / "run").string(),
                                   "DISPLAY=" + d.Name(),
                                   "QT_QPA_PLATFORM=xcb",
                                   "XDG_CONFIG_HOME=" + (inst.tmp / "config").string(),
                                   "OVN_AUTO_ANSWER=" + (inst.tmp / "answers.txt").string(),
                                   testsupport::BinDir() + "/OVN"};
  argv.insert(argv.end(), args.begin(), args.end());
  return std::make_unique<ChildProcess>(argv);
}

TEST(RealStart, TheWindowShowsWithTheTitleAndClosingEndsWithZero) {
  Display d;
  ASSERT_TRUE(d.ready);
  Installation inst;
  inst.tmp.Write("labels/a b/x.lbld", "not a label");
  const std::string label = (inst.tmp / "labels" / "a b" / "x.lbld").string();
  {
    // with a printer set up the command line's file is looked at, not the printer question asked
    auto s = inst.State();
    ASSERT_TRUE(designer::RunStartup(*s));
    clsPrinterConfig* p = PrintersOf(s->workspace)->GetPrinterByIndex(0, 1);
    p->SetIndex(0);
    p->SetDriverName(u"DrvZpl");
    p->SetPort(u"FILE:");
    ASSERT_TRUE(PrintersOf(s->workspace)->SavePrinters());
  }
  fs::remove(inst.tmp / "print.log");
  auto ovn = StartDesigner(d, inst, {"-W" + inst.setup().string(), label, "-M"});
  std::string id;
  // Each look starts xwininfo or xprop: looked for a few times a second, with the same
  // bound for each step, so that a loaded machine neither runs short of time nor is
  // loaded further by the looking.
  ASSERT_TRUE(testsupport::Eventually([&] { return !(id = WindowWithTitle(d, "Orvane Designer")).empty(); },
                                      std::chrono::seconds(60), kLookEvery))
      << designertest::ReadFile(inst.tmp / "answers.txt");
  EXPECT_TRUE(testsupport::Eventually(
      [&] { return Properties(d, id).find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos; },
      std::chrono::seconds(60), kLookEvery))
      << Properties(d, id);
  // the screenshot of the real start is kept beside the test programs
  const fs::path shot = fs::path(testsupport::BinDir()).parent_path() / "tests" / "screenshots" / "designer-start.png";
  fs::create_directories(shot.parent_path());
  testsupport::Eventually(
      [&] {
        testsupport::RunCommand("import -display " + d.Name() + " -window root " + testsupport::ShellQuote(shot.string()));
        // the ribbon, panes and status bar drawn: many colours, not a blank screen
        return std::stoi("0" + testsupport::RunCommand("identify -format %k " + testsupport::ShellQuote(shot.string()) +
                                                       " 2>/dev/null")) > 8;
      },
      std::chrono::seconds(60), std::chrono::milliseconds(500));
  EXPECT_GT(std::stoi("0" + testsupport::RunCommand("identify -format %k " + testsupport::ShellQuote(shot.string()))), 8)
      << shot;
  EXPECT_EQ(IniValue(inst.setup() / "Ovn.ini", "ProductInfo", "Name"), "Orvane Designer");
  // the window carries the program's icon
  const std::string icon =
      testsupport::RunCommand("DISPLAY=" + d.Name() + " xprop -id " + id + " _NET_WM_ICON | head -c 200");
  EXPECT_NE(icon.find("_NET_WM_ICON(CARDINAL)"), std::string::npos) << icon;
  AskToClose(d, id);
  EXPECT_EQ(ovn->Wait(std::chrono::seconds(60)), 0);
  const std::string log = designertest::ReadFile(inst.tmp / "print.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  // the command line's file (a blank in its folder kept) is not a label it can open: it is
  // reported, and stays off the recent-file list
  EXPECT_NE(designertest::ReadFile(inst.tmp / "answers.txt").find("a b/x.lbld"), std::string::npos);
  // the profile of this program folder got its first placement
  const std::string profile = designertest::ReadFile(inst.tmp / "config" / "OrvaneAS" / "Orvane7.ini");
  // closed maximised
  EXPECT_NE(profile.find("WindowPlacement\\ShowCmd=3"), std::string::npos) << profile;
  EXPECT_EQ(profile.find("Recent%20File%20List\\File1=" + label), std::string::npos) << profile;
}

TEST(RealStart, APrinterConfigurationOnlyStartShowsTheConfigurationAndEnds) {
  Display d;
  ASSERT_TRUE(d.ready);
  Installation inst;
  auto ovn = StartDesigner(d, inst, {"-W" + inst.setup().string(), "-spc"});
  EXPECT_EQ(ovn->Wait(std::chrono::seconds(60)), 0);
  const std::string answers = designertest::ReadFile(inst.tmp / "answers.txt");
  EXPECT_NE(answers.find("printers\tOrvane Designer\t"), std::string::npos) << answers;
  EXPECT_EQ(answers.find("message"), std::string::npos) << answers;
}

TEST(RealStart, ARefusedPasswordEndsTheProgram) {
  Display d;
  ASSERT_TRUE(d.ready);
  Installation inst;
  {
    auto s = inst.State();
    ASSERT_TRUE(designer::RunStartup(*s));
    PasswordsOf(s->workspace)->SetEditPassword(u"edit");
    ASSERT_TRUE(PasswordsOf(s->workspace)->WritePasswords());
  }
  fs::remove(inst.tmp / "print.log");
  auto ovn = StartDesigner(d, inst, {"-W" + inst.setup().string()});
  EXPECT_EQ(ovn->Wait(std::chrono::seconds(60)), 0);
  const std::string answers = designertest::ReadFile(inst.tmp / "answers.txt");
  EXPECT_NE(answers.find("password\tOrvane Designer"), std::string::npos) << answers;
  const std::string log = designertest::ReadFile(inst.tmp / "print.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

TEST(RealStart, MinimiseWinsOverMaximise) {
  Display d;
  ASSERT_TRUE(d.ready);
  Installation inst;
  auto ovn = StartDesigner(d, inst, {"-W" + inst.setup().string(), "-I", "-M"});
  std::string id;
  ASSERT_TRUE(testsupport::Eventually([&] { return !(id = WindowWithTitle(d, "Orvane Designer")).empty(); },
                                      std::chrono::seconds(60)));
  EXPECT_TRUE(testsupport::Eventually(
      [&] { return Properties(d, id).find("Initial state is Iconic") != std::string::npos; }))
      << Properties(d, id);
  EXPECT_EQ(Properties(d, id).find("MAXIMIZED"), std::string::npos);
  AskToClose(d, id);
  EXPECT_EQ(ovn->Wait(std::chrono::seconds(60)), 0);
}

// The window's place as xwininfo reads it: x, y, width, height; empty while unread.
std::vector<int> WindowPlace(const Display& d, const std::string& id) {
  const std::string info = testsupport::RunCommand("DISPLAY=" + d.Name() + " xwininfo -id " + id + " 2>/dev/null");
  std::vector<int> place;
  for (const char* key : {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"}) {
    const std::size_t at = info.find(key);
    if (at == std::string::npos) return {};
    place.push_back(std::atoi(info.c_str() + at + std::strlen(key)));
  }
  return place;
}

// The first start of an installation shows its window centred on the screen, not at its
// corner, and of a size to work in.
TEST(RealStart, TheFirstStartCentresTheWindow) {
  Display d;
  ASSERT_TRUE(d.ready);
  Installation inst;
  auto ovn = StartDesigner(d, inst, {"-W" + inst.setup().string()});
  std::string id;
  ASSERT_TRUE(testsupport::Eventually([&] { return !(id = WindowWithTitle(d, "Orvane Designer")).empty(); },
                                      std::chrono::seconds(60), kLookEvery));
  std::vector<int> place;
  EXPECT_TRUE(testsupport::Eventually([&] { return (place = WindowPlace(d, id)).size() == 4 && place[2] > 200; },
                                      std::chrono::seconds(60), kLookEvery));
  ASSERT_EQ(place.size(), 4u);
  EXPECT_LE(std::abs(place[0] + place[2] / 2 - 640), 2) << place[0] << " " << place[2];
  EXPECT_LE(std::abs(place[1] + place[3] / 2 - 512), 2) << place[1] << " " << place[3];
  EXPECT_GE(place[2], 1000);
  EXPECT_GE(place[3], 800);
  AskToClose(d, id);
  EXPECT_EQ(ovn->Wait(std::chrono::seconds(60)), 0);
}

TEST(RealStart, AFailedStartShowsItsMessageAndNoWindow) {
  Display d;
  ASSERT_TRUE(d.ready);
  Installation inst;
  fs::remove(inst.setup() / "Ovn.dbc");
  auto ovn = StartDesigner(d, inst, {"-W" + inst.setup().string()});
  EXPECT_NE(ovn->Wait(std::chrono::seconds(60)), 0);
  const std::string answers = designertest::ReadFile(inst.tmp / "answers.txt");
  EXPECT_NE(answers.find("message\tError\tCannot open printer config database file:\"Ovn.dbc\"\\n\\n"),
            std::string::npos)
      << answers;
  EXPECT_TRUE(WindowWithTitle(d, "Orvane Designer").empty());
}

}  // namespace
