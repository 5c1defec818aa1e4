// DsBridge.so as a C program uses it: loaded with dlopen, every entry point bound with
// dlsym by name, run under the sanitizers of the build (the host is built with them too,
// and LeakSanitizer checks it at exit).
#include <gtest/gtest.h>

#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace dsbridge {
namespace {

struct HostRun {
  int status = -1;
  std::string out;
};

HostRun RunHost(const std::vector<std::string>& args) {
  testsupport::TempFolder tmp;
  tmp.Write("lsan.supp", "leak:libfontconfig\nleak:libQt6\nleak:libdbus\nleak:libodbc\n");
  std::string line = "LSAN_OPTIONS=suppressions=" + (tmp / "lsan.supp").string() + " " +
                     testsupport::ShellQuote(testsupport::ProgramDir() + "/DsBridgeHost") + " " +
                     testsupport::ShellQuote(testsupport::BinDir() + "/DsBridge.so");
  for (const std::string& a : args) line += " " + testsupport::ShellQuote(a);
  HostRun r;
  r.out = testsupport::RunCommand(line, &r.status);
  return r;
}

TEST(DbIfHost, EveryNameResolvesWithDlsymTheTwinsIncluded) {
  const HostRun r = RunHost({"names"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "END 0\n");
}

TEST(DbIfHost, SessionsAreIndependentAndInvalidHandlesAreRefusedUntouched) {
  const HostRun r = RunHost({"sessions"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "END 0\n");
}

TEST(DbIfHost, TwinsWorkOnTheDefaultSessionOnly) {
  const HostRun r = RunHost({"twins"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "END 0\n");
}

}  // namespace
}  // namespace dsbridge
