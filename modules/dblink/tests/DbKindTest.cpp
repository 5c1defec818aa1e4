// Database kinds against driver lists of unixODBC's own installer library, pointed at a
// test configuration.
#include <gtest/gtest.h>

#include <type_traits>

#include "modules/dblink/kinds/DbKindRegistry.h"
#include "modules/dblink/kinds/DbType.h"
#include "engine/core/dbtext/ConnectionText.h"
#include "platform/odbc/OdbcHeaders.h"
#include "modules/dblink/settings/ConnectionSettings.h"
#include "modules/dblink/settings/DbModel.h"
#include "modules/dblink/tests/DbLinkTestEnv.h"

using namespace ovn::dbtext;

using dblinktest::A;
using dblinktest::DbLinkTestEnv;
using dblinktest::U;

namespace {

// The drivers a Debian system registers for the packages the set-up installs.
const std::vector<std::string> kDebianDrivers = {"PostgreSQL ANSI", "PostgreSQL Unicode", "MariaDB Unicode", "SQLite",
                                                 "SQLite3",         "MDBTools",           "FreeTDS"};

// Gives the test settings the same server, "srv", and the same database, "Shop", so expected
// strings differ only by kind, file and credentials. Tests reach through the member s to set
// further fields, such as WindowsAuthentication or DSN, before they build a string.
struct Settings {
  ConnectionSettings s;
  Settings(int kind, std::string file = "", std::string user = "", std::string password = "") {
    s.DatabaseType = kind;
    s.Filename = U(file);
    s.Username = U(user);
    s.Password = U(password);
    s.Server = u"srv";
    s.DatabaseName = u"Shop";
  }
};

// Makes a fresh kind for the call and turns a refusal into the text "(none)", so a table can keep
// strings and refusals in one column. The settings are passed by non-const reference because
// building the string may write to them: the ODBC kind stores the completed string there.
std::string ConnectionString(int kind, ConnectionSettings& s, DbKindSessionIF* session = nullptr) {
  auto k = CreateDbKind(kind, session);
  std::u16string out;
  if (!k->GetConnectionString(out, s)) return "(none)";
  return A(out);
}

// Stands in for an open database. It keeps each statement it gets, so a test can check the SQL
// text, and picks its answer from that text: a statement with "union" in it is taken for the view
// test and gets 1 or 0, and another one gets the owner. With the defaults, a look-up for Orders
// hears "0" first and "dbo" second.
class FakeDatabase : public DbKindDatabaseIF {
 public:
  std::u16string CurrentDatabaseName() override { return u"Shop"; }
  DbKindQueryResult QueryFirstValue(std::u16string_view statement) override {
    statements.emplace_back(statement);
    DbKindQueryResult r;
    // The statement has been recorded by now, so a failing look-up can still be seen in the list.
    if (fail) {
      r.failed = true;
      r.error = u"no such table";
      return r;
    }
    r.hasRow = true;
    // The search minds letter case. A view test written with "UNION" would be answered with the
    // owner instead of 1 or 0.
    bool viewTest = statement.find(u"union") != std::u16string_view::npos;
    r.value = viewTest ? (isView ? u"1" : u"0") : owner;
    return r;
  }
  std::vector<std::u16string> statements;
  bool fail = false;
  bool isView = false;
  std::u16string owner = u"dbo";
};

// Answers a request to complete a data source with the prepared string. An empty optional means
// that the data source gave nothing. The asked list lets a test count how often the source was
// opened.
class FakeSession : public DbKindSessionIF {
 public:
  std::optional<std::u16string> OpenDataSourceForCompletion(std::u16string_view dsn) override {
    asked.emplace_back(dsn);
    return completed;
  }
  std::optional<std::u16string> completed;
  std::vector<std::u16string> asked;
};

}  // namespace

TEST(DbKind, KindsAreDeletedThroughTheInterface) {
  // CreateDbKind hands out a unique_ptr to the interface. Deleting a derived kind through it is
  // undefined behaviour unless the interface's destructor is virtual, so this is checked at
  // compile time.
  static_assert(std::has_virtual_destructor_v<CCls_DBtype_IF>);
  DbLinkTestEnv env;
  env.SetDrivers(kDebianDrivers);
  for (int code : {0, 1, 2, 4, 8, 16, 32, 64}) {
    std::unique_ptr<CCls_DBtype_IF> kind = CreateDbKind(code, nullptr);
    EXPECT_FALSE(kind->GetDisplayName().empty()) << code;
  }
}

TEST(DbKind, ConnectionStringsPerKind) {
  DbLinkTestEnv env;
  env.SetDrivers(kDebianDrivers);
  // The SQLite row needs a file that exists, since a missing one gives no string. The variable
  // must also outlive the table below, which keeps the pointer from db.c_str().
  std::string db = env.folder().Write("data/shop.sqlite", "").string();
  struct Case {
    int kind;
    const char* file;
    const char* user;
    const char* password;
    int windowsAuth;
    std::string expected;
  };
  // Some rules to read from the rows: for kind 2 a user name alone still writes an empty Pwd, and
  // a file without an extension gives no string. Windows authentication replaces the user and
  // password by Trusted_Connection, yet kind 32 still wants a user name before it gives a string.
  // Kind 4 gives none here because the driver list has no Excel driver.
  const Case cases[] = {
      {2, "/d/data.mdb", "", "", 0, "Driver={MDBTools};Dbq=/d/data.mdb;"},
      {2, "/d/data.accdb", "u", "p", 0, "Driver={MDBTools};Dbq=/d/data.accdb;Uid =u; Pwd =p;"},
      {2, "/d/data.mdb", "u", "", 0, "Driver={MDBTools};Dbq=/d/data.mdb;Uid =u; Pwd =;"},
      {2, "/d/data", "", "", 0, "(none)"},
      {4, "/d/book.xlsx", "", "", 0, "(none)"},
      {8, "", "u", "p", 0, "DRIVER=FreeTDS;SERVER=srv;DATABASE=Shop;UID=u;PWD=p;"},
      {8, "", "u", "p", 1, "DRIVER=FreeTDS;SERVER=srv;DATABASE=Shop;Trusted_Connection=Yes;"},
      {32, "", "u", "p", 0, "Driver={MariaDB Unicode};Server=srv;Database=Shop;Uid =u; Pwd =p;"},
      {32, "", "", "", 1, "(none)"},
      {32, "", "u", "", 1, "Driver={MariaDB Unicode};Server=srv;Database=Shop;Trusted_Connection=Yes;"},
      {16, db.c_str(), "", "", 0,
       "Driver=SQLite3;Database=" + db +
           ";StepAPI=0;SyncPragma=;NoTXN=0;Timeout=5000;ShortNames=0;LongNames=0;NoCreat=0;NoWCHAR=0;LoadExt=;"},
      {16, "/no/such/file.db", "", "", 0, "(none)"},
      {64, "", "u", "p", 0, "(none)"},
      {0, "", "u", "p", 0, "(none)"},
  };
  int row = 0;
  for (const Case& c : cases) {
    // The row's index, counted from 0, goes into each failure message, as several rows share the
    // same kind.
    SCOPED_TRACE(row++);
    Settings s(c.kind, c.file, c.user, c.password);
    s.s.WindowsAuthentication = c.windowsAuth;
    EXPECT_EQ(ConnectionString(c.kind, s.s), c.expected);
  }
}

// Builds a string from awkward values, splits it again with the parser and compares the keys. If
// the password "x;DSN=evil" went in unquoted, the split would find a DSN entry more than expected.
// The values are then unquoted and must come back unchanged.
TEST(DbKind, ValuesWithSeparatorsCannotAddKeys) {
  DbLinkTestEnv env;
  env.SetDrivers(kDebianDrivers);
  // Each password tries another quoting case: a separator, a closing brace followed by a
  // separator, a leading brace, a trailing brace and a leading blank.
  const char* passwords[] = {"x;DSN=evil", "a}b;Database=other", "{start", "end}", " blank"};
  for (int kind : {2, 8, 32}) {
    for (const char* password : passwords) {
      SCOPED_TRACE(std::to_string(kind) + " " + password);
      Settings s(kind, "/d/data.mdb", "u;Server=evil", password);
      std::u16string text = U(ConnectionString(kind, s.s));
      auto entries = ovn::dbtext::SplitOdbcEntries(text);
      std::vector<std::string> keys;
      // The kinds write their keys differently, "DRIVER" or "Driver" and "UID" or "Uid " with a
      // blank before the equals sign, so keys are trimmed and put in capitals before they are
      // compared.
      for (auto& e : entries) keys.push_back(A(ovn::ToUpper(ovn::Trim(e.key))));
      std::vector<std::string> expected = kind == 2
                                              ? std::vector<std::string>{"DRIVER", "DBQ", "UID", "PWD"}
                                              : std::vector<std::string>{"DRIVER", "SERVER", "DATABASE", "UID", "PWD"};
      EXPECT_EQ(keys, expected);
      // Counting the entries makes a missing password fail the test; without the count, the check
      // inside the loop would just not run.
      int passwordEntries = 0;
      for (auto& e : entries) {
        if (ovn::dbtext::IsPasswordKey(e.key)) {
          ++passwordEntries;
          EXPECT_EQ(A(ovn::dbtext::UnquoteOdbcValue(e.value)), password);
        }
        if (ovn::dbtext::EqualNoCase(ovn::Trim(e.key), u"UID")) {
          EXPECT_EQ(A(ovn::dbtext::UnquoteOdbcValue(e.value)), "u;Server=evil");
        }
      }
      EXPECT_EQ(passwordEntries, 1);
    }
  }
  // The SQLite driver knows no braces: a file name that would need them gives no string.
  std::string odd = env.folder().Write("x.db;LoadExt=evil.so", "").string();
  // The file does exist, so the refusal comes from its name and not from the rule on missing
  // files.
  Settings s(16, odd);
  EXPECT_EQ(ConnectionString(16, s.s), "(none)");
}

TEST(DbKind, DriverChoiceFromTheInstalledList) {
  DbLinkTestEnv env;
  struct Case {
    std::vector<std::string> drivers;
    int kind;
    const char* file;
    const char* expected;  // empty: none fits
  };
  // Among drivers that fit, the first one in the list wins: the two SQL Server rows hold the same
  // names in opposite order and expect different answers. Where an Access driver lists patterns in
  // its name, the file's extension must be among them, so orders.accdb passes over the "(*.mdb)"
  // driver. The older "SQLite" driver does not serve kind 16.
  const Case cases[] = {
      {kDebianDrivers, 2, "a.mdb", "MDBTools"},
      {kDebianDrivers, 8, "", "FreeTDS"},
      {kDebianDrivers, 32, "", "MariaDB Unicode"},
      {kDebianDrivers, 16, "a.db", "SQLite3"},
      {kDebianDrivers, 4, "a.xls", ""},
      {{"SQLite", "PostgreSQL Unicode"}, 16, "a.db", ""},
      {{"PostgreSQL ANSI", "PostgreSQL Unicode"}, 32, "", ""},
      {{"PostgreSQL ANSI", "PostgreSQL Unicode"}, 8, "", ""},
      {{"SQL Server", "ODBC Driver 17 for SQL Server"}, 8, "", "SQL Server"},
      {{"ODBC Driver 17 for SQL Server", "SQL Server"}, 8, "", "ODBC Driver 17 for SQL Server"},
      {{"Microsoft Access Driver (*.mdb)", "Microsoft Access Driver (*.mdb, *.accdb)"},
       2,
       "orders.accdb",
       "Microsoft Access Driver (*.mdb, *.accdb)"},
      {{"Microsoft Access Driver (*.mdb)"}, 2, "orders.accdb", ""},
      {{"Microsoft Access Driver (*.mdb)"}, 2, "data.mdb", "Microsoft Access Driver (*.mdb)"},
      {{"MySQL ODBC 8.0 Unicode Driver", "MariaDB Unicode"}, 32, "", "MySQL ODBC 8.0 Unicode Driver"},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    // Each row brings its own drivers, so the list has to be written before the kind is made and
    // asked.
    env.SetDrivers(c.drivers);
    auto kind = CreateDbKind(c.kind, nullptr);
    std::u16string driver;
    bool found = kind->FindOdbcDriverName(driver, U(c.file));
    // This looks at the first character of the expected name: an empty text means that no driver
    // may be found. The next check then also demands that the output stays empty.
    EXPECT_EQ(found, *c.expected != 0);
    EXPECT_EQ(A(driver), c.expected);
  }
}

TEST(DbKind, FilePatternsAndFilter) {
  DbLinkTestEnv env;
  env.SetDrivers({"Microsoft Access Driver (*.mdb)"});
  std::u16string filter;
  auto access = CreateDbKind(2, nullptr);
  // The result does not tell whether there is a filter. In this test it is true when the filter
  // offers only "*.*", and false both for Access, with its own patterns, and for kind 8, which has
  // no filter at all.
  EXPECT_FALSE(access->BuildFileFilterText(filter));
  EXPECT_EQ(A(filter), "Microsoft Access Database (*.mdb)|*.mdb|All Files (*.*)|*.*||");

  env.SetDrivers({"Microsoft Access Driver (*.mdb, *.accdb)"});
  // The kind is made anew after the list changes, so the test does not depend on the moment at
  // which a kind reads its drivers.
  access = CreateDbKind(2, nullptr);
  EXPECT_FALSE(access->BuildFileFilterText(filter));
  EXPECT_EQ(A(filter), "Microsoft Access Database (*.mdb;*.accdb)|*.mdb;*.accdb|All Files (*.*)|*.*||");

  env.SetDrivers(kDebianDrivers);
  access = CreateDbKind(2, nullptr);
  // The name "MDBTools" lists no patterns, and the kind still supports two.
  EXPECT_EQ(access->supportedPatterns.size(), 2u);
  EXPECT_TRUE(CreateDbKind(16, nullptr)->BuildFileFilterText(filter));
  EXPECT_EQ(A(filter), "SQLite 3 Database (*.*)|*.*||");
  EXPECT_TRUE(CreateDbKind(4, nullptr)->BuildFileFilterText(filter));
  EXPECT_EQ(A(filter), "Microsoft Excel Workbook (*.*)|*.*||");
  EXPECT_FALSE(CreateDbKind(8, nullptr)->BuildFileFilterText(filter));
  // The variable still held the Excel filter from the call before, so this also shows that the old
  // text is cleared.
  EXPECT_TRUE(filter.empty());

  env.SetDrivers({"Microsoft Excel Driver (*.xls, *.xlsx, *.xlsm, *.xlsb)"});
  Settings s(4, "/d/book.xlsx");
  EXPECT_EQ(ConnectionString(4, s.s),
            "Driver={Microsoft Excel Driver (*.xls, *.xlsx, *.xlsm, *.xlsb)};Dbq=/d/book.xlsx;");
  // With a user name and an .xls file the path goes under File instead of Dbq. The user name and
  // password follow it, as for the other file kind.
  Settings withUser(4, "/d/book.xls", "u", "p");
  EXPECT_EQ(ConnectionString(4, withUser.s),
            "Driver={Microsoft Excel Driver (*.xls, *.xlsx, *.xlsm, *.xlsb)};File=/d/book.xls;Uid =u; Pwd =p;");
  EXPECT_EQ(CreateDbKind(4, nullptr)->filePatterns.size(), 4u);
}

TEST(DbKind, NamesLimitsAndFilters) {
  DbLinkTestEnv env;
  auto none = CreateDbKind(64, nullptr);
  EXPECT_EQ(A(none->StripBrackets(u"[dbo].[Orders]")), "dbo.Orders");
  // A name that already has brackets inside comes back as it is; wrapping it again would spoil the
  // quoting.
  EXPECT_EQ(A(CCls_DBtype_IF::BracketName(u"dbo].[x")), "dbo].[x");
  EXPECT_EQ(A(CCls_DBtype_IF::BracketName(u"Orders")), "[Orders]");
  EXPECT_EQ(A(CreateDbKind(16, nullptr)->QuoteColumnName(u"Id")), "\"Id\"");

  struct Limit {
    int kind;
    const char* text;
    int before;
  };
  // The texts are compared with their exact blanks: some forms put the count in parentheses,
  // others between blanks. The beforeColumns value tells where the text belongs, 1 for a TOP ahead
  // of the column list and 0 for a LIMIT that follows the query. A count of 0 means no limit and
  // gives an empty text.
  for (const Limit& l : {Limit{64, "TOP (2)", 1}, Limit{2, "TOP  2 ", 1}, Limit{4, "TOP  2 ", 1},
                         Limit{32, "LIMIT  2 ", 0}, Limit{16, "TOP (2)", 1}}) {
    auto k = CreateDbKind(l.kind, nullptr);
    EXPECT_EQ(A(k->LimitText(2)), l.text) << l.kind;
    EXPECT_EQ(k->limit.beforeColumns, l.before) << l.kind;
    EXPECT_EQ(A(k->LimitText(0)), "") << l.kind;
  }
  EXPECT_EQ(A(CCls_DBtype_Oracle(nullptr).LimitText(2)), "FETCH NEXT  2 ROWS ONLY");

  // The form a database takes, by the name its driver reports for it.
  struct Dbms {
    const char16_t* name;
    const char* text;  // empty: the kind's own form stays
  };
  for (const Dbms& d : {Dbms{u"PostgreSQL", "LIMIT  2 "}, Dbms{u"MySQL", "LIMIT  2 "}, Dbms{u"MariaDB", "LIMIT  2 "},
                        Dbms{u"SQLite", "LIMIT  2 "}, Dbms{u"Oracle", "FETCH NEXT  2 ROWS ONLY"},
                        Dbms{u"Microsoft SQL Server", ""}, Dbms{u"ACCESS", ""}, Dbms{u"", ""}}) {
    // The result is optional. It is empty for a name that needs no other form, and also for an
    // empty name.
    auto limit = RowLimitForDbms(d.name);
    EXPECT_EQ(limit ? A(CCls_DBtype_IF::LimitText(*limit, 2)) : "", d.text) << A(d.name);
    if (limit) {
      EXPECT_EQ(limit->beforeColumns, 0);
    }
  }

  std::u16string t = u"Sheet1$_";
  CreateDbKind(4, nullptr)->AdjustTableName(t);
  EXPECT_EQ(A(t), "Sheet1$");
  // A trailing underscore is dropped, but a name that consists of nothing else is kept, so the
  // call does not leave an empty table name.
  t = u"_";
  CreateDbKind(4, nullptr)->AdjustTableName(t);
  EXPECT_EQ(A(t), "_");
  EXPECT_EQ(A(CreateDbKind(4, nullptr)->DefaultColumnFormat(8)), "N%U0.0");
  EXPECT_EQ(A(CreateDbKind(4, nullptr)->DefaultColumnFormat(4)), "");

  struct Filter {
    int kind;
    const char* schema;
    const char* name;
    const char* type;
    int decides;
    int include;
  };
  // Kind 2 drops names that begin with "MSys" in either letter case, even when their type is plain
  // TABLE. Kind 4 drops "Sheet1$_xlnm", where more text follows the sheet's "$_", but keeps
  // "$_Sheet", which starts with it. Kinds 1 and 4 keep a SYSTEM TABLE, and kind 8 leaves out
  // synonyms and the system schemas.
  const Filter filters[] = {
      {2, "", "MSysObjects", "SYSTEM TABLE", 1, 0},
      {2, "", "msysacl", "TABLE", 1, 0},
      {2, "", "Orders", "TABLE", 1, 1},
      {4, "", "Sheet1$_xlnm", "TABLE", 1, 0},
      {4, "", "$_Sheet", "TABLE", 1, 1},
      {4, "", "Sheet1$", "SYSTEM TABLE", 1, 1},
      {8, "dbo", "Orders", "TABLE", 1, 1},
      {8, "sys", "objects", "VIEW", 1, 0},
      {8, "INFORMATION_SCHEMA", "t", "VIEW", 1, 0},
      {8, "dbo", "s", "SYNONYM", 1, 0},
      {1, "public", "t", "SYSTEM TABLE", 1, 1},
      {1, "information_schema", "t", "VIEW", 1, 0},
      {1, "sys", "t", "TABLE", 1, 0},
      {16, "", "t", "TABLE", 0, 0},
      {32, "", "t", "TABLE", 0, 0},
      {64, "", "t", "TABLE", 0, 0},
  };
  for (const Filter& f : filters) {
    SCOPED_TRACE(std::to_string(f.kind) + " " + f.name);
    Cls_DBTable table(u"", U(f.schema), U(f.name), U(f.type), u"", f.kind);
    // The include value counts only when FilterTable returns true. Kinds 16, 32 and 64 return
    // false and make no decision, so for them it is not compared.
    int include = 0;
    EXPECT_EQ(CreateDbKind(f.kind, nullptr)->FilterTable(table, include), f.decides != 0);
    if (f.decides) {
      EXPECT_EQ(include, f.include);
    }
  }
  // The type is matched without regard to letter case, so "view" is enough for kind 8. Kind 4 does
  // not mark a view even for "VIEW".
  Cls_DBTable view(u"", u"", u"v", u"view", u"", 8);
  EXPECT_EQ(view.isView, 1);
  Cls_DBTable excelView(u"", u"", u"v", u"VIEW", u"", 4);
  EXPECT_EQ(excelView.isView, 0);
  Cls_DBTable other(u"", u"", u"s", u"SYNONYM", u"", 8);
  EXPECT_EQ(other.isOtherObject, 1);
}

TEST(DbKind, SchemaAndOwnerLookUps) {
  DbLinkTestEnv env;
  FakeDatabase db;
  auto sqlServer = CreateDbKind(8, nullptr);
  // Quoting takes two queries here: the first asks whether the name is a view, the second fetches
  // the schema from sys.tables or sys.views accordingly. The database name comes from
  // CurrentDatabaseName.
  EXPECT_EQ(A(sqlServer->QuoteTableName(u"Orders", &db)), "[Shop].[dbo].[Orders]");
  ASSERT_EQ(db.statements.size(), 2u);
  EXPECT_EQ(A(db.statements[1]), "SELECT SCHEMA_NAME(schema_id) FROM sys.tables where name = 'Orders'");
  db.statements.clear();
  db.isView = true;
  // The apostrophe is doubled inside the SQL literals but stays single in the bracketed name,
  // where it has no special meaning.
  EXPECT_EQ(A(sqlServer->QuoteTableName(u"O'Brien", &db)), "[Shop].[dbo].[O'Brien]");
  EXPECT_EQ(A(db.statements[0]),
            "SELECT 1 as result FROM sys.views WHERE name = 'O''Brien' union select  0 order by result desc");
  EXPECT_EQ(A(db.statements[1]), "SELECT SCHEMA_NAME(schema_id) FROM sys.views where name = 'O''Brien'");
  db.fail = true;
  // When the look-ups fail, the name is still quoted, only without database and schema.
  EXPECT_EQ(A(sqlServer->QuoteTableName(u"Orders", &db)), "[Orders]");
  db.fail = false;
  db.isView = false;
  db.owner = u"SALES";
  // The Oracle kind puts just the owner before the table, without a database name. Earlier
  // statements are still in the list, so the check looks at the last one.
  EXPECT_EQ(A(CCls_DBtype_Oracle(nullptr).QuoteTableName(u"Orders", &db)), "[SALES].[Orders]");
  EXPECT_EQ(A(db.statements.back()), "SELECT owner from all_tables where table_name = 'Orders'");
  EXPECT_EQ(A(CreateDbKind(16, nullptr)->QuoteTableName(u"Orders", &db)), "\"Orders\"");
  EXPECT_EQ(A(CreateDbKind(2, nullptr)->QuoteTableName(u"Orders", &db)), "[Orders]");
}

TEST(DbKind, OdbcDataSourceKindLearnsItsDriver) {
  DbLinkTestEnv env;
  // The driver is recognised by the data source's Driver value, which may be a registered name, as
  // for Sales, or the path of a library, as for Ora.
  env.SetSystemDataSources(
      "[Sales]\nDriver=FreeTDS\nServer=srv\n\n[Ora]\nDriver=/opt/oracle/lib/libsqora.so.19.1\n\n[Pg]\n"
      "Driver=PostgreSQL Unicode\n");
  struct Case {
    const char* stored;
    const char* expected;
    int sqlServer;
    int oracle;
  };
  // A leading "ODBC;" is cut off. A data source that is not configured still gives its string,
  // with both flags at 0.
  const Case cases[] = {
      {"ODBC;DSN=Sales;UID=a;", "DSN=Sales;UID=a;", 1, 0},
      {"DSN=Ora;UID=a;", "DSN=Ora;UID=a;", 0, 1},
      {"DSN=Pg;UID=a;", "DSN=Pg;UID=a;", 0, 0},
      {"DSN=Nowhere;", "DSN=Nowhere;", 0, 0},
  };
  FakeDatabase db;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Settings s(1);
    s.s.OdbcConnectionString = U(c.stored);
    // A new kind for each row keeps the flags of one data source from reaching the next. No
    // session is needed, since the stored string is used.
    CCls_DBtype_ODBC kind(nullptr);
    std::u16string out;
    EXPECT_TRUE(kind.GetConnectionString(out, s.s));
    EXPECT_EQ(A(out), c.expected);
    EXPECT_EQ(kind.sqlServerFlag, c.sqlServer);
    EXPECT_EQ(kind.oracleFlag, c.oracle);
    std::string quoted = A(kind.QuoteTableName(u"Orders", &db));
    // The owner before the Oracle table is "dbo" only because the fake database answers so.
    EXPECT_EQ(quoted, c.sqlServer ? "[Shop].[dbo].[Orders]" : c.oracle ? "[dbo].[Orders]" : "[Orders]");
    EXPECT_EQ(A(kind.LimitText(2)), c.oracle ? "FETCH NEXT  2 ROWS ONLY" : "TOP (2)");
  }

  // Without a stored string the data source is opened once to complete it.
  FakeSession session;
  session.completed = u"DSN=Sales;UID=a;PWD=b;";
  Settings s(1);
  s.s.DSN = u"Sales";
  CCls_DBtype_ODBC kind(&session);
  std::u16string out;
  EXPECT_TRUE(kind.GetConnectionString(out, s.s));
  EXPECT_EQ(A(out), "DSN=Sales;UID=a;PWD=b;");
  // The stored string never keeps the password: the data source gives it again.
  EXPECT_EQ(A(s.s.OdbcConnectionString), "DSN=Sales;UID=a;");
  // The settings were written to, and this flag records it.
  EXPECT_EQ(s.s.changed, 1);
  ASSERT_EQ(session.asked.size(), 1u);

  session.completed.reset();
  Settings bare(1);
  bare.s.DSN = u"Sales";
  CCls_DBtype_ODBC again(&session);
  // The session now gives nothing, so the string falls back to the bare data source name. The
  // driver is still learned, because it is read from the configuration and not from the completed
  // string.
  EXPECT_TRUE(again.GetConnectionString(out, bare.s));
  EXPECT_EQ(A(out), "DSN=Sales;");
  EXPECT_EQ(again.sqlServerFlag, 1);
}

// The SQLite kind's string opens the file through the real driver manager and driver.
TEST(DbKind, SqliteStringOpensThroughUnixOdbc) {
  DbLinkTestEnv env;
  env.SetDriverFile("[SQLite]\nDriver=libsqliteodbc.so\n\n[SQLite3]\nDriver=libsqlite3odbc.so\n");
  // The blank in the file name checks that such a path works in the string without braces.
  std::string db = (env.path() / "shop file.sqlite").string();
  testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote(db) +
                          " \"CREATE TABLE t(v); INSERT INTO t VALUES ('from sqlite');\"");
  Settings s(16, db);
  std::string text = ConnectionString(16, s.s);
  // An assertion, because the text "(none)" must not go on to the driver manager as a connection
  // string.
  ASSERT_NE(text, "(none)");
  SQLHENV henv = nullptr;
  SQLHDBC hdbc = nullptr;
  SQLHSTMT hstmt = nullptr;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &henv)));
  // ODBC wants the version set on the environment before a connection handle is allocated from it.
  SQLSetEnvAttr(henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, henv, &hdbc)));
  // The call takes a non-const pointer, hence text.data(). SQL_NTS says that the string ends at
  // its zero, and NOPROMPT makes an incomplete string fail instead of opening a dialog.
  SQLRETURN r = SQLDriverConnect(hdbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0, nullptr,
                                 SQL_DRIVER_NOPROMPT);
  ASSERT_TRUE(SQL_SUCCEEDED(r)) << text;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &hstmt)));
  ASSERT_TRUE(
      SQL_SUCCEEDED(SQLExecDirect(hstmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT v FROM t")), SQL_NTS)));
  char value[64] = {};
  SQLLEN length = 0;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(hstmt)));
  // Columns count from 1. SQL_C_CHAR data is ended with a zero within the given size, so it can be
  // compared as a C string.
  SQLGetData(hstmt, 1, SQL_C_CHAR, value, sizeof value, &length);
  EXPECT_STREQ(value, "from sqlite");
  // Handles go in the reverse order of their making, and the connection must be closed before its
  // handle can be freed.
  SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
  SQLDisconnect(hdbc);
  SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
  SQLFreeHandle(SQL_HANDLE_ENV, henv);
}
