#include "testsupport/LoopbackCapture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {

LoopbackCapture::LoopbackCapture() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
      ::pipe2(stop_, O_CLOEXEC) != 0)
    throw std::runtime_error("no loopback listener");
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Run(); });
}

LoopbackCapture::~LoopbackCapture() {
  (void)!::write(stop_[1], "x", 1);
  thread_.join();
  if (connection_ >= 0) ::close(connection_);
  if (listener_ >= 0) ::close(listener_);
  ::close(stop_[0]);
  ::close(stop_[1]);
}

void LoopbackCapture::Run() {
  for (;;) {
    pollfd p[2] = {{stop_[0], POLLIN, 0}, {-1, POLLIN, 0}};
    {
      std::lock_guard g(lock_);
      p[1].fd = connection_ >= 0 ? connection_ : listener_;
    }
    if (::poll(p, 2, -1) < 0) continue;
    if (p[0].revents) return;
    if (!p[1].revents) continue;
    std::unique_lock g(lock_);
    if (p[1].fd == listener_ && listener_ >= 0) {
      connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      peerClosed_ = false;
      continue;
    }
    char buf[65536];
    const ssize_t n = ::read(connection_, buf, sizeof buf);
    if (n <= 0) {
      ::close(connection_);
      connection_ = -1;
      peerClosed_ = true;
      changed_.notify_all();
      if (listener_ < 0) return;
      continue;
    }
    received_.append(buf, static_cast<std::size_t>(n));
    if (closeAfter_ && received_.size() >= closeAfter_) {
      // the printer goes away: no listener, the connection reset
      linger l{1, 0};
      ::setsockopt(connection_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
      ::close(connection_);
      connection_ = -1;
      ::close(listener_);
      listener_ = -1;
      peerClosed_ = true;
      changed_.notify_all();
      return;
    }
    changed_.notify_all();
  }
}

void LoopbackCapture::CloseAfter(std::size_t bytes) {
  std::lock_guard g(lock_);
  closeAfter_ = bytes;
}

std::string LoopbackCapture::WaitFor(std::size_t bytes, int timeoutMs) {
  std::unique_lock g(lock_);
  changed_.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= bytes || peerClosed_; });
  return received_;
}

bool LoopbackCapture::Send(const std::string& bytes) {
  std::lock_guard g(lock_);
  return connection_ >= 0 &&
         ::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::string LoopbackCapture::Received() {
  std::lock_guard g(lock_);
  return received_;
}

bool LoopbackCapture::PeerClosed() {
  std::lock_guard g(lock_);
  return peerClosed_;
}

}  // namespace testsupport
