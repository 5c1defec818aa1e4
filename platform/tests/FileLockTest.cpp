#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "platform/file/FileIO.h"
#include "platform/ini/FileLock.h"
#include "testsupport/TempFolder.h"

namespace {

mode_t ModeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_mode & 0777;
}

}  // namespace

TEST(IniFileLock, LockFileIsOnlyForThoseWhoMayWriteTheSettings) {
  testsupport::TempFolder t;
  const mode_t old = ::umask(0);  // the mode alone decides, whatever the umask
  struct Case {
    const char* name;
    int settingsMode;  // -1: no settings file yet
    mode_t lockMode;
  } cases[] = {{"new.ini", -1, 0600}, {"mine.ini", 0644, 0600}, {"group.ini", 0664, 0660}, {"all.ini", 0666, 0666}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ini = t.path() / c.name;
    if (c.settingsMode >= 0) {
      t.Write(c.name, "[A]\n");
      ::chmod(ini.c_str(), mode_t(c.settingsMode));
    }
    plat::IniFileLock lock(plat::WideFromPath(ini));
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(ModeOf(ini.string() + ".lock"), c.lockMode);
  }
  ::umask(old);
}

TEST(IniFileLock, AHeldLockIsWaitedForOnlyAsLongAsAllowed) {
  testsupport::TempFolder t;
  const auto ini = t.path() / "constant.ini";
  const std::u16string wide = plat::WideFromPath(ini);
  {
    plat::IniFileLock first(wide);
    ASSERT_TRUE(first.Held());
    const auto start = std::chrono::steady_clock::now();
    plat::IniFileLock second(wide, std::chrono::milliseconds(200));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.TimedOut());
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::seconds(10));
  }
  plat::IniFileLock again(wide, std::chrono::milliseconds(200));
  EXPECT_TRUE(again.Held());
  EXPECT_FALSE(again.TimedOut());
}
