// Connection files written and read through the settings record, checked with the
// sqlite3 tool.
#include <gtest/gtest.h>

#include "engine/core/sql/Sql3Engine.h"
#include "modules/dblink/settings/ConnectionFileStore.h"
#include "modules/dblink/settings/ConnectionSettings.h"
#include "modules/dblink/settings/SettingDispatch.h"
#include "modules/dblink/tests/DbLinkTestEnv.h"

using dblinktest::A;
using dblinktest::U;
using testsupport::RunCommand;
using testsupport::ShellQuote;

namespace {

class ConnectionFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = env.path() / "DbSetup";
    std::filesystem::create_directories(folder);
    dispatch.SetStore(std::make_unique<ConnectionFileStore>(CSql3Engine::DefaultLibraryPath(), U(folder.string()), 1));
    ASSERT_TRUE(dispatch.Store()->LibraryBound());
  }

  std::string Sql(const std::string& name, const std::string& statement) {
    return RunCommand("sqlite3 " + ShellQuote((folder / (name + ".dbset")).string()) + " " + ShellQuote(statement));
  }

  void Fill(ConnectionSettings& s) {
    s.InitConnectionSettings(&dispatch);
    s.name = u"Shop";
    s.DatabaseType = 8;
    s.Filename = u"/data/shop.db";
    s.Server = u"srv";
    s.DSN = u"ShopDsn";
    s.Schema = u"dbo";
    s.WindowsAuthentication = 1;
    s.Username = u"clerk";
    s.Password = u"pa'ss;word}";
    s.DatabaseName = u"Shop";
    s.TableType = 3;
    s.SelectQuery = u"select * from t where a = 'x'";
    s.Tables = u"Orders";
    s.OdbcConnectionString = u"DSN=ShopDsn;UID=clerk;PWD={pa'ss;word}}};APP=x;";
    for (const char* n : {"Id", "Name", "Price"}) {
      auto d = std::make_unique<Cls_ColumnDef>();
      d->Name = U(n);
      d->Alias = U(std::string("alias ") + n);
      d->Format = u"N%U0.0";
      d->Custom = std::string(n) == "Id" ? u"NoLabels" : u"";
      d->NoDecimals = 2;
      s.columns.push_back(std::move(d));
    }
  }

  // Reads a connection back through the fixture's store.
  void Load(ConnectionSettings& s, const char16_t* name) {
    s.InitConnectionSettings(&dispatch);
    s.LoadConnectionFile(name);
  }

  dblinktest::DbLinkTestEnv env;
  std::filesystem::path folder;
  DbSettingDispatch dispatch;
};

void ExpectSame(const ConnectionSettings& a, const ConnectionSettings& b) {
  EXPECT_EQ(a.DatabaseType, b.DatabaseType);
  EXPECT_EQ(A(a.Filename), A(b.Filename));
  EXPECT_EQ(A(a.Server), A(b.Server));
  EXPECT_EQ(A(a.DSN), A(b.DSN));
  EXPECT_EQ(A(a.Schema), A(b.Schema));
  EXPECT_EQ(a.WindowsAuthentication, b.WindowsAuthentication);
  EXPECT_EQ(A(a.Username), A(b.Username));
  EXPECT_EQ(A(a.Password), A(b.Password));
  EXPECT_EQ(A(a.DatabaseName), A(b.DatabaseName));
  EXPECT_EQ(a.TableType, b.TableType);
  EXPECT_EQ(A(a.SelectQuery), A(b.SelectQuery));
  EXPECT_EQ(A(a.Tables), A(b.Tables));
  ASSERT_EQ(a.columns.size(), b.columns.size());
  for (std::size_t i = 0; i < a.columns.size(); ++i) {
    EXPECT_EQ(A(a.columns[i]->Name), A(b.columns[i]->Name));
    EXPECT_EQ(A(a.columns[i]->Alias), A(b.columns[i]->Alias));
    EXPECT_EQ(A(a.columns[i]->Format), A(b.columns[i]->Format));
    EXPECT_EQ(A(a.columns[i]->Custom), A(b.columns[i]->Custom));
    EXPECT_EQ(a.columns[i]->NoDecimals, b.columns[i]->NoDecimals);
  }
}

}  // namespace

TEST_F(ConnectionFile, SavedConnectionReadsBackIdentical) {
  ConnectionSettings saved;
  Fill(saved);
  ASSERT_EQ(saved.SaveConnectionFile(), 1);
  ConnectionSettings loaded;
  loaded.InitConnectionSettings(&dispatch);
  EXPECT_EQ(loaded.LoadConnectionFile(u"Shop"), 1);
  ExpectSame(saved, loaded);
  // The connection string comes back with the same entries (the password one last).
  EXPECT_EQ(A(loaded.OdbcConnectionString), "DSN=ShopDsn;UID=clerk;APP=x;PWD={pa'ss;word}}};");
  EXPECT_EQ(loaded.passwordMustBeEntered, 0);
  EXPECT_EQ(loaded.changed, 0);
  EXPECT_FALSE(dispatch.OpenForReading() || dispatch.OpenForWriting());
}

TEST_F(ConnectionFile, TheSqliteToolSeesTheLayout) {
  ConnectionSettings s;
  Fill(s);
  ASSERT_EQ(s.SaveConnectionFile(), 1);
  std::string main = Sql("Shop", "SELECT Main_Name || '=' || Main_Value FROM Main ORDER BY rowid;");
  std::string expectedStart =
      "Filename=/data/shop.db\nServer=srv\nDSN=ShopDsn\nSchema=dbo\nUsername=clerk\nPassword=ovn-secret:1:";
  EXPECT_EQ(main.substr(0, expectedStart.size()), expectedStart) << main;
  std::string expectedEnd =
      "DatabaseName=Shop\nDatabaseType=8\nTables=Orders\nSelectQuery=select * from t where a = 'x'\n"
      "OdbcConnectionString=ovn-secret:1:";
  EXPECT_NE(main.find(expectedEnd), std::string::npos) << main;
  EXPECT_NE(main.find(":DSN=ShopDsn;UID=clerk;APP=x;\nWindowsAuthentication=1\nTableType=3\n"), std::string::npos)
      << main;
  // The password itself is nowhere in the file.
  EXPECT_EQ(testsupport::ReadAll(folder / "Shop.dbset").find("word}"), std::string::npos);
  EXPECT_EQ(Sql("Shop", "SELECT Columns_Key, Columns_Name, Columns_Value FROM Columns ORDER BY rowid LIMIT 5;"),
            "1|Name|Id\n1|Alias|alias Id\n1|Format|N%U0.0\n1|Custom|NoLabels\n1|NoDecimals|2\n");
  EXPECT_EQ(Sql("Shop", "SELECT count(*) FROM Columns;"), "15\n");
  std::string schema = Sql("Shop", ".schema Main");
  EXPECT_NE(schema.find("[Main_Name] TEXT NOT NULL DEFAULT ''"), std::string::npos) << schema;
}

TEST_F(ConnectionFile, NumberedColumnsWithAGapAreAllKept) {
  Sql("Gap",
      "CREATE TABLE Main (Main_Name TEXT NOT NULL DEFAULT '', Main_Value TEXT NOT NULL DEFAULT '');"
      "CREATE TABLE Columns (Columns_Key TEXT NOT NULL DEFAULT '', Columns_Name TEXT NOT NULL DEFAULT '',"
      " Columns_Value TEXT NOT NULL DEFAULT '');"
      "INSERT INTO Main VALUES ('DatabaseType','-1'),('WindowsAuthentication','5'),('Tables','t');"
      "INSERT INTO Columns VALUES ('4','Name','d'),('1','Name','a'),('2','Name','b'),('2','NoDecimals',' -3'),"
      "('3','Alias','no name'),('x','Name','junk');");
  ConnectionSettings s;
  s.InitConnectionSettings(&dispatch);
  s.LoadConnectionFile(u"Gap");
  ASSERT_EQ(s.columns.size(), 3u);
  EXPECT_EQ(A(s.columns[0]->Name), "a");
  EXPECT_EQ(A(s.columns[1]->Name), "b");
  EXPECT_EQ(A(s.columns[2]->Name), "d");
  EXPECT_EQ(s.columns[1]->NoDecimals, -3);
  EXPECT_EQ(s.columns[0]->NoDecimals, 0);
  EXPECT_EQ(s.DatabaseType, 0);
  EXPECT_EQ(s.WindowsAuthentication, 1);
  // Saved again, the columns are numbered without gaps.
  ASSERT_EQ(s.SaveConnectionFile(), 1);
  EXPECT_EQ(Sql("Gap", "SELECT group_concat(Columns_Value) FROM Columns WHERE Columns_Name='Name' ORDER BY rowid;"),
            "a,b,d\n");
  EXPECT_EQ(Sql("Gap", "SELECT max(Columns_Key) FROM Columns;"), "3\n");
}

TEST_F(ConnectionFile, KindCodesAndFlagsReadAsNumbers) {
  struct Case {
    const char* type;
    const char* windows;
    int kind;
    int flag;
  };
  const Case cases[] = {{"-1", "0", 0, 0}, {"abc", "-1", 0, 0}, {" 16", "1", 16, 1}, {"8x", "7", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::filesystem::remove(folder / "K.dbset");
    Sql("K", std::string("CREATE TABLE Main (Main_Name TEXT NOT NULL DEFAULT '', Main_Value TEXT NOT NULL DEFAULT '');"
                         "INSERT INTO Main VALUES ('DatabaseType','") +
                 c.type + "'),('WindowsAuthentication','" + c.windows + "');");
    ConnectionSettings s;
    s.InitConnectionSettings(&dispatch);
    s.LoadConnectionFile(u"K");
    EXPECT_EQ(s.DatabaseType, c.kind);
    EXPECT_EQ(s.WindowsAuthentication, c.flag);
    // The missing Columns table was created on the way.
    EXPECT_EQ(Sql("K", "SELECT count(*) FROM Columns;"), "0\n");
  }
}

TEST_F(ConnectionFile, SavingAgainKeepsOneRowPerKeyAndDropsRemovedColumns) {
  ConnectionSettings s;
  Fill(s);
  ASSERT_EQ(s.SaveConnectionFile(), 1);
  s.columns.pop_back();
  s.Password = u"other";
  ASSERT_EQ(s.SaveConnectionFile(), 1);
  EXPECT_EQ(Sql("Shop", "SELECT count(*), count(DISTINCT Main_Name) FROM Main;"), "13|13\n");
  EXPECT_EQ(Sql("Shop", "SELECT count(*) FROM Columns WHERE Columns_Key='3';"), "0\n");
  ConnectionSettings loaded;
  loaded.InitConnectionSettings(&dispatch);
  loaded.LoadConnectionFile(u"Shop");
  EXPECT_EQ(loaded.columns.size(), 2u);
  EXPECT_EQ(A(loaded.Password), "other");
}

TEST_F(ConnectionFile, PlainPasswordsFromElsewhereStillLogIn) {
  Sql("Plain",
      "CREATE TABLE Main (Main_Name TEXT NOT NULL DEFAULT '', Main_Value TEXT NOT NULL DEFAULT '');"
      "INSERT INTO Main VALUES ('Password','plain pw'),('OdbcConnectionString','DSN=x;PWD=plain pw;');");
  ConnectionSettings s;
  s.InitConnectionSettings(&dispatch);
  s.LoadConnectionFile(u"Plain");
  EXPECT_EQ(A(s.Password), "plain pw");
  EXPECT_EQ(A(s.OdbcConnectionString), "DSN=x;PWD=plain pw;");
  EXPECT_EQ(s.passwordMustBeEntered, 0);
  // The next save puts the password away.
  ASSERT_EQ(s.SaveConnectionFile(), 1);
  EXPECT_EQ(testsupport::ReadAll(folder / "Plain.dbset").find("plain pw"), std::string::npos);
}

TEST_F(ConnectionFile, PasswordsThisUserCannotReadMustBeEnteredAgain) {
  ConnectionSettings s;
  Fill(s);
  ASSERT_EQ(s.SaveConnectionFile(), 1);
  Sql("Windows",
      "CREATE TABLE Main (Main_Name TEXT NOT NULL DEFAULT '', Main_Value TEXT NOT NULL DEFAULT '');"
      "INSERT INTO Main VALUES ('Password','01000000d08c9ddf0115d1118c7a00c04fc297eb0100000011');");
  ConnectionSettings w;
  w.InitConnectionSettings(&dispatch);
  w.LoadConnectionFile(u"Windows");
  EXPECT_EQ(A(w.Password), "");
  EXPECT_EQ(w.passwordMustBeEntered, 1);

  // Another user (another secret store) reads the shared file.
  ::setenv("XDG_CONFIG_HOME", (env.path() / "other-user").c_str(), 1);
  ConnectionSettings other;
  other.InitConnectionSettings(&dispatch);
  other.LoadConnectionFile(u"Shop");
  EXPECT_EQ(A(other.Password), "");
  EXPECT_EQ(A(other.OdbcConnectionString), "DSN=ShopDsn;UID=clerk;APP=x;");
  EXPECT_EQ(other.passwordMustBeEntered, 1);
  EXPECT_EQ(A(other.Username), "clerk");
}

TEST_F(ConnectionFile, AFailedSaveIsReportedAndKeepsTheOldFile) {
  ConnectionSettings s;
  Fill(s);
  ASSERT_EQ(s.SaveConnectionFile(), 1);
  std::string before = Sql("Shop", "SELECT Main_Name, Main_Value FROM Main ORDER BY rowid;");
  // No private folder for the password: the save fails as a whole.
  env.folder().Write("blocked", "file");
  ::setenv("XDG_CONFIG_HOME", (env.path() / "blocked").c_str(), 1);
  s.Server = u"changed";
  s.Password = u"new password";
  EXPECT_EQ(s.SaveConnectionFile(), 0);
  EXPECT_EQ(Sql("Shop", "SELECT Main_Name, Main_Value FROM Main ORDER BY rowid;"), before);

  // A folder that cannot hold the file.
  DbSettingDispatch nowhere;
  nowhere.SetStore(
      std::make_unique<ConnectionFileStore>(CSql3Engine::DefaultLibraryPath(), u"/nonexistent/DbSetup", 1));
  ConnectionSettings n;
  n.InitConnectionSettings(&nowhere);
  n.name = u"X";
  EXPECT_EQ(n.SaveConnectionFile(), 0);
}

TEST_F(ConnectionFile, AFailedSaveKeepsTheStoredPasswords) {
  ConnectionSettings s;
  Fill(s);
  ASSERT_EQ(s.SaveConnectionFile(), 1);
  // The file refuses new columns, so that the save fails after the passwords were written.
  Sql("Shop", "CREATE TRIGGER refuse BEFORE INSERT ON Columns BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  struct Case {
    const char16_t* password;
    const char16_t* connect;
  };
  for (const Case& c : {Case{u"changed", u"DSN=ShopDsn;PWD=changed;"}, Case{u"", u"DSN=ShopDsn;"}}) {
    SCOPED_TRACE(A(c.password));
    s.Password = c.password;
    s.OdbcConnectionString = c.connect;
    EXPECT_EQ(s.SaveConnectionFile(), 0);
    ConnectionSettings loaded;
    Load(loaded, u"Shop");
    EXPECT_EQ(A(loaded.Password), "pa'ss;word}");
    EXPECT_EQ(A(loaded.OdbcConnectionString), "DSN=ShopDsn;UID=clerk;APP=x;PWD={pa'ss;word}}};");
    EXPECT_EQ(loaded.passwordMustBeEntered, 0);
  }
  // Once the file takes the save, the new passwords hold.
  Sql("Shop", "DROP TRIGGER refuse;");
  s.Password = u"changed";
  s.OdbcConnectionString = u"DSN=ShopDsn;";
  ASSERT_EQ(s.SaveConnectionFile(), 1);
  ConnectionSettings loaded;
  Load(loaded, u"Shop");
  EXPECT_EQ(A(loaded.Password), "changed");
  EXPECT_EQ(A(loaded.OdbcConnectionString), "DSN=ShopDsn;");
}

TEST_F(ConnectionFile, NamesArePlainFileNames) {
  ConnectionFileStore* store = dispatch.Store();
  EXPECT_EQ(store->OpenConnectionFile(u"../escape", 0, 1), 0);
  EXPECT_EQ(store->OpenConnectionFile(u"a/b", 0, 1), 0);
  EXPECT_FALSE(std::filesystem::exists(env.path() / "escape.dbset"));
  ConnectionSettings s;
  s.InitConnectionSettings(&dispatch);
  s.name = u"..";
  EXPECT_EQ(s.SaveConnectionFile(), 0);
}

TEST_F(ConnectionFile, EmptyTemplate) {
  ASSERT_EQ(dispatch.Store()->CreateEmptyConnectionFile(u"New"), 1);
  EXPECT_EQ(std::filesystem::file_size(folder / "New.dbset"), 3072u);
  EXPECT_EQ(Sql("New", "PRAGMA page_size; PRAGMA encoding; SELECT count(*) FROM Main; SELECT count(*) FROM Columns;"),
            "1024\nUTF-8\n0\n0\n");
  EXPECT_EQ(dispatch.Store()->CreateEmptyConnectionFile(u"New"), 0);
}

namespace {

struct Recorded {
  std::vector<std::string> calls;
};

int ReadCallback(std::intptr_t user, const char16_t* connection, const char16_t* section, int index,
                 const char16_t* key, char16_t* value, int operation) {
  auto* r = reinterpret_cast<Recorded*>(user);
  r->calls.push_back(std::to_string(operation) + " " + A(connection) + " " + A(section) + " " + std::to_string(index) +
                     " " + A(key));
  std::u16string v;
  if (operation == 5 && std::u16string_view(key) == u"Tables") v = u"FromCallback";
  if (operation == 5 && std::u16string_view(section) == u"Columns" && index < 2 && std::u16string_view(key) == u"Name")
    v = u"col";
  if (operation == 5) std::copy(v.begin(), v.end() + 1, value);
  return 0;
}

int WriteCallback(std::intptr_t user, const char16_t*, const char16_t* section, int index, const char16_t* key,
                  const char16_t* value, int operation) {
  auto* r = reinterpret_cast<Recorded*>(user);
  r->calls.push_back(std::to_string(operation) + " " + A(section) + " " + std::to_string(index) + " " + A(key) + "=" +
                     A(value));
  return 0;
}

}  // namespace

TEST_F(ConnectionFile, CallbacksTakeTheStoresPlace) {
  ConnectionSettings saved;
  Fill(saved);
  ASSERT_EQ(saved.SaveConnectionFile(), 1);
  auto mtime = std::filesystem::last_write_time(folder / "Shop.dbset");

  Recorded r;
  dispatch.SetUserValue(reinterpret_cast<std::intptr_t>(&r));
  dispatch.SetReadCallback(&ReadCallback);
  ConnectionSettings s;
  s.InitConnectionSettings(&dispatch);
  s.LoadConnectionFile(u"Shop");
  EXPECT_EQ(A(s.Tables), "FromCallback");
  EXPECT_EQ(A(s.Server), "");
  EXPECT_EQ(s.columns.size(), 2u);
  EXPECT_EQ(r.calls.front(), "1 Shop  -1 ");
  EXPECT_EQ(r.calls.back(), "4 Shop  -1 ");
  EXPECT_FALSE(dispatch.OpenForReading());

  r.calls.clear();
  dispatch.SetWriteCallback(&WriteCallback);
  Fill(s);
  EXPECT_EQ(s.SaveConnectionFile(), 1);
  EXPECT_EQ(r.calls.size(), 1u + 13u + 1u + 15u + 1u);
  EXPECT_EQ(r.calls[0], "1  -1 =");
  EXPECT_EQ(r.calls[6], "3 Main -1 Password=pa'ss;word}");
  EXPECT_EQ(r.calls[14], "2 Columns -1 =");
  EXPECT_EQ(r.calls[15], "3 Columns 0 Name=Id");
  EXPECT_EQ(r.calls.back(), "4  -1 =");
  EXPECT_EQ(std::filesystem::last_write_time(folder / "Shop.dbset"), mtime);
}
