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

using dblinktest::U;

namespace {

// Sets PATH for the life of the object.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path) {
    const char* p = std::getenv("PATH");
    old_ = p ? p : "";
    ::setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

std::string WaitForFile(const std::filesystem::path& file) {
  for (int i = 0; i < 500 && !std::filesystem::exists(file.string() + ".done"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return testsupport::ReadAll(file);
}

}  // namespace

TEST(DbLinkHelp, TopicKindsMapToTheHelpFile) {
  const int expected[] = {3001, 3006, 3003, 3005, 3004, 3002, 3006, 3006, 3001};
  for (int kind = 0; kind < 9; ++kind) EXPECT_EQ(dblink::HelpMapId(kind), expected[kind]) << kind;
  EXPECT_EQ(dblink::HelpMapId(-1), 3001);
}

TEST(DbLinkHelp, ViewerGetsThePathAsOneArgument) {
  dblinktest::DbLinkTestEnv env;
  auto bin = env.path() / "bin";
  auto out = env.path() / "args.txt";
  // A stand-in viewer that writes each argument on a line of its own.
  env.folder().Write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                         out.string() + "'\ntouch '" + out.string() + ".done'\n");
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  ScopedPath path(bin.string() + ":/usr/bin:/bin");
  std::string folder = (env.path() / "mod ule's; $(touch x) \"dir\"").string();
  dblink::ShowDbLinkHelpTopic(U(folder), nullptr, 3, u"DEU");
  EXPECT_EQ(WaitForFile(out), folder + "/help/DEU/3005.html\n");
  EXPECT_FALSE(std::filesystem::exists(env.path() / "x"));
}

TEST(DbLinkHelp, MissingViewerIsNotAnError) {
  dblinktest::DbLinkTestEnv env;
  // Neither viewer is found: nothing starts, and the call returns without raising.
  {
    ScopedPath path((env.path() / "nothing").string());
    EXPECT_FALSE(dblink::ShowDbLinkHelpTopic(u"/tmp", nullptr, 0));
  }
  // The desktop's opener gets the topic's page; a language code that is not letters
  // only cannot lead out of the help folder.
  auto bin = env.path() / "bin";
  auto out = env.path() / "args.txt";
  env.folder().Write("bin/xdg-open",
                     "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out.string() + "'\n: > '" + out.string() + ".done'\n");
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  ScopedPath path(bin.string());
  EXPECT_TRUE(dblink::ShowDbLinkHelpTopic(U(env.path().string()), nullptr, 0, u"../x"));
  EXPECT_EQ(WaitForFile(out), (env.path() / "help/ENG/3001.html").string() + "\n");
}

TEST(DbLinkTexts, TableHoldsEveryTextOnce) {
  const tagTEXTTABLE* t = dblink::DbLinkTextTable();
  std::set<int> numbers;
  std::set<std::string> keys;
  int n = 0;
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
  auto file = env.path() / "config" / "orvane" / "secrets" / id;
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::stat(file.parent_path().c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(plat::LoadSecret(id).value_or("?"), "pa;ss");

  for (const char* bad : {"../../etc/passwd", "", "ABCDEF0123456789abcdef0123456789", "0123"})
    EXPECT_FALSE(plat::LoadSecret(bad).has_value()) << bad;

  // A secret file that others could read is not trusted.
  ::chmod(file.c_str(), 0644);
  EXPECT_FALSE(plat::LoadSecret(id).has_value());
  ASSERT_TRUE(plat::StoreSecret(id, "new"));
  EXPECT_EQ(plat::LoadSecret(id).value_or("?"), "new");
  EXPECT_TRUE(plat::DeleteSecret(id));
  EXPECT_FALSE(plat::LoadSecret(id).has_value());
}
