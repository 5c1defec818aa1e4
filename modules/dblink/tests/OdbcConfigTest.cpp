/*
 * Checks how installed drivers and data source settings are read from the ODBC files that each
 * test writes through its DbLinkTestEnv.
 */
#include "modules/dblink/services/OdbcConfig.h"

#include <gtest/gtest.h>

#include "modules/dblink/tests/DbLinkTestEnv.h"

using dblinktest::A;

TEST(OdbcConfig, InstalledDriversInTheirOrder) {
  dblinktest::DbLinkTestEnv env;
  env.SetDrivers({"SQLite3", "FreeTDS", "PostgreSQL Unicode"});
  std::vector<std::u16string> names;
  ASSERT_TRUE(dblink::GetInstalledOdbcDrivers(names));
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(A(names[0]), "SQLite3");
  EXPECT_EQ(A(names[2]), "PostgreSQL Unicode");
  env.SetDrivers({});
  // An empty driver list counts as success, and the three names from the call before must be gone.
  ASSERT_TRUE(dblink::GetInstalledOdbcDrivers(names));
  EXPECT_TRUE(names.empty());
}

TEST(OdbcConfig, DataSourceSettings) {
  dblinktest::DbLinkTestEnv env;
  env.SetSystemDataSources("[Sys]\nDriver=FreeTDS\nServername=srv\nUID=\nLastUser=bob\nPWD=secret\n");
  env.SetUserDataSources("[Mine]\nDriver=SQLite3\nDatabase=/tmp/x.db\nUID=me\nPassword=secret\n");
  // The empty UID is left out, LastUser appears as User, and the password is dropped. The flag
  // picks the system file when true and the user's when false.
  EXPECT_EQ(A(dblink::ReadOdbcDataSourceValues(u"Sys", true)), "Driver=FreeTDS;Servername=srv;User=bob");
  EXPECT_EQ(A(dblink::ReadOdbcDataSourceValues(u"Sys", false)), "");
  EXPECT_EQ(A(dblink::ReadOdbcDataSourceValues(u"Mine", false)), "Driver=SQLite3;Database=/tmp/x.db;UID=me");
  EXPECT_EQ(A(dblink::ReadOdbcDataSourceValues(u"Mine", true)), "");
  EXPECT_EQ(A(dblink::ReadOdbcDataSourceValues(u"Missing", true)), "");
  EXPECT_EQ(A(dblink::ReadOdbcDataSourceValues(u"", true)), "");
}
