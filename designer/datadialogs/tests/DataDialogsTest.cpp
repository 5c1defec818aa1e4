// The record contents dialog over a SQLite database reached through the database
// connection module and unixODBC (checked against the sqlite3 tool), and the multi-line
// data set-up on a real multi-line text field.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>

#include "designer/datadialogs/MultiTextSetup.h"
#include "designer/datadialogs/RecordContentsDialog.h"
#include "designer/datadialogs/RecordSource.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "engine/core/util/WideText.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/content/MultiLineData.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/model/Label.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/ClientRows.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "ui/sheet/ControlIds.h"

namespace {

using namespace testsupport::text;
using ui::Named;

struct Records {
  Records() {
    testsupport::db::UseTestOdbcConfig();
    conns = folder.path() / "DbSetup";
    std::filesystem::create_directories(conns);
    db = folder.path() / "stock.db";
    int status = 0;
    const std::string sql =
        "CREATE TABLE stock(id INTEGER, [Item Name] TEXT, qty TEXT, note TEXT);"
        "INSERT INTO stock VALUES(1,'Apple','5','');"
        "INSERT INTO stock VALUES(2,'Pear','7','ripe');";
    const std::string out = testsupport::RunCommand(
        "sqlite3 -batch " + testsupport::ShellQuote(db.string()) + " " + testsupport::ShellQuote(sql) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    std::string error;
    EXPECT_TRUE(testsupport::db::WriteConnectionFile(
        conns, "Stock", {{"DatabaseType", "16"}, {"Filename", db.string()}, {"Tables", "stock"}},
        {{"id", "", "", ""}, {"Item Name", "", "", ""}, {"qty", "", "", ""}, {"note", "", "", ""}}, &error))
        << error;
    label = std::make_unique<CLabel>(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(label->NewDb().Init(W(conns.string()).c_str(), W(folder.path().string()).c_str()), 1);
    EXPECT_NE(label->Db_OpenConnection(u"Stock"), 0);
  }
  testsupport::TempFolder folder;
  std::filesystem::path conns, db;
  std::unique_ptr<CLabel> label;
};

// An owner as the field pages are: the column box 1570 and a data control.
struct Owner : QDialog {
  explicit Owner(designer::RecordSource& source) {
    columns = Named(new QComboBox(this), 1570);
    for (const auto& c : source.Columns(2)) columns->addItem(QString::fromStdU16String(c));
    data = Named(new QLineEdit(this), 1461);
    QObject::connect(columns, &QComboBox::activated, columns, [this](int) { ++notices; });
  }
  QComboBox* columns;
  QLineEdit* data;
  int notices = 0;
};

TEST(RecordContents, EveryColumnWithItsValueInTheCurrentRecord) {
  dialogtest::Designer d;
  Records r;
  designer::LabelRecordSource source(*r.label);
  Owner owner(source);
  owner.columns->setCurrentIndex(owner.columns->findText("qty"));
  designer::CDlgShowDBData dialog(*d.host, source);
  dialog.database = 2;
  dialog.owner = &owner;
  dialog.target = 1461;
  dialog.Fill();
  const auto rows = testsupport::db::SqliteRows(r.db, "SELECT id, [Item Name], qty, note FROM stock ORDER BY id");
  ASSERT_EQ(dialog.List()->topLevelItemCount(), 4);
  const char* names[] = {"id", "Item Name", "qty", "note"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(dialog.List()->topLevelItem(i)->text(0).toStdString(), names[i]);
    EXPECT_EQ(dialog.List()->topLevelItem(i)->text(1).toStdString(), rows[0][static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(dialog.List()->currentItem()->text(0), "qty");  // the owner's column
  EXPECT_EQ(dialog.windowTitle(), d.host->QText(10352) + " " + d.host->QText(224));
  // an entry with an empty value writes a single blank, and the owner hears of the column
  dialog.List()->clearSelection();
  EXPECT_FALSE(ui::Control<QPushButton>(&dialog, 1)->isEnabled());
  dialog.List()->topLevelItem(3)->setSelected(true);
  EXPECT_TRUE(ui::Control<QPushButton>(&dialog, 1)->isEnabled());
  dialog.accept();
  EXPECT_EQ(owner.data->text(), " ");
  EXPECT_EQ(owner.columns->currentText(), "note");
  EXPECT_EQ(owner.notices, 1);
  // the next record
  ASSERT_EQ(r.label->Db_ReadNextRecord(), 1);
  designer::CDlgShowDBData next(*d.host, source);
  next.database = 2;
  next.owner = &owner;
  next.Fill();
  EXPECT_EQ(next.List()->topLevelItem(3)->text(1).toStdString(), rows[1][3]);
}

// Columns whose names end in a blank and whose values hold tabs, as a data source may have.
struct BlankNames : designer::RecordSource {
  std::vector<std::u16string> Columns(int) override { return {u"Item", u"Item ", u"Note"}; }
  std::optional<std::u16string> Value(int, const std::u16string& c, int) override {
    return c == u"Item " ? u"with blank" : c == u"Note" ? u"a\tb" : u"plain";
  }
};

TEST(RecordContents, TheChosenRowGivesItsOwnNameAndValue) {
  dialogtest::Designer d;
  BlankNames source;
  Owner owner(source);
  for (const int row : {1, 2}) {
    SCOPED_TRACE(row);
    designer::CDlgShowDBData dialog(*d.host, source);
    dialog.database = 2;
    dialog.owner = &owner;
    dialog.target = 1461;
    dialog.Fill();
    dialog.List()->clearSelection();
    dialog.List()->topLevelItem(row)->setSelected(true);
    dialog.accept();
    EXPECT_EQ(owner.columns->currentIndex(), row);
    EXPECT_EQ(owner.data->text(), row == 1 ? "with blank" : "a\tb");
  }
}

struct MultiLine {
  MultiLine() {
    RegisterMultiLineTextFieldType();
    label = std::make_unique<CLabel>(nullptr, nullptr, nullptr, nullptr);
    field = new CFldMultiLineText(label.get());
    label->AddFieldEx(field, 0, 0);
  }
  tagMULTILINE_DB Record() const {
    tagMULTILINE_DB r{};
    field->GetDBData(&r);
    return r;
  }
  std::unique_ptr<CLabel> label;
  CFldMultiLineText* field;
};

struct NoRecords : designer::RecordSource {
  std::vector<std::u16string> Columns(int) override { return {u"Memo", u"File"}; }
  std::optional<std::u16string> Value(int, const std::u16string& c, int) override {
    return c == u"Memo" ? std::optional<std::u16string>(u"Long text") : std::optional<std::u16string>(u"notes");
  }
};

TEST(MultiTextSetup, FormatDataShowsOnlyTheParagraphPartAndClosesTheGap) {
  dialogtest::Designer d;
  MultiLine m;
  NoRecords source;
  designer::CDlgDBMultiTextSetup withDb(*m.field, 2, *d.host, source);
  designer::CDlgDBMultiTextSetup formatOnly(*m.field, 0, *d.host, source);
  withDb.show();
  formatOnly.show();
  EXPECT_FALSE(ui::Control(&formatOnly, designer::CDlgDBMultiTextSetup::kDatabaseGroup)->isVisible());
  EXPECT_TRUE(ui::Control(&formatOnly, designer::CDlgDBMultiTextSetup::kParagraphGroup)->isVisible());
  const int groupHeight = ui::Control(&withDb, designer::CDlgDBMultiTextSetup::kDatabaseGroup)->height();
  EXPECT_LE(formatOnly.sizeHint().height(), withDb.sizeHint().height() - groupHeight);
  // the paragraph group sits where the database group began
  const int top = ui::Control(&withDb, designer::CDlgDBMultiTextSetup::kDatabaseGroup)->y();
  EXPECT_EQ(ui::Control(&formatOnly, designer::CDlgDBMultiTextSetup::kParagraphGroup)->y(), top);
}

TEST(MultiTextSetup, LineLimitAndTextFileName) {
  dialogtest::Designer d;
  MultiLine m;
  NoRecords source;
  testsupport::TempFolder texts;
  texts.Write("Notes.tXt", "a\r\nb\r\n");
  struct Case {
    std::u16string fileName;
    const char16_t* stored;
  } cases[] = {{u"notes", u"notes.tXt"}, {u"report", u"report.TXT"}, {u"report.csv", u"report.csv"}};
  for (const Case& c : cases) {
    tagMULTILINE_DB r = m.Record();
    char16_t name[kMtFileNameChars] = {};
    std::copy(c.fileName.begin(), c.fileName.end(), name);
    std::copy(std::begin(u"File"), std::end(u"File"), r.dbFieldName);
    r.textFileName = name;
    r.flags = 0;
    m.field->SetDBData(&r);
    designer::CDlgDBMultiTextSetup dialog(*m.field, 2, *d.host, source, texts.path());
    ui::Control<QCheckBox>(&dialog, designer::CDlgDBMultiTextSetup::kLimit)->setChecked(true);
    ui::Control<QSpinBox>(&dialog, designer::CDlgDBMultiTextSetup::kLineChars)->setValue(300);
    dialog.accept();
    const tagMULTILINE_DB after = m.Record();
    EXPECT_EQ(after.maxLineChars, 250);
    EXPECT_EQ(after.limitLineChars, 1);
    EXPECT_EQ(std::u16string(after.textFileName), c.stored);
    EXPECT_EQ(std::u16string(after.dbFieldName), u"File");
    EXPECT_EQ(after.databaseNumber, 2);
  }
  // the column holds the data: its value is shown and no file name is made
  tagMULTILINE_DB r = m.Record();
  std::copy(std::begin(u"Memo"), std::end(u"Memo"), r.dbFieldName);
  r.flags = 0x10;
  m.field->SetDBData(&r);
  designer::CDlgDBMultiTextSetup dialog(*m.field, 2, *d.host, source, texts.path());
  EXPECT_EQ(ui::Control<QLineEdit>(&dialog, designer::CDlgDBMultiTextSetup::kTextData)->text(), "Long text");
  EXPECT_EQ(ui::Control<QLabel>(&dialog, designer::CDlgDBMultiTextSetup::kTextDataLabel)->text(), "Data");
  // an empty column name is refused and keeps the dialog open
  ui::Control<QComboBox>(&dialog, 1570)->setCurrentIndex(-1);
  dialog.show();
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
}

// The "Type" box is the main window's database choice: database 2 selects its second entry,
// the column's value comes from that database, and OK stores the kind chosen.
TEST(MultiTextSetup, TheTypeBoxIsTheDatabaseChoice) {
  dialogtest::Designer d;
  MultiLine m;
  struct Asked : designer::RecordSource {
    std::vector<int> databases;
    std::vector<std::u16string> Columns(int database) override {
      databases.push_back(database);
      return {u"Memo"};
    }
    std::optional<std::u16string> Value(int database, const std::u16string&, int) override {
      databases.push_back(database);
      return u"text";
    }
  } source;
  tagMULTILINE_DB r = m.Record();
  std::copy(std::begin(u"Memo"), std::end(u"Memo"), r.dbFieldName);
  r.flags = 0x10;
  m.field->SetDBData(&r);
  designer::CDlgDBMultiTextSetup dialog(*m.field, 2, *d.host, source);
  auto* type = ui::Control<QComboBox>(&dialog, 1027);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->count(), 2);
  EXPECT_EQ(type->itemText(0), QString::fromStdU16String(d.state->language->Text(376)));
  EXPECT_EQ(type->currentIndex(), 1);
  EXPECT_EQ(source.databases, (std::vector<int>{2, 2}));
  type->setCurrentIndex(0);
  dialog.accept();
  EXPECT_EQ(m.Record().databaseNumber, 1);
}

}  // namespace
