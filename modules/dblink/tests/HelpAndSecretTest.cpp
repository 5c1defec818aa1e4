/*
 * Checks the help viewer call, the text table and the secret store. The tests that touch files or
 * start a viewer run inside a DbLinkTestEnv, so its temporary folders take the place of the user's
 * own, and a recording launcher catches the viewer's arguments instead of opening a page.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <set>
#include <thread>

#include "modules/dblink/services/DbLinkHelp.h"
#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/tests/DbLinkTestEnv.h"
#include "platform/process/StartProgram.h"
#include "platform/secret/SecretStore.h"
#include "testsupport/RecordingLauncher.h"

using dblinktest::U;

TEST(DbLinkHelp, TopicKindsMapToTheHelpFile) {
  const int expected[] = {3001, 3006, 3003, 3005, 3004, 3002, 3006, 3006, 3001};
  for (int kind = 0; kind < 9; ++kind) EXPECT_EQ(dblink::HelpMapId(kind), expected[kind]) << kind;
  // A kind below the range falls back to the first topic.
  EXPECT_EQ(dblink::HelpMapId(-1), 3001);
}

TEST(DbLinkHelp, ViewerGetsThePathAsOneArgument) {
  dblinktest::DbLinkTestEnv env;
  testsupport::RecordingLauncher launcher(0, "xdg-open", "/usr/bin:/bin");
  // The name holds characters on which a shell would act. One recorded argument with all of them
  // unchanged shows that the path is passed on as it is. Kind 3 leads to page 3005.
  std::string folder = (env.path() / "mod ule's; $(touch x) \"dir\"").string();
  dblink::ShowDbLinkHelpTopic(U(folder), nullptr, 3, u"DEU");
  EXPECT_EQ(launcher.WaitForCalls(1), (std::vector<std::vector<std::string>>{{folder + "/help/DEU/3005.html"}}));
  EXPECT_FALSE(std::filesystem::exists(env.path() / "x"));
}

TEST(DbLinkHelp, MissingViewerIsNotAnError) {
  dblinktest::DbLinkTestEnv env;
  // Neither viewer is found: nothing starts, and the call returns without raising.
  {
    testsupport::ScopedPath path((env.path() / "nothing").string());
    EXPECT_FALSE(dblink::ShowDbLinkHelpTopic(u"/tmp", nullptr, 0));
  }
  // The desktop's opener gets the topic's page; a language code that is not letters
  // only cannot lead out of the help folder.
  testsupport::RecordingLauncher launcher(0, "xdg-open", (env.path() / "nothing").string());
  EXPECT_TRUE(dblink::ShowDbLinkHelpTopic(U(env.path().string()), nullptr, 0, u"../x"));
  EXPECT_EQ(launcher.WaitForCalls(1),
            (std::vector<std::vector<std::string>>{{(env.path() / "help/ENG/3001.html").string()}}));
}

TEST(DbLinkTexts, TableHoldsEveryTextOnce) {
  const tagTEXTTABLE* t = dblink::DbLinkTextTable();
  std::set<int> numbers;
  std::set<std::string> keys;
  int n = 0;
  // The entry with number -1 ends the table and is not counted. Both sets must be as large as the
  // count, since a repeated number or key would make its set smaller.
  for (; t[n].number != -1; ++n) {
    numbers.insert(t[n].number);
    keys.insert(t[n].key);
  }
  EXPECT_EQ(n, 116);
  EXPECT_EQ(numbers.size(), 116u);
  EXPECT_EQ(keys.size(), 116u);
  EXPECT_EQ(t[0].number, 9998);
  EXPECT_STREQ(t[115].key, "IDS_NOTABLESELECTED");
}

TEST(SecretStore, SecretsAreThisUsersAlone) {
  dblinktest::DbLinkTestEnv env;
  std::string id = plat::NewSecretId();
  ASSERT_TRUE(plat::IsValidSecretId(id));
  EXPECT_NE(id, plat::NewSecretId());
  ASSERT_TRUE(plat::StoreSecret(id, "pa;ss"));
  // The environment points XDG_CONFIG_HOME at this config folder.
  auto file = env.path() / "config" / "orvane" / "secrets" / id;
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask removes the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::stat(file.parent_path().c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(plat::LoadSecret(id).value_or("?"), "pa;ss");

  // A path, an empty id, one with capital letters and one of four digits are refused.
  for (const char* bad : {"../../etc/passwd", "", "ABCDEF0123456789abcdef0123456789", "0123"})
    EXPECT_FALSE(plat::LoadSecret(bad).has_value()) << bad;

  // A secret file that others could read is not trusted.
  ::chmod(file.c_str(), 0644);
  EXPECT_FALSE(plat::LoadSecret(id).has_value());
  // Storing again also makes the file readable to LoadSecret, so the wider permissions set above
  // do not last.
  ASSERT_TRUE(plat::StoreSecret(id, "new"));
  EXPECT_EQ(plat::LoadSecret(id).value_or("?"), "new");
  EXPECT_TRUE(plat::DeleteSecret(id));
  EXPECT_FALSE(plat::LoadSecret(id).has_value());
}
