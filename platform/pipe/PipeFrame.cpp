#include "platform/pipe/PipeFrame.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ByteOrder.h"
#include "platform/runtime/RuntimeDir.h"

namespace plat {

namespace {

bool SafeName(std::string_view name) {
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  for (char c : name) {
    bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool WriteFrameBytes(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// 1 read all, 0 clean end before the first byte, -1 error or end inside.
int ReadAll(int fd, char* p, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::recv(fd, p + got, n - got, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) return got == 0 ? 0 : -1;
    got += static_cast<std::size_t>(r);
  }
  return 1;
}

}  // namespace

std::optional<std::filesystem::path> PipeSocketPath(std::string_view name) {
  constexpr std::string_view kLocal = "\\\\.\\pipe\\";
  if (name.substr(0, 2) == "\\\\") {
    if (name.size() <= kLocal.size() || name.substr(0, kLocal.size()) != kLocal) return std::nullopt;
    name.remove_prefix(kLocal.size());
  }
  if (!SafeName(name)) return std::nullopt;
  auto dir = RuntimeDir();
  if (!dir) return std::nullopt;
  return *dir / std::string(name);
}

bool WritePipeFrame(int fd, const void* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return false;
  unsigned char head[4];
  PutLe32(head, static_cast<std::uint32_t>(size));
  return WriteFrameBytes(fd, reinterpret_cast<const char*>(head), 4) && WriteFrameBytes(fd, static_cast<const char*>(data), size);
}

FrameResult ReadPipeFrame(int fd, std::string& out, std::size_t limit) {
  out.clear();
  unsigned char head[4];
  int r = ReadAll(fd, reinterpret_cast<char*>(head), 4);
  if (r == 0) return FrameResult::kClosed;
  if (r < 0) return FrameResult::kError;
  std::uint32_t size = Le32(head);
  if (size > limit) return FrameResult::kTooLong;
  out.resize(size);
  if (size > 0 && ReadAll(fd, out.data(), size) != 1) return FrameResult::kError;
  return FrameResult::kOk;
}

std::optional<unsigned> PipePeerUid(int fd) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return std::nullopt;
  return static_cast<unsigned>(cred.uid);
}

}  // namespace plat
