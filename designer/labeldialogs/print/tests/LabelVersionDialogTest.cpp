// The label version dialog on real SQLite label files: release, delete, pictures, export,
// Cancel that puts the file back byte for byte, and the private backup folder.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "designer/labeldialogs/print/LabelVersionDialog.h"
#include "designer/labeldialogs/tests/LabelFixture.h"
#include "engine/core/sql/tests/SqlTestSupport.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldRfid.h"
#include "engine/label/files/DbFileIO.h"
#include "ui/sheet/ControlIds.h"

namespace {

namespace fs = std::filesystem;
using designer::print::CDlgLabelHandling;

constexpr char kFormat[] =
    "LABELFILE\r\n{\r\n  LABELFORMAT\r\n  {\r\n    PRINTERNAME=\"DrvTest\"\r\n    WIDTH=1000\r\n    HEIGHT=500\r\n  }\r\n";

std::string Field(int version) {
  return "  FIELD(LINE)\r\n  {\r\n    FIELDNUMBER=0\r\n    ORGAUTOID=0\r\n    NAME=\"Line" + std::to_string(version) +
         "\"\r\n    XPOS=10\r\n    YPOS=20\r\n    WIDTH=300\r\n    HEIGHT=40\r\n  }\r\n";
}

struct VersionFixture : testing::Test {
  VersionFixture() { path = l.d.inst.tmp / "Box.lbld"; }
  // A file of `count` versions, each with a line field named after it.
  void MakeFile(int count, const std::string& lastFields = {}) {
    CWorkspace& ws = l.d.state->workspace;
    CDbFileIO io(nullptr, &ws.SqlEngine(), CDbFileIO::kFileVersion, u"", ws.Get_SQLite_LabelPassword(),
                 ws.sqliteLabelFilesWithoutKey);
    const std::u16string p = plat::WideFromPath(path);
    ASSERT_EQ(io.CreateEmptyLabelFile(p.c_str()), 1);
    ASSERT_EQ(io.OpenLabelFile(p.c_str(), 0, 0), 1);
    const auto fields = [&](int v) { return Field(v) + (v == count - 1 ? lastFields : std::string()); };
    ASSERT_EQ(io.SaveLabel(0, kFormat, fields(0).c_str(), 0), 1);
    for (int v = 1; v < count; ++v) {
      ASSERT_EQ(io.CreateNewLabelVersionInfo(), 1);
      ASSERT_EQ(io.SaveLabel(v, kFormat, fields(v).c_str(), 1), 1);
    }
    io.CloseLabelFile();
  }
  std::unique_ptr<CDlgLabelHandling> Open(bool manual = true) {
    l.d.state->setup.Data().ManualLabelVersions = manual ? 1 : 0;
    return std::make_unique<CDlgLabelHandling>(*l.label, plat::WideFromPath(path), *l.d.host);
  }
  static void Select(CDlgLabelHandling& dialog, int row) {
    dialog.Versions()->clearSelection();
    dialog.Versions()->topLevelItem(row)->setSelected(true);
  }
  dialogtest::DesignerLabel l;
  fs::path path;
};

TEST_F(VersionFixture, ReleasingTheNewestKeepsDeleteDisabledUntilANewVersion) {
  MakeFile(3);
  auto dialog = Open();
  ASSERT_EQ(dialog->Versions()->topLevelItemCount(), 3);
  EXPECT_TRUE(dialog->Button(1117)->isEnabled());
  EXPECT_FALSE(dialog->Button(1116)->isEnabled());  // the remark is mandatory
  dialog->ReleaseText()->setText("first release");
  EXPECT_TRUE(dialog->Button(1116)->isEnabled());
  dialog->Button(1116)->click();
  QTreeWidgetItem* newest = dialog->Versions()->topLevelItem(2);
  EXPECT_FALSE(newest->text(3).isEmpty());  // the release time
  EXPECT_EQ(newest->text(4), "first release");
  EXPECT_FALSE(dialog->Button(1117)->isEnabled());
  EXPECT_FALSE(dialog->Button(1116)->isEnabled());
  EXPECT_TRUE(ui::Control<QPushButton>(dialog.get(), ui::kIdOk)->isEnabled());
  // what the independent tool reads in the file
  const std::u16string key = l.d.state->workspace.Get_SQLite_LabelPassword();
  EXPECT_EQ(sqltest::Sqlcipher(path, std::string(key.begin(), key.end()),
                               "SELECT REMARKS FROM VERSIONS WHERE RELEASETIME IS NOT NULL AND RELEASETIME <> '';"),
            "first release\n");
  const QString backup = dialog->BackupFolder();
  EXPECT_TRUE(fs::exists(backup.toStdString()));
  EXPECT_EQ(fs::status(backup.toStdString()).permissions() & fs::perms::all, fs::perms::owner_all);
  dialog->accept();
  EXPECT_FALSE(fs::exists(backup.toStdString()));
  // reopened: still released, delete still disabled
  auto again = Open();
  EXPECT_FALSE(again->Button(1117)->isEnabled());
}

TEST_F(VersionFixture, CancelAfterAReleaseAndADeletePutsTheFileBack) {
  MakeFile(3);
  const std::string before = designertest::ReadFile(path);
  auto dialog = Open();
  dialog->Button(1117)->click();  // the unreleased newest goes
  ASSERT_EQ(dialog->Versions()->topLevelItemCount(), 2);
  dialog->ReleaseText()->setText("r");
  dialog->Button(1116)->click();
  EXPECT_NE(designertest::ReadFile(path), before);  // changed at once
  const QString backup = dialog->BackupFolder();
  dialog->reject();
  l.d.inst.tmp.Write("before.lbld", before);
  int cmp = -1;
  testsupport::RunCommand("cmp " + testsupport::ShellQuote(path.string()) + " " +
                              testsupport::ShellQuote((l.d.inst.tmp / "before.lbld").string()),
                          &cmp);
  EXPECT_EQ(cmp, 0);
  EXPECT_FALSE(fs::exists(backup.toStdString()));
  auto again = Open();
  EXPECT_EQ(again->Versions()->topLevelItemCount(), 3);
}

TEST_F(VersionFixture, TwoPicturesAtATimeEachVersionOnce) {
  MakeFile(3);
  auto dialog = Open();
  dialog->resize(300, 200);
  Select(*dialog, 0);
  dialog->Button(1118)->click();
  EXPECT_EQ(dialog->Pictures(), 1);
  EXPECT_FALSE(dialog->Button(1118)->isEnabled());  // the same version again
  EXPECT_FALSE(dialog->Button(1117)->isEnabled());  // no delete while a picture is open
  Select(*dialog, 1);
  EXPECT_TRUE(dialog->Button(1118)->isEnabled());
  dialog->Button(1118)->click();
  EXPECT_EQ(dialog->Pictures(), 2);
  Select(*dialog, 2);
  EXPECT_FALSE(dialog->Button(1118)->isEnabled());
  dialog->ViewLabel();
  EXPECT_EQ(dialog->Pictures(), 2);
  dialog->reject();
  EXPECT_EQ(dialog->Pictures(), 0);
}

TEST_F(VersionFixture, ExportWritesTheVersionsText) {
  MakeFile(4);
  auto dialog = Open();
  Select(*dialog, 3);
  QString suggested;
  dialog->chooseExportFile = [&suggested](const QString& s) { return suggested = s; };
  dialog->Button(1119)->click();
  EXPECT_EQ(suggested.toStdString(), (l.d.inst.tmp / "Box - (3).txt").string());
  const std::string text = designertest::ReadFile(l.d.inst.tmp / "Box - (3).txt");
  EXPECT_NE(text.find("LABELFORMAT"), std::string::npos) << text;
  EXPECT_NE(text.find("Line3"), std::string::npos) << text;
  EXPECT_EQ(text.find("Line2"), std::string::npos) << text;
  EXPECT_TRUE(l.d.Messages().empty());  // no passwords, no warning
}

// Tag passwords stay in the label file: the export warns first and writes the mask.
TEST_F(VersionFixture, ExportWarnsOfTagPasswordsAndLeavesThemOut) {
  RegisterRfidFieldType();
  CFldRfID tag(l.label.get());
  tag.SetFieldName(u"Tag");
  tag.Rf().accessPassword = 13572468;
  tag.Rf().writePassword = 24681357;
  long length = 0;
  plat::HGLOBAL block = tag.GetFieldDescriptionToText(&length);
  ASSERT_NE(block, nullptr);
  const std::string field(static_cast<const char*>(plat::GlobalLock(block)), std::size_t(length));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  MakeFile(2, field);
  auto dialog = Open();
  Select(*dialog, 1);
  dialog->chooseExportFile = [](const QString& s) { return s; };
  dialog->Button(1119)->click();
  const std::vector<std::string> messages = l.d.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("RFID access or kill passwords"), std::string::npos) << messages[0];
  const std::string text = designertest::ReadFile(l.d.inst.tmp / "Box - (1).txt");
  EXPECT_NE(text.find("Tag"), std::string::npos) << text;
  EXPECT_EQ(text.find("13572468"), std::string::npos) << text;
  EXPECT_EQ(text.find("24681357"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("ACCESSPASSWORD=") + rfid::kPasswordMask), std::string::npos) << text;
  // the file keeps them for the printer
  CWorkspace& ws = l.d.state->workspace;
  CDbFileIO io(nullptr, &ws.SqlEngine(), CDbFileIO::kFileVersion, u"", ws.Get_SQLite_LabelPassword(),
               ws.sqliteLabelFilesWithoutKey);
  ASSERT_EQ(io.OpenLabelFile(plat::WideFromPath(path).c_str(), 0, 0), 1);
  std::string stored;
  ASSERT_TRUE(io.GetTextLabelImage(1, 1, stored));
  io.CloseLabelFile();
  EXPECT_NE(stored.find("13572468"), std::string::npos);
}

TEST_F(VersionFixture, AutomaticVersionsHideReleaseAndDelete) {
  MakeFile(2);
  auto dialog = Open(false);
  EXPECT_FALSE(dialog->Button(1116)->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->Button(1117)->isVisibleTo(dialog.get()));
  EXPECT_EQ(dialog->Versions()->columnCount(), 3);
  Select(*dialog, 1);
  EXPECT_TRUE(dialog->Button(1118)->isEnabled());
  EXPECT_TRUE(dialog->Button(1119)->isEnabled());
}

}  // namespace
