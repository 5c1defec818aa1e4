// The editor run through its entry point: the frame's menus in the host's texts, its
// commands, the keys it routes, and how a run ends.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <csignal>
#include <cstring>
#include <string>

#include "logoeditor/tests/LogoTestHost.h"
#include "logoeditor/tests/RunScript.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Eventually.h"
#include "testsupport/ImageCompare.h"
#include "testsupport/TestPaths.h"

namespace {

using logotest::AnswerQuestion;
using logotest::RunEditor;

// Answers 10000 to 10101 with "T<id>", and the save question's two texts in words.
int HostTexts(int id, char* buffer, int size) {
  std::string text = "T" + std::to_string(id);
  if (id == 10100) text = "Keep the changes in";
  if (id == 10101) text = "Untitled logo";
  // Comes last so that it overrides the text built above: an id outside the range gets an empty
  // string, not "T" and its number.
  if (id < 10000 || id > 10101) text.clear();
  // As strncpy may leave out the terminator, one byte is kept back and set to zero below. The size
  // must be at least 1.
  std::strncpy(buffer, text.c_str(), std::size_t(size - 1));
  buffer[size - 1] = 0;
  return 0;
}

// Drags with whatever tool the caller has selected. The points are viewport coordinates; at the
// zoom a run starts with they match logo pixels, which the reference picture in
// SaveAndReturnHandsBackTheDrawnLogo relies on.
void DragOnView(logo::LogoFrame& frame, QPoint from, QPoint to) {
  QWidget* port = frame.View().viewport();
  QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(port, to);
  QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
}

// Stands for the user closing the window. Qt marks events from the window system as spontaneous,
// while a call of close() sends one without the mark, so the tests can drive both ways of closing
// separately.
void CloseButton(logo::LogoFrame& frame) {
  QCloseEvent close;
  QSpontaneKeyEvent::setSpontaneous(&close);
  // as the window system delivers it: sendEvent would take the spontaneous mark away
  QApplication::instance()->notify(&frame, &close);
}

TEST(LogoRun, SaveAndReturnHandsBackTheDrawnLogo) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  testsupport::TempFolder files;
  const auto in = files / "in.png", ref = files / "ref.png", out = files / "out.png";
  ASSERT_EQ(logotest::Magick("-size 64x32 gradient:orange-teal PNG24:" + in.string()), "");
  HBITMAP input = logotest::BitmapOfFile(in);
  ASSERT_NE(input, nullptr);
  // Colours have red in the low byte, so 0x000000FF is red and 0x00FF0000 is blue. The reference
  // below draws the first shape as a line from (2,2) to (60,2) and the second as the outline of a
  // rectangle from (10,8) to (30,16).
  const logo::PresetShape shapes[] = {
      {.kind = 1, .x1 = 2, .y1 = 2, .x2 = 60, .y2 = 2, .colour = 0x000000FF, .reserved = 0},
      {.kind = 0, .x1 = 10, .y1 = 8, .x2 = 30, .y2 = 16, .colour = 0x00FF0000, .reserved = 0},
  };
  int size[2] = {64, 32};
  bool logDuringRun = false;
  HBITMAP back = RunEditor({.logo = input, .logoSize = size, .hostText = HostTexts, .shapes = shapes, .count = 2},
                           [&](logo::LogoFrame& f) {
                             // Looked up inside the script because the log is there only while the
                             // run is open; after a normal end the file must be gone.
                             logDuringRun = std::filesystem::exists(user.LogFile());
                             f.State().drawing.currentTool = logo::kToolLine;
                             f.State().drawing.lineColor = 0x00000000;
                             // A level drag, so the line covers exactly the pixels 5 to 50 of row
                             // 24 and can be compared with a one-pixel rectangle.
                             DragOnView(f, {5, 24}, {50, 24});
                             f.Action(logo::kCmdFileSaveAndReturn)->trigger();
                           });
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(logotest::SavePng(back, out));
  // the shapes and the line as one-pixel rectangles of ImageMagick
  ASSERT_EQ(logotest::Magick(in.string() +
                             " +antialias -fill red -draw 'rectangle 2,2 60,2' -fill blue -draw 'rectangle 10,8 30,8' "
                             "-draw 'rectangle 10,16 30,16' -draw 'rectangle 10,8 10,16' -draw 'rectangle 30,8 30,16' "
                             "-fill black -draw 'rectangle 5,24 50,24' PNG24:" +
                             ref.string()),
            "");
  // No pixel may differ. The reference is drawn over the same gradient, so a background pixel
  // changed by the trip through the editor fails the test as well.
  EXPECT_EQ(testsupport::DifferentPixels(out.string(), ref.string(), 0), 0);
  EXPECT_TRUE(logDuringRun);
  EXPECT_FALSE(std::filesystem::exists(user.LogFile())) << "a normal run leaves no log";
  // the drawing settings are kept for the next run
  const std::string ini = testsupport::ReadAll(user.dir / "XDG_CONFIG_HOME" / "orvane" / "LogoEditor.ini");
  EXPECT_NE(ini.find("[LOGOEDITOR]"), std::string::npos) << ini;
  // the caller's input is still the caller's
  BITMAP bm{};
  // GetObject returns 0 for a handle that has been deleted, so this shows that the run did not
  // free the input bitmap.
  EXPECT_NE(GetObject(input, sizeof bm, &bm), 0);
  // The returned bitmap belongs to the caller, as the input does, so the test deletes both.
  DeleteObject(back);
  DeleteObject(input);
}

TEST(LogoRun, LeavingAChangedLogoAsksFirst) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  // NoButton as the answer means that no question is expected. The last field says whether the run
  // must return a bitmap: Yes hands the logo back, No and an unchanged logo return null.
  struct Case {
    const char* name;
    bool closeButton;
    bool changed;
    QMessageBox::StandardButton answer;
    bool handedBack;
  } cases[] = {
      {"Exit, unchanged", false, false, QMessageBox::NoButton, false},
      {"Exit, discard", false, true, QMessageBox::No, false},
      {"Exit, save", false, true, QMessageBox::Yes, true},
      {"close button, discard", true, true, QMessageBox::No, false},
      {"close button, save", true, true, QMessageBox::Yes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int size[2] = {20, 10};
    QString question;
    HBITMAP back = RunEditor({.logoSize = size}, [&](logo::LogoFrame& f) {
      if (c.changed) {
        // One brush stroke is enough to make the logo count as changed.
        f.State().drawing.currentTool = logo::kToolBrush;
        DragOnView(f, {3, 3}, {6, 6});
      }
      if (c.answer != QMessageBox::NoButton) AnswerQuestion(c.answer, &question);
      if (c.closeButton)
        CloseButton(f);
      else
        f.Action(logo::kCmdFileExit)->trigger();
    });
    // The result and the question are checked separately: a run could return the right bitmap
    // without having asked, or ask and then ignore the answer.
    EXPECT_EQ(back != nullptr, c.handedBack);
    EXPECT_EQ(!question.isEmpty(), c.answer != QMessageBox::NoButton);
    if (back) DeleteObject(back);
  }
}

TEST(LogoRun, CancelKeepsTheEditorOpen) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  int size[2] = {20, 10};
  // The states are noted inside the script and checked after the run, since the frame is only at
  // hand while the script runs.
  bool openAfterExit = false, openAfterHostClose = false;
  QString hostQuestion;
  HBITMAP back = RunEditor({.logoSize = size, .hostText = HostTexts}, [&](logo::LogoFrame& f) {
    f.State().drawing.currentTool = logo::kToolBrush;
    DragOnView(f, {3, 3}, {6, 6});
    AnswerQuestion(QMessageBox::Cancel);
    f.Action(logo::kCmdFileExit)->trigger();
    // Cancel has to leave the frame both on screen and not ended; a hidden window with the run
    // still going would be wrong too.
    openAfterExit = f.isVisible() && !f.Ended();
    // a close from the host asks in the host's words
    AnswerQuestion(QMessageBox::Cancel, &hostQuestion);
    f.close();
    openAfterHostClose = f.isVisible() && !f.Ended();
    // The same close() as before, now answered with No: it goes through, and the run ends without
    // a bitmap.
    AnswerQuestion(QMessageBox::No);
    f.close();
  });
  EXPECT_TRUE(openAfterExit);
  EXPECT_TRUE(openAfterHostClose);
  EXPECT_EQ(hostQuestion, "Keep the changes in Untitled logo");
  EXPECT_EQ(back, nullptr);
}

// The host of this run has no Qt application: the editor makes its own.
TEST(LogoRun, ARunKilledFromOutsideLeavesItsLog) {
  // Made before the child process starts, because the log that the child writes is looked for
  // under these folders.
  logotest::UserFolders user;
  testsupport::ChildProcess host({testsupport::ProgramDir() + "/LogoTestHost", "--run", "30x20"});
  ASSERT_TRUE(host.Started());
  ASSERT_TRUE(host.ReadUntil("starting"));
  // The first output only shows that the host program is running. Waiting for a paint in the log
  // makes sure that the editor window is up, and the log written that far, before the process is
  // killed.
  ASSERT_TRUE(testsupport::Eventually(
      [&] { return testsupport::ReadAll(user.LogFile()).find("OnPaint() called") != std::string::npos; },
      std::chrono::seconds(60)));
  // SIGKILL cannot be caught, so no code of the editor runs at the end. That is why the log file
  // stays behind and has no "DLL unloaded" line.
  host.Signal(SIGKILL);
  // The log is read once the child is gone, when nothing can be added to it.
  host.Wait();
  const std::string log = testsupport::ReadAll(user.LogFile());
  // Searching backwards from position 0 can only match at the very start, so this checks that the
  // log begins with the loading line.
  EXPECT_EQ(log.rfind("DLL loaded on-Date", 0), 0u) << log;
  EXPECT_NE(log.find("InitializeBitmapInfo() called\n"), std::string::npos);
  EXPECT_EQ(log.find("DLL unloaded"), std::string::npos);
}

TEST(LogoRun, TheEditorStaysAboveItsOwner) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  // Declared outside the run, so the owner is still there when the frame that has it as parent
  // goes away.
  QWidget owner;
  owner.show();
  int size[2] = {8, 8};
  bool above = false, modal = false;
  RunEditor({.logoSize = size, .owner = &owner}, [&](logo::LogoFrame& f) {
    // Having a parent is not enough, as a plain child widget has one too and would be drawn inside
    // the owner. isWindow() shows that the frame is a window of its own, which the window system
    // keeps above its parent.
    above = f.parentWidget() == &owner && f.isWindow();
    modal = f.isModal();
    f.Action(logo::kCmdFileExit)->trigger();
  });
  EXPECT_TRUE(above);
  EXPECT_TRUE(modal);
}

TEST(LogoRun, ASecondCallWhileARunIsOpenIsRefused) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  int size[2] = {8, 8}, other[2] = {8, 8};
  // Starts as a made-up handle that is not null, so the check for null below proves that the inner
  // call really returned it.
  HBITMAP second = reinterpret_cast<HBITMAP>(1);
  HBITMAP back = RunEditor({.logoSize = size}, [&](logo::LogoFrame& f) {
    // Called from the script, while the outer run is still open. It goes to the entry point
    // directly, with its own size array so that the outer run's is not touched.
    second = OvLogoEditor(nullptr, nullptr, other, 0, nullptr, nullptr, 0);
    // The refused call must not disturb the open run, which still has to hand back its logo.
    f.Action(logo::kCmdFileSaveAndReturn)->trigger();
  });
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(back, nullptr);
  if (back) DeleteObject(back);
}

TEST(LogoRun, HostTextsReplaceTheMenuTexts) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  // Item texts go into one flat list across the menus; the counts tell where one menu ends and the
  // next begins.
  struct Seen {
    QStringList titles, items;
    std::vector<int> counts;
  };
  // Reads the menus and then leaves the editor, so it is the whole script of a run. Nothing is
  // drawn, so leaving raises no question.
  auto look = [](logo::LogoFrame& f, Seen& seen) {
    for (int i = 0; i < 5; ++i) {
      seen.titles << f.Menu(i)->title();
      seen.counts.push_back(int(f.Menu(i)->actions().size()));
      for (QAction* a : f.Menu(i)->actions()) seen.items << a->text();
    }
    f.Action(logo::kCmdFileExit)->trigger();
  };
  Seen host, builtIn;
  int size[2] = {8, 8};
  RunEditor({.logoSize = size, .hostText = HostTexts}, [&](logo::LogoFrame& f) { look(f, host); });
  RunEditor({.logoSize = size}, [&](logo::LogoFrame& f) { look(f, builtIn); });
  // The ids do not follow the menu order: Picture is fourth on the bar with 10044, and Help is
  // last with 10043.
  EXPECT_EQ(host.titles, QStringList({"T10040", "T10041", "T10042", "T10044", "T10043"}));
  // About keeps its built-in text although HostTexts has an answer for each id from 10000 to
  // 10101. The other 18 items take theirs from the host.
  EXPECT_EQ(host.items, QStringList({"T10000", "T10001", "T10002", "T10003", "T10004", "T10005", "T10010", "T10011",
                                     "T10012", "T10013", "T10014", "T10020", "T10021", "T10022", "T10030", "T10031",
                                     "T10032", "T10033", "About"}));
  // a replaced title keeps its whole drop-down
  EXPECT_EQ(host.counts, (std::vector<int>{6, 5, 3, 4, 1}));
  // The counts add up to the 19 items listed above, and they must be the same with and without
  // host texts.
  EXPECT_EQ(builtIn.counts, host.counts);
  EXPECT_EQ(builtIn.titles, QStringList({"File", "Edit", "View", "Picture", "Help"}));
  EXPECT_EQ(builtIn.items.mid(0, 4), QStringList({"New", "Import", "Save", "Save and Return"}));
}

// Records the Edit operations and keys the frame hands to the selection and text tools.
struct RoutedTools : logo::ToolSeam {
  std::vector<std::string> calls;
  // Set by the test for each case; it decides whether the frame sees an open text box and sends
  // its keys there.
  bool textBox = false;
  void CopySelectedRegion() override { calls.push_back("copy"); }
  void CutCopySelectedRegion() override { calls.push_back("cut"); }
  void PasteSelectedRegion() override { calls.push_back("paste"); }
  void SelectAll() override { calls.push_back("all"); }
  void DeleteSelectedRegion() override { calls.push_back("delete"); }
  void EscapeSelectedRegion() override { calls.push_back("escape"); }
  bool TextBoxOpen() const override { return textBox; }
  bool TextBoxKey(QObject*, QKeyEvent& key) override {
    // QTest presses the Control key by itself before the letter, and releases arrive here as well.
    // Both are left out, so that Ctrl+C is recorded as the single call "text Ctrl+C".
    if (key.type() == QEvent::KeyPress && key.key() != Qt::Key_Control)
      calls.push_back("text " + QKeySequence(key.keyCombination()).toString().toStdString());
    // Reports every key as handled, the unrecorded ones too. With a text box open the same key
    // must not also reach the selection, so "copy" must be absent from that case.
    return true;
  }
};

TEST(LogoRun, TheRunRoutesItsKeys) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  // The list holds all the calls a key may cause, in order. An empty one means that the key must
  // reach no tool at all.
  struct Case {
    const char* name;
    bool textBox;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<std::string> calls;
  } cases[] = {
      {"Ctrl+C", false, Qt::Key_C, Qt::ControlModifier, {"copy"}},
      {"Ctrl+V", false, Qt::Key_V, Qt::ControlModifier, {"paste"}},
      {"Ctrl+X", false, Qt::Key_X, Qt::ControlModifier, {"cut"}},
      {"Ctrl+A", false, Qt::Key_A, Qt::ControlModifier, {"all"}},
      {"Ctrl+S does nothing", false, Qt::Key_S, Qt::ControlModifier, {}},
      {"C alone does nothing", false, Qt::Key_C, Qt::NoModifier, {}},
      {"Delete", false, Qt::Key_Delete, Qt::NoModifier, {"delete"}},
      {"Escape", false, Qt::Key_Escape, Qt::NoModifier, {"escape"}},
      {"Ctrl+C with a text box open", true, Qt::Key_C, Qt::ControlModifier, {"text Ctrl+C"}},
      {"Escape with a text box open", true, Qt::Key_Escape, Qt::NoModifier, {"text Esc"}},
  };
  int size[2] = {8, 8};
  RunEditor({.logoSize = size}, [&](logo::LogoFrame& f) {
    RoutedTools tools;
    // The frame only holds a pointer to this local object. It is reset before Exit so that the
    // frame does not call into the tools while it closes or after the script has returned.
    f.State().tools = &tools;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Each case starts with an empty record, so calls from the key before it cannot match.
      tools.calls.clear();
      tools.textBox = c.textBox;
      // The keys go to the viewport, which has to pass them on; no menu is opened and no action is
      // triggered here.
      QTest::keyClick(f.View().viewport(), c.key, c.modifiers);
      EXPECT_EQ(tools.calls, c.calls);
    }
    f.State().tools = nullptr;
    f.Action(logo::kCmdFileExit)->trigger();
  });
}

TEST(LogoRun, EditAndPictureCommandStates) {
  logotest::EnsureApp();
  // Opening a menu makes the frame bring the states of its items up to date, so a state is read
  // only after this. Hiding the menu at once keeps it from taking the events that follow.
  auto shown = [](logo::LogoFrame& f, int menu) {
    f.Menu(menu)->popup(QPoint(0, 0));
    f.Menu(menu)->hide();
  };
  int size[2] = {8, 8};
  for (bool bw : {false, true}) {
    SCOPED_TRACE(bw);
    logotest::UserFolders user;  // each run from no ini file: the grid starts off
    RunEditor({.logoSize = size, .blackWhite = bw}, [&](logo::LogoFrame& f) {
      QApplication::clipboard()->setText("no picture");
      shown(f, 1);
      EXPECT_FALSE(f.Action(logo::kCmdEditCut)->isEnabled());
      EXPECT_FALSE(f.Action(logo::kCmdEditCopy)->isEnabled());
      EXPECT_FALSE(f.Action(logo::kCmdEditPaste)->isEnabled());
      // a selection enables Cut and Copy; a picture on the clipboard Paste
      f.View().Drag().canCopy = f.View().Drag().canCut = true;
      QImage picture(4, 4, QImage::Format_RGB32);
      picture.fill(Qt::red);
      QApplication::clipboard()->setImage(picture);
      shown(f, 1);
      EXPECT_TRUE(f.Action(logo::kCmdEditCut)->isEnabled());
      EXPECT_TRUE(f.Action(logo::kCmdEditCopy)->isEnabled());
      EXPECT_TRUE(f.Action(logo::kCmdEditPaste)->isEnabled());
      // Paste was on a moment ago. It must go off again, which shows that the clipboard is looked
      // at on each opening and not remembered.
      QApplication::clipboard()->setText("no picture again");
      shown(f, 1);
      EXPECT_FALSE(f.Action(logo::kCmdEditPaste)->isEnabled());
      shown(f, 3);
      // Grey scale is offered for a colour logo only, so the expected state turns with the pass of
      // the loop.
      EXPECT_EQ(f.Action(logo::kCmdPictureGreyScale)->isEnabled(), !bw);
      EXPECT_FALSE(f.Action(logo::kCmdPictureClearItem)->isEnabled());
      f.Action(logo::kCmdViewGrid)->trigger();
      EXPECT_TRUE(f.View().Grid());
      // Read while the run is still open, because a normal end removes the log.
      const std::string log = testsupport::ReadAll(f.State().log.Path());
      for (const char* line : {"OnUpdateEditCut LogoEditorWnd Called\n", "OnUpdateEditPaste LogoEditorWnd Called\n",
                               "OnUpdatePictureShowgreyscale LogoEditorWnd Called\n",
                               "OnViewGrid LogoEditorWnd Called\n", "DLL loaded on-Date"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
      // text in the editor is drawn without smoothing, the rest of the program keeps its own
      EXPECT_TRUE(f.View().font().styleStrategy() & QFont::NoAntialias);
      EXPECT_FALSE(QApplication::font().styleStrategy() & QFont::NoAntialias);
      f.Action(logo::kCmdFileExit)->trigger();
    });
  }
}

}  // namespace
