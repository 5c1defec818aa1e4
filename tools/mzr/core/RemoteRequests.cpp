#include "tools/mzr/core/RemoteRequests.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/file/PathInside.h"

namespace mzr {

std::optional<RemoteRequest> ParseRemoteRequest(const std::string& text) {
  if (text.size() < 3 || text[0] != '!') return std::nullopt;
  RemoteRequest r{RemoteRequest::Kind::SetFolder};
  r.text = text.size() > 4 ? text.substr(4) : std::string();
  while (!r.text.empty() && (r.text.back() == '\r' || r.text.back() == '\n')) r.text.pop_back();
  if (text[1] == 'P' && text[2] >= '1' && text[2] <= '3') {
    r.folder = text[2] - '0';
    return r;
  }
  if (text[1] == 'F' && text[2] == '1') {
    r.kind = RemoteRequest::Kind::OpenCommandFile;
    return r;
  }
  if (text[1] == 'F' && text[2] == '2') {
    r.kind = RemoteRequest::Kind::OpenCustomerList;
    return r;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> RequestedPath(const std::filesystem::path& allowed,
                                                   const std::filesystem::path& base, const std::string& name) {
  if (allowed.empty() || name.empty()) return std::nullopt;
  for (std::size_t at = 0; (at = name.find("..", at)) != std::string::npos; ++at) {
    const bool startsPart = at == 0 || name[at - 1] == '/' || name[at - 1] == '\\';
    const bool endsPart = at + 2 == name.size() || name[at + 2] == '/' || name[at + 2] == '\\';
    if (startsPart && endsPart) return std::nullopt;
  }
  const std::filesystem::path whole = name[0] == '/' ? std::filesystem::path(name) : base / name;
  std::error_code ec;
  const std::filesystem::path realAllowed = std::filesystem::weakly_canonical(allowed, ec);
  if (ec) return std::nullopt;
  // The allowed folder itself may be named as a folder.
  if (std::filesystem::weakly_canonical(whole, ec) == realAllowed && !ec) return realAllowed;
  return plat::ResolveInside(allowed, whole.string());
}

std::unique_ptr<RemoteServer> RemoteServer::Listen(const std::string& address, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(std::uint16_t(port));
  if (::inet_pton(AF_INET, address.empty() ? "127.0.0.1" : address.c_str(), &a.sin_addr) != 1) return nullptr;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  socklen_t size = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<RemoteServer>(new RemoteServer(fd, ntohs(a.sin_port)));
}

RemoteServer::~RemoteServer() {
  for (int c : clients_) ::close(c);
  ::close(listener_);
}

std::vector<std::string> RemoteServer::TakeRequests() {
  for (int c; (c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) clients_.push_back(c);
  std::vector<std::string> texts;
  for (auto it = clients_.begin(); it != clients_.end();) {
    char buffer[1024];
    const ssize_t n = ::recv(*it, buffer, sizeof buffer, 0);
    if (n > 0) {
      // Requests sent one after another may arrive in one read: one a line.
      std::string text;
      for (char c : std::string_view(buffer, std::size_t(n))) {
        if (c != '\r' && c != '\n') {
          text += c;
        } else if (!text.empty()) {
          texts.push_back(std::move(text));
          text.clear();
        }
      }
      if (!text.empty()) texts.push_back(std::move(text));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      ++it;
      continue;
    }
    ::close(*it);
    it = clients_.erase(it);
  }
  return texts;
}

}  // namespace mzr
