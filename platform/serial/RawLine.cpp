#include "platform/serial/RawLine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace plat::serial {

namespace {

speed_t SpeedOf(int baud) {
  switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return B0;
  }
}

int MsLeft(std::chrono::steady_clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
  return left.count() > 0 ? int(std::min<long long>(left.count(), 60000)) : 0;
}

}  // namespace

bool RawLineRate(int baud) { return SpeedOf(baud) != B0; }

std::unique_ptr<RawLine> RawLine::Open(const std::string& device, int baud) {
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!::isatty(fd)) {
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<RawLine> line(new RawLine(fd, device));
  line->baud_ = baud;
  if (!line->Apply()) return nullptr;
  return line;
}

RawLine::~RawLine() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawLine::Apply() {
  const speed_t speed = SpeedOf(baud_);
  termios t{};
  if (speed == B0 || ::tcgetattr(fd_, &t) != 0) return false;
  ::cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CREAD | CLOCAL | (ctsFlow_ ? CRTSCTS : 0);
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  return ::tcsetattr(fd_, TCSANOW, &t) == 0;
}

bool RawLine::SetRate(int baud) {
  const int kept = baud_;
  baud_ = baud;
  if (Apply()) return true;
  baud_ = kept;
  Apply();
  return false;
}

bool RawLine::SetCtsFlow(bool on) {
  const bool kept = ctsFlow_;
  ctsFlow_ = on;
  if (Apply()) return true;
  ctsFlow_ = kept;
  Apply();
  return false;
}

bool RawLine::Cts() const {
  int bits = 0;
  return ::ioctl(fd_, TIOCMGET, &bits) == 0 && (bits & TIOCM_CTS) != 0;
}

std::size_t RawLine::Write(std::string_view bytes, std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += std::size_t(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    const int left = MsLeft(until);
    if (left == 0) break;
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, left);
  }
  return done;
}

std::string RawLine::ReadUntilQuiet(std::chrono::milliseconds gap, std::chrono::milliseconds total) {
  std::string got;
  const auto until = std::chrono::steady_clock::now() + total;
  for (;;) {
    const int left = MsLeft(until);
    if (left == 0) break;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, std::min(left, int(gap.count()))) <= 0) break;
    char buffer[1024];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, std::size_t(n));
  }
  return got;
}

}  // namespace plat::serial
