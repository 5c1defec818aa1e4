// The question before a page takes data from a database, over a label whose own database
// is a SQLite file reached through the database connection module; the boxes are shown on
// the offscreen screen and answered with a click.
#include <gtest/gtest.h>

#include "designer/datadialogs/DatabaseQuestion.h"
#include "designer/datadialogs/RecordSource.h"
#include "designer/datadialogs/tests/DatabaseAnswers.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "engine/core/language/EngineTextIds.h"

namespace {

TEST(DatabaseQuestion, AskedOnlyWhenTheConnectionCannotBeUsed) {
  struct Case {
    const char16_t* connection;  // the label's connection name
    int kind;
    QMessageBox::StandardButton answer;
    int ensured, asked;  // the two forms' results
    bool question;
  } cases[] = {
      {u"Stock", 2, QMessageBox::No, 1, 2, false},
      {u"Gone", 2, QMessageBox::Yes, 1, -1, true},
      {u"Gone", 2, QMessageBox::No, 0, 0, true},
      {u"", 2, QMessageBox::No, 0, 0, true},
      // no database server program answers a label without a remote link
      {u"Stock", 1, QMessageBox::Yes, 1, -1, true},
      {u"Stock", 1, QMessageBox::No, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::text::N(c.connection) + " kind " + std::to_string(c.kind));
    dialogtest::Designer d;
    dialogtest::SqliteConnections connections;
    CLabel label(nullptr, nullptr, nullptr, nullptr);
    connections.Bind(label, c.connection);
    designer::LabelRecordSource source(label);
    dialogtest::BoxAnswerer answerer(c.answer);
    EXPECT_EQ(designer::EnsureDatabaseOpen(source, *d.host, nullptr, c.kind), c.ensured);
    EXPECT_EQ(designer::OpenOrAskDBconnection(source, *d.host, nullptr, c.kind), c.asked);
    ASSERT_EQ(answerer.texts.size(), c.question ? 2u : 0u);
    if (c.question) {
      EXPECT_EQ(answerer.texts[0], d.host->QText(engtext::IDS_NODATABASE_SERVER).toStdString());
      EXPECT_EQ(answerer.titles[0], d.host->QText(engtext::IDS_WARNING).toStdString());
    }
    // a usable connection is left open for the page's column list
    if (c.kind == 2 && !c.question) {
      EXPECT_NE(label.Db_OkConnected(), 0);
      EXPECT_EQ(source.Columns(2), (std::vector<std::u16string>{u"id", u"picture"}));
    }
  }
}

// A connection already open is not opened again and nothing is asked.
TEST(DatabaseQuestion, AnOpenConnectionIsUsedAsItIs) {
  dialogtest::Designer d;
  dialogtest::SqliteConnections connections;
  CLabel label(nullptr, nullptr, nullptr, nullptr);
  connections.Bind(label, u"Stock");
  ASSERT_NE(label.Db_OpenConnection(u"Stock"), 0);
  ASSERT_EQ(label.Db_ReadFirstRecord(), 1);
  designer::LabelRecordSource source(label);
  dialogtest::BoxAnswerer answerer(QMessageBox::No);
  EXPECT_EQ(designer::OpenOrAskDBconnection(source, *d.host, nullptr, 2), 2);
  EXPECT_TRUE(answerer.texts.empty());
  EXPECT_EQ(source.Value(2, u"picture", 100), std::optional<std::u16string>(u"a.png"));
}

}  // namespace
