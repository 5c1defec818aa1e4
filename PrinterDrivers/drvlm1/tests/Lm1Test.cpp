// The LM1 maker through its export, from a program folder of its own (with its own settings
// file), against a designer instance whose command pipe the test hosts: the requests the
// designer gets, the files in the LM1 folder, and the dialog's answers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"
#include "platform/module/Module.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/designer/FakeDesigner.h"

namespace {

namespace fs = std::filesystem;

using TextCallback = int (*)(int, char16_t*, int, std::intptr_t);
using Lm1Entry = int (*)(std::intptr_t, TextCallback, void*, int, int, char*, const char*);

// Numbers of the dialog's controls, repeated from Lm1Dialog::Id. The tests look widgets up by
// object name, which is the number as text, so both lists must agree.
enum : int { kMakeAndUpload = 1, kCancel = 2, kFirstFile = 1000, kFirstCounter = 1032, kMakeOnly = 1057 };

// Gives the dialog its title and no other text. The title has 9 characters and a terminator, so a
// buffer under 10 characters is refused. Returning 0 leaves the dialog to its own words.
int Texts(int number, char16_t* buffer, int size, std::intptr_t) {
  if (number != 1150 || size < 10) return 0;
  const char16_t title[] = u"LM1 maker";
  std::memcpy(buffer, title, sizeof title);
  return 1;
}

// Works the modal windows as they come: each step gets the window that is open.
class Script {
 public:
  // The module's entry blocks in modal loops, so the steps run from a timer that fires inside
  // those loops. A step that returns false is tried again at the next tick, and a later step never
  // runs before it has succeeded.
  explicit Script(std::vector<std::function<bool(QWidget*)>> steps) : steps_(std::move(steps)) {
    timer_.setInterval(30);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || next_ >= steps_.size()) return;
      if (steps_[next_](w)) ++next_;
    });
    timer_.start();
  }
  // Number of steps that have succeeded; 0 also means that no step found a window it accepted.
  std::size_t Done() const { return next_; }

 private:
  std::vector<std::function<bool(QWidget*)>> steps_;
  std::size_t next_ = 0;
  // Declared last and so destroyed first: the timer is gone before the steps its slot uses.
  QTimer timer_;
};

// Gives each test its own program folder, settings and LM1 folder, and calls the module through
// its exported function. A test writes its settings with Lines, sets up a Script and then calls
// Run, which returns once the dialog has closed.
class Lm1Test : public testing::Test {
 protected:
  void SetUp() override {
    EnsureDialogTestApp();
    // The dialogs need a QApplication; if the process already has another kind of application
    // object, the test is skipped.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "needs a process of its own";
    for (const char* m : {"DrvLm1.so", "DrvLm1.atx", "CmdLink.so"}) fs::copy_file(fs::path(testsupport::BinDir()) / m, program / m);
    // Points the module at the setup folder, where Lines writes Ovn.ini.
    std::ofstream(program / "OvnRoot.ini") << "[Orvane]\nSetupFiles=" << setup.string() << "\n";
    fs::create_directories(setup);
    fs::create_directories(lm1);
    for (const char* name : {"a.lbld", "b.lbld"}) std::ofstream(tmp / name) << "label";
    module = plat::OpenWithSymbols(program / "DrvLm1.so", {"DrvLm1LM1s"});
    ASSERT_NE(module, nullptr);
    entry = reinterpret_cast<Lm1Entry>(module->symbols[0]);
  }
  // Replaces the whole settings file, so it has to be called before Run. Counter values are not
  // written, and lines not named here have no key.
  void Lines(const std::vector<std::pair<int, std::string>>& lines) {
    std::ofstream ini(setup / "Ovn.ini");
    ini << "[D32_DRVLM1_LabelFiles]\n";
    for (const auto& [n, file] : lines) ini << "LabelFile" << n << "=" << file << "\n";
  }
  // Returns the export's result; the tests expect 1 when all files were made, 0 when the dialog
  // was cancelled or no designer answered, and -1 when lines were left out. The script is a
  // parameter so that it exists, with its timer running, before the call blocks.
  int Run(Script& script, int counters = 0, int makeOnly = 0) {
    std::strcpy(labelFolder, tmp.path().c_str());
    const int result = entry(7, &Texts, nullptr, counters, makeOnly, labelFolder, lm1.c_str());
    (void)script;
    return result;
  }
  // A set, because directory order is not fixed. Part files left behind would show up here too.
  std::set<std::string> Lm1Files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(lm1)) names.insert(e.path().filename().string());
    return names;
  }
  std::string Label(const char* name) const { return (tmp / name).string(); }
  // A button that is missing, hidden or disabled makes the step wait instead of fail, so Script
  // tries it again.
  static std::function<bool(QWidget*)> Click(int id) {
    return [id](QWidget* w) {
      auto* b = w->findChild<QAbstractButton*>(QString::number(id));
      if (!b || !b->isVisible() || !b->isEnabled()) return false;
      // clicked after the timer's slot returns: a box the click opens waits in a loop of
      // its own, where this timer fires again only once its slot is done
      QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
      return true;
    };
  }
  // Waits until the open window is a message box, so the step does not act on the dialog beneath
  // it. The text is copied before the click, while the box still exists.
  static std::function<bool(QWidget*)> Answer(QMessageBox::StandardButton which, std::string* text = nullptr) {
    return [which, text](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box) return false;
      if (text) *text = box->text().toStdString();
      QMetaObject::invokeMethod(box->button(which), &QAbstractButton::click, Qt::QueuedConnection);
      return true;
    };
  }

  testsupport::RuntimeFolder runtime;
  testsupport::TempFolder tmp;
  // These are built from tmp and so must be declared after it. The program folder is tmp itself,
  // which also holds the label files.
  fs::path program = tmp.path(), setup = tmp / "setup", lm1 = tmp / "lm1";
  // Declared after tmp, so the module is unloaded before the folder it was loaded from goes.
  std::unique_ptr<plat::BoundModule> module;
  Lm1Entry entry = nullptr;
  char labelFolder[260] = {};
};

// Covers a full run: 3.lm1 is replaced, 7.lm1 is new, and 0.lm1 and 12.lm1 go because their lines
// have no label.
TEST_F(Lm1Test, TwoLinesMakeExactlyTheirFiles) {
  // The prefix has to equal Lm1Link::kPrefix, since the link builds its service and topic names
  // from it.
  testsupport::FakeDesigner designer("DL1");
  ASSERT_TRUE(designer.Listening());
  // the same label on both lines; an older set of other lines in the folder
  Lines({{3, Label("a.lbld")}, {7, Label("a.lbld")}});
  for (const char* old : {"0.lm1", "3.lm1", "12.lm1"}) std::ofstream(lm1 / old) << "old";
  QString title;
  bool okHidden = true;
  Script script({[&](QWidget* w) {
                   title = w->windowTitle();
                   okHidden = !w->findChild<QPushButton*>(QString::number(kMakeAndUpload))->isVisible();
                   return true;
                 },
                 Click(kMakeOnly)});
  EXPECT_EQ(Run(script), 1);
  EXPECT_EQ(title.toStdString(), "LM1 maker");  // the caller's text
  EXPECT_FALSE(okHidden);
  EXPECT_EQ(Lm1Files(), (std::set<std::string>{"3.lm1", "7.lm1"}));
  std::ifstream in(lm1 / "7.lm1");
  std::string made;
  std::getline(in, made);
  EXPECT_EQ(made, "LM1 job of " + Label("a.lbld"));
  // the label opened once, then one print into each line's file
  std::vector<std::string> log = designer.Log();
  // The E:ENDJOB entries are left out; the remaining requests must match exactly and in order.
  log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& s) { return s == "E:ENDJOB"; }), log.end());
  const std::string part3 = (lm1 / "3.lm1.part").string(), part7 = (lm1 / "7.lm1.part").string();
  // R:LABEL appears once because the second OpenLabel finds the same path open. The last two
  // entries come from End.
  EXPECT_EQ(log, (std::vector<std::string>{"E:UNLOADLABEL", "R:LABEL " + Label("a.lbld"), "E:DEVICE #" + part3,
                                           "E:PRINT 1", "E:DEVICE #" + part7, "E:PRINT 1", "E:?", "E:UNLOADLABEL"}));
  // the lines stayed in the settings
  std::ifstream ini(setup / "Ovn.ini");
  const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("LabelFile3=" + Label("a.lbld")), std::string::npos) << text;
  // SaveLm1Lines writes no key for an empty line.
  EXPECT_EQ(text.find("LabelFile0"), std::string::npos) << text;
}

TEST_F(Lm1Test, StoppingAtAFailedLineKeepsThePreviousSet) {
  testsupport::FakeDesigner designer("DL1");
  designer.FailPrintsOf(Label("b.lbld"));
  Lines({{1, Label("a.lbld")}, {2, Label("b.lbld")}, {5, Label("a.lbld")}});
  for (const char* old : {"1.lm1", "9.lm1"}) std::ofstream(lm1 / old) << "old";
  std::string question;
  // The dialog stays open after the No, so the script has to cancel it for Run to return.
  Script script({Click(kMakeAndUpload), Answer(QMessageBox::No, &question), Click(kCancel)});
  EXPECT_EQ(Run(script, 1), 0);
  EXPECT_NE(question.find("\"" + Label("b.lbld") + "\""), std::string::npos) << question;
  EXPECT_EQ(Lm1Files(), (std::set<std::string>{"1.lm1", "9.lm1"}));  // untouched, no part files
  std::ifstream in(lm1 / "1.lm1");
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "old");
}

TEST_F(Lm1Test, GoingOnPastAFailedLineReportsItMissing) {
  testsupport::FakeDesigner designer("DL1");
  designer.FailPrintsOf(Label("b.lbld"));
  Lines({{1, Label("a.lbld")}, {2, Label("b.lbld")}, {4, (tmp / "gone.lbld").string()}});
  std::ofstream(lm1 / "2.lm1") << "old";
  Script script({Click(kMakeAndUpload), Answer(QMessageBox::Yes), Answer(QMessageBox::Yes)});
  EXPECT_EQ(Run(script, 1), -1);  // not a success: two lines have no file
  EXPECT_EQ(Lm1Files(), (std::set<std::string>{"1.lm1"}));
}

TEST_F(Lm1Test, MakeOnlyHidesUploadAndCounters) {
  testsupport::FakeDesigner designer("DL1");
  Lines({{0, Label("a.lbld")}});
  // These start with the values the checks reject, so the test also fails if the first step never
  // runs.
  bool uploadShown = true, counterShown = true, emptyLineEnabled = true;
  Script script({[&](QWidget* w) {
                   uploadShown = w->findChild<QPushButton*>(QString::number(kMakeAndUpload))->isVisible();
                   counterShown = w->findChild<QLineEdit*>(QString::number(kFirstCounter))->isVisible();
                   emptyLineEnabled = w->findChild<QLineEdit*>(QString::number(kFirstFile + 1))->isEnabled();
                   return true;
                 },
                 Click(kMakeOnly)});
  // Counters are asked for as well, yet the make-only mode hides their fields.
  EXPECT_EQ(Run(script, 1, 1), 1);
  EXPECT_FALSE(uploadShown);
  EXPECT_FALSE(counterShown);
  EXPECT_FALSE(emptyLineEnabled);
  EXPECT_EQ(Lm1Files(), (std::set<std::string>{"0.lm1"}));
}

// Without a FakeDesigner the connection fails and the export returns before it shows a dialog, so
// the script never gets a window and no step counts as done.
TEST_F(Lm1Test, NoDesignerNoDialog) {
  // no instance answers, and the folder holds no designer to start
  Lines({{0, Label("a.lbld")}});
  Script script({Click(kMakeOnly)});
  EXPECT_EQ(Run(script), 0);
  EXPECT_EQ(script.Done(), 0u);
  EXPECT_TRUE(Lm1Files().empty());
}

}  // namespace

namespace {

// Saving takes effect at once: the cancel that follows does not bring the lines back.
TEST_F(Lm1Test, ClearAndSaveEmptyTheLinesThenCancel) {
  testsupport::FakeDesigner designer("DL1");
  Lines({{2, Label("a.lbld")}, {9, Label("b.lbld")}});
  bool makeEnabledAfterClear = true;
  // 1058 is the dialog's kClear and 1059, further down, its kSave.
  Script script({Click(1058), [&](QWidget* w) {
                   makeEnabledAfterClear = w->findChild<QPushButton*>(QString::number(kMakeOnly))->isEnabled();
                   return true;
                 },
                 Click(1059), Click(kCancel)});
  EXPECT_EQ(Run(script, 1), 0);
  EXPECT_FALSE(makeEnabledAfterClear);  // no line has a label: nothing to make
  std::ifstream ini(setup / "Ovn.ini");
  const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  // The section name contains "LabelFile" too, so this also proves that the section header is
  // gone.
  EXPECT_EQ(text.find("LabelFile"), std::string::npos) << text;
  EXPECT_TRUE(Lm1Files().empty());
  // nothing was printed; the connection was ended
  for (const std::string& line : designer.Log()) EXPECT_EQ(line.find("PRINT"), std::string::npos) << line;
}

// Collects the words on show that DrvLm1.atx does not contain. Only the title from Texts may
// remain, so a text fixed in the code would be reported here.
TEST_F(Lm1Test, WhereTheCallerGivesNoTextTheShippedFilesWordsShow) {
  testsupport::FakeDesigner designer("DL1");
  std::string strays = "not seen";
  Script script({[&](QWidget* w) {
                   strays = WordsNotShipped(w, ShippedWords("PrinterDrivers/drvlm1/DrvLm1.atx")).join(" | ").toStdString();
                   return true;
                 },
                 Click(kCancel)});
  EXPECT_EQ(Run(script, 1), 0);
  EXPECT_EQ(strays, "LM1 maker");  // the one text the caller gives
}

}  // namespace
