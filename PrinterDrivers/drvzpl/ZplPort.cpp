#include "PrinterDrivers/drvzpl/ZplPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

int ConnectTcp(const std::string& target) {
  const std::size_t colon = target.rfind(':');
  if (colon == std::string::npos) return -1;
  const std::string host = target.substr(0, colon);
  const std::string portText = target.substr(colon + 1);
  if (portText.empty() || portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  const int port = std::stoi(portText);
  if (port < 1 || port > 65535) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return -1;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool ZplPort::Open(const std::string& portText) {
  Close();
  if (portText.rfind("IP:", 0) == 0)
    fd_ = ConnectTcp(portText.substr(3));
  else if (portText.rfind("FILE:", 0) == 0)
    fd_ = open(portText.substr(5).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  return fd_ >= 0;
}

bool ZplPort::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = fd_ >= 0 ? ::send(fd_, p, size, MSG_NOSIGNAL) : -1;
    ssize_t written = n;
    if (n < 0 && errno == ENOTSOCK) written = ::write(fd_, p, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    p += written;
    size -= std::size_t(written);
  }
  return true;
}

void ZplPort::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}
