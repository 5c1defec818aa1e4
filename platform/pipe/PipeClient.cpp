#include "platform/pipe/PipeClient.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "platform/pipe/PipeFrame.h"

namespace plat {

std::unique_ptr<PipeClient> PipeClient::Connect(std::string_view name, std::chrono::milliseconds wait) {
  auto path = PipeSocketPath(name);
  if (!path) return nullptr;
  sockaddr_un addr;
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path->native().size() >= sizeof addr.sun_path) return nullptr;
  std::memcpy(addr.sun_path, path->c_str(), path->native().size() + 1);
  auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
      // A socket of another user in our folder is not our server.
      auto uid = PipePeerUid(fd);
      if (!uid || *uid != ::getuid()) {
        ::close(fd);
        return nullptr;
      }
      return std::unique_ptr<PipeClient>(new PipeClient(fd));
    }
    ::close(fd);
    if (std::chrono::steady_clock::now() >= until) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

PipeClient::~PipeClient() { Close(); }

void PipeClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int PipeClient::Send(char kind, std::string_view text) {
  if (fd_ < 0) return -1;
  if (text.size() > kMaxText) return -4;
  std::string message(1, kind);
  message.append(text);
  message.push_back('\0');
  return WritePipeFrame(fd_, message.data(), message.size()) ? 0 : -6;
}

int PipeClient::SendCommand(std::string_view text) {
  int sent = Send('0', text);
  if (sent != 0) return sent;
  std::string answer;
  if (ReadPipeFrame(fd_, answer) != FrameResult::kOk || answer.empty()) return -6;
  return answer[0] == '1' ? 0 : -3;
}

int PipeClient::Request(std::string_view text, std::string& answer) {
  answer.clear();
  int sent = Send('1', text);
  if (sent != 0) return sent;
  FrameResult r = ReadPipeFrame(fd_, answer);
  if (r == FrameResult::kClosed) return -6;
  if (r != FrameResult::kOk) return -7;
  if (answer.empty()) return -6;
  return static_cast<int>(answer.size());
}

}  // namespace plat
