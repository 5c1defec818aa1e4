// File > New on the offscreen platform: the new set-up file chosen in the save dialog holds
// the whole set-up and is kept as the last used one, as configparser reads the two files;
// a step of the walk the user cancels puts the set-up back as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <string>
#include <vector>

#include "asciisrv/core/tests/ChannelTestSupport.h"
#include "asciisrv/dialogs/NewSetupCommand.h"
#include "asciisrv/dialogs/tests/DialogTestSupport.h"
#include "ui/tests/UiTestApp.h"

using namespace asciisrv;
using asciitest::U8;

namespace {

namespace fs = std::filesystem;

// Runs `run` while the file dialog it opens is answered with `name`, or cancelled when empty.
bool AnsweringTheFileDialog(const QString& name, const std::function<bool()>& run) {
  int rounds = 0;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (++rounds >= 2000 && QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
    if (!dialog || dialog->property("answered").toBool()) return;
    dialog->setProperty("answered", true);
    if (name.isEmpty())
      QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    else
      uitest::ChooseFile(dialog, name);
  });
  poll.start();
  const bool result = run();
  poll.stop();
  EXPECT_LT(rounds, 2000);
  return result;
}

TEST(AsciiNewSetup, TheChosenFileHoldsTheWholeSetupAndIsTheLastUsedOne) {
  uitest::EnsureApp();
  asciitest::English english;
  asciitest::ServerFolders f;
  f.setup.dataFileDir = asciitest::W(f.tmp.path());
  const fs::path settings = f.tmp / "asciisrv.ini";
  std::u16string setupFile = u"before.dqz";
  EXPECT_FALSE(AnsweringTheFileDialog({}, [&] {
    return ChooseNewSetupFile(f.setup, setupFile, asciitest::W(settings), english.Source(), nullptr);
  }));
  EXPECT_EQ(U8(setupFile), "before.dqz");
  EXPECT_FALSE(fs::exists(settings));

  ASSERT_TRUE(AnsweringTheFileDialog(QStringLiteral("job"), [&] {
    return ChooseNewSetupFile(f.setup, setupFile, asciitest::W(settings), english.Source(), nullptr);
  }));
  EXPECT_EQ(fs::path(setupFile), f.tmp / "job.dqz");
  const auto written = asciitest::ReadIni(f.tmp / "job.dqz");
  EXPECT_EQ(written.at("FileSetup/NoFields"), "3");
  EXPECT_EQ(written.at("FileSetup/DataFile"), "*.txt");
  EXPECT_EQ(written.at("LabelSetup/LabelCopies"), "2");
  EXPECT_EQ(asciitest::ReadIni(settings).at("LastUsedDataFile/DataFile"), (f.tmp / "job.dqz").string());
}

TEST(AsciiNewSetup, ACancelledStepPutsTheSetupBackAndAcceptedOnesGoOnToTheLabel) {
  struct Case {
    const char* name;
    bool dataFile, fields;
    std::vector<std::string> steps;
    bool kept;  // the walk's set-up stays
  } cases[] = {
      {"data file cancelled", false, true, {"data file", "restored"}, false},
      {"fields cancelled", true, false, {"data file", "fields", "restored"}, false},
      {"all accepted", true, true, {"data file", "fields", "label"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asciitest::ServerFolders f;
    std::vector<std::string> steps;
    bool startedEmpty = false;
    NewSetupSteps walk;
    walk.dataFile = [&] {
      steps.push_back("data file");
      startedEmpty = f.setup.file.fields.empty() && f.setup.file.dataFieldCount == 0;
      // what the data-file set-up leaves: a new file and its two fields
      f.setup.file.dataFile = u"new.csv";
      f.setup.file.fields = {FieldSetup{u"A"}, FieldSetup{u"B"}};
      f.setup.file.dataFieldCount = 2;
      return c.dataFile;
    };
    walk.fields = [&] {
      steps.push_back("fields");
      return c.fields;
    };
    walk.label = [&] { steps.push_back("label"); };
    walk.restored = [&] { steps.push_back("restored"); };
    RunNewSetup(f.setup, walk);
    EXPECT_TRUE(startedEmpty);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(U8(f.setup.file.dataFile), c.kept ? "new.csv" : "*.txt");
    ASSERT_EQ(f.setup.file.fields.size(), c.kept ? 2u : 3u);
    EXPECT_EQ(U8(f.setup.file.fields[0].name), c.kept ? "A" : "Item");
    EXPECT_EQ(f.setup.file.dataFieldCount, c.kept ? 2 : 3);
  }
}

}  // namespace
