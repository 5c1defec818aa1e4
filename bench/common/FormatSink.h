// The printer the print server benchmarks print to: a loopback TCP port that reads every
// connection to its end and counts the labels it was sent (each label's format ends with
// its quantity, "^PQ"), keeping the bytes while asked to; and the template floor the
// benchmarks measure against: the bytes of labels the server printed, written label by
// label over one new connection to the same sink.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace benchutil {

class FormatSink {
 public:
  FormatSink() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    ::listen(listener_, 64);
    accept_ = std::thread([this] {
      for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        std::lock_guard lock(lock_);
        readers_.emplace_back([this, fd] { Read(fd); });
      }
    });
  }
  ~FormatSink() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    accept_.join();
    std::lock_guard lock(lock_);
    for (auto& r : readers_) r.join();
  }
  FormatSink(const FormatSink&) = delete;
  FormatSink& operator=(const FormatSink&) = delete;

  int Port() const { return port_; }
  void Reset(bool keep) {
    std::lock_guard lock(lock_);
    formats_ = 0;
    kept_.clear();
    keep_ = keep;
  }
  // Waits until `formats` formats have come in all; false after the wait.
  bool WaitFor(long formats, std::chrono::seconds wait = std::chrono::seconds(120)) {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, wait, [&] { return formats_ >= formats; });
  }
  long Formats() {
    std::lock_guard lock(lock_);
    return formats_;
  }
  std::string Kept() {
    std::lock_guard lock(lock_);
    return kept_;
  }
  // The floor: the labels' bytes written one label after the other over a new connection,
  // until the sink holds `formats` formats; the program ends when the sink cannot be reached.
  void Replay(const std::vector<std::string>& labels, long formats) {
    Reset(false);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(port_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) std::exit(1);
    for (const std::string& l : labels)
      for (std::size_t sent = 0; sent < l.size();) {
        const ssize_t n = ::send(fd, l.data() + sent, l.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) std::exit(1);
        sent += std::size_t(n);
      }
    ::close(fd);
    WaitFor(formats);
  }

 private:
  void Read(int fd) {
    char buffer[65536];
    std::string tail;  // the last bytes of the previous read: a marker may be split
    for (;;) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      std::string piece = tail + std::string(buffer, std::size_t(n));
      long found = 0;
      for (std::size_t at = piece.find("^PQ"); at != std::string::npos; at = piece.find("^PQ", at + 3)) ++found;
      tail = piece.size() >= 2 ? piece.substr(piece.size() - 2) : piece;
      std::lock_guard lock(lock_);
      formats_ += found;
      if (keep_) kept_.append(buffer, std::size_t(n));
      if (found) changed_.notify_all();
    }
    ::close(fd);
  }
  int listener_ = -1;
  int port_ = 0;
  std::thread accept_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::thread> readers_;
  long formats_ = 0;
  bool keep_ = false;
  std::string kept_;
};

// A job's bytes cut into its labels: each label's formats up to the end of the one that
// holds its quantity, with what went before it (a job's set-up, pictures downloaded).
inline std::vector<std::string> LabelsOf(const std::string& job) {
  std::vector<std::string> labels;
  for (std::size_t from = 0, at; (at = job.find("^PQ", from)) != std::string::npos;) {
    const std::size_t end = job.find("^XZ", at);
    if (end == std::string::npos) break;
    labels.push_back(job.substr(from, end + 3 - from));
    from = end + 3;
  }
  return labels;
}

}  // namespace benchutil
