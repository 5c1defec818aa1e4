// The record set over data-source aliases, through the real module DsBridge and the SQLite
// ODBC driver; values are compared with what the sqlite3 tool prints.
#include <gtest/gtest.h>

#include "designer/datadialogs/database/InternalDB.h"
#include "designer/datadialogs/database/tests/AliasFixture.h"
#include "designer/datadialogs/tests/ShippedTexts.h"
#include "engine/label/model/Label.h"
#include "testsupport/TextConvert.h"
#include "ui/tests/UiTestApp.h"

namespace {

using namespace testsupport::text;
using designer::CInternalDB;

struct Browser : ::testing::Test {
  void SetUp() override {
    uitest::EnsureApp();
    dbtest::MakeOrders(store);
  }
  std::vector<std::u16string> Names(CInternalDB& db) {
    std::vector<std::u16string> out;
    char16_t name[200];
    for (int i = 0; db.EnumDbFields(&i, name);) out.emplace_back(name);
    return out;
  }
  dbtest::AliasStore store;
};

TEST_F(Browser, OneTableSelectListGivesTheStatementNamesAndTypes) {
  store.WriteAlias("Orders", "Orders.[Id],Orders.[Name]", "Id > 10", "Orders");
  CInternalDB db(nullptr, nullptr, store.Folder());
  ASSERT_EQ(db.OpenDatabaseSource(u"Orders"), 1) << U8(db.LastError());
  EXPECT_EQ(U8(db.Statement()), "select [Id], [Name] from Orders where Id > 10");
  EXPECT_EQ(Names(db), (std::vector<std::u16string>{u"Orders.[Id]", u"Orders.[Name]"}));
  EXPECT_EQ(db.TypeNames(), (std::vector<std::u16string>{u"Id", u"Name"}));
  EXPECT_EQ(db.GetNoRecords(), 15);
  EXPECT_EQ(db.GetNoFields(), 2);
}

TEST_F(Browser, TwoTablesKeepTheirTablePartsAndAreBothListed) {
  store.Sql("CREATE TABLE Items(Ref INTEGER, Qty INTEGER); INSERT INTO Items VALUES(1, 3);");
  store.WriteAlias("Both", "Orders.[Id],Items.[Qty]", "Orders.Id = Items.Ref", "Orders,Items");
  CInternalDB db(nullptr, nullptr, store.Folder());
  ASSERT_EQ(db.OpenDatabaseSource(u"Both"), 1);
  EXPECT_EQ(U8(db.Statement()), "select Orders.[Id], Items.[Qty] from Orders, Items where Orders.Id = Items.Ref");
  EXPECT_EQ(db.GetNoRecords(), 1);
  char16_t value[16385];
  ASSERT_EQ(db.GetTextData(u"Items.[Qty]", value), 1);
  EXPECT_EQ(U8(value), "3");
}

TEST_F(Browser, EveryValueReachesTheFieldAsTheSqliteToolPrintsIt) {
  store.WriteAlias("Orders", "Orders.[Id],Orders.[Name]", "", "Orders");
  CInternalDB db(nullptr, nullptr, store.Folder());
  ASSERT_EQ(db.OpenDatabaseSource(u"Orders"), 1);
  const auto rows = store.Rows("SELECT Id, Name FROM Orders");
  ASSERT_EQ(db.GetNoRecords(), int(rows.size()));
  for (int i = 0; i < int(rows.size()); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(db.GotoRecord(i), 1);
    std::vector<std::u16string> values;
    ASSERT_EQ(db.GetTextRecord(values), 2);
    EXPECT_EQ(U8(values[0]), rows[std::size_t(i)][0]);
    EXPECT_EQ(U8(values[1]), rows[std::size_t(i)][1]);
  }
  ASSERT_EQ(db.GotoRecord(10), 1);
  EXPECT_EQ(U8(db.ColumnValue(1)), "a|b");
  ASSERT_EQ(db.GotoRecord(11), 1);
  EXPECT_EQ(U8(db.ColumnValue(1)), "  lead");
}

TEST_F(Browser, GoingToTheCurrentRecordReadsNothingAndMovesStopAtTheEnds) {
  store.WriteAlias("Orders", "Orders.[Id],Orders.[Name]", "", "Orders");
  CInternalDB db(nullptr, nullptr, store.Folder());
  ASSERT_EQ(db.OpenDatabaseSource(u"Orders"), 1);
  const long long fetched = db.RowsFetched();
  EXPECT_EQ(fetched, 25);
  EXPECT_EQ(db.GotoRecord(0), 1);
  EXPECT_EQ(db.ReadLastRecord(), 1);
  EXPECT_EQ(db.GetCurRecord(), 24);
  EXPECT_EQ(db.ReadNextRecord(), 0);
  EXPECT_EQ(db.GetCurRecord(), 24);
  EXPECT_EQ(db.GotoRecord(24), 1);
  EXPECT_EQ(db.GotoRecord(25), 0);
  EXPECT_EQ(db.GotoRecord(-1), 0);
  EXPECT_EQ(db.ReadFirstRecord(0), 1);
  EXPECT_EQ(db.ReadPreviousRecord(), 0);
  EXPECT_EQ(db.RowsFetched(), fetched);
}

TEST_F(Browser, AClosedSourceHasNoRecordsLeft) {
  store.WriteAlias("Orders", "Orders.[Id],Orders.[Name]", "", "Orders");
  CInternalDB db(nullptr, nullptr, store.Folder());
  ASSERT_EQ(db.OpenDatabaseSource(u"Orders"), 1);
  ASSERT_EQ(db.GotoRecord(3), 1);
  db.CloseSource();
  EXPECT_EQ(db.ReadFirstRecord(0), 0);
  EXPECT_EQ(db.GotoRecord(0), 0);
  std::vector<std::u16string> values;
  EXPECT_EQ(db.GetTextRecord(values), 0);
  // opened again, it reads its rows again
  const long long fetched = db.RowsFetched();
  ASSERT_EQ(db.OpenDatabaseSource(u"Orders"), 1);
  EXPECT_EQ(db.RowsFetched(), fetched + 25);
}

TEST_F(Browser, AnAliasNameThatDiffersOnlyInCaseOpensTheAlias) {
  store.WriteAlias("Orders", "Orders.[Id],Orders.[Name]", "", "Orders");
  CInternalDB db(nullptr, nullptr, store.Folder());
  struct Case {
    const char16_t* name;
    int opened;
  };
  for (const Case& c : {Case{u"oRDERS", 1}, Case{u"Orders", 1}, Case{u"Order", 0}, Case{u"", 0}}) {
    SCOPED_TRACE(U8(c.name));
    EXPECT_EQ(db.OpenDatabaseSource(c.name), c.opened);
    EXPECT_EQ(db.Connected(), c.opened || !*c.name ? db.Connected() : 0);
  }
  EXPECT_EQ(db.OpenDatabaseSource(u"ORDERS"), 1);
  EXPECT_EQ(db.GetNoRecords(), 25);
}

TEST_F(Browser, ARowThatCannotBeFetchedEndsTheSetWithAnError) {
  // the second row cannot be taken apart into its columns: the set ends before it, and no
  // record with empty or shifted values is made
  store.Sql("CREATE TABLE Bad(Id INTEGER, Name TEXT);"
            "INSERT INTO Bad VALUES(1, 'one'); INSERT INTO Bad VALUES(2, 'x' || char(65535) || 'y');"
            "INSERT INTO Bad VALUES(3, 'three');");
  store.WriteAlias("Bad", "Bad.[Id],Bad.[Name]", "", "Bad");
  CInternalDB db(nullptr, nullptr, store.Folder(), dialogtest::ShippedText());
  ASSERT_EQ(db.OpenDatabaseSource(u"Bad"), 1);
  EXPECT_EQ(db.GetNoRecords(), 1);
  // in the shipped English words, the record and the source filled in
  EXPECT_EQ(U8(db.LastError()), "Record 2 of the data source \"Bad\" cannot be read.");
  EXPECT_EQ(db.GotoRecord(1), 0);
  EXPECT_EQ(U8(db.ColumnValue(1)), "one");
}

TEST_F(Browser, TheLabelsDatabaseFunctionsReachTheAliasThroughTheMaker) {
  store.WriteAlias("Orders", "Orders.[Id],Orders.[Name]", "Id > 20", "Orders");
  CInternalDB* made = nullptr;
  static std::u16string folder;
  folder = store.Folder();
  CLabel::SetRecordSetMaker([](CLabel* l, tagLABEL_DATA* d) -> std::unique_ptr<CRecordSet> {
    return std::make_unique<CInternalDB>(l, d, folder);
  });
  auto label = std::make_unique<CLabel>(nullptr, nullptr, nullptr, nullptr);
  CLabel::SetRecordSetMaker(nullptr);
  made = dynamic_cast<CInternalDB*>(&label->Records());
  ASSERT_NE(made, nullptr);
  ASSERT_NE(label->Db_OpenConnection(u"Orders"), 0);
  EXPECT_EQ(label->Db_GetNoRecords(), 5);
  EXPECT_EQ(label->Db_ReadNextRecord(), 1);
  char16_t value[16385];
  ASSERT_EQ(label->Db_GetTextData(u"Orders.[Id]", value), 1);
  EXPECT_EQ(U8(value), "22");
}

}  // namespace
