#include "testsupport/zpl/ZplPrinterPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {

ZplPrinterPeer::ZplPrinterPeer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // a small receive buffer, so that a printer that stops reading stops the sender soon
  const int small = 4096;
  ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
      ::pipe2(wake_, O_CLOEXEC) != 0)
    throw std::runtime_error("no loopback listener for the printer peer");
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Run(); });
}

ZplPrinterPeer::~ZplPrinterPeer() {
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

void ZplPrinterPeer::StallAfter(std::size_t bytes) {
  std::lock_guard lock(lock_);
  cue_ = Cue::Stall;
  cueAt_ = bytes;
}

void ZplPrinterPeer::Resume() {
  {
    std::lock_guard lock(lock_);
    stalled_ = false;
    cue_ = Cue::None;
  }
  (void)!::write(wake_[1], "x", 1);
}

void ZplPrinterPeer::CloseAfter(std::size_t bytes) {
  std::lock_guard lock(lock_);
  cue_ = Cue::Close;
  cueAt_ = bytes;
}

void ZplPrinterPeer::ResetAfter(std::size_t bytes) {
  std::lock_guard lock(lock_);
  cue_ = Cue::Reset;
  cueAt_ = bytes;
}

bool ZplPrinterPeer::WaitForConnectionsEnded(int count, int timeoutMs) {
  std::unique_lock lock(lock_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return ended_ >= count; });
}

std::string ZplPrinterPeer::WaitFor(std::size_t bytes, int timeoutMs) {
  std::unique_lock lock(lock_);
  changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                    [&] { return received_.size() >= bytes || (connections_ > 0 && ended_ >= connections_); });
  return received_;
}

std::string ZplPrinterPeer::RefusalText() {
  std::lock_guard lock(lock_);
  std::string out;
  for (const std::string& r : model_.refusals) out += r + "\n";
  return out;
}

int ZplPrinterPeer::Connections() {
  std::lock_guard lock(lock_);
  return connections_;
}

std::string ZplPrinterPeer::Received() {
  std::lock_guard lock(lock_);
  return received_;
}

std::vector<ZplPrintedFormat> ZplPrinterPeer::Printed() {
  std::lock_guard lock(lock_);
  return model_.printed;
}

std::vector<std::string> ZplPrinterPeer::Refusals() {
  std::lock_guard lock(lock_);
  return model_.refusals;
}

bool ZplPrinterPeer::HoldsGraphic(const std::string& name) {
  std::lock_guard lock(lock_);
  return model_.graphics.count(ZplPrinterModel::ObjectName(name)) != 0;
}

void ZplPrinterPeer::Run() {
  int connection = -1;
  std::string stream;  // the current connection's bytes
  auto end = [&](bool reset) {
    if (reset) {
      linger l{1, 0};
      ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    ::close(connection);
    connection = -1;
    std::lock_guard lock(lock_);
    model_.Parse(stream);
    stream.clear();
    ++ended_;
    stalled_ = false;
    changed_.notify_all();
  };
  for (;;) {
    bool reading;
    {
      std::lock_guard lock(lock_);
      if (stop_) break;
      reading = !stalled_;
    }
    pollfd p[2] = {{wake_[0], POLLIN, 0}, {connection >= 0 ? connection : listener_, POLLIN, 0}};
    const int n = ::poll(p, (connection < 0 || reading) ? 2 : 1, 200);
    if (n <= 0) continue;
    if (p[0].revents) {
      char buffer[16];
      (void)!::read(wake_[0], buffer, sizeof buffer);
      continue;
    }
    if (connection < 0) {
      connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection >= 0) {
        std::lock_guard lock(lock_);
        ++connections_;
      }
      continue;
    }
    char buffer[4096];
    std::size_t want = sizeof buffer;
    Cue cue;
    {
      std::lock_guard lock(lock_);
      cue = cue_;
      if (cue != Cue::None) want = std::min(want, cueAt_ > stream.size() ? cueAt_ - stream.size() : 0);
    }
    if (cue != Cue::None && want == 0) {
      if (cue == Cue::Stall) {
        std::lock_guard lock(lock_);
        stalled_ = true;
        continue;
      }
      {
        std::lock_guard lock(lock_);
        cue_ = Cue::None;
      }
      end(cue == Cue::Reset);
      continue;
    }
    const ssize_t got = ::recv(connection, buffer, want, 0);
    if (got <= 0) {
      end(false);
      continue;
    }
    stream.append(buffer, std::size_t(got));
    std::lock_guard lock(lock_);
    received_.append(buffer, std::size_t(got));
    changed_.notify_all();
  }
  if (connection >= 0) ::close(connection);
}

}  // namespace testsupport
