#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/runtime/NamedLock.h"
#include "platform/runtime/RuntimeDir.h"

using namespace plat;
using namespace std::chrono_literals;

namespace {
// The runtime folder is shared by every test run of the user: names of this process only.
std::string Unique(const std::string& name) { return name + "-" + std::to_string(getpid()); }
}  // namespace

TEST(RuntimeDir, IsPrivate) {
  auto d = RuntimeDir();
  ASSERT_TRUE(d);
  struct stat st {};
  ASSERT_EQ(stat(d->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());
}

TEST(NamedLock, OwnerMayTakeItAgainOtherThreadsWait) {
  NamedLock a(Unique("test lock/1"));
  ASSERT_TRUE(a.TryLock());
  ASSERT_TRUE(a.TryLock());  // recursive, as a mutex
  std::atomic<bool> got{false};
  std::thread t([&] {
    NamedLock b(Unique("test lock/1"));
    got = b.LockFor(50ms);
  });
  t.join();
  EXPECT_FALSE(got);
  a.Unlock();
  a.Unlock();
  std::thread t2([&] {
    NamedLock b(Unique("test lock/1"));
    got = b.TryLock();
    b.Unlock();
  });
  t2.join();
  EXPECT_TRUE(got);
}

TEST(NamedLock, ExcludesOtherProcessesUntilTheyDie) {
  const std::string name = Unique("test-lock-2");
  NamedLock a(name);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    NamedLock c(name);
    char ok = c.TryLock() ? 1 : 0;
    (void)!write(pipeFds[1], &ok, 1);
    usleep(200000);
    _exit(0);  // dies holding it
  }
  char ok = 0;
  ASSERT_EQ(read(pipeFds[0], &ok, 1), 1);
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(a.HeldElsewhere());
  EXPECT_FALSE(a.TryLock());
  int st;
  waitpid(pid, &st, 0);
  EXPECT_TRUE(a.LockFor(1000ms));
  a.Unlock();
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST(Event, AutoResetWakesOnce) {
  Event e(false, false);
  EXPECT_FALSE(e.Wait(10ms));
  e.Set();
  EXPECT_TRUE(e.Wait(10ms));
  EXPECT_FALSE(e.Wait(10ms));
  Event m(true, true);
  EXPECT_TRUE(m.Wait(0ms));
  EXPECT_TRUE(m.Wait(0ms));
}

// A lock file that cannot be opened (here a folder is in its place) means the lock is
// not held: every way of taking it says so.
TEST(NamedLock, UnusableLockFileIsNotHeld) {
  auto dir = RuntimeDir();
  ASSERT_TRUE(dir);
  // Named for this process: the runtime folder is shared by every test run of the user.
  std::string name = "test-lock-blocked-" + std::to_string(getpid());
  auto blocker = *dir / (name + ".lock");
  std::filesystem::remove(blocker);
  ASSERT_TRUE(std::filesystem::create_directory(blocker));
  NamedLock a(name);
  EXPECT_FALSE(a.Lock());
  EXPECT_FALSE(a.TryLock());
  EXPECT_FALSE(a.LockFor(10ms));
  std::filesystem::remove(blocker);
  EXPECT_TRUE(a.Lock());
  a.Unlock();
  std::filesystem::remove(blocker);
}
