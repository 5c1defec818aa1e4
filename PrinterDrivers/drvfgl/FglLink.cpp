#include "PrinterDrivers/drvfgl/FglLink.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/util/DriverSystem.h"
#include "platform/net/TcpConnect.h"

namespace {

constexpr int kDefaultWaitMs = 1000, kSilenceMs = 100;
constexpr std::size_t kRingBytes = 16384;

// A name of letters, digits, dots, dashes and underscores, or a bracket-free IPv6 literal: the
// address reaches the resolver only, never a shell or a path.
bool PlausibleHost(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  for (unsigned char c : host)
    if (!std::isalnum(c) && c != '.' && c != '-' && c != '_' && c != ':') return false;
  return host.front() != '-';
}

using Clock = std::chrono::steady_clock;
int MsSince(Clock::time_point t) {
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

}  // namespace

std::optional<FglLinkAddress> FglLinkAddressOf(const std::string& portName) {
  FglLinkAddress a;
  if (!ParseIpAddressPort(portName.c_str(), &a.host, &a.port)) {
    if (IsIpOrDevicePortName(portName.c_str()) || portName.empty()) return std::nullopt;
    if (!drvutil::ReadTcpIpPortSettings(portName.c_str(), a.host, &a.port)) return std::nullopt;
  }
  if (!PlausibleHost(a.host) || a.port < 1 || a.port > 65535) return std::nullopt;
  return a;
}

std::unique_ptr<FglLink> FglLink::Open(const FglLinkAddress& address, int timeoutMs) {
  const int fd = plat::ConnectTcpWithin(address.host, address.port,
                                        std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : kDefaultWaitMs));
  if (fd < 0) return nullptr;
  return std::unique_ptr<FglLink>(new FglLink(fd));
}

FglLink::~FglLink() { ::close(fd_); }

bool FglLink::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

bool FglLink::Fill(int waitMs) {
  if (at_ > 0) {
    ring_.erase(0, at_);
    at_ = 0;
  }
  if (ring_.size() >= kRingBytes) return true;
  pollfd p{fd_, POLLIN, 0};
  const int ready = ::poll(&p, 1, waitMs < 0 ? 0 : waitMs);
  if (ready <= 0) return false;
  char buffer[4096];
  const std::size_t room = std::min(sizeof buffer, kRingBytes - ring_.size());
  const ssize_t n = ::recv(fd_, buffer, room, 0);
  if (n <= 0) {
    closed_ = n == 0 || errno != EINTR;
    return false;
  }
  ring_.append(buffer, std::size_t(n));
  return true;
}

std::string FglLink::Read(std::size_t maxCount, std::size_t expected, int timeoutMs) {
  std::string out;
  if (maxCount == 0) return out;
  int wait = timeoutMs > 0 ? timeoutMs : kDefaultWaitMs;
  Clock::time_point since = Clock::now();
  for (;;) {
    if (at_ < ring_.size()) {
      out += ring_[at_++];
      if ((expected > 0 && out.size() == expected) || out.size() >= maxCount) return out;
      wait = kSilenceMs;
      since = Clock::now();
      continue;
    }
    const int left = wait - MsSince(since);
    if (left <= 0 || closed_) return out;
    if (!Fill(left) && MsSince(since) >= wait) return out;
  }
}
