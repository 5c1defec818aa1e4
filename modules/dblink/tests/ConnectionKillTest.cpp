// Connection-file saves killed at random points: every file reads back whole as the save
// before the kill or the one it was making, its password with the settings of the same
// save, never mixed and never empty.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "engine/core/sql/Sql3Engine.h"
#include "modules/dblink/settings/ConnectionFileStore.h"
#include "modules/dblink/settings/ConnectionSettings.h"
#include "modules/dblink/settings/SettingDispatch.h"
#include "modules/dblink/tests/DbLinkTestEnv.h"

using dblinktest::A;
using dblinktest::U;

namespace {

struct KillStore {
  explicit KillStore(const std::filesystem::path& folder) {
    dispatch.SetStore(std::make_unique<ConnectionFileStore>(CSql3Engine::DefaultLibraryPath(), U(folder.string()), 1));
  }
  DbSettingDispatch dispatch;
};

// Save number n: every value that a save writes names it, so a read tells which save each
// part came from.
void FillSave(ConnectionSettings& s, DbSettingDispatch& d, int n) {
  const std::string tag = std::to_string(n);
  s.InitConnectionSettings(&d);
  s.name = u"Killed";
  s.DatabaseType = 8;
  s.Server = U("server-" + tag);
  s.Username = U("user-" + tag);
  s.Password = U("password-" + tag);
  s.OdbcConnectionString = U("DSN=Shop;PWD=secret-" + tag + ";");
  s.SelectQuery = U("select " + tag);
  DeleteColumnDefs(s.columns);
  for (int c = 0; c < 1 + n % 3; ++c) {
    auto def = std::make_unique<Cls_ColumnDef>();
    def->Name = U("column-" + tag);
    s.columns.push_back(std::move(def));
  }
}

[[noreturn]] void SaveUntilKilled(const std::filesystem::path& folder, int first) {
  KillStore store(folder);
  for (int n = first;; ++n) {
    ConnectionSettings s;
    FillSave(s, store.dispatch, n);
    s.SaveConnectionFile();
  }
}

// The save number every part of a read names; -1 when the parts disagree or are missing.
int WholeSave(const ConnectionSettings& s) {
  const std::string server = A(s.Server);
  if (server.rfind("server-", 0) != 0) return -1;
  const std::string tag = server.substr(7);
  bool same = A(s.Username) == "user-" + tag && A(s.Password) == "password-" + tag &&
              A(s.OdbcConnectionString) == "DSN=Shop;PWD=secret-" + tag + ";" && A(s.SelectQuery) == "select " + tag &&
              s.columns.size() == std::size_t(1 + std::stoi(tag) % 3) && s.passwordMustBeEntered == 0;
  for (const auto& c : s.columns) same = same && A(c->Name) == "column-" + tag;
  return same ? std::stoi(tag) : -1;
}

}  // namespace

TEST(ConnectionKill, SavesKilledAtRandomPointsReadBackWholeAsOneSave) {
  dblinktest::DbLinkTestEnv env;
  const std::filesystem::path folder = env.path() / "DbSetup";
  std::filesystem::create_directories(folder);
  int last = 0;
  {
    KillStore store(folder);
    ConnectionSettings s;
    FillSave(s, store.dispatch, last);
    ASSERT_EQ(s.SaveConnectionFile(), 1);
  }
  std::mt19937 random(20261228);
  int mixed = 0, empty = 0, advanced = 0;
  for (int kill = 0; kill < 200; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    std::fflush(nullptr);
    const int first = last + 1;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveUntilKilled(folder, first);
    std::this_thread::sleep_for(std::chrono::microseconds(5000 + random() % 120000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // read as a new process would: a store of its own
    KillStore reader(folder);
    ConnectionSettings s;
    s.InitConnectionSettings(&reader.dispatch);
    if (!s.LoadConnectionFile(u"Killed") || s.Server.empty()) {
      ++empty;
      continue;
    }
    const int save = WholeSave(s);
    if (save < last) {
      ++mixed;
      ADD_FAILURE() << "read back: server " << A(s.Server) << ", password " << A(s.Password) << ", connect "
                    << A(s.OdbcConnectionString) << ", last whole save " << last;
      continue;
    }
    if (save > last) ++advanced;
    last = save;
  }
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(empty, 0);
  // the kills fell on saves at work, not only between them
  EXPECT_GT(advanced, 20);
}
