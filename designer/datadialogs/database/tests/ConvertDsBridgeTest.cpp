// The conversion of old data-source settings, read back with the sqlite3 tool.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "designer/datadialogs/database/ConvertDsBridge.h"
#include "engine/core/sql/Sql3Engine.h"
#include "platform/secret/SecretStore.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"
#include "testsupport/Unprivileged.h"
#include "testsupport/db/ClientRows.h"

namespace {

namespace fs = std::filesystem;
using testsupport::text::U16;

struct Conversion : ::testing::Test {
  void SetUp() override {
    previous = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (tmp.path() / "config").c_str(), 1);
    ASSERT_TRUE(engine.SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0));
  }
  void TearDown() override {
    if (previous.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
  }
  void Ini(const std::string& text) {
    std::ofstream(tmp.path() / "DsBridge.ini", std::ios::binary) << text;
  }
  std::map<std::string, std::string> Main(const std::string& name) {
    std::map<std::string, std::string> out;
    for (const auto& row : testsupport::db::SqliteRows(tmp.path() / (name + ".dbset"),
                                                       "SELECT Main_Name, Main_Value FROM Main"))
      out[row.at(0)] = row.size() > 1 ? row[1] : "";
    return out;
  }
  // "key:name=value" of every Columns row, in order
  std::vector<std::string> Columns(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& row : testsupport::db::SqliteRows(
             tmp.path() / (name + ".dbset"), "SELECT Columns_Key, Columns_Name, Columns_Value FROM Columns ORDER BY rowid"))
      out.push_back(row.at(0) + ":" + row.at(1) + "=" + (row.size() > 2 ? row[2] : ""));
    return out;
  }
  int Convert(std::vector<std::u16string>* overwritten = nullptr) {
    std::vector<std::u16string> o;
    const int r = converter.ConvertIniFile(U16(tmp.path().string()), o);
    if (overwritten) *overwritten = o;
    if (r != 1) return r;
    for (const auto& n : converter.Names())
      if (converter.WriteDbSetFile(n) != 1) return -5;
    return 1;
  }

  testsupport::TempFolder tmp;
  std::string previous;
  CSql3Engine engine;
  designer::CConvertDsBridge converter{engine};
};

TEST_F(Conversion, EachConnectionBecomesItsConnectionFile) {
  Ini("[Sales]\r\nConnectionString=dsn=Sales;UID=clerk;wsid=PC7;PWD=s3cr\r\n"
      "[Sheet]\r\nConnectionString=DBQ=/data/Stock.XLS\r\n"
      "[Access]\r\nConnectionString=Driver={x};DBQ=/data/Stock.accdb;DriverId=25\r\n"
      "[Old]\r\nConnectionString=DBQ=/data/old.MDB\r\n"
      "[Two]\r\nTables=[Orders],'Items'\r\nColumns=Id, Qty\r\nFilter=Qty > 0\r\n"
      "[One]\r\nTables=[Orders]\r\nColumns=Orders.[Id],Orders.[Qty]\r\nFilter=Qty > 0\r\n"
      "[Aliased]\r\nTables=T\r\nColumns=a,b,c\r\nColumnAliases=A, B\r\nNoDecimals=2\r\n");
  ASSERT_EQ(Convert(), 1);
  struct Case {
    std::string connection, key, value;
  };
  const Case cases[] = {
      {"Sales", "DSN", "Sales"},          {"Sales", "Username", "clerk"},   {"Sales", "Server", "PC7"},
      {"Sales", "DatabaseType", "1"},     {"Sales", "Filename", ""},        {"Sales", "DriverID", ""},
      {"Sales", "WindowsAuthentication", ""},
      {"Sheet", "DatabaseType", "4"},     {"Sheet", "Filename", "/data/Stock.XLS"},
      {"Access", "DatabaseType", "2"},    {"Access", "DriverID", "25"},     {"Old", "DatabaseType", "2"},
      {"Two", "Tables", "Orders, Items"}, {"Two", "SelectQuery", "select Id, Qty from Orders, Items where Qty > 0"},
      {"One", "Tables", "Orders"},        {"One", "SelectQuery", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connection + " " + c.key);
    const auto main = Main(c.connection);
    ASSERT_TRUE(main.count(c.key));
    EXPECT_EQ(main.at(c.key), c.value);
  }
  EXPECT_EQ(Main("Sales").size(), 11u);
  EXPECT_EQ(Columns("One"), (std::vector<std::string>{"1:Name=Id", "1:Alias=", "1:NoDecimals=", "1:Format=",
                                                      "1:Custom=", "2:Name=Qty", "2:Alias=", "2:NoDecimals=",
                                                      "2:Format=", "2:Custom="}));
  const auto aliased = Columns("Aliased");
  ASSERT_EQ(aliased.size(), 15u);
  EXPECT_EQ(aliased[1], "1:Alias=A");
  EXPECT_EQ(aliased[2], "1:NoDecimals=2");
  EXPECT_EQ(aliased[6], "2:Alias=B");
  EXPECT_EQ(aliased[11], "3:Alias=");
}

TEST_F(Conversion, ThePasswordGoesToTheProtectedStoreNotIntoTheFile) {
  Ini("[Sales]\r\nConnectionString=DSN=Sales;UID=clerk;WSID=PC7;PWD=s3cret\r\n");
  ASSERT_EQ(Convert(), 1);
  const std::string file = testsupport::ReadAll(tmp.path() / "Sales.dbset");
  EXPECT_EQ(file.find("s3cret"), std::string::npos);
  const auto main = Main("Sales");
  const std::string password = main.at("Password");
  const std::string prefix = "ovn-secret:1:";
  ASSERT_EQ(password.rfind(prefix, 0), 0u) << password;
  const std::string id = password.substr(prefix.size(), 32);
  EXPECT_EQ(plat::LoadSecret(id).value_or(""), "s3cret");
  const std::string connection = main.at("OdbcConnectionString");
  EXPECT_EQ(connection.find("s3cret"), std::string::npos);
  EXPECT_NE(connection.find("DSN=Sales"), std::string::npos);
  EXPECT_EQ(fs::status(tmp.path() / "Sales.dbset").permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(Conversion, ValuesAreTakenByTheOdbcRules) {
  struct Case {
    const char* connectionString;
    const char* password;
    const char* dsn;
  } cases[] = {
      {"DSN=Sales;PWD=a=b", "a=b", "Sales"},
      {"PWD={x;y};DSN=Sales", "x;y", "Sales"},
      {"PWD={ blank };DSN = Sales ", " blank ", "Sales"},
      {"PWD={a}}b};DSN={Sales; East}", "a}b", "Sales; East"},
      {"DSN=Sales;pwd=first;PWD=last", "last", "Sales"},
  };
  std::string ini;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    ini += "[C" + std::to_string(i) + "]\r\nConnectionString=" + cases[i].connectionString + "\r\n";
  Ini(ini);
  ASSERT_EQ(Convert(), 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].connectionString);
    const auto main = Main("C" + std::to_string(i));
    EXPECT_EQ(main.at("DSN"), cases[i].dsn);
    const std::string prefix = "ovn-secret:1:";
    const std::string& password = main.at("Password");
    ASSERT_EQ(password.rfind(prefix, 0), 0u) << password;
    EXPECT_EQ(plat::LoadSecret(password.substr(prefix.size(), 32)).value_or("-"), cases[i].password);
  }
}

// The secrets this user's store holds.
std::size_t SecretCount(const fs::path& config) {
  std::error_code ec;
  std::size_t n = 0;
  for (fs::directory_iterator it(config / "orvane" / "secrets", ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n;
}

TEST_F(Conversion, AnExistingFileIsListedAndReplacedAndAFailedWriteKeepsIt) {
  Ini("[Sales]\r\nConnectionString=DSN=New;PWD=pw\r\n[Stock]\r\nConnectionString=DSN=Stock\r\n");
  tmp.Write("sales.dbset", "old");
  tmp.Write("Stock.2019.dbset", "kept");  // another connection's file
  std::vector<std::u16string> overwritten;
  ASSERT_EQ(converter.ConvertIniFile(U16(tmp.path().string()), overwritten), 1);
  EXPECT_EQ(overwritten, std::vector<std::u16string>{u"Sales"});

  // a write that cannot finish: the folder takes no new file; the secrets protected for
  // it are taken back
  const fs::path config = tmp / "config-nobody";
  fs::create_directories(config);
  testsupport::OpenToEveryone(config);
  fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const int child = testsupport::AsUnprivileged([&] {
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (converter.WriteDbSetFile(u"Sales") != -5) return 1;
    if (testsupport::ReadAll(tmp / "sales.dbset") != "old") return 2;
    if (!fs::is_directory(config / "orvane" / "secrets")) return 3;  // the secrets were stored
    return SecretCount(config) == 0 ? 0 : 4;
  });
  fs::permissions(tmp.path(), fs::perms::owner_all);
  EXPECT_EQ(child, 0);

  ASSERT_EQ(converter.WriteDbSetFile(u"Sales"), 1);
  EXPECT_EQ(Main("sales").at("DSN"), "New");
  EXPECT_FALSE(fs::exists(tmp / "Sales.dbset"));
  ASSERT_EQ(converter.WriteDbSetFile(u"Stock"), 1);
  EXPECT_EQ(testsupport::ReadAll(tmp / "Stock.2019.dbset"), "kept");
  EXPECT_EQ(Main("Stock").at("DSN"), "Stock");
  for (const auto& e : fs::directory_iterator(tmp.path()))
    EXPECT_NE(e.path().filename().string().front(), '.') << e.path();  // no temporary left
}

TEST_F(Conversion, TheExaminationsOutcomes) {
  std::vector<std::u16string> o;
  EXPECT_EQ(converter.ConvertIniFile(u"", o), -1);
  EXPECT_EQ(converter.ConvertIniFile(U16((tmp.path() / "missing").string()), o), -2);
  EXPECT_EQ(converter.ConvertIniFile(U16(tmp.path().string()), o), -3);
  Ini("; nothing\r\n");
  EXPECT_EQ(converter.ConvertIniFile(U16(tmp.path().string()), o), -4);
  fs::remove(tmp.path() / "DsBridge.ini");
  std::ofstream(tmp.path() / "A.dbset") << "";
  EXPECT_EQ(converter.ConvertIniFile(U16(tmp.path().string()), o), -3);
  std::ofstream(tmp.path() / "Converted_DsBridge.ini") << "";
  EXPECT_EQ(converter.ConvertIniFile(U16(tmp.path().string()), o), 0);
}

}  // namespace
