// The loopback TCP side of the tests' printer and device peers: one connection at a time,
// every byte handed to the peer's logic, and the cues that play a printer going wrong: stop
// reading after a number of bytes (Resume reads again), close the connection after them,
// or reset it (RST) after them; and read no faster than a printer that prints as it reads.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace testsupport {

class PeerListener {
 public:
  // Both run on the listener's thread: the bytes of the current connection as they
  // arrive, and the end of each connection.
  using OnBytes = std::function<void(std::string_view bytes)>;
  using OnEnd = std::function<void()>;
  PeerListener(OnBytes onBytes, OnEnd onEnd);
  ~PeerListener();
  PeerListener(const PeerListener&) = delete;
  PeerListener& operator=(const PeerListener&) = delete;

  int Port() const { return port_; }
  std::string PortName() const { return "IP:127.0.0.1:" + std::to_string(port_); }

  // Cues for the next bytes, counted in bytes of the current connection.
  void StallAfter(std::size_t bytes);
  void Resume();
  void CloseAfter(std::size_t bytes);
  void ResetAfter(std::size_t bytes);
  // Reads at most this many bytes a second from now on (0: as fast as they come).
  void ReadAtMost(std::size_t bytesPerSecond);

  // Sends to the current connection; false without one.
  bool Send(std::string_view bytes);
  // What arrived, once `bytes` arrived or every connection so far has ended (after at
  // least one), or the time ran out.
  std::string WaitFor(std::size_t bytes, int timeoutMs = 10000);
  bool WaitForConnectionsEnded(int count, int timeoutMs = 60000);
  int Connections();
  std::string Received();  // every byte read, in order
  // The bytes that waited unread in the connection when a close or reset cue ended it:
  // taken from the sender, never read.
  std::size_t UnreadAtCue();

 private:
  void Run();
  // `countUnread`: what waited unread at the close becomes UnreadAtCue.
  void End(bool reset, bool countUnread = false);

  OnBytes onBytes_;
  OnEnd onEnd_;
  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  int connection_ = -1;
  std::mutex sendLock_;  // guards connection_ against a Send while it closes
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool stop_ = false;
  enum class Cue { None, Stall, Close, Reset } cue_ = Cue::None;
  std::size_t cueAt_ = 0;
  std::size_t streamBytes_ = 0;  // of the current connection
  bool stalled_ = false;
  std::size_t rate_ = 0;  // bytes a second, 0 unlimited
  std::chrono::steady_clock::time_point rateSince_{};
  std::size_t rateBytes_ = 0;  // read since rateSince_
  int connections_ = 0, ended_ = 0;
  std::size_t unreadAtCue_ = 0;
  std::string received_;
};

// A TCP port on 127.0.0.1 that was free a moment ago.
int FreeLoopbackPort();

}  // namespace testsupport
