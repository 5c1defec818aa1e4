// Where a multi-line text field's text comes from: a database column holding the text or
// naming a text file (a real SQLite record set through ODBC, and a stand-in source for the
// failures), a label variable, other fields, and the patched preview.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/util/FixedText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/core/util/WideText.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

// Answers every column with one value, or fails with a code.
struct MtColumnValue : IDatabaseValues {
  MtColumnValue(CLabel& l, std::u16string v, int code = 0) : label(l), value(std::move(v)), answer(code) {
    label.DbValues().SetSource(this);
  }
  ~MtColumnValue() override { label.DbValues().SetSource(nullptr); }
  int RequestDataFromDBserver(CLabel&, int, const char16_t*, std::u16string& out) override {
    ++requests;
    out = value;
    return answer;
  }
  void DisplayDatabaseError(CLabel&, void*, int, int code, const char16_t*) override { shown = code; }
  CLabel& label;
  std::u16string value;
  int answer = 0, requests = 0, shown = 0;
};

struct SourceLabel : labeltest::LabelFixture {
  explicit SourceLabel(CWorkspace* workspace = nullptr) : LabelFixture(800, 600, workspace) {
    RegisterMultiLineTextFieldType();
  }
  CFldMultiLineText* Add(const std::u16string& name, char source) {
    auto* f = new CFldMultiLineText(label.get());
    f->SetFieldName(name.c_str());
    f->MultiText().dataSource = source;
    f->MultiText().heightCode = 0x4000 | 30;
    f->Record().box = RECT{10, 10, 210, 60};
    label->AddFieldEx(f, 0, 0);
    return f;
  }
};

}  // namespace

TEST(MultiTextRefresh, DatabaseValueAsTextOrFileName) {
  testsupport::TempFolder folder;
  folder.Write("notes.txt", "from the\r\nfile");
  CWorkspace ws;
  ws.SetMainDataDir(plat::WideFromPath(folder.path()).c_str());
  struct Case {
    std::u16string value;
    bool isText;
    int limit;
    std::u16string content, fileName;
  };
  const Case cases[] = {
      {u"one two three four", true, 10, u"one two\r\nthree four\r\n", u""},
      {u"notes", false, 0, u"from the\r\nfile\r\n", u"notes"},
  };
  for (const Case& c : cases) {
    SourceLabel fx(&ws);
    MtColumnValue db(*fx.label, c.value);
    CFldMultiLineText* f = fx.Add(u"Notes", '#');
    Store(f->MultiText().dbFieldName, u"Body");
    f->MultiText().flags = c.isText ? kMtDbDataIsText : 0;
    f->MultiText().limitLineChars = c.limit ? 1 : 0;
    f->MultiText().maxLineChars = std::uint16_t(c.limit);
    ASSERT_EQ(f->RefreshField(nullptr), 1);
    EXPECT_EQ(f->Content(), c.content);
    EXPECT_EQ(f->MultiText().contentLength, c.content.size() + 1);
    EXPECT_EQ(std::u16string(View(f->MultiText().textFileName)), c.fileName);
    // the box follows the two lines of text
    EXPECT_GT(f->Record().box.bottom - f->Record().box.top, 50);
  }
}

TEST(MultiTextRefresh, EmptyValuesAndFailures) {
  SourceLabel fx;
  CFldMultiLineText* f = fx.Add(u"Notes", '#');
  Store(f->MultiText().dbFieldName, u"Body");
  f->MultiText().flags = kMtDbDataIsText;
  f->SetContent(u"old");
  {
    MtColumnValue empty(*fx.label, u"");
    EXPECT_EQ(f->RefreshField(nullptr), 1);
    EXPECT_EQ(f->Content(), u"old") << "an empty value keeps the text";
  }
  {
    MtColumnValue failing(*fx.label, u"x", -3);
    EXPECT_EQ(f->RefreshField(nullptr), 0);
    EXPECT_EQ(failing.shown, -3);
    EXPECT_TRUE(f->IsDatabaseError());
    EXPECT_EQ(f->Content(), u"old");
  }
  {
    // a file that cannot be read keeps the text but fails the refresh
    MtColumnValue missing(*fx.label, u"/nonexistent/folder/none.txt");
    f->MultiText().flags = 0;
    EXPECT_EQ(f->RefreshField(nullptr), 0);
    EXPECT_EQ(f->Content(), u"old");
  }
}

TEST(MultiTextRefresh, PatchedPreviewRestoresTheField) {
  SourceLabel fx;
  CFldMultiLineText* f = fx.Add(u"Notes", '"');
  Store(f->MultiText().sourceNames, u"Other");
  f->MultiText().flags = kMtKeepBorders;
  ASSERT_EQ(f->PatchFieldWithData(u"patched\r\ntext"), 1);
  EXPECT_EQ(f->Content(), u"patched\r\ntext\r\n");
  EXPECT_EQ(std::u16string(f->FieldName()), u"Notes");
  EXPECT_EQ(f->GetFieldDataType(), '"');
  EXPECT_EQ(f->MultiText().flags, kMtKeepBorders);
  EXPECT_EQ(std::u16string(View(f->MultiText().sourceNames)), u"Other");
}

TEST(MultiTextRefresh, TextFromOtherFields) {
  SourceLabel fx;
  fx.Text(u"Lot", u"")->content = u"L-17";
  CFldMultiLineText* f = fx.Add(u"Joined", '"');
  Store(f->MultiText().sourceNames, u"Lot");
  fx.hosts.notices.clear();
  ASSERT_EQ(f->RefreshField(nullptr), 1);
  EXPECT_EQ(f->Content(), u"L-17");
  ASSERT_FALSE(fx.hosts.Codes('A').empty());
  EXPECT_EQ(fx.hosts.Codes('A').front(), 20) << "the host hears of the refresh first";
  EXPECT_EQ(f->MultiText().contentLength, 4u);
}

// The label's own record set: a real SQLite database through its ODBC driver.
TEST(MultiTextRefresh, ColumnsOfARealSqliteRecordSet) {
  testsupport::db::UseTestOdbcConfig();
  testsupport::TempFolder folder;
  CWorkspace ws;
  ws.SetMainDataDir(plat::WideFromPath(folder.path()).c_str());
  labeltest::BoundLabel b(&ws);
  RegisterMultiLineTextFieldType();
  const auto textFile = folder.Write("memo.txt", "p1\r\n\r\np2 from file");
  std::string error;
  const auto conns = testsupport::db::WriteSqliteConnection(
      folder.path(), "Memos", "memos",
      "CREATE TABLE memos(id INTEGER, body TEXT, path TEXT);"
      "INSERT INTO memos VALUES(1, 'first <b>bold</b> words here', '" + textFile.filename().string() + "');",
      {{"id", "", "", ""}, {"body", "", "", ""}, {"path", "", "", ""}}, &error);
  ASSERT_FALSE(conns.empty()) << error;
  ASSERT_EQ(b.label->NewDb().Init(labeltest::W(conns.string()).c_str(), labeltest::W(folder.path().string()).c_str()),
            1);
  ASSERT_NE(b.label->Db_OpenConnection(u"Memos"), 0);
  auto* text = new CFldMultiLineText(b.label.get());
  text->MultiText().dataSource = '#';
  text->MultiText().databaseNumber = CLabelDbValues::kRecordSet;
  text->MultiText().flags = kMtDbDataIsText;
  text->MultiText().limitLineChars = 1;
  text->MultiText().maxLineChars = 11;
  Store(text->MultiText().dbFieldName, u"body");
  b.label->AddField(text, 0, 0);
  auto* fromFile = new CFldMultiLineText(b.label.get());
  fromFile->MultiText().dataSource = '#';
  fromFile->MultiText().databaseNumber = CLabelDbValues::kRecordSet;
  fromFile->MultiText().paragraphsToSkip = 1;
  Store(fromFile->MultiText().dbFieldName, u"path");
  b.label->AddField(fromFile, 0, 0);
  ASSERT_EQ(text->RefreshField(nullptr), 1);
  // the tags are kept and not counted: "first <b>bold</b>" holds 10 counted characters
  EXPECT_EQ(text->Content(), u"first <b>bold</b>\r\nwords here\r\n");
  ASSERT_EQ(fromFile->RefreshField(nullptr), 1);
  EXPECT_EQ(fromFile->Content(), u"p2 from file\r\n");
  EXPECT_EQ(std::u16string(View(fromFile->MultiText().textFileName)), u"memo.txt");
}

TEST(MultiTextRefresh, PrePrintCheckOfADatabaseField) {
  struct Case {
    int fontId, bitmapsStop;
    int answer, reasons;
  };
  const Case cases[] = {
      {2, 1, 0, 0x200},        // a printer font: only the changing database value counts
      {0, 0, 0, 0x200},        // as a bitmap without the driver's objection
      {0, 1, 0, 0x200 | 0x4},  // as a bitmap the driver will not count
  };
  for (const Case& c : cases) {
    SourceLabel fx;
    fx.driver.answers[subcode::BitmapsStopCounting] = c.bitmapsStop;
    fx.driver.answers[subcode::ScalableFont] = 1;
    CFldMultiLineText* f = fx.Add(u"Notes", '#');
    f->MultiText().fontId = std::uint16_t(c.fontId);
    f->MultiText().databaseNumber = 0;
    fx.label->Data().job.serialFlags = 0;
    EXPECT_EQ(f->pCheckSerial(nullptr, 0), c.answer) << c.fontId << c.bitmapsStop;
    EXPECT_EQ(fx.label->Data().job.serialFlags, c.reasons) << c.fontId << c.bitmapsStop;
    EXPECT_EQ(fx.label->Data().job.jobPerLabel, 1) << "the label has database fields";
  }
}
