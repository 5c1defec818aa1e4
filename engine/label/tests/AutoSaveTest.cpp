#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/autosave/AutoSave.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct AutoSaveFixture {
  explicit AutoSaveFixture(int interval) {
    setup = std::make_unique<tagINIFILE_SETUPDATA>();
    setup->AutoSaveInterval = interval;
    const std::u16string folder = plat::WideFromPath(dir.path());
    std::copy(folder.begin(), folder.end(), setup->LabelDirectory);
    fix.label->AutoSave().SetSetupBlock(setup.get());
  }
  ~AutoSaveFixture() {
    if (fix.label) fix.label->AutoSave().SetSetupBlock(nullptr);
  }
  CAutoSave& Auto() { return fix.label->AutoSave(); }
  std::u16string Path(const std::string& name) const { return plat::WideFromPath(dir / name); }

  testsupport::TempFolder dir;
  std::unique_ptr<tagINIFILE_SETUPDATA> setup;
  labeltest::LabelFixture fix;
};

}  // namespace

TEST(AutoSave, EveryThirdCheckWritesACopyTheReaderLoadsAndKeepsTheModifiedFlag) {
  for (int modified : {0, 1}) {
    AutoSaveFixture f(3);
    f.fix.Text(u"Saved by the timer");
    f.fix.label->SetLabelFileName(f.Path("Box.lbl").c_str());
    ASSERT_EQ(f.fix.label->FileIO().SaveLabelToFile(f.Path("Box.lbl").c_str(), 0), 0);
    EXPECT_EQ(f.Auto().FileName(), f.Path("Box.TMP"));
    f.fix.label->SetLabelModified(modified);
    f.Auto().AutoSaveTimerInit();
    f.Auto().AutoSaveCheck();
    f.Auto().AutoSaveCheck();
    EXPECT_FALSE(fs::exists(f.dir / "Box.TMP"));
    f.Auto().AutoSaveCheck();
    ASSERT_TRUE(fs::exists(f.dir / "Box.TMP"));
    EXPECT_EQ(f.fix.label->IsLabelModified(), modified);
    EXPECT_EQ(f.Auto().Countdown(), 3);
    // the label keeps its own file name
    EXPECT_EQ(std::u16string(f.fix.label->GetLabelFileName()), f.Path("Box.lbl"));

    labeltest::LabelFixture other;
    int unicode = -1;
    ASSERT_EQ(other.label->FileIO().OpenLabel(f.Path("Box.TMP").c_str(), unicode, nullptr, 1), 1);
    ASSERT_EQ(other.label->FieldList().GetCount(), 1u);
    EXPECT_EQ(std::u16string(other.label->FieldList().FldGetFirstField()->Record().name), u"Saved by the timer");

    // saving the label removes its copy
    ASSERT_EQ(f.fix.label->FileIO().SaveLabelToFile(f.Path("Box.lbl").c_str(), 0), 0);
    EXPECT_FALSE(fs::exists(f.dir / "Box.TMP"));
  }
}

TEST(AutoSave, IntervalZeroDoesNothing) {
  AutoSaveFixture f(0);
  f.dir.Write("Box.TMP", "x");
  ASSERT_EQ(f.fix.label->FileIO().SaveLabelToFile(f.Path("Box.lbl").c_str(), 0), 0);
  f.Auto().AutoSaveTimerInit();
  for (int i = 0; i < 5; ++i) f.Auto().AutoSaveCheck();
  EXPECT_EQ(f.Auto().FileName(), u"");
  EXPECT_EQ(f.Auto().bDoesAutoSaveFileExist(f.Path("Box.TMP")), 0);
  f.Auto().vAutoFileCheckUntitled();
  EXPECT_FALSE(fs::exists(f.dir / "UNTITLED.TMP"));
  EXPECT_EQ(testsupport::ReadAll(f.dir / "Box.TMP"), "x");
}

TEST(AutoSave, CopyNames) {
  AutoSaveFixture f(1);
  struct Case {
    std::u16string path, want;
  } cases[] = {{u"/labels/Box.lbl", u"/labels/Box.TMP"},
               {u"/labels/Box", u"/labels/Box.TMP"},
               {u"/my.labels/Box", u"/my.labels/Box.TMP"},
               {u"/my.labels/Box.v2.lblu", u"/my.labels/Box.v2.TMP"},
               {u".hidden", u".hidden.TMP"}};
  for (const Case& c : cases) {
    std::u16string out;
    f.Auto().vLocalMakeAutoSaveFileName(c.path, out);
    EXPECT_EQ(out, c.want);
  }
}

TEST(AutoSave, UntitledCopiesAreOnePerLabelAndComeBack) {
  AutoSaveFixture f(1);
  f.fix.Text(u"Unsaved work");
  f.Auto().AutoSaveTimerInit();
  f.Auto().AutoSaveCheck();
  ASSERT_EQ(f.Auto().FileName(), f.Path("UNTITLED.TMP"));
  ASSERT_TRUE(fs::exists(f.dir / "UNTITLED.TMP"));

  {
    // a second label at the same time gets a file of its own
    labeltest::LabelFixture second;
    second.label->AutoSave().SetSetupBlock(f.setup.get());
    second.label->AutoSave().AutoSaveTimerInit();
    second.label->AutoSave().AutoSaveCheck();
    EXPECT_EQ(second.label->AutoSave().FileName(), f.Path("UNTITLED-2.TMP"));
    EXPECT_EQ(second.label->FieldList().GetCount(), 0u);
    second.label->AutoSave().SetSetupBlock(nullptr);
  }

  // once the first label is gone, a new label takes its untitled copy back
  f.fix.label.reset();
  labeltest::LabelFixture next;
  next.label->AutoSave().SetSetupBlock(f.setup.get());
  next.label->AutoSave().vAutoFileCheckUntitled();
  ASSERT_EQ(next.label->FieldList().GetCount(), 1u);
  EXPECT_EQ(std::u16string(next.label->FieldList().FldGetFirstField()->Record().name), u"Unsaved work");
  EXPECT_EQ(std::u16string(next.label->GetLabelFileName()), u"");
  next.label->AutoSave().SetSetupBlock(nullptr);
}

// The earlier run's first label was saved, its third was lost: the copy after the gap is
// taken back by the first new label, and the next new label starts a copy of its own.
TEST(AutoSave, AnUntitledCopyAfterAGapInTheNumberingComesBack) {
  AutoSaveFixture f(1);
  f.fix.Text(u"Third label");
  f.Auto().AutoSaveTimerInit();
  f.Auto().AutoSaveCheck();
  ASSERT_EQ(f.Auto().FileName(), f.Path("UNTITLED.TMP"));
  f.fix.label.reset();
  fs::rename(f.dir / "UNTITLED.TMP", f.dir / "UNTITLED-3.TMP");

  labeltest::LabelFixture next;
  next.label->AutoSave().SetSetupBlock(f.setup.get());
  ASSERT_EQ(next.label->AutoSave().vAutoFileCheckUntitled(), 1);
  EXPECT_EQ(next.label->AutoSave().FileName(), f.Path("UNTITLED-3.TMP"));
  ASSERT_EQ(next.label->FieldList().GetCount(), 1u);
  EXPECT_EQ(std::u16string(next.label->FieldList().FldGetFirstField()->Record().name), u"Third label");

  // nothing else was left: a fresh label takes the first free name and opens nothing
  labeltest::LabelFixture fresh;
  fresh.label->AutoSave().SetSetupBlock(f.setup.get());
  EXPECT_EQ(fresh.label->AutoSave().vAutoFileCheckUntitled(), 0);
  EXPECT_EQ(fresh.label->AutoSave().FileName(), f.Path("UNTITLED.TMP"));
  EXPECT_EQ(fresh.label->FieldList().GetCount(), 0u);
  fresh.label->AutoSave().SetSetupBlock(nullptr);
  next.label->AutoSave().SetSetupBlock(nullptr);
}

TEST(AutoSave, ANewerCopyIsOfferedNotOpenedInThePlaceOfTheFile) {
  AutoSaveFixture f(1);
  f.fix.Text(u"In the file");
  ASSERT_EQ(f.fix.label->FileIO().SaveLabelToFile(f.Path("Box.lbl").c_str(), 0), 0);
  f.fix.Text(u"Only in the copy");
  f.Auto().AutoSaveTimerInit();
  f.Auto().AutoSaveCheck();
  ASSERT_TRUE(fs::exists(f.dir / "Box.TMP"));
  fs::last_write_time(f.dir / "Box.TMP", fs::last_write_time(f.dir / "Box.lbl") + std::chrono::seconds(5));

  labeltest::LabelFixture g;
  g.label->AutoSave().SetSetupBlock(f.setup.get());
  int unicode = -1;
  ASSERT_EQ(g.label->FileIO().OpenLabel(f.Path("Box.lbl").c_str(), unicode, nullptr, 1), 1);
  EXPECT_EQ(g.label->FileIO().RecoveryOffered(), 1);
  EXPECT_EQ(g.label->FieldList().GetCount(), 1u);
  EXPECT_EQ(std::u16string(g.label->GetLabelFileName()), f.Path("Box.lbl"));
  EXPECT_TRUE(fs::exists(f.dir / "Box.TMP"));
  g.label->AutoSave().SetSetupBlock(nullptr);
}
