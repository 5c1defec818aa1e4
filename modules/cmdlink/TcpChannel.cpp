#include "modules/cmdlink/TcpChannel.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/file/FileIO.h"

namespace cmdlink {

namespace {

constexpr std::string_view kMarker = "#!TH";
constexpr std::string_view kPrefix = "__%%ip:";
constexpr std::size_t kHeader = 12;
// An answer is at most the server's reply area; a length past it is no answer of ours.
constexpr std::size_t kMaxMessage = 0x2000000 + 64;
// Messages of another channel (the server asking its driving program) are passed over,
// but not without end.
constexpr int kMaxSkipped = 64;

int ConnectWithin(const addrinfo& a, std::chrono::milliseconds wait) {
  const int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a.ai_protocol);
  if (fd < 0) return -1;
  if (::connect(fd, a.ai_addr, a.ai_addrlen) != 0) {
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    if (errno != EINPROGRESS || ::poll(&p, 1, int(wait.count())) != 1 ||
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
      ::close(fd);
      return -1;
    }
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

}  // namespace

std::unique_ptr<TcpChannel> TcpChannel::Connect(const std::string& host, int port, std::chrono::milliseconds wait) {
  if (port < 1 || port > 65535) return nullptr;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.empty() ? "127.0.0.1" : host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
    return nullptr;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) fd = ConnectWithin(*a, wait);
  ::freeaddrinfo(found);
  return fd < 0 ? nullptr : std::unique_ptr<TcpChannel>(new TcpChannel(fd));
}

TcpChannel::~TcpChannel() { Close(); }

void TcpChannel::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TcpChannel::ReadExact(std::string& into, std::size_t count, std::chrono::steady_clock::time_point until) {
  into.clear();
  char buffer[65536];
  while (fd_ >= 0 && into.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, int(std::min<long long>(left.count(), 1000000))) <= 0) return false;
    const ssize_t n = ::recv(fd_, buffer, std::min(sizeof buffer, count - into.size()), 0);
    if (n <= 0) return false;
    into.append(buffer, std::size_t(n));
  }
  return into.size() == count;
}

bool TcpChannel::Exchange(char channel, std::string_view text, std::string& answer) {
  if (fd_ < 0) return false;
  std::string payload(kPrefix);
  payload += channel;
  payload.append(text);
  payload += '\0';
  char length[9];
  std::snprintf(length, sizeof length, "%08zx", payload.size() + kHeader);
  if (!plat::WriteAll(fd_, std::string(kMarker) + length + payload)) {
    Close();
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + answerWait;
  for (int skipped = 0; skipped <= kMaxSkipped; ++skipped) {
    std::string header, body;
    if (!ReadExact(header, kHeader, until) || header.compare(0, kMarker.size(), kMarker) != 0) break;
    std::size_t size = 0;
    try {
      size = std::stoul(header.substr(kMarker.size()), nullptr, 16);
    } catch (...) {
      break;
    }
    if (size < kHeader + kPrefix.size() + 1 || size > kMaxMessage || !ReadExact(body, size - kHeader, until)) break;
    if (body.compare(0, kPrefix.size(), kPrefix) != 0 || body[kPrefix.size()] != channel) continue;
    answer = body.substr(kPrefix.size() + 1);
    answer.resize(std::min(answer.size(), answer.find('\0')));
    return true;
  }
  // A stream that cannot be followed any more is given up.
  Close();
  return false;
}

int TcpChannel::SendCommand(std::string_view text) {
  std::string answer;
  if (!Exchange('0', text, answer)) return -6;
  return answer.rfind('1', 0) == 0 ? 0 : -3;
}

int TcpChannel::Request(std::string_view text, std::string& answer) {
  answer.clear();
  if (!Exchange('1', text, answer)) return -6;
  return static_cast<int>(answer.size());
}

}  // namespace cmdlink
