// Loopback TCP for the server benchmarks: connecting, sending whole buffers and reading
// whole framed messages of the engine's TCP server.
#pragma once
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "engine/remote/IpFraming.h"

namespace benchutil {

inline bool SendAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

inline bool ReadExact(int fd, char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t r = ::recv(fd, p, n, 0);
    if (r <= 0) return false;
    p += r;
    n -= std::size_t(r);
  }
  return true;
}

// One whole message: its payload, or false when the connection ended.
inline bool ReadMessage(int fd, std::string& payload) {
  char header[ipframe::kHeaderLength];
  if (!ReadExact(fd, header, sizeof header)) return false;
  const std::size_t length = std::stoul(std::string(header + 4, 8), nullptr, 16);
  if (length < ipframe::kHeaderLength) return false;
  payload.resize(length - ipframe::kHeaderLength);
  return ReadExact(fd, payload.data(), payload.size());
}

// A connection to a loopback port without delayed sends; -1 when refused.
inline int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(std::uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

}  // namespace benchutil
