#include "platform/pipe/PipeServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

#include "platform/pipe/PipeFrame.h"
#include "platform/trace/Trace.h"

namespace plat {

namespace {

struct Connection {
  int fd = -1;
  std::thread thread;
  std::atomic<bool> finished{false};
};

bool FillAddress(const std::filesystem::path& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string& s = path.native();
  if (s.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
  return true;
}

// Whether a server answers on the socket file now.
bool SocketAnswers(const sockaddr_un& addr) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool live = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return live;
}

}  // namespace

struct PipeServer::State {
  PipeHandlers handlers;
  std::filesystem::path path;
  int listenFd = -1;
  int wakeFds[2] = {-1, -1};
  std::thread acceptThread;
  std::atomic<bool> stop{false};
  bool closed = false;
  mutable std::mutex mutex;  // guards clients and count
  std::list<std::shared_ptr<Connection>> clients;
  int count = 0;

  void AcceptLoop();
  void Serve(const std::shared_ptr<Connection>& conn);
  void ReapFinished();
  void ClientGone() {
    {
      std::lock_guard lock(mutex);
      --count;
    }
    if (handlers.clientCount) handlers.clientCount(1);
  }
};

void PipeServer::State::ReapFinished() {
  std::list<std::shared_ptr<Connection>> done;
  {
    std::lock_guard lock(mutex);
    for (auto it = clients.begin(); it != clients.end();) {
      if ((*it)->finished) {
        done.push_back(*it);
        it = clients.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& c : done) {
    if (c->thread.joinable()) c->thread.join();
    ::close(c->fd);
  }
}

void PipeServer::State::AcceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeFds[0], POLLIN, 0}};
    int n = ::poll(fds, 2, -1);
    if (stop) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (::read(wakeFds[0], drain, sizeof drain) > 0) {
      }
      // The drain may have taken Close's wake byte along with a client's.
      if (stop) break;
    }
    ReapFinished();
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // out of descriptors or memory: give the clients a moment instead of spinning
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    auto uid = PipePeerUid(fd);
    if (!uid || *uid != ::getuid()) {
      Trace("pipe", "refused a client of another user");
      ::close(fd);
      continue;
    }
    auto conn = std::make_shared<Connection>();
    conn->fd = fd;
    {
      std::lock_guard lock(mutex);
      if (count >= kMaxClients) {
        ::close(fd);
        continue;
      }
      ++count;
      clients.push_back(conn);
      try {
        conn->thread = std::thread([this, conn] { Serve(conn); });
      } catch (...) {
        clients.pop_back();
        --count;
        ::close(fd);
        continue;
      }
    }
    if (handlers.clientCount) handlers.clientCount(0);
  }
}

void PipeServer::State::Serve(const std::shared_ptr<Connection>& conn) {
  std::string message;
  for (;;) {
    FrameResult r = ReadPipeFrame(conn->fd, message);
    if (r != FrameResult::kOk || stop) break;
    if (message.empty()) continue;
    char kind = message[0];
    if (kind == '2') break;
    if (kind != '0' && kind != '1') continue;
    // The text after the kind byte, always ended by a zero byte of our own.
    std::string text = message.substr(1);
    message.clear();
    message.shrink_to_fit();
    const char* p = text.c_str();
    std::string answer;
    if (kind == '0') {
      if (handlers.execute) handlers.execute(p);
      answer.assign("1\0", 2);
    } else {
      PipeReply reply;
      if (handlers.request) handlers.request(p, reply);
      if (reply.block) {
        answer = std::move(reply.bytes);
        if (answer.size() > kPipeMessageLimit) answer.resize(kPipeMessageLimit);
        if (answer.empty()) answer.assign(1, '\0');
      } else {
        std::size_t end = reply.bytes.find('\0');
        answer = reply.bytes.substr(0, end);
        answer.push_back('\0');
      }
    }
    if (!WritePipeFrame(conn->fd, answer.data(), answer.size())) break;
  }
  ::shutdown(conn->fd, SHUT_RDWR);
  ClientGone();
  conn->finished = true;
  // Wakes the accepting thread so it joins this one soon.
  char b = 1;
  [[maybe_unused]] ssize_t w = ::write(wakeFds[1], &b, 1);
}

PipeServer::PipeServer(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<PipeServer> PipeServer::Open(std::string_view name, PipeHandlers handlers) {
  auto path = PipeSocketPath(name);
  if (!path) return nullptr;
  sockaddr_un addr;
  if (!FillAddress(*path, addr)) return nullptr;
  if (SocketAnswers(addr)) return nullptr;
  ::unlink(path->c_str());

  auto state = std::make_unique<State>();
  state->handlers = std::move(handlers);
  state->path = *path;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  // The socket file is made with no rights for others at all.
  mode_t old = ::umask(0177);
  int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  ::umask(old);
  if (bound != 0 || ::chmod(path->c_str(), 0600) != 0 || ::listen(fd, 128) != 0) {
    ::close(fd);
    if (bound == 0) ::unlink(path->c_str());
    return nullptr;
  }
  state->listenFd = fd;
  if (::pipe2(state->wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(fd);
    ::unlink(path->c_str());
    return nullptr;
  }
  State* s = state.get();
  try {
    s->acceptThread = std::thread([s] { s->AcceptLoop(); });
  } catch (...) {
    ::close(fd);
    ::close(s->wakeFds[0]);
    ::close(s->wakeFds[1]);
    ::unlink(path->c_str());
    return nullptr;
  }
  return std::unique_ptr<PipeServer>(new PipeServer(std::move(state)));
}

bool PipeServer::Close() {
  State& s = *state_;
  if (s.closed) return true;
  s.stop = true;
  char b = 1;
  [[maybe_unused]] ssize_t w = ::write(s.wakeFds[1], &b, 1);
  if (s.acceptThread.joinable()) s.acceptThread.join();
  ::close(s.listenFd);
  ::unlink(s.path.c_str());
  std::list<std::shared_ptr<Connection>> all;
  {
    std::lock_guard lock(s.mutex);
    all.swap(s.clients);
    // Waking every client's read ends its thread, which reports the client gone.
    for (auto& c : all) ::shutdown(c->fd, SHUT_RDWR);
  }
  for (auto& c : all) {
    if (c->thread.joinable()) c->thread.join();
    ::close(c->fd);
  }
  ::close(s.wakeFds[0]);
  ::close(s.wakeFds[1]);
  s.closed = true;
  return true;
}

PipeServer::~PipeServer() { Close(); }

int PipeServer::ClientCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->count;
}

const std::filesystem::path& PipeServer::SocketPath() const { return state_->path; }

}  // namespace plat
