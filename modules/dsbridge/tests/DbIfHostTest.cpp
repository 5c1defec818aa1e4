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

// Each scenario checks itself and prints only failures before its end line.
class DbIfHost : public ::testing::TestWithParam<const char*> {};

TEST_P(DbIfHost, RunsCleanUnderTheSanitizers) {
  const HostRun r = RunHost({GetParam()});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "END 0\n");
}

// names: every name resolves with dlsym, the twins included. sessions: two sessions are
// independent, and null, forged and closed handles are refused with buffers untouched.
// twins: the default session only, apart from the host's own functions of the same names.
// threads: the default session taken in turn, a session closed under its users.
INSTANTIATE_TEST_SUITE_P(Scenarios, DbIfHost, ::testing::Values("names", "sessions", "twins", "threads"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace dsbridge
