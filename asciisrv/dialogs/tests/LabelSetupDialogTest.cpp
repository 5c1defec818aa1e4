// The label set-up on the offscreen platform with the shipped English texts, over the real
// CmdLink module and a designer's command pipe hosted here: the label list of a real
// folder, the spins, the folder chooser, a new label sent to the designer, and OK's
// section as Python's configparser reads it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <fstream>

#include "asciisrv/core/SetupFile.h"
#include "asciisrv/core/tests/ChannelTestSupport.h"
#include "asciisrv/core/tests/PipeDesigner.h"
#include "asciisrv/dialogs/LabelSetupDialog.h"
#include "asciisrv/dialogs/tests/DialogTestSupport.h"
#include "testsupport/RuntimeFolder.h"
#include "ui/tests/UiTestApp.h"

using namespace asciisrv;
using asciitest::U8;

namespace {

namespace fs = std::filesystem;

struct LabelSetup {
  testsupport::RuntimeFolder runtime;
  asciitest::PipeDesigner designer;
  asciitest::InjectedTicks ticks;
  asciitest::ServerFolders f;
  asciitest::English english;
  DesignerChannel channel{asciitest::Module(), ticks.Pause()};
  std::unique_ptr<LabelSetupDialog> dialog;
  fs::path setupFile = f.tmp / "asciisrv.dqz";
  LabelSetup() {
    uitest::EnsureApp();
    EXPECT_TRUE(channel.Open(asciitest::Running()));
    f.setup.file.labelName = u"box.LBLU";  // found in any letter case
  }
  LabelSetupDialog& Open() {
    dialog = std::make_unique<LabelSetupDialog>(f.setup, asciitest::W(setupFile), &channel, english.Source());
    return *dialog;
  }
  // Runs `act` on each modal window as it opens while `run` goes on (bounded).
  template <class Act>
  void WithModals(Act act, const std::function<void()>& run) {
    int rounds = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (++rounds >= 2000) {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        return;
      }
      if (QWidget* modal = QApplication::activeModalWidget()) act(modal);
    });
    poll.start();
    run();
    poll.stop();
    EXPECT_LT(rounds, 2000);
  }
};

TEST(AsciiLabelSetupDialog, AFolderOfOlderLabelsOnlyGivesNoChoiceAndNoOk) {
  LabelSetup s;
  fs::create_directories(s.f.tmp / "old");
  std::ofstream(s.f.tmp / "old" / "Box.lbl") << "x";
  s.f.setup.file.labelDir = asciitest::W(s.f.tmp / "old");
  LabelSetupDialog& d = s.Open();
  EXPECT_EQ(d.Labels()->count(), 0);
  EXPECT_FALSE(d.OkButton()->isEnabled());
  // the folder of the set-up lists its label
  d.Folder()->setText(QString::fromStdString((s.f.tmp / "labels").string()));
  ASSERT_EQ(d.Labels()->count(), 1);
  d.Labels()->setCurrentIndex(0);
  EXPECT_TRUE(d.OkButton()->isEnabled());
}

TEST(AsciiLabelSetupDialog, CopiesStopAtOneCutAtZeroAndNoCopiesTypedMeansNoOk) {
  LabelSetup s;
  LabelSetupDialog& d = s.Open();
  ASSERT_EQ(U8(d.Labels()->currentText().toStdU16String()), "Box.lblu");
  EXPECT_TRUE(d.OkButton()->isEnabled());
  d.Copies()->setValue(1);
  d.Copies()->stepDown();
  EXPECT_EQ(d.Copies()->value(), 1);
  d.Copies()->stepUp();
  EXPECT_EQ(d.Copies()->value(), 2);
  d.CutInterval()->setValue(0);
  d.CutInterval()->stepDown();
  EXPECT_EQ(d.CutInterval()->value(), 0);
  d.Copies()->setValue(0);  // as typed
  EXPECT_FALSE(d.OkButton()->isEnabled());
  d.Copies()->setValue(3);
  EXPECT_TRUE(d.OkButton()->isEnabled());
}

TEST(AsciiLabelSetupDialog, AFolderChosenByAFileIsKeptWhenTheSetupIsCancelled) {
  LabelSetup s;
  fs::create_directories(s.f.tmp / "More Labels");
  std::ofstream(s.f.tmp / "More Labels" / "Crate.lblu") << "x";
  LabelSetupDialog& d = s.Open();
  s.WithModals(
      [&](QWidget* modal) {
        if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
          // it opens in the folder shown
          EXPECT_EQ(chooser->directory().absolutePath().toStdString(), (s.f.tmp / "labels").string());
          uitest::ChooseFile(chooser, QString::fromStdString((s.f.tmp / "More Labels" / "Crate.lblu").string()));
        }
      },
      [&] { d.Browse()->click(); });
  EXPECT_EQ(d.Folder()->text().toStdString(), (s.f.tmp / "More Labels").string());
  EXPECT_EQ(d.Labels()->count(), 1);
  d.reject();
  EXPECT_EQ(U8(s.f.setup.file.labelDir), (s.f.tmp / "More Labels").string());
}

TEST(AsciiLabelSetupDialog, ANewLabelReachesTheDesignerTheOldRemovedFirstWhenReplaced) {
  struct Case {
    const char* typed;
    bool tcp;
    std::string name;
    bool asked;
  } cases[] = {
      {"Crate", false, "Crate.lblu", false},
      {"BOX.lblu", false, "Box.lblu", true},
      {"Tag", true, "Tag.lbld", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    LabelSetup s;
    s.designer.labelDir = (s.f.tmp / "labels").string();
    s.f.setup.useIpCommunication = c.tcp ? 1 : 0;
    LabelSetupDialog& d = s.Open();
    const std::size_t before = s.designer.Log().size();
    bool asked = false;
    s.WithModals(
        [&](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked = true;
            box->button(QMessageBox::Yes)->click();
          } else if (auto* ask = qobject_cast<QDialog*>(modal); ask && ask->objectName() == "NewLabelDialog") {
            auto* name = ask->findChild<QLineEdit*>();
            auto* ok = ask->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            EXPECT_FALSE(ok->isEnabled());
            name->setText(c.typed);
            ok->click();
          }
        },
        [&] { d.NewLabel()->click(); });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(U8(d.Labels()->currentText().toStdU16String()), c.name);
    const std::vector<std::string> log = s.designer.Log();
    const std::vector<std::string> sent(log.begin() + static_cast<std::ptrdiff_t>(before), log.end());
    std::vector<std::string> labelCalls;
    for (const auto& l : sent)
      if (l.rfind("R:CREATELABEL", 0) == 0 || l.rfind("R:DELETELABEL", 0) == 0) labelCalls.push_back(l);
    std::vector<std::string> want;
    if (c.asked) want.push_back("R:DELETELABEL \"" + c.name + "\"");
    want.push_back("R:CREATELABEL \"" + c.name + "\" 1 \"\" 1 0 0 0 0 0 0 0 0");
    EXPECT_EQ(labelCalls, want);
    // a label not saved yet is not opened for a picture: the designer keeps it open to edit
    if (!c.tcp && !c.asked)
      for (const auto& l : sent) EXPECT_FALSE(l.rfind("R:LABEL ", 0) == 0 && l.find(c.name) != std::string::npos) << l;
  }
}

TEST(AsciiLabelSetupDialog, OkStoresTheLabelSectionAsConfigparserReadsIt) {
  LabelSetup s;
  LabelSetupDialog& d = s.Open();
  d.Copies()->setValue(4);
  d.CutInterval()->setValue(2);
  d.OkButton()->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const auto keys = asciitest::ReadIni(s.setupFile);
  EXPECT_EQ(keys.at("LabelSetup/LabelName"), "Box.lblu");
  EXPECT_EQ(keys.at("LabelSetup/LabelDir"), (s.f.tmp / "labels").string());
  EXPECT_EQ(keys.at("LabelSetup/LabelCopies"), "4");
  EXPECT_EQ(keys.at("LabelSetup/CutInterval"), "2");
}

// Edit Label hands the open label to the designer; a changed one is saved only when the
// user agrees, and the set-up takes the name the designer reports.
TEST(AsciiLabelSetupDialog, EditLabelSavesAChangedLabelOnlyWhenTheUserAgrees) {
  struct Case {
    bool changed, agree;
    bool saved;
    std::string name;  // LabelName afterwards
  } cases[] = {{true, true, true, ""}, {true, false, false, "Box.lblu"}, {false, false, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.changed) + std::to_string(c.agree));
    uitest::EnsureApp();
    QWidget frame;  // the main window, out of the way while the designer edits
    frame.show();
    LabelSetup s;
    s.designer.labelChanged = c.changed;
    s.designer.labelName = (s.f.tmp / "labels" / "Box.lblu").string();
    s.dialog = std::make_unique<LabelSetupDialog>(s.f.setup, asciitest::W(s.setupFile), &s.channel, s.english.Source(),
                                                  &frame);
    LabelSetupDialog& d = *s.dialog;
    int afterEdits = 0;
    d.afterEdit = [&] {
      ++afterEdits;
      return false;
    };
    ASSERT_TRUE(d.EditLabel()->isEnabled());
    EXPECT_EQ(U8(d.EditLabel()->text().toStdU16String()), U8(s.english.Source()(asciitext::IDS_EDITLABEL)));
    const std::size_t before = s.designer.Log().size();
    std::string question;
    s.WithModals(
        [&](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text().toStdString();
            box->button(c.agree ? QMessageBox::Yes : QMessageBox::No)->click();
          }
        },
        [&] { d.EditLabel()->click(); });
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(afterEdits, 1);
    const auto T = [&](int id) { return U8(s.english.Source()(id)); };
    EXPECT_EQ(question, c.changed ? T(asciitext::IDS_LABELCHANGED) + "\n\n" + T(asciitext::IDS_SAVEIT) : "");
    const std::vector<std::string> log = s.designer.Log();
    const std::vector<std::string> sent(log.begin() + static_cast<std::ptrdiff_t>(before), log.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "E:EDIT"), sent.end()) << testing::PrintToString(log);
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "E:SAVE") != sent.end(), c.saved);
    // a saved label is no longer pending, so the designer names none
    EXPECT_EQ(U8(s.f.setup.file.labelName), c.name);
    EXPECT_EQ(U8(d.Labels()->currentText().toStdU16String()), "Box.lblu");
  }
}

// The three switches the dialog does not show come from the label section and go back to it;
// stopping at a missing label is off and greyed while the question about it is off.
TEST(AsciiLabelSetupDialog, TheSwitchesItDoesNotShowAreLoadedAndStored) {
  struct Case {
    int print, error, stop;  // stored before
    bool setPrint, setError, setStop;
    std::string wantPrint, wantError, wantStop;
  } cases[] = {
      {1, 1, 1, false, false, true, "0", "0", "0"},
      {0, 0, 0, true, true, true, "1", "1", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wantError);
    LabelSetup s;
    s.f.setup.file.showOvPrintScreen = c.print;
    s.f.setup.file.showErrorWhenNoLabel = c.error;
    s.f.setup.file.stopPrintWhenNoLabel = c.stop;
    LabelSetupDialog& d = s.Open();
    d.show();
    for (QCheckBox* box : {d.ShowPrintScreen(), d.ShowErrorWhenNoLabel(), d.StopPrintWhenNoLabel()})
      EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(d.ShowPrintScreen()->isChecked(), c.print != 0);
    EXPECT_EQ(d.ShowErrorWhenNoLabel()->isChecked(), c.error != 0);
    EXPECT_EQ(d.StopPrintWhenNoLabel()->isChecked(), c.stop != 0);
    EXPECT_EQ(d.StopPrintWhenNoLabel()->isEnabled(), c.error != 0);
    // clicked as a user would, were they shown: a greyed box takes no click
    const auto set = [](QCheckBox* box, bool on) {
      if (box->isChecked() != on) box->click();
    };
    set(d.ShowPrintScreen(), c.setPrint);
    set(d.ShowErrorWhenNoLabel(), c.setError);
    set(d.StopPrintWhenNoLabel(), c.setStop);
    EXPECT_EQ(d.StopPrintWhenNoLabel()->isChecked(), c.setError && c.setStop);
    EXPECT_EQ(d.StopPrintWhenNoLabel()->isEnabled(), c.setError);
    d.OkButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const auto keys = asciitest::ReadIni(s.setupFile);
    EXPECT_EQ(keys.at("LabelSetup/ShowOvPrintScreen"), c.wantPrint);
    EXPECT_EQ(keys.at("LabelSetup/ShowErrorWhenNoLabel"), c.wantError);
    EXPECT_EQ(keys.at("LabelSetup/StopPrintWhenNoLabel"), c.wantStop);
    d.hide();
  }
}

// Started with "-be" the dialog closes with OK once the designer has edited the label; over
// the local link the designer sees this machine's files, so the edit waits for the button.
TEST(AsciiLabelSetupDialog, WithEditAndEndTheEditedLabelEndsTheDialog) {
  uitest::EnsureApp();
  QWidget frame;
  frame.show();
  LabelSetup s;
  s.designer.labelName = (s.f.tmp / "labels" / "Box.lblu").string();
  s.dialog = std::make_unique<LabelSetupDialog>(s.f.setup, asciitest::W(s.setupFile), &s.channel, s.english.Source(),
                                                &frame, true);
  LabelSetupDialog& d = *s.dialog;
  QCoreApplication::processEvents();
  const std::vector<std::string> before = s.designer.Log();
  EXPECT_EQ(std::find(before.begin(), before.end(), "E:EDIT"), before.end());
  EXPECT_EQ(d.result(), 0);
  s.WithModals([](QWidget* modal) { modal->close(); }, [&] { d.EditLabel()->click(); });
  const std::vector<std::string> log = s.designer.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "E:EDIT"), log.end());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(frame.isVisible());
}

}  // namespace
