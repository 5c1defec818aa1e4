// A program the test starts and talks to through its standard input and output, line by
// line (a Python client or server written from the protocol alone). Ended and reaped when
// the object goes.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // The next line of its output without the line end; nothing at its end or after the wait.
  // The waits are bounds for a loaded machine (sanitizers, parallel tests), not expectations.
  std::optional<std::string> ReadLine(std::chrono::milliseconds wait = std::chrono::seconds(60));
  // Lines until one that begins with `prefix` (which is returned); nothing when none came.
  std::optional<std::string> ReadUntil(const std::string& prefix,
                                       std::chrono::milliseconds wait = std::chrono::seconds(60));
  void WriteLine(const std::string& line);
  // Raw bytes, for a program that speaks a byte stream: what its output holds within the
  // wait (empty at its end or after the wait), and writing all of `bytes` to its input.
  std::string ReadSome(std::chrono::milliseconds wait);
  bool WriteBytes(std::string_view bytes);
  void CloseInput();
  // Sends it a signal (SIGTERM to ask a server to stop); false when it has ended.
  bool Signal(int signal);
  // Waits for it to end (killed after the wait); its exit status, -1 when killed.
  int Wait(std::chrono::milliseconds wait = std::chrono::seconds(60));

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
  bool reaped_ = false;
  int status_ = -1;
};

}  // namespace testsupport
