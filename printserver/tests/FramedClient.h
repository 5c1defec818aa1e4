// A client of the print server over loopback TCP for tests: sends execute commands
// (channel 0) and data requests (channel 1) framed as the message rule says, and reads the
// answers with a time limit.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/remote/IpFraming.h"
#include "testsupport/ThreadUser.h"

namespace printservertest {

class FramedClient {
 public:
  // `from`: the loopback address the client connects from; `user`: the local user whose
  // client it is (the test's own when none).
  explicit FramedClient(int port, const char* from = nullptr, std::optional<uid_t> user = std::nullopt) {
    {
      std::optional<testsupport::ThreadUser> as;
      if (user) as.emplace(*user);
      fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
      if (user && !as->Taken()) Close();  // not the client asked for
    }
    if (from) {
      sockaddr_in own{};
      own.sin_family = AF_INET;
      ::inet_pton(AF_INET, from, &own.sin_addr);
      if (::bind(fd_, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0) Close();
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) Close();
    const int one = 1;
    if (fd_ >= 0) ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~FramedClient() { Close(); }
  FramedClient(const FramedClient&) = delete;
  FramedClient& operator=(const FramedClient&) = delete;

  bool Connected() const { return fd_ >= 0; }
  // A send the server takes nothing of within the wait fails instead of blocking.
  void LimitSends(std::chrono::milliseconds wait) {
    timeval t{};
    t.tv_sec = long(wait.count() / 1000);
    t.tv_usec = long(wait.count() % 1000) * 1000;
    if (fd_ >= 0) ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // Sends bytes as they are (a message in pieces, or never finished); false when the
  // connection has ended.
  bool SendRaw(std::string_view bytes) {
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += std::size_t(n);
    }
    return fd_ >= 0;
  }

  // Whether the server ended the connection within the wait (bytes it sent before are
  // left unread).
  bool EndedByServer(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (fd_ >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLRDHUP, 0};
      if (::poll(&p, 1, int(std::clamp<long long>(left.count(), 0, 200))) < 0) return false;
      if (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
      if (left.count() <= 0) return false;
    }
    return false;
  }

  // Whether bytes of an answer have arrived and wait to be read (nothing is waited for).
  bool AnswerArrived() {
    pollfd p{fd_, POLLIN, 0};
    return fd_ >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
  }

  // Sends one message on a channel ('0' execute, '1' request) without waiting.
  bool Send(char channel, const std::string& text) {
    std::string payload(ipframe::kPrefix);
    payload += channel;
    payload += text;
    payload += '\0';
    const std::string message = ipframe::Frame(payload);
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < message.size()) {
      const ssize_t n = ::send(fd_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += std::size_t(n);
    }
    return fd_ >= 0;
  }

  // The next answer's payload after the prefix and channel; nothing when the connection
  // ended or no answer came within the wait.
  std::optional<std::string> Answer(std::chrono::milliseconds wait = std::chrono::seconds(60)) {
    std::string header, body;
    if (!Read(header, ipframe::kHeaderLength, wait)) return std::nullopt;
    const std::size_t length = std::stoul(header.substr(4, 8), nullptr, 16);
    if (length < ipframe::kHeaderLength || !Read(body, length - ipframe::kHeaderLength, wait)) return std::nullopt;
    return body.size() >= ipframe::kPrefixLength ? body.substr(ipframe::kPrefixLength) : std::string();
  }

  // An execute command's result ("1" or "0") and a request's reply text (up to its zero byte).
  std::optional<std::string> Execute(const std::string& text,
                                     std::chrono::milliseconds wait = std::chrono::seconds(60)) {
    return Send('0', text) ? Text(Answer(wait)) : std::nullopt;
  }
  std::optional<std::string> Request(const std::string& text,
                                     std::chrono::milliseconds wait = std::chrono::seconds(60)) {
    return Send('1', text) ? Text(Answer(wait)) : std::nullopt;
  }

 private:
  static std::optional<std::string> Text(std::optional<std::string> answer) {
    if (answer) answer->resize(std::min(answer->size(), answer->find('\0')));
    return answer;
  }
  bool Read(std::string& into, std::size_t count, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    char buffer[65536];
    while (fd_ >= 0 && into.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, int(left.count())) <= 0) return false;
      const ssize_t n = ::recv(fd_, buffer, std::min(sizeof buffer, count - into.size()), 0);
      if (n <= 0) return false;
      into.append(buffer, std::size_t(n));
    }
    return into.size() == count;
  }
  int fd_ = -1;
};

}  // namespace printservertest
