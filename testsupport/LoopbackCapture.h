// A TCP listener on the loopback address standing in for a network printer: it takes one
// connection at a time and keeps every byte it receives. It can stop listening and drop
// its connection after a number of bytes, as a printer that goes away in mid-job.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackCapture {
 public:
  // Listens on an ephemeral loopback port.
  LoopbackCapture();
  ~LoopbackCapture();
  LoopbackCapture(const LoopbackCapture&) = delete;
  LoopbackCapture& operator=(const LoopbackCapture&) = delete;

  int Port() const { return port_; }
  // Closes the connection and the listener once this many bytes have arrived.
  void CloseAfter(std::size_t bytes);
  // Waits until `bytes` have arrived or the connection ended (or the time-out).
  std::string WaitFor(std::size_t bytes, int timeoutMs = 10000);
  // Sends bytes to the connected peer.
  bool Send(const std::string& bytes);
  std::string Received();
  bool PeerClosed();

 private:
  void Run();
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  std::mutex lock_;
  std::condition_variable changed_;
  std::string received_;
  int connection_ = -1;
  bool peerClosed_ = false;
  std::size_t closeAfter_ = 0;
  std::thread thread_;
};

}  // namespace testsupport
