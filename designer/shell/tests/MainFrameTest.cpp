// The main window, offscreen, over a real start-up of a temporary installation: the ribbon
// built from its table with the language's texts, the panes and status panes, the commands
// enabled by their rules as the state changes, the keys, F1 through the recording opener,
// the looks and the layout kept over a restart, the language switch, the window list and
// the close that waits for a busy label.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QDockWidget>
#include <QIcon>
#include <QListWidget>

#include <algorithm>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <future>

#include "designer/shell/AboutBox.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/ClipboardFormats.h"
#include "designer/shell/CustomiseDialog.h"
#include "designer/shell/PrinterCatalogue.h"
#include "designer/shell/LabelFileKind.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/RibbonImages.h"
#include "designer/shell/RibbonLayout.h"
#include "designer/shell/WindowList.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "engine/core/language/EngineTextIds.h"
#include "testsupport/RecordingLauncher.h"
#include "ui/ribbon/RibbonBar.h"
#include "ui/tests/UiTestApp.h"

namespace {

using designer::CMainFrame;
using designer::CommandState;
using designertest::Installation;
namespace cmd = designer::cmd;

// Drives a main window over a started installation by its actions and by key and mouse events, and
// checks what it then shows. The fixture owns the installation, the state and the window profile;
// Frame() builds a window on the last two, so a window has to go before the fixture does, and two
// windows one after the other act as a restart. Label state, handlers and the busy probe are
// lambdas over a test's locals: the test changes the local, then tells the window. Modal boxes
// block the caller, so a timer set beforehand answers them.
struct FrameFixture : testing::Test {
  FrameFixture() {
    uitest::EnsureApp();
    state = inst.State();
    // EXPECT and not ASSERT: an ASSERT returns from its function, which a constructor does not
    // allow. A failed start-up is reported, and the test body still runs.
    EXPECT_TRUE(designer::RunStartup(*state));
  }
  // Runs after the test body, whose local windows are destroyed by then, so the shutdown does not
  // pull the state away from under a living window.
  ~FrameFixture() override { designer::RunShutdown(*state); }
  // Gives a new window that the caller owns. Windows of one test share the state and the profile,
  // which is how a second one finds what the first one kept.
  std::unique_ptr<CMainFrame> Frame() { return std::make_unique<CMainFrame>(*state, profile); }
  QString Text(int n) const { return QString::fromStdU16String(state->language->Text(n)); }
  // A language file of the program folder with these keys only.
  void WriteLanguage(const std::string& code, const std::string& texts) const {
    // The code becomes part of the file name: "Tst" gives program/OvnTst.lng, which
    // ChangeLanguage(u"Tst") then loads. Keys left out of the texts read as empty after the
    // switch, and several tests count on that.
    inst.tmp.Write("program/Ovn" + code + ".lng", "[Texts]\r\n" + texts);
  }

  // The order of these members matters: inst is built first and destroyed last, and the
  // initialiser of profile already uses its folder. The state is filled in by the constructor's
  // body.
  Installation inst;
  std::unique_ptr<designer::DesignerStartup> state;
  designer::WindowProfile profile{QString::fromStdString((inst.tmp / "Orvane7.ini").string()), "/opt/ovn/OVN"};
};

// The element tree against the table: same commands, text numbers and sub-items in order.
void Flatten(const std::vector<ui::RibbonBar::Element>& elements, int parent, std::vector<std::tuple<int, int, int, int>>& out) {
  // Depth first, an element before its children, which is the order the table's rows are compared
  // in. The parent handed down is the command of the element above, so a button is recorded under
  // its panel's command and not under its position.
  for (const auto& e : elements) {
    out.emplace_back(static_cast<int>(e.kind), parent, e.command, e.text);
    Flatten(e.children, e.command, out);
  }
}

TEST_F(FrameFixture, TheRibbonIsTheTableWithTheLanguagesTexts) {
  auto frame = Frame();
  const auto elements = frame->Ribbon()->Elements();
  std::vector<std::tuple<int, int, int, int>> built;
  Flatten(elements[0].children, 0, built);  // the application menu
  // The application menu went in by its children alone, under parent 0, because the table has no
  // row for the menu itself. The categories are wrapped in a list of one so that they are recorded
  // too. The End row closes the table and has no element.
  for (std::size_t i = 1; i < elements.size(); ++i) Flatten({elements[i]}, 0, built);
  std::vector<std::tuple<int, int, int, int>> table;
  for (const ui::RibbonRow& r : designer::RibbonLayout())
    if (r.kind != ui::RibbonKind::End) table.emplace_back(static_cast<int>(r.kind), r.parent, r.command, r.text);
  EXPECT_EQ(built, table);

  // label N, key tip N + 1, tooltip N + 2, description N + 3
  const auto& home = elements[1];
  EXPECT_EQ(home.label, Text(10064));
  EXPECT_EQ(home.keyTip, Text(10065));
  const auto& paste = home.children[0].children[0];
  // Checks the position before the texts: if a row moves in the table, the test stops here on the
  // wrong command and not on four puzzling text differences.
  ASSERT_EQ(paste.command, cmd::kPaste);
  EXPECT_EQ(paste.label, Text(10232));
  // Two empty texts would compare equal, so this shows that the language file really supplied the
  // label.
  EXPECT_FALSE(paste.label.isEmpty());
  EXPECT_EQ(paste.keyTip, Text(10233));
  EXPECT_EQ(paste.toolTip, Text(10234));
  EXPECT_EQ(paste.description, Text(10235));
  EXPECT_FALSE(paste.description.isEmpty());
  EXPECT_EQ(frame->Action(cmd::kPaste)->toolTip(), Text(10234));
  // a number without texts in the file gives empty texts (label versions has no N + 1..3)
  const auto& versions = elements[2].children[2].children[4];
  ASSERT_EQ(versions.command, cmd::kLabelVersions);
  EXPECT_TRUE(versions.keyTip.isEmpty());
  EXPECT_TRUE(versions.toolTip.isEmpty());
  EXPECT_TRUE(versions.description.isEmpty());
}

TEST_F(FrameFixture, PrintStandsInTheMenuAndItsPanelAsOneCommandAndOneRecentListStays) {
  auto frame = Frame();
  ui::RibbonBar* ribbon = frame->Ribbon();
  QMenu* app = ribbon->ApplicationMenu();
  QMenu* printMenu = nullptr;
  for (QAction* a : app->actions())
    if (a->menu() && a->menu()->title() == Text(10244)) printMenu = a->menu();
  ASSERT_NE(printMenu, nullptr);
  auto* panelButton = qobject_cast<QToolButton*>(ribbon->ElementWidget(cmd::kPrintGroup));
  ASSERT_NE(panelButton, nullptr);
  EXPECT_EQ(panelButton->defaultAction(), frame->Action(cmd::kPrintGroup));
  ASSERT_NE(panelButton->menu(), nullptr);
  // The lists hold pointers, so equal lists mean the same QAction objects in both menus. Enabling,
  // texts and handlers of print then cannot differ between the two places.
  EXPECT_EQ(panelButton->menu()->actions(), printMenu->actions());
  EXPECT_EQ(printMenu->actions(), (QList<QAction*>{frame->Action(cmd::kPrint), frame->Action(cmd::kTestPrint),
                                                    frame->Action(cmd::kStopPrint)}));
  frame->RefreshTexts();
  frame->RefreshTexts();
  int recent = 0;
  // Each comparison adds 1 when the action carries the recent file menu. Two refreshes in a row
  // would bring the sum to more than 1 if a refresh added the menu again.
  for (QAction* a : app->actions()) recent += a->menu() == ribbon->RecentFileMenu();
  EXPECT_EQ(recent, 1);
  EXPECT_EQ(ribbon->RecentFileMenu()->title(), Text(755));
}

TEST_F(FrameFixture, PanesSitLeftTabbedAndRightAndTheStatusPanesExist) {
  auto frame = Frame();
  frame->show();
  QDockWidget* list = frame->Pane(CMainFrame::kFieldListPane);
  QDockWidget* db = frame->Pane(CMainFrame::kDatabasePane);
  QDockWidget* status = frame->Pane(CMainFrame::kFieldStatusPane);
  EXPECT_EQ(frame->dockWidgetArea(list), Qt::LeftDockWidgetArea);
  EXPECT_EQ(frame->dockWidgetArea(db), Qt::LeftDockWidgetArea);
  // tabifiedDockWidgets names the docks that share the tabs with the given one, without that one
  // itself, so the database pane answers with the field list alone.
  EXPECT_EQ(frame->tabifiedDockWidgets(db), QList<QDockWidget*>{list});
  EXPECT_EQ(frame->dockWidgetArea(status), Qt::RightDockWidgetArea);
  EXPECT_EQ(list->windowTitle(), Text(10356));
  EXPECT_EQ(frame->MdiArea()->viewMode(), QMdiArea::TabbedView);
  ASSERT_NE(frame->StatusPane(120), nullptr);
  ASSERT_NE(frame->StatusPane(121), nullptr);
  frame->SetStatusLineText("a", "b", "c");
  EXPECT_EQ(frame->StatusPane(120)->text(), "a - b - c");
  frame->SetRotationStatus(3);
  // The argument 3 shows as 270, three quarter turns of 90, and the character U+00BA follows the
  // figure without a space.
  EXPECT_EQ(frame->StatusPane(121)->text(), Text(885) + " = 270" + QChar(0xBA));
  // the pane check boxes follow the panes
  EXPECT_TRUE(frame->Action(cmd::kPaneFieldStatus)->isChecked());
  // trigger() works like a click on the check box. The pane has to hide and the mark has to go
  // with it, so the two cannot drift apart.
  frame->Action(cmd::kPaneFieldStatus)->trigger();
  EXPECT_TRUE(status->isHidden());
  EXPECT_FALSE(frame->Action(cmd::kPaneFieldStatus)->isChecked());
}

TEST_F(FrameFixture, CommandsFollowTheStateAndTheToolkitsNumbersShareTheActions) {
  auto frame = Frame();
  frame->show();
  CommandState label;
  label.hasLabel = true;
  label.fields = 2;
  label.selectedFields = 2;
  // The lambda returns a copy of the local as it is at the time of the call. The actions must be
  // right straight after SetLabelState; a later change of the local is announced by StateChanged.
  frame->SetLabelState([&] { return label; });
  EXPECT_TRUE(frame->Action(cmd::kCut)->isEnabled());
  // Both of the two fields are selected, which allows cutting but no change of order. With one of
  // the two selected, further down, the order command is enabled.
  EXPECT_FALSE(frame->Action(cmd::kOrderLater)->isEnabled());
  // Compares pointers: the toolkit's number and the designer's lead to one action. That is why the
  // handler set under kCut runs for Execute(kStdCut) below.
  EXPECT_EQ(frame->Action(cmd::kStdCut), frame->Action(cmd::kCut));
  EXPECT_EQ(frame->Action(cmd::kStdRedo), frame->Action(cmd::kRedo));
  label.selectedFields = 1;
  frame->StateChanged();
  EXPECT_TRUE(frame->Action(cmd::kOrderLater)->isEnabled());
  int cuts = 0;
  frame->SetHandler(cmd::kCut, [&] { ++cuts; });
  EXPECT_TRUE(frame->Execute(cmd::kStdCut));
  EXPECT_EQ(cuts, 1);
  // the edit lock of print only: editing off, viewing on
  state->editLock = true;
  frame->StateChanged();
  EXPECT_FALSE(frame->Action(cmd::kCut)->isEnabled());
  EXPECT_TRUE(frame->Action(cmd::kZoomIn)->isEnabled());
  // Execute asks the same rule as the action: for a disabled command it returns false and leaves
  // the handler alone, so the count stays at 1.
  EXPECT_FALSE(frame->Execute(cmd::kCut));
  EXPECT_EQ(cuts, 1);
}

TEST_F(FrameFixture, WithoutALabelCtrlPBeepsWithAHintAndTextBoxesKeepTheirKeys) {
  auto frame = Frame();
  int prints = 0, copies = 0, pastes = 0;
  frame->SetHandler(cmd::kPrint, [&] { ++prints; });
  frame->SetHandler(cmd::kCopy, [&] { ++copies; });
  frame->SetHandler(cmd::kPaste, [&] { ++pastes; });
  // The pane's widget becomes the parent and owner of the box. It is added before show(), since a
  // child added to a widget already shown stays hidden until it is shown itself.
  auto* edit = new QLineEdit(frame->Pane(CMainFrame::kFieldStatusPane)->widget());
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  QTest::keyClick(frame.get(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(prints, 0);
  EXPECT_EQ(frame->statusBar()->currentMessage(), Text(588));

  CommandState label;
  label.hasLabel = true;
  label.fields = label.selectedFields = 1;
  frame->SetLabelState([&] { return label; });
  edit->setText("box text");
  edit->setFocus();
  edit->selectAll();
  // QLineEdit copies its selection itself, which needs the focus and the selectAll above. The
  // clipboard changes while the counter of the label's copy command stays at 0.
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "box text");
  EXPECT_EQ(copies, 0);
  // Emptied so that the text found after Ctrl+V can have come from the clipboard alone.
  edit->setText("");
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "box text");
  EXPECT_EQ(pastes, 0);
  // outside a text box the keys reach the label's commands
  frame->setFocus();
  // The box must give up the focus first, otherwise it would go on claiming Ctrl+C. The counts of
  // 1 below also show that the earlier keys never reached these handlers.
  edit->clearFocus();
  QTest::keyClick(frame.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copies, 1);
  QTest::keyClick(frame.get(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(prints, 1);
}

TEST_F(FrameFixture, F1OpensTheMainWindowsTopicAndADialogsOwn) {
  testsupport::RecordingLauncher launcher;
  auto frame = Frame();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  const std::string help = (inst.program() / "help" / "ENG").string();
  QTest::keyClick(frame.get(), Qt::Key_F1);
  // WaitForCalls is given the number of starts expected so far, as the recording may come after
  // the key. back() is the newest call, so the counts 1, 2 and 3 have to follow the order of the
  // steps.
  EXPECT_EQ(launcher.WaitForCalls(1).back(), std::vector<std::string>{help + "/10258.html"});
  // The dialog stands on the stack with the window as its parent. Declared after the window, it is
  // destroyed first and leaves the parent's children, so the window does not delete it again.
  QDialog dialog(frame.get());
  // The number handed over is not the name of the page: 364 leads to 10722.html.
  frame->InstallDialogHelp(&dialog, 364);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::keyClick(&dialog, Qt::Key_F1);
  EXPECT_EQ(launcher.WaitForCalls(2).back(), std::vector<std::string>{help + "/10722.html"});
  frame->Action(cmd::kHelp)->trigger();
  EXPECT_EQ(launcher.WaitForCalls(3).back(), std::vector<std::string>{help + "/index.html"});
}

// Without help pages, F1, the Help command and the about box's F1 each say where the pages
// were looked for; nothing is started. The about box closes by its button.
TEST_F(FrameFixture, MissingHelpPagesAreSaidAndTheAboutBoxCloses) {
  std::filesystem::remove_all(inst.program() / "help");
  testsupport::RecordingLauncher launcher;
  auto frame = Frame();
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  const QString folder = QString::fromStdString((inst.program() / "help" / "ENG").string());
  std::vector<QString> said;
  // answers the next message box by a click on its button
  const auto answerNextBox = [&] {
    auto* poll = new QTimer(frame.get());
    // The timer has to run before the call that opens the box, because that call returns only when
    // the box is closed; the ticks arrive in the box's own event loop. The pointer is captured by
    // value, since the local is gone when the timer fires.
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      // deleteLater and not delete, because the timer is still in the middle of sending its
      // signal.
      poll->deleteLater();
      said.push_back(box->text());
      QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    });
    poll->start(10);
  };
  answerNextBox();
  QTest::keyClick(frame.get(), Qt::Key_F1);
  answerNextBox();
  frame->Action(cmd::kHelp)->trigger();
  QString closeCaption;
  bool aboutAnswered = false;
  auto* poll = new QTimer(frame.get());
  QObject::connect(poll, &QTimer::timeout, [&, poll] {
    auto* about = dynamic_cast<designer::AboutBox*>(QApplication::activeModalWidget());
    if (!about || !about->isVisible()) return;
    poll->deleteLater();
    // F1 on the about box opens a message box on top of it, and keyClick does not return before
    // that one is closed. So the answer is set up first, from inside the tick that found the about
    // box.
    answerNextBox();
    QTest::keyClick(about, Qt::Key_F1);
    auto* close = about->findChild<QPushButton*>("close");
    if (!close) return;
    // The caption is read before the click, while the box is still open, and compared after the
    // command has returned.
    closeCaption = close->text();
    QTest::mouseClick(close, Qt::LeftButton);
    aboutAnswered = true;
  });
  poll->start(10);
  frame->Action(cmd::kAbout)->trigger();
  EXPECT_TRUE(aboutAnswered);
  EXPECT_EQ(closeCaption, Text(engtext::IDS_CLOSE));
  // One box for F1 on the window, one for the Help command and one for F1 on the about box.
  // ASSERT, because the loop below would pass without a check on an empty list.
  ASSERT_EQ(said.size(), 3u);
  for (const QString& text : said) {
    EXPECT_TRUE(text.startsWith(Text(engtext::IDS_HELPPAGESMISSING))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(folder)) << text.toStdString();
  }
  EXPECT_TRUE(launcher.Calls().empty());
}

TEST_F(FrameFixture, TheLookStartsAquaRepaintsAtOnceAndSurvivesARestartWithTheLayout) {
  {
    // This inner block ends the first window before the next one is built, so what the second
    // shows can have come through the profile only.
    auto frame = Frame();
    frame->show();
    // With nothing kept yet the window starts with 218, the number that goes with kLookAqua; 215
    // goes with kLookBlue.
    EXPECT_EQ(frame->ApplicationLook(), 218);
    EXPECT_EQ(frame->Surroundings(), QColor(206, 212, 225));
    EXPECT_EQ(frame->MdiArea()->background().color(), QColor(206, 212, 225));
    EXPECT_TRUE(frame->Action(cmd::kLookAqua)->isChecked());
    frame->Action(cmd::kLookBlue)->trigger();
    EXPECT_EQ(frame->ApplicationLook(), 215);
    EXPECT_EQ(frame->MdiArea()->background().color(), QColor(213, 228, 242));
    EXPECT_TRUE(frame->Action(cmd::kLookBlue)->isChecked());
    EXPECT_FALSE(frame->Action(cmd::kLookAqua)->isChecked());
    // the grab shows the new colour without waiting for the event loop
    const QImage shown = frame->MdiArea()->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(213, 228, 242));
    // Hides the database pane before the close, so that the second window has a layout that
    // differs from the first start. The field list is checked there too, as a pane that was left
    // alone.
    frame->Action(cmd::kPaneDatabase)->trigger();
    frame->close();
  }
  auto next = Frame();
  next->show();
  EXPECT_EQ(next->ApplicationLook(), 215);
  EXPECT_TRUE(next->Pane(CMainFrame::kDatabasePane)->isHidden());
  EXPECT_FALSE(next->Pane(CMainFrame::kFieldListPane)->isHidden());
}

TEST_F(FrameFixture, APlacementOnAScreenThatIsGoneIsNotUsed) {
  designer::WindowPlacement gone{50000, 50000, 50800, 50600, 0, 1};
  // Written before the window exists, so that ShowFirst finds it. The test asks that the window
  // lands on some screen and leaves open where.
  ASSERT_TRUE(profile.WritePlacement(gone));
  auto frame = Frame();
  frame->ShowFirst();
  EXPECT_TRUE(designer::OnSomeScreen(frame->geometry()));
}

TEST_F(FrameFixture, TheCloseWaitsForABusyLabel) {
  auto frame = Frame();
  frame->show();
  bool busy = true;
  frame->SetBusyProbe([&] { return busy; });
  // A close during a busy label is put off, not lost: the window stays, also after the event loop
  // has run for 20 ms. LabelFree then finishes it without a second close(), once the probe answers
  // false.
  frame->close();
  EXPECT_TRUE(frame->isVisible());
  QTest::qWait(20);
  EXPECT_TRUE(frame->isVisible());
  busy = false;
  frame->LabelFree();
  EXPECT_FALSE(frame->isVisible());
}

TEST_F(FrameFixture, ALanguageSwitchRelabelsWithoutARestartAndAsianFilesTakeASmallerMenuFont) {
  WriteLanguage("Tst",
                "IDSR_CAT_HOME = \"Start\"\r\nIDSR_SHOWWINDOW_FIELDLIST = \"Fields\"\r\n"
                "IDSR_FIRSTRECORD_TT = \"First. Goes there\"\r\nIDSR_FIRSTRECORD = \"Erster\"\r\n");
  WriteLanguage("Kor", "IDSR_CAT_HOME = \"Home K\"\r\n");
  auto frame = Frame();
  const int menuSize = frame->Ribbon()->MenuFontPointSize();
  // a client's request arrives on another thread
  auto request = std::async(std::launch::async, [&] { return state->switchLanguage(u"Tst"); });
  // Polls with a wait of zero while qWaitFor keeps this thread's event loop running. A plain get()
  // would block the window's thread, and a request that needs that thread could then never finish.
  ASSERT_TRUE(QTest::qWaitFor([&] { return request.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
  EXPECT_EQ(request.get(), 1);
  EXPECT_EQ(frame->Ribbon()->Categories()->tabText(0), "Start");
  EXPECT_EQ(frame->Pane(CMainFrame::kFieldListPane)->windowTitle(), "Fields");
  // The record bar shows the text under IDSR_FIRSTRECORD as its tooltip, "Erster", and not the
  // longer one this file has under the _TT key.
  EXPECT_EQ(frame->RecordBarButton(1070)->toolTip(), "Erster");
  EXPECT_EQ(frame->Action(cmd::kFirstRecord)->text(), "Erster");
  EXPECT_EQ(frame->Ribbon()->MenuFontPointSize(), menuSize);
  ASSERT_TRUE(frame->ChangeLanguage(u"Kor"));
  // The 4 points come off for Kor, and the switch to Eng below has to bring the first size back,
  // so the reduction must not stay behind in the stored size.
  EXPECT_EQ(frame->Ribbon()->MenuFontPointSize(), menuSize - 4);
  ASSERT_TRUE(frame->ChangeLanguage(u"Eng"));
  EXPECT_EQ(frame->Ribbon()->MenuFontPointSize(), menuSize);
  EXPECT_EQ(frame->Ribbon()->Categories()->tabText(0), Text(10064));
  EXPECT_FALSE(frame->ChangeLanguage(u"../x"));
}

TEST_F(FrameFixture, TheWindowListKeepsItsEnglishTextWhereTheLanguageHasNone) {
  auto frame = Frame();
  // The MDI area takes ownership of the window around the new widget. Its title is what the list
  // has to show as its one row.
  auto* one = frame->MdiArea()->addSubWindow(new QWidget);
  one->setWindowTitle("one.lbld");
  one->show();
  // Acts as a language without text 18031 and passes other numbers on to the real one, so a single
  // control of the dialog is affected.
  const auto textOf = [&](int n) { return n == 18031 ? QString() : Text(n); };
  designer::WindowListDialog dialog(frame->MdiArea(), textOf);
  // Controls are looked up by their English captions, which remain their names whatever they show.
  // With no text for 18031 the label stands empty, while the button found as "&Activate" shows
  // text 18032.
  EXPECT_EQ(static_cast<QLabel*>(dialog.Control("Select &window:"))->text(), "");  // the language lacks it
  EXPECT_EQ(static_cast<QPushButton*>(dialog.Control("&Activate"))->text(), Text(18032));
  EXPECT_EQ(dialog.windowTitle(), Text(18030));
  ASSERT_EQ(dialog.List()->count(), 1);
  EXPECT_EQ(dialog.List()->item(0)->text(), "one.lbld");
}

}  // namespace

namespace {

// Alt shows the key tips; typing a category's tip opens its tab, an element's runs it.
TEST_F(FrameFixture, KeyTipsOpenCategoriesAndRunElements) {
  // A file with just these two key tips, W for the category and L for the window list, leaves the
  // other elements without a tip, so the letters typed below cannot meet a second match.
  WriteLanguage("Tst", "IDSR_CAT_VIEW = \"View\"\r\nIDSR_CAT_VIEW_SC = \"W\"\r\nIDSR_WINDOWTITLECASCADE = \"Windows\"\r\n"
                       "IDSR_WINDOWTITLECASCADE_SC = \"L\"\r\n");
  auto frame = Frame();
  ASSERT_TRUE(frame->ChangeLanguage(u"Tst"));
  int lists = 0;
  frame->SetHandler(designer::cmd::kWindowList, [&] { ++lists; });
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  // Alt pressed and released with no other key between shows the tips. W then opens the tab at
  // index 2, and L counts among the elements of that tab; running its command puts the tips away.
  QTest::keyPress(frame.get(), Qt::Key_Alt);
  QTest::keyRelease(frame.get(), Qt::Key_Alt);
  EXPECT_TRUE(frame->Ribbon()->KeyTipsShown());
  QTest::keyClick(frame.get(), Qt::Key_W);
  EXPECT_EQ(frame->Ribbon()->Categories()->currentIndex(), 2);
  QTest::keyClick(frame.get(), Qt::Key_L);
  EXPECT_EQ(lists, 1);
  EXPECT_FALSE(frame->Ribbon()->KeyTipsShown());
}

}  // namespace

namespace {

// The context menu puts a command on the quick access toolbar and takes it off; the
// toolbar, its place and the minimised ribbon survive a restart.
TEST_F(FrameFixture, TheQuickAccessToolbarByTheContextMenuAndItsStateKept) {
  {
    auto frame = Frame();
    frame->show();
    ui::RibbonBar* ribbon = frame->Ribbon();
    // The caller owns the menu that ContextMenu returns, hence the unique_ptr. It is asked for one
    // command, and its entries are made for that command's state at this moment.
    std::unique_ptr<QMenu> menu(ribbon->ContextMenu(designer::cmd::kSave));
    ASSERT_GE(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions()[0]->text(), Text(500));
    menu->actions()[0]->trigger();
    EXPECT_EQ(ribbon->QuickAccessCommands(), std::vector<int>{designer::cmd::kSave});
    // A fresh menu is needed to see the change: the first entry reads text 500 while the command
    // is not on the toolbar and text 506 once it is. reset() deletes the old menu.
    menu.reset(ribbon->ContextMenu(designer::cmd::kSave));
    EXPECT_EQ(menu->actions()[0]->text(), Text(506));
    menu.reset(ribbon->ContextMenu(designer::cmd::kCut));
    menu->actions()[0]->trigger();
    QAction* place = nullptr;
    QAction* minimise = nullptr;
    // The two entries are found by their texts and not by position, so further entries may come in
    // between. The menu is the one opened for kCut, but place and minimise concern the whole
    // ribbon.
    for (QAction* a : menu->actions()) {
      if (a->text() == Text(505)) place = a;
      if (a->text() == Text(503)) minimise = a;
    }
    ASSERT_NE(place, nullptr);
    ASSERT_NE(minimise, nullptr);
    place->trigger();
    minimise->trigger();
    EXPECT_TRUE(ribbon->QuickAccessBelow());
    EXPECT_TRUE(ribbon->Minimised());
  }
  // The first window was destroyed without a close(), so the toolbar's state has to be stored by
  // the time its destructor is done. The commands come back in the order they were added.
  auto next = Frame();
  EXPECT_EQ(next->Ribbon()->QuickAccessCommands(), (std::vector<int>{designer::cmd::kSave, designer::cmd::kCut}));
  EXPECT_TRUE(next->Ribbon()->QuickAccessBelow());
  EXPECT_FALSE(next->Ribbon()->Minimised());  // a loaded ribbon always shows
}

// Each opening of the customise dialog takes the language's texts anew.
TEST_F(FrameFixture, TheCustomiseDialogTranslatesAgainWhenOpenedASecondTime) {
  WriteLanguage("Tst", "IDS_ADD = \"Dazu\"\r\nIDS_OV_AFXBARRES_CUSTOMIZE_QAT = \"Anpassen\"\r\nIDSR_FILESAVE = \"Sichern\"\r\n");
  auto frame = Frame();
  auto first = frame->MakeCustomiseDialog();
  EXPECT_EQ(static_cast<QPushButton*>(first->Control("add"))->text(), Text(13) + " >>");
  const int available = first->Available()->count();
  // The shipped language labels more than 50 commands. The Tst file labels one, IDSR_FILESAVE,
  // which is why the second dialog's list shrinks to a single row.
  EXPECT_GT(available, 50);
  ASSERT_TRUE(frame->ChangeLanguage(u"Tst"));
  auto second = frame->MakeCustomiseDialog();
  EXPECT_EQ(static_cast<QPushButton*>(second->Control("add"))->text(), "Dazu >>");
  // a text the language lacks shows as nothing: the shipped file's check finds it
  EXPECT_EQ(static_cast<QPushButton*>(second->Control("reset"))->text(), "");
  EXPECT_EQ(second->windowTitle(), "Anpassen");
  // Row 0 is the save command, the sole one with a label in this language. Adding it twice must
  // still give one entry on the toolbar.
  second->Available()->setCurrentRow(0);
  static_cast<QPushButton*>(second->Control("add"))->click();
  static_cast<QPushButton*>(second->Control("add"))->click();  // once only
  ASSERT_EQ(second->Available()->count(), 1);  // only the commands with a label
  frame->ApplyCustomise(*second);
  EXPECT_EQ(frame->Ribbon()->QuickAccessCommands(), std::vector<int>{designer::cmd::kSave});
}


// "Choose commands from": every command first, then the application menu and each category
// with the commands the ribbon shows there; choosing a source fills the list with them.
TEST_F(FrameFixture, TheCustomiseDialogOffersTheCommandsOfEachPartOfTheRibbon) {
  auto frame = Frame();
  auto dialog = frame->MakeCustomiseDialog();
  QComboBox* source = dialog->Source();
  ASSERT_EQ(source->count(), 5);  // all, the application menu, three categories
  EXPECT_EQ(source->itemText(1), Text(540));
  EXPECT_EQ(source->itemText(2), Text(10064));
  // Reads the command numbers in the order shown, from the items' user data and not from their
  // texts. It looks at the list as it is at the call, so it is called again after each change of
  // the source.
  auto ids = [&dialog] {
    std::vector<int> out;
    for (int i = 0; i < dialog->Available()->count(); ++i)
      out.push_back(dialog->Available()->item(i)->data(Qt::UserRole).toInt());
    return out;
  };
  const std::vector<int> all = ids();
  source->setCurrentIndex(1);
  const std::vector<int> menu = ids();
  EXPECT_EQ(menu.front(), designer::cmd::kNewLabel);
  EXPECT_NE(std::find(menu.begin(), menu.end(), designer::cmd::kExit), menu.end());
  EXPECT_EQ(std::find(menu.begin(), menu.end(), designer::cmd::kCut), menu.end());
  source->setCurrentIndex(2);
  const std::vector<int> home = ids();
  EXPECT_EQ(home.front(), designer::cmd::kPaste);
  EXPECT_EQ(std::count(home.begin(), home.end(), designer::cmd::kPrintGroup), 1);  // once, though shown twice
  for (int i = 1; i < source->count(); ++i) {
    source->setCurrentIndex(i);
    const std::vector<int> shown = ids();
    // What a part of the ribbon offers must also be in the full list, so that nothing can be
    // chosen under a category and be missing under the first source.
    for (int id : shown) EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << id;
    // the looks sit beside the tabs, in no category
    EXPECT_EQ(std::count(shown.begin(), shown.end(), designer::cmd::kLookAqua), 0);
  }
  source->setCurrentIndex(0);
  // Going back to the first source has to give the same commands in the same order, so filtering
  // by a part must not change the full list.
  EXPECT_EQ(ids(), all);
}


// Every element the layout gives a picture shows one: buttons from their pair's strips in
// both sizes, the tab row from the panel strip, the menu's bottom buttons from the main
// strip; the panes have theirs; a pair or place without a picture gives none.
TEST_F(FrameFixture, TheRibbonsElementsAndThePanesShowTheirPictures) {
  auto frame = Frame();
  int pictured = 0;
  for (const ui::RibbonRow& row : designer::RibbonLayout()) {
    if (row.kind == ui::RibbonKind::End) break;
    // A button row counts when it has a pair and an index of 0 or more; a tab button or a main
    // button counts without that check. Rows of other kinds are passed over, as are buttons with
    // no picture in the layout.
    const bool wanted = (row.kind == ui::RibbonKind::Button && row.pair && row.index >= 0) ||
                        row.kind == ui::RibbonKind::TabButton || row.kind == ui::RibbonKind::MainButton;
    if (!wanted) continue;
    SCOPED_TRACE(row.command);
    const QIcon icon = designer::RibbonRowImage(row);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(16, 16).size(), QSize(16, 16));
    if (row.kind == ui::RibbonKind::Button) {
      // A button's icon holds exactly two sizes, the small one checked above and one of 32 by 32.
      // Without the size check a large button could pass with a small picture scaled up.
      EXPECT_EQ(icon.availableSizes().size(), 2);
      EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    }
    EXPECT_FALSE(frame->Action(row.command)->icon().isNull());
    ++pictured;
  }
  // Guards against a loop that skipped nearly everything, which would otherwise pass without
  // having checked a picture.
  EXPECT_GT(pictured, 80);
  // pictures of one strip differ from each other
  EXPECT_NE(designer::RibbonImage(416, 0).pixmap(16, 16).toImage(), designer::RibbonImage(416, 1).pixmap(16, 16).toImage());
  // An index past the strip's end, an unknown pair and a negative index each give a null icon, not
  // a cut from a neighbouring place.
  EXPECT_TRUE(designer::RibbonImage(416, 17).isNull());
  EXPECT_TRUE(designer::RibbonImage(999, 0).isNull());
  EXPECT_TRUE(designer::RibbonImage(416, -1).isNull());
  for (int pane : {designer::CMainFrame::kDatabasePane, designer::CMainFrame::kFieldListPane,
                   designer::CMainFrame::kFieldStatusPane})
    EXPECT_FALSE(frame->Pane(pane)->windowIcon().isNull()) << pane;
  // the picture's corners stay transparent
  const QImage paste = designer::RibbonImage(416, 3).pixmap(16, 16).toImage();
  EXPECT_EQ(qAlpha(paste.pixel(0, 0)), 0);
  // The middle of the 16 by 16 picture is opaque. Without this check a picture that is transparent
  // all over would pass the corner test.
  EXPECT_EQ(qAlpha(paste.pixel(8, 8)), 255);
}

// All the rows' pictures cut from strips decoded once each (19 pairs, one of them of small
// pictures only), the same as one row's alone; a second round decodes nothing.
TEST(RibbonPictures, EveryStripIsDecodedOnceForAllTheRows) {
  uitest::EnsureApp();
  designer::RibbonPictures pictures;
  int icons = 0;
  int firstRound = 0;
  for (int round = 0; round < 2; ++round) {
    for (const ui::RibbonRow& row : designer::RibbonLayout()) {
      if (row.kind == ui::RibbonKind::End) break;
      const QIcon icon = pictures.RowImage(row);
      // The second round still asks for each picture, which is what could decode again, but skips
      // the count and the comparison.
      if (icon.isNull() || round) continue;
      // Compares the 1st, 11th, 21st picture and so on with the one made for its row alone, a
      // sample that keeps the costly single way to one in ten.
      if (++icons % 10 == 1) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(icon.pixmap(32, 32).toImage(), designer::RibbonRowImage(row).pixmap(32, 32).toImage());
      }
    }
    if (!round) firstRound = pictures.Decodes();
  }
  EXPECT_GT(icons, 80);
  EXPECT_GT(firstRound, 0);
  // 19 pairs of two strips make 38, less one for the pair that has small pictures only: 37 decodes
  // at most. The second round must leave the figure where it was.
  EXPECT_LE(firstRound, 37);
  EXPECT_EQ(pictures.Decodes(), firstRound);
}

}  // namespace

namespace {

TEST_F(FrameFixture, SmallServicesOfTheWindow) {
  auto frame = Frame();
  EXPECT_EQ(frame->ConfigDatabaseFolder(), QString::fromStdU16String(state->setupFolder));
  QLabel help;
  frame->SetLineBreakHelpText(&help);
  // The literals hold a backslash and a letter, so the help shows the characters a user types and
  // not a line break.
  EXPECT_EQ(help.text(), "\\r = " + Text(184) + ", \\n = " + Text(519));
  char16_t buffer[8];
  const std::u16string full = Text(20101).toStdU16String();
  const int n = CMainFrame::MailBarcodeTextCallback(1, buffer, 8, frame.get());
  // The buffer takes 8 units, one of them kept for the closing zero, so 7 characters of the text
  // arrive and the count returned leaves the zero out. A null window, below, gives 0.
  EXPECT_EQ(std::u16string(buffer, static_cast<std::size_t>(n)), full.substr(0, 7));
  EXPECT_EQ(CMainFrame::MailBarcodeTextCallback(1, buffer, 8, nullptr), 0);
}

TEST_F(FrameFixture, ThePictureChoiceKeepsTheFolderAndAShortPathOnly) {
  inst.tmp.Write("pictures/logo.png", "x");
  auto frame = Frame();
  QWidget page;
  bool disabledMeanwhile = false;
  // ChooseGraphicFile returns only when the dialog is closed, so the timer is set first and fires
  // in the dialog's event loop. That is also the one moment at which the page can be seen
  // disabled.
  QTimer::singleShot(0, [&] {
    auto* dialog = frame->findChild<QFileDialog*>("pictureFileDialog");
    ASSERT_NE(dialog, nullptr);
    disabledMeanwhile = !page.isEnabled();
    dialog->setDirectory(QString::fromStdString((inst.tmp / "pictures").string()));
    uitest::ChooseFile(dialog, "logo.png");
  });
  QString kept;
  const QString path = frame->ChooseGraphicFile({}, &page, &kept);
  EXPECT_EQ(path, QString::fromStdString((inst.tmp / "pictures" / "logo.png").string()));
  // The path comes back twice, as the result and through the last argument. The folder it came
  // from is remembered as well.
  EXPECT_EQ(kept, path);
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_TRUE(page.isEnabled());
  EXPECT_EQ(frame->LastPictureFolder(), QString::fromStdString((inst.tmp / "pictures").string()));
  // A cancelled dialog gives an empty path, and a call without a page to disable has to work too.
  QTimer::singleShot(0, [&] { frame->findChild<QFileDialog*>("pictureFileDialog")->reject(); });
  EXPECT_TRUE(frame->ChooseGraphicFile({}, nullptr, &kept).isEmpty());
}

TEST_F(FrameFixture, DroppedLabelFilesOpenAndOtherFilesDoNot) {
  std::vector<std::pair<std::u16string, int>> opened;
  // Takes the place of the state's own way of opening a label, so the test records path and kind
  // and no label is loaded.
  state->openLabel = [&](const std::u16string& path, int kind) {
    opened.emplace_back(path, kind);
    return true;
  };
  const auto label = inst.tmp.Write("drop/a.lbld", "label");
  const auto templ = inst.tmp.Write("drop/t.lbtd", "template");
  const auto other = inst.tmp.Write("drop/notes.txt", "text");
  auto frame = Frame();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(label.string())),
                QUrl::fromLocalFile(QString::fromStdString(templ.string())),
                QUrl::fromLocalFile(QString::fromStdString(other.string()))});
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  // as a drag arrives: it enters, then drops
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame.get(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  // Two of the three files are opened, in the order of the URLs. The text file is passed over and
  // does not spoil the drop, which is accepted as a whole.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], std::make_pair(label.u16string(), int(designer::kKindLabel)));
  // The kind follows the file's ending: .lbld is opened as a label, while .lbtd starts a new label
  // from the template.
  EXPECT_EQ(opened[1], std::make_pair(templ.u16string(), int(designer::kKindNewFromTemplate)));
}

TEST_F(FrameFixture, WithoutAPrinterTheUserIsAskedFirst) {
  auto frame = Frame();
  auto answer = [&](QMessageBox::StandardButton button) {
    // Fires inside the question's event loop, so answer() has to be called before
    // EnsurePrinterConfigured. The button is captured by value, because answer() has returned by
    // then.
    QTimer::singleShot(0, [button] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(button)->click();
    });
  };
  int configured = 0;
  state->printerConfiguration = [&] { ++configured; };
  answer(QMessageBox::Cancel);
  EXPECT_FALSE(frame->EnsurePrinterConfigured(true));
  answer(QMessageBox::Ok);
  EXPECT_TRUE(frame->EnsurePrinterConfigured(true));
  answer(QMessageBox::Ok);
  EXPECT_FALSE(frame->EnsurePrinterConfigured(false));  // still none after the configuration
  // Three questions but one run of the configuration: Cancel must not start it, and a call
  // answered with Ok runs it at most once.
  EXPECT_EQ(configured, 1);
}

}  // namespace

namespace {

TEST_F(FrameFixture, TheCatalogueOpensHelpOfAManufacturerAndSaysWhenItCannotOpen) {
  const std::string file = (inst.setup() / "OvnPrinters.dta").string();
  int status = 0;
  // Builds a catalogue with one manufacturer, code 05Z with help topic 10780. The path goes to the
  // script as a quoted argument and not into its text, so the script's nested quotes do not depend
  // on it.
  testsupport::RunCommand(
      "/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
      "c.execute('CREATE TABLE MANUFACTURER (ID TEXT, HelpTopic TEXT)'); "
      "c.execute(\\\"INSERT INTO MANUFACTURER VALUES ('05Z','10780')\\\"); c.commit()\" " +
          testsupport::ShellQuote(file),
      &status);
  ASSERT_EQ(status, 0);
  inst.tmp.Write("program/help/ENG/10780.html", "<html></html>");
  testsupport::RecordingLauncher launcher;
  auto frame = Frame();
  // The manufacturer is found by the code here, with -1 as the number. Its topic 10780 names the
  // page written above, and the result 1 goes with a page that was opened.
  EXPECT_EQ(frame->ShowManufacturerHelp(-1, u"05Z"), 1);
  EXPECT_EQ(launcher.WaitForCalls(1).back(),
            std::vector<std::string>{(inst.program() / "help" / "ENG" / "10780.html").string()});
  // Closed before the file is removed, so that Open has to look for the file again and cannot go
  // on with the connection it had.
  EXPECT_EQ(frame->Catalogue().Close(), 1);
  std::filesystem::remove(file);
  QString said;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      said = box->text();
      box->buttons()[0]->click();
    }
  });
  // Open(true) shows its message in a modal box and waits, so the timer above has to be set first.
  // It returns 0 after the box, whose text is text 182, an empty line and text 668.
  EXPECT_EQ(frame->Catalogue().Open(true), 0);
  EXPECT_EQ(said, Text(182) + "\n\n" + Text(668));
}

}  // namespace

namespace {

// Paste is enabled by fields or a picture on the clipboard, and only then.
TEST_F(FrameFixture, PasteFollowsTheClipboard) {
  auto frame = Frame();
  CommandState label;
  label.hasLabel = true;
  frame->SetLabelState([&] { return label; });
  QApplication::clipboard()->setText("plain");
  // Called after each change of the clipboard, so the test does not depend on when the clipboard
  // reports the change itself.
  frame->StateChanged();
  EXPECT_FALSE(frame->Action(cmd::kPaste)->isEnabled());
  auto* fields = new QMimeData;
  fields->setData(designer::kFieldsMime, QByteArray("\xEE\x77", 2));
  // The clipboard takes ownership of the mime data, which is why it is made with new and not
  // deleted here.
  QApplication::clipboard()->setMimeData(fields);
  frame->StateChanged();
  EXPECT_TRUE(frame->Action(cmd::kPaste)->isEnabled());
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QApplication::clipboard()->setImage(picture);
  frame->StateChanged();
  EXPECT_TRUE(frame->Action(cmd::kPaste)->isEnabled());
}

TEST_F(FrameFixture, TheManufacturerHelpIsTheWindowsWhileItLives) {
  // The window sets this function when it is built and takes it back when it is destroyed. Were it
  // left set, a later call would reach a window that is gone.
  EXPECT_FALSE(state->manufacturerHelp);
  {
    auto frame = Frame();
    ASSERT_TRUE(state->manufacturerHelp);
    EXPECT_EQ(state->manufacturerHelp(7, u""), frame->ShowManufacturerHelp(7, u""));
  }
  EXPECT_FALSE(state->manufacturerHelp);
}

}  // namespace

// On a 1024-wide screen every caption of every tab shows whole: no button or check box is
// narrower than its text needs or reaches past the window; a long caption stands on two
// lines, and the check boxes stand in a column.
TEST_F(FrameFixture, TheRibbonsCaptionsShowWholeOnA1024WideScreen) {
  auto frame = Frame();
  frame->resize(1024, 768);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  // A minimum size above 1024 would make the window wider than asked for, and the measurements
  // below would then say nothing about a screen of that width.
  ASSERT_EQ(frame->width(), 1024);
  QTabWidget* tabs = frame->Ribbon()->Categories();
  int seen = 0;
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    // A tab's page gets its layout when it is shown, so the pending events must run before its
    // buttons are measured. Those of the other tabs are not visible and are skipped.
    QApplication::processEvents();
    QWidget* page = tabs->widget(i);
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
      if (!b->isVisible()) continue;
      ++seen;
      const QString shown = b->text();
      SCOPED_TRACE(shown.toStdString());
      EXPECT_GE(b->width(), b->sizeHint().width());
      EXPECT_LE(b->mapTo(frame.get(), QPoint(b->width(), 0)).x(), frame->width());
      // A caption on two lines is as wide as its longer line, so the lines are measured one by one
      // and each has to be narrower than the button.
      for (const QString& line : shown.split('\n'))
        EXPECT_LT(b->fontMetrics().horizontalAdvance(line), b->width());
    }
  }
  EXPECT_GT(seen, 40);
  auto* magStripe = qobject_cast<QToolButton*>(frame->Ribbon()->ElementWidget(cmd::kNewMagStripe));
  ASSERT_NE(magStripe, nullptr);
  // The button's caption breaks at the space while the action keeps its single line, so the ribbon
  // sets the button's text apart from the action's.
  EXPECT_EQ(magStripe->text(), Text(engtext::IDSR_MAGSTRIPE).replace(' ', '\n'));
  EXPECT_EQ(frame->Action(cmd::kNewMagStripe)->text(), Text(engtext::IDSR_MAGSTRIPE));  // the menus keep one line
  auto* barcode = qobject_cast<QToolButton*>(frame->Ribbon()->ElementWidget(cmd::kNewBarcode));
  ASSERT_NE(barcode, nullptr);
  EXPECT_EQ(barcode->text(), Text(engtext::IDSR_BARCODE));
}

// On a window narrower than a tab's panels no caption is squeezed either: the panels keep
// their widths and scroll sideways, and every button can be scrolled into the window whole,
// the scroll bar taking no room from the buttons' height.
TEST_F(FrameFixture, ANarrowWindowScrollsTheRibbonsPanelsRatherThanSqueezeThem) {
  for (const int width : {800, 640}) {
    SCOPED_TRACE(width);
    auto frame = Frame();
    frame->resize(width, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    ASSERT_EQ(frame->width(), width);
    QTabWidget* tabs = frame->Ribbon()->Categories();
    bool scrolled = false;
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      QApplication::processEvents();
      // A tab's page is a scroll area around the panels. The buttons are searched in the widget
      // inside it, which leaves out whatever belongs to the area itself.
      auto* strip = qobject_cast<QScrollArea*>(tabs->widget(i));
      ASSERT_NE(strip, nullptr);
      for (QAbstractButton* b : strip->widget()->findChildren<QAbstractButton*>()) {
        if (!b->isVisible()) continue;
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_GE(b->width(), b->sizeHint().width());
        for (const QString& line : b->text().split('\n'))
          EXPECT_LT(b->fontMetrics().horizontalAdvance(line), b->width());
        // With margins of 0 this scrolls just as far as the button needs. The events have to run
        // before its position in the window is read.
        strip->ensureWidgetVisible(b, 0, 0);
        QApplication::processEvents();
        scrolled = scrolled || strip->horizontalScrollBar()->value() > 0;
        const QPoint right = b->mapTo(frame.get(), QPoint(b->width(), 0));
        // Both edges are checked in the window's coordinates, the right one here and the left one
        // next, so a button wider than the view would fail one of them.
        EXPECT_LE(right.x(), frame->width());
        EXPECT_GE(b->mapTo(frame.get(), QPoint(0, 0)).x(), 0);
        // The viewport's height does not include the scroll bar, so a button's bottom edge within
        // it shows that the bar hides no part of the button.
        EXPECT_LE(b->mapTo(strip->viewport(), QPoint(0, b->height())).y(), strip->viewport()->height());
      }
    }
    EXPECT_TRUE(scrolled);  // at this width some tab is wider than the window
  }
}
