// A printed data file deleted or kept, at a fixed clock; the copy compared by cmp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "asciisrv/core/DataFileDisposal.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"

using namespace asciisrv;
using asciitest::U8;
using asciitest::W;
namespace fs = std::filesystem;

namespace {

// 14:05:09 on 3 February 2025, local time in a fixed zone.
class FixedTime {
 public:
  FixedTime() {
    const char* tz = std::getenv("TZ");
    if (tz) saved_ = tz;
    had_ = tz != nullptr;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    std::tm t{};
    t.tm_year = 125;
    t.tm_mon = 1;
    t.tm_mday = 3;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    clock_.emplace(std::chrono::system_clock::from_time_t(::timegm(&t)));
  }
  ~FixedTime() {
    clock_.reset();
    if (had_)
      ::setenv("TZ", saved_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
  std::optional<plat::ScopedClock> clock_;
};

bool SameBytes(const fs::path& a, const fs::path& b) {
  int status = -1;
  testsupport::RunCommand("cmp -s " + testsupport::ShellQuote(a.string()) + " " + testsupport::ShellQuote(b.string()),
                          &status);
  return status == 0;
}

TEST(AsciiDisposal, KeptNames) {
  const plat::LocalTime at{2025, 2, 3, 14, 5, 9, 0, 1, 33};
  struct Case {
    int rename, stamp;
    std::u16string type, file, want;
  };
  const Case cases[] = {
      {1, 1, u"bak", u"orders.txt", u"orders_250203-140509.bak"},
      {1, 0, u".bak", u"orders.txt", u"orders.bak"},
      {1, 0, u"bak", u"orders", u"orders.bak"},
      {0, 1, u"", u"orders.txt", u"orders_250203-140509.txt"},
      {0, 1, u"", u"orders", u"orders_250203-140509"},
  };
  for (const Case& c : cases) {
    ServerSetup s;
    s.renameFileAfterPrint = c.rename;
    s.renameFileAddTimeStamp = c.stamp;
    s.renameFileType = c.type;
    EXPECT_EQ(U8(KeptFileName(c.file, s, at)), U8(c.want)) << U8(c.file);
  }
}

TEST(AsciiDisposal, PrintedFileIsKeptOrDeleted) {
  FixedTime time;
  testsupport::TempFolder tmp;
  const std::string content = "1;Box;3\r\n2;Box;0\r\n";
  struct Case {
    const char* what;
    int del, rename, stamp, backup;
    bool backupExists;
    Disposal outcome;
    std::string keptAt;  // relative to tmp
  };
  const Case cases[] = {
      {"delete", 1, 1, 1, 1, true, Disposal::Deleted, ""},
      {"rename with stamp", 0, 1, 1, 0, true, Disposal::Kept, "in/orders_250203-140509.bak"},
      {"into the backup folder", 0, 1, 1, 1, true, Disposal::Kept, "backup/orders_250203-140509.bak"},
      {"backup folder missing", 0, 1, 1, 1, false, Disposal::SetAside, "in/NotBackedUp/orders.txt"},
      {"own name", 0, 1, 0, 0, true, Disposal::SetAside, "in/NotBackedUp/orders.txt"},
  };
  for (const Case& c : cases) {
    fs::remove_all(tmp.path() / "in");
    fs::remove_all(tmp.path() / "backup");
    fs::create_directories(tmp / "in");
    if (c.backupExists) fs::create_directories(tmp / "backup");
    const fs::path data = tmp / "in" / "orders.txt";
    std::ofstream(data, std::ios::binary) << content;
    std::ofstream(tmp / "original", std::ios::binary) << content;
    ServerSetup s;
    s.deleteFileAfterPrint = c.del;
    s.renameFileAfterPrint = c.rename;
    s.renameFileType = std::string(c.what) == "own name" ? u"txt" : u"bak";
    s.renameFileAddTimeStamp = c.stamp;
    s.copyToBackupDir = c.backup;
    s.dataFileBackupDir = W(tmp / "backup");
    const DisposalResult r = DisposeDataFile(s, data);
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    EXPECT_FALSE(fs::exists(data)) << c.what;  // never left to be printed again
    if (!c.keptAt.empty()) {
      EXPECT_EQ(r.where, tmp / c.keptAt) << c.what;
      EXPECT_TRUE(SameBytes(tmp / c.keptAt, tmp / "original")) << c.what;
    }
  }
}

}  // namespace
