#include "platform/process/StartProgram.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "testsupport/TempFolder.h"

namespace {

// A caller whose output is read through a pipe: the reader sees the end of it when the caller
// ends, not when the program it started detached ends.
TEST(StartProgram, ADetachedProgramKeepsNoneOfTheCallersStreams) {
  testsupport::TempFolder folder;
  const std::string pidFile = (folder / "pid").string();
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t caller = ::fork();
  ASSERT_GE(caller, 0);
  if (caller == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    const bool started = plat::StartProgramDetached({"sh", "-c", "echo $$ > '" + pidFile + "'; exec sleep 60"});
    ::_exit(started ? 0 : 1);
  }
  ::close(out[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(caller, &status, 0), caller);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The end of the caller's output comes at once; with the streams handed on it would take
  // the sleep's minute, so a bound far below it tells the two apart.
  pollfd p{out[0], POLLIN, 0};
  bool ended = false;
  for (int round = 0; round < 200 && !ended; ++round) {
    if (::poll(&p, 1, 100) > 0) {
      char buf[64];
      ended = ::read(out[0], buf, sizeof buf) == 0;
    }
  }
  ::close(out[0]);
  EXPECT_TRUE(ended) << "the detached program still holds the caller's output";

  pid_t program = 0;
  for (int round = 0; round < 200 && program == 0; ++round) {
    std::ifstream in(pidFile);
    if (!(in >> program)) {
      program = 0;
      ::usleep(50 * 1000);
    }
  }
  ASSERT_GT(program, 0);
  ::kill(program, SIGKILL);
}

}  // namespace
