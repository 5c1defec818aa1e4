#include "testsupport/PeerListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <random>
#include <cstdint>
#include <stdexcept>

namespace testsupport {

PeerListener::PeerListener(OnBytes onBytes, OnEnd onEnd) : onBytes_(std::move(onBytes)), onEnd_(std::move(onEnd)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // a small receive buffer, so that a peer that stops reading stops the sender soon
  const int small = 4096;
  ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
      ::pipe2(wake_, O_CLOEXEC) != 0)
    throw std::runtime_error("no loopback listener for the peer");
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Run(); });
}

PeerListener::~PeerListener() {
  {
    std::lock_guard lock(lock_);
    stop_ = true;
  }
  (void)!::write(wake_[1], "x", 1);
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void PeerListener::StallAfter(std::size_t bytes) {
  std::lock_guard lock(lock_);
  cue_ = Cue::Stall;
  cueAt_ = bytes;
}

void PeerListener::ReadAtMost(std::size_t bytesPerSecond) {
  std::lock_guard lock(lock_);
  rate_ = bytesPerSecond;
  rateSince_ = std::chrono::steady_clock::now();
  rateBytes_ = 0;
}

void PeerListener::Resume() {
  {
    std::lock_guard lock(lock_);
    stalled_ = false;
    cue_ = Cue::None;
  }
  (void)!::write(wake_[1], "x", 1);
}

void PeerListener::CloseAfter(std::size_t bytes) {
  std::lock_guard lock(lock_);
  cue_ = Cue::Close;
  cueAt_ = bytes;
}

void PeerListener::ResetAfter(std::size_t bytes) {
  std::lock_guard lock(lock_);
  cue_ = Cue::Reset;
  cueAt_ = bytes;
}

bool PeerListener::Send(std::string_view bytes) {
  std::lock_guard lock(sendLock_);
  if (connection_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

bool PeerListener::WaitForConnectionsEnded(int count, int timeoutMs) {
  std::unique_lock lock(lock_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return ended_ >= count; });
}

std::string PeerListener::WaitFor(std::size_t bytes, int timeoutMs) {
  std::unique_lock lock(lock_);
  changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                    [&] { return received_.size() >= bytes || (connections_ > 0 && ended_ >= connections_); });
  return received_;
}

int PeerListener::Connections() {
  std::lock_guard lock(lock_);
  return connections_;
}

std::size_t PeerListener::UnreadAtCue() {
  std::lock_guard lock(lock_);
  return unreadAtCue_;
}

std::string PeerListener::Received() {
  std::lock_guard lock(lock_);
  return received_;
}

namespace {

// Takes what waits unread on a connection that is about to go, and returns its size. A
// filter drops every later segment first, so the system takes and acknowledges nothing
// more while this thread may be held up; then the acknowledgement of all it took goes out
// (one held back by the delayed-ACK rule would be lost with a reset), so what the sender
// sees acknowledged is exactly what was read before plus what this returns.
std::size_t TakeWhatWaits(int connection) {
  sock_filter dropAll{BPF_RET | BPF_K, 0, 0, 0};
  sock_fprog program{1, &dropAll};
  ::setsockopt(connection, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program);
  std::size_t taken = 0;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
      taken += std::size_t(got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // a segment that passed before the filter was set may still be on its way in
    pollfd p{connection, POLLIN, 0};
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ::poll(&p, 1, 20) > 0 && (p.revents & POLLIN))
      continue;
    break;
  }
  const int now = 1;  // with the queue empty this sends the acknowledgement still held back
  ::setsockopt(connection, IPPROTO_TCP, TCP_QUICKACK, &now, sizeof now);
  return taken;
}

}  // namespace

void PeerListener::End(bool reset, bool countUnread) {
  std::size_t unread = 0;
  {
    std::lock_guard lock(sendLock_);
    if (countUnread) unread = TakeWhatWaits(connection_);
    // A close with bytes unread resets the connection; those bytes were taken here, so the
    // reset is asked for as the system would have sent it.
    if (reset || unread > 0) {
      linger l{1, 0};
      ::setsockopt(connection_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    } else if (countUnread) {
      // an orderly end: the sender's later data must meet the closed connection's reset
      ::setsockopt(connection_, SOL_SOCKET, SO_DETACH_FILTER, nullptr, 0);
    }
    ::close(connection_);
    connection_ = -1;
  }
  std::unique_lock lock(lock_);
  if (countUnread) unreadAtCue_ = unread;
  lock.unlock();
  if (onEnd_) onEnd_();
  lock.lock();
  streamBytes_ = 0;
  ++ended_;
  stalled_ = false;
  changed_.notify_all();
}

void PeerListener::Run() {
  for (;;) {
    bool reading;
    std::size_t allowed = SIZE_MAX;  // by the read rate
    {
      std::lock_guard lock(lock_);
      if (stop_) break;
      reading = !stalled_;
      if (rate_ > 0) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - rateSince_).count();
        const auto due = static_cast<std::size_t>(seconds * double(rate_));
        allowed = due > rateBytes_ ? due - rateBytes_ : 0;
        if (allowed == 0) reading = false;
      }
    }
    const int connection = connection_;  // only this thread changes it
    pollfd p[2] = {{wake_[0], POLLIN, 0}, {connection >= 0 ? connection : listener_, POLLIN, 0}};
    const int n = ::poll(p, (connection < 0 || reading) ? 2 : 1, reading || rate_ == 0 ? 200 : 20);
    if (n <= 0) continue;
    if (p[0].revents) {
      char buffer[16];
      (void)!::read(wake_[0], buffer, sizeof buffer);
      continue;
    }
    if (connection < 0) {
      const int accepted = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (accepted >= 0) {
        {
          std::lock_guard lock(sendLock_);
          connection_ = accepted;
        }
        std::lock_guard lock(lock_);
        ++connections_;
        rateSince_ = std::chrono::steady_clock::now();  // the rate counts from the connection
        rateBytes_ = 0;
      }
      continue;
    }
    char buffer[4096];
    std::size_t want = std::min(sizeof buffer, allowed);
    Cue cue;
    {
      std::lock_guard lock(lock_);
      cue = cue_;
      if (cue != Cue::None) want = std::min(want, cueAt_ > streamBytes_ ? cueAt_ - streamBytes_ : 0);
    }
    if (cue != Cue::None && want == 0) {
      if (cue == Cue::Stall) {
        std::lock_guard lock(lock_);
        stalled_ = true;
        continue;
      }
      // An acknowledgement the system held back (a delayed ACK) goes out now: a reset
      // acknowledges nothing, and bytes read but never acknowledged are bytes the sender
      // cannot know the printer took.
      const int now = 1;
      ::setsockopt(connection, IPPROTO_TCP, TCP_QUICKACK, &now, sizeof now);
      // What the sender's writes put on the way is acknowledged all the same, up to the
      // filter End sets before it takes what waits.
      {
        std::lock_guard lock(lock_);
        cue_ = Cue::None;
      }
      End(cue == Cue::Reset, true);
      continue;
    }
    const ssize_t got = ::recv(connection, buffer, want, 0);
    if (got <= 0) {
      End(false);
      continue;
    }
    const std::string_view bytes(buffer, std::size_t(got));
    if (onBytes_) onBytes_(bytes);
    std::lock_guard lock(lock_);
    rateBytes_ += bytes.size();
    streamBytes_ += bytes.size();
    received_.append(bytes);
    changed_.notify_all();
  }
  std::lock_guard lock(sendLock_);
  if (connection_ >= 0) ::close(connection_);
  connection_ = -1;
}

// A port below the system's range of ephemeral ports, chosen at random and free now: a
// connection made anywhere on the machine takes its local port from that range, so it can
// never take this one between the choice and the program's own bind.
int FreeLoopbackPort() {
  static std::mutex lock;
  static std::mt19937 pick(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
  std::uniform_int_distribution<int> ports(20000, 32767);
  std::lock_guard hold(lock);
  for (int attempt = 0; attempt < 500; ++attempt) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) throw std::runtime_error("socket failed");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int port = ports(pick);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool free = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    if (free) return port;
  }
  throw std::runtime_error("no free loopback port");
}

}  // namespace testsupport
