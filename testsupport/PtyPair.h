// A pseudo-terminal pair standing in for a serial line: the code under test opens the
// terminal side by its path (a COM port mapped to it), the test reads and writes the
// other side and asks `stty -a` what line settings the terminal side holds.
#pragma once
#include <set>
#include <string>
#include <string_view>

namespace testsupport {

class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& TerminalPath() const { return terminal_; }
  // Reads what arrived on the test's side until `count` bytes or the time-out.
  std::string Read(std::size_t count, int timeoutMs = 2000);
  bool Write(std::string_view bytes);
  // The test's side closed: the line is hung up, and the terminal side's writes fail.
  void HangUp();
  // `stty -a` of the terminal side, and its words (flags such as "-cstopb" or "ixon").
  std::string SttyAll() const;
  std::set<std::string> SttyWords() const;

 private:
  int controller_ = -1;
  int keepOpen_ = -1;  // the terminal side stays open between the tested opens
  std::string terminal_;
};

}  // namespace testsupport
