#include "modules/cmdlink/TcpChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/file/FileIO.h"
#include "platform/net/TcpConnect.h"

namespace cmdlink {

namespace {

constexpr std::string_view kMarker = "#!TH";
constexpr std::string_view kPrefix = "__%%ip:";
// Four marker characters and eight hex digits of length.
constexpr std::size_t kHeader = 12;
// An answer is at most the server's reply area; a length past it is no answer of ours.
constexpr std::size_t kMaxMessage = 0x2000000 + 64;
// Messages of another channel (the server asking its driving program) are passed over,
// but not without end.
constexpr int kMaxSkipped = 64;

}  // namespace

std::unique_ptr<TcpChannel> TcpChannel::Connect(const std::string& host, int port, std::chrono::milliseconds wait) {
  const int fd = plat::ConnectTcpWithin(host.empty() ? "127.0.0.1" : host, port, wait);
  if (fd < 0) return nullptr;
  std::unique_ptr<TcpChannel> channel(new TcpChannel(fd));
  channel->host_ = host;
  channel->port_ = port;
  return channel;
}

TcpChannel::~TcpChannel() { Close(); }

// Shutdown wakes the thread from its wait for input, and the descriptor is closed only after the
// join, so its number cannot be reused while the thread still reads from it. The answerer runs on
// that thread and must not get here, as a thread cannot join itself. A repeated call does nothing.
void TcpChannel::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (app_ >= 0) ::shutdown(app_, SHUT_RDWR);
  if (appThread_.joinable()) appThread_.join();
  if (app_ >= 0) ::close(app_);
  app_ = -1;
}

namespace {

bool ReadExact(int fd, std::string& into, std::size_t count, std::chrono::steady_clock::time_point until) {
  into.clear();
  char buffer[65536];
  while (fd >= 0 && into.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    // The cap keeps the cast to int in range when the deadline is time_point::max(); the loop
    // simply polls again.
    const int ready = ::poll(&p, 1, int(std::min<long long>(left.count(), 60000)));
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    // Never asks for more than is missing, so the bytes of the next message stay in the socket.
    const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, count - into.size()), 0);
    if (n <= 0) return false;
    into.append(buffer, std::size_t(n));
  }
  return into.size() == count;
}

// The length counts the header as well: "EDIT" gives a payload of 7 + 1 + 4 + 1 = 13 bytes, plus
// 12 makes 25, sent as "00000019".
bool SendMessage(int fd, char channel, std::string_view text) {
  std::string payload(kPrefix);
  payload += channel;
  payload.append(text);
  payload += '\0';
  char length[9];
  std::snprintf(length, sizeof length, "%08zx", payload.size() + kHeader);
  return fd >= 0 && plat::WriteAll(fd, std::string(kMarker) + length + payload);
}

// The next message: its channel and its text up to the zero byte (`whole`: every byte after
// the channel, as a memory block comes); false when the stream ended, cannot be followed or
// nothing came in time.
bool ReadMessage(int fd, std::chrono::steady_clock::time_point until, char& channel, std::string& text,
                 bool whole = false) {
  std::string header, body;
  if (!ReadExact(fd, header, kHeader, until) || header.compare(0, kMarker.size(), kMarker) != 0) return false;
  std::size_t size = 0;
  try {
    size = std::stoul(header.substr(kMarker.size()), nullptr, 16);
  } catch (...) {
    return false;
  }
  if (size < kHeader + kPrefix.size() + 1 || size > kMaxMessage || !ReadExact(fd, body, size - kHeader, until))
    return false;
  if (body.compare(0, kPrefix.size(), kPrefix) != 0) {
    channel = 0;
    text.clear();
    return true;
  }
  channel = body[kPrefix.size()];
  text = body.substr(kPrefix.size() + 1);
  if (!whole) text.resize(std::min(text.size(), text.find('\0')));
  return true;
}

}  // namespace

bool TcpChannel::Exchange(char channel, std::string_view text, std::string& answer, bool whole) {
  if (fd_ < 0) return false;
  if (!SendMessage(fd_, channel, text)) {
    Close();
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + answerWait;
  for (int skipped = 0; skipped <= kMaxSkipped; ++skipped) {
    char got = 0;
    if (!ReadMessage(fd_, until, got, answer, whole)) break;
    if (got == channel) return true;
  }
  // A stream that cannot be followed any more is given up.
  answer.clear();
  Close();
  return false;
}

bool TcpChannel::OpenAppChannel(Answerer answer) {
  if (app_ >= 0) return true;
  std::string token;
  // An empty token is refused along with a failure, which makes token[0] below valid.
  if (Request("GETCONNECTID", token) <= 0) return false;
  if (token[0] == '#') token.erase(0, 1);  // the server runs without a user interface
  auto second = Connect(host_, port_, std::chrono::milliseconds(5000));
  if (!second) return false;
  const int fd = second->fd_;
  // The descriptor is taken out of `second`, whose destructor would otherwise close it on return.
  second->fd_ = -1;
  char channel = 0;
  std::string linked;
  if (!SendMessage(fd, 'L', "OPENAPPSESSION" + token) ||
      !ReadMessage(fd, std::chrono::steady_clock::now() + answerWait, channel, linked) || linked.rfind('1', 0) != 0) {
    ::close(fd);
    return false;
  }
  app_ = fd;
  appThread_ = std::thread([fd, answer = std::move(answer)] {
    // the engine asks ('3') and tells ('2'), each answered on its own channel; the
    // connection's end (or Close) ends the thread
    for (;;) {
      char channel = 0;
      std::string text;
      if (!ReadMessage(fd, std::chrono::steady_clock::time_point::max(), channel, text)) return;
      if (channel != '2' && channel != '3') continue;
      if (!SendMessage(fd, channel, answer(channel, text))) return;
    }
  });
  return true;
}

// Gives 0 when the answer begins with '1', -3 for any other answer, an empty one included, and -6
// when none came; the channel is closed by then, so later calls give -6 too.
int TcpChannel::SendCommand(std::string_view text) {
  std::string answer;
  if (!Exchange('0', text, answer)) return -6;
  return answer.rfind('1', 0) == 0 ? 0 : -3;
}

// Returns the answer's length without its zero byte, so 0 means an empty answer and not a failure.
int TcpChannel::Request(std::string_view text, std::string& answer) {
  answer.clear();
  if (!Exchange('1', text, answer)) return -6;
  return static_cast<int>(answer.size());
}

int TcpChannel::RequestBlock(std::string_view text, std::string& bytes) {
  bytes.clear();
  if (!Exchange('1', text, bytes, true)) return -6;
  return static_cast<int>(bytes.size());
}

}  // namespace cmdlink
