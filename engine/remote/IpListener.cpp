#include "engine/remote/IpListener.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/remote/IpTrace.h"
#include "platform/net/PeerUid.h"
#include "platform/runtime/PooledThread.h"
#include "platform/trace/Trace.h"

using namespace std::chrono;

namespace {
constexpr std::size_t kKeptStacks = 64;  // client threads' stacks kept mapped between connections
}  // namespace

struct tagAPP_SERVER_DATA {
  std::uint32_t check = ipnet::kClientCheck;
  std::string address;
  std::string peer;  // what the per-peer limit counts by (IpClientPeer)
  int number = 0;
  tagIP_LISTENER* listener = nullptr;
  std::mutex fdMutex;  // guards fd against a close racing a shutdown
  int fd = -1;
  int wake = -1;  // data to send, or abort
  plat::PooledThread thread;
  std::atomic<bool> abort{false}, closedByPeer{false}, busy{false}, finished{false};
  std::atomic<bool> flushing{false};  // queued bytes taken and being sent
  // Reset, not closed in order: replies the client does not read are dropped, not left to
  // the system to send, and the client learns of the end at once.
  std::atomic<bool> reset{false};
  std::atomic<void*> owner{nullptr};
  std::atomic<std::int64_t> lastActivity{0};
  std::atomic<std::int64_t> partialSince{0};  // 0: no message begun and unfinished
  std::atomic<std::size_t> inFlight{0};       // taken from the queue, not yet sent
  std::mutex queueMutex;
  std::string queue;

  ~tagAPP_SERVER_DATA() {
    if (wake >= 0) ::close(wake);
  }
};

struct tagIP_LISTENER {
  std::uint32_t size = sizeof(tagIP_LISTENER);
  std::uint32_t check = ipnet::kListenerCheck;
  ipnet::ListenerOptions options;
  ipnet::ListenerCallback callback;
  int fd = -1;
  int port = 0;
  int acceptWake = -1;
  std::atomic<bool> stop{false};
  std::thread acceptThread, watchdogThread;
  // The client threads' stacks, with room for each one's receive buffer: a connection's
  // thread then starts without changing the process's memory map.
  std::unique_ptr<plat::StackPool> stacks;
  std::mutex mutex;  // the client list
  std::vector<IpClientRef> clients;
  std::atomic<int> count{0};
  std::mutex watchdogMutex;
  std::condition_variable watchdogWake;
  bool watchdogStop = false;
  bool closeClient = false;
};

namespace {

std::mutex g_liveLock;
std::set<const tagIP_LISTENER*> g_live;

std::int64_t NowMs() { return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count(); }

// A connection closed or refused to keep clients from taking what others need: in the
// server's trace and in the program's.
void Limit(const std::string& text) {
  iptrace::Line(text);
  plat::Trace("IpServer", text);
}

void Signal(int fd) {
  if (fd < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
}

void Drain(int fd) {
  std::uint64_t value;
  [[maybe_unused]] ssize_t n = ::read(fd, &value, sizeof value);
}

void WakeWatchdog(tagIP_LISTENER* l) {
  {
    std::lock_guard lock(l->watchdogMutex);
    l->closeClient = true;
  }
  l->watchdogWake.notify_all();
}

// Sends everything queued, in order, in as few writes as the socket takes.
void Flush(tagAPP_SERVER_DATA& c) {
  std::string bytes;
  {
    std::lock_guard lock(c.queueMutex);
    bytes.swap(c.queue);
    if (bytes.empty()) return;
    c.flushing = true;
    c.inFlight = bytes.size();
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    // the socket's send time-out ends a send that the peer takes nothing of
    const ssize_t n = ::send(c.fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = errno;
      Limit(error == EAGAIN || error == EWOULDBLOCK
                ? "Client thread: the client takes none of its replies; connection closed"
                : "Client thread: send failed: " + std::string(std::strerror(error)));
      // the rest of the stream cannot follow: the connection ends and what it held is freed
      c.reset = true;
      c.abort = true;
      c.inFlight = 0;
      c.flushing = false;
      return;
    }
    done += std::size_t(n);
    c.inFlight = bytes.size() - done;
  }
  c.flushing = false;
  c.listener->callback(ipnet::kDataWritten, nullptr, 0, IpClientRef());
}

// A message being handled, or an answer not yet sent.
bool AnswerPending(tagAPP_SERVER_DATA& c) {
  if (c.finished) return false;
  if (c.busy || c.flushing) return true;
  std::lock_guard lock(c.queueMutex);
  return !c.queue.empty();
}

// The client threads of one accept pass tell the accept thread that they run.
class StartedGate {
 public:
  // Notified under the lock: the accept thread may end the gate's life as soon as it sees
  // the count, so nothing here may touch it after the lock is released.
  void Started() {
    std::lock_guard lock(mutex_);
    ++started_;
    wake_.notify_one();
  }
  // False when not all `count` threads have started within the wait.
  bool WaitFor(int count, milliseconds wait) {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, wait, [&] { return started_ >= count; });
  }
  void Wait(int count) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return started_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  int started_ = 0;
};

void ClientThread(IpClientRef c, StartedGate* started) {
  tagIP_LISTENER* l = c->listener;
  // The accept thread goes on at once: each connection's session is made on its own thread.
  started->Started();
  c->busy = true;
  l->callback(ipnet::kNewConnection, c->address.c_str(), int(c->address.size()), c);
  c->lastActivity = NowMs();
  c->busy = false;
  // on the thread's own stack, made that much larger: no allocation for it. Not zero-filled:
  // a read touches only the pages it fills, and the callback gets only those bytes
  char buffer[ipnet::kReceiveBuffer];
  while (!c->abort) {
    pollfd fds[2] = {{c->fd, POLLIN, 0}, {c->wake, POLLIN, 0}};
    const int r = ::poll(fds, 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (c->abort) break;
    if (fds[1].revents & POLLIN) {
      Drain(c->wake);
      Flush(*c);
      if (c->abort) break;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      c->busy = true;
      const ssize_t n = ::recv(c->fd, buffer, ipnet::kReceiveBuffer, 0);
      if (n > 0) {
        c->lastActivity = NowMs();
        l->callback(ipnet::kDataReady, buffer, int(n), c);
        c->lastActivity = NowMs();
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        c->closedByPeer = true;
        c->busy = false;
        break;
      }
      c->busy = false;
    }
  }
  l->callback(ipnet::kClosed, nullptr, 0, c);
  {
    std::lock_guard lock(c->fdMutex);
    if (c->reset) {
      const linger now{1, 0};
      ::setsockopt(c->fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
    ::shutdown(c->fd, SHUT_RDWR);
    ::close(c->fd);
    c->fd = -1;
  }
  c->finished = true;
  WakeWatchdog(l);
}

enum class Accepted { kOne, kNone, kNoResources };

// Neither handling a message nor owing an answer: a connection that may make room.
bool Idle(tagAPP_SERVER_DATA& c) { return !c.busy && !c.abort && !c.finished && !AnswerPending(c); }

// A connection whose peer has closed it, though its thread has not seen that yet: it
// holds no place.
bool HungUp(tagAPP_SERVER_DATA& c) {
  std::lock_guard lock(c.fdMutex);
  if (c.fd < 0) return true;
  pollfd p{c.fd, POLLRDHUP, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

// Whether a connection of `peer` is served. At the total limit it is refused and closed at
// once; at the per-peer limit the peer's own longest idle connection makes room, and with
// none idle it is refused too.
bool Admit(tagIP_LISTENER* l, const std::string& peer) {
  IpClientRef victim;
  std::string why;
  {
    std::lock_guard lock(l->mutex);
    int live = 0, own = 0;
    const int perPeer = ipnet::PerPeerLimit(l->options);
    for (auto& c : l->clients)
      if (!c->abort && !c->finished) {
        ++live;
        if (c->peer == peer) ++own;
      }
    // near a limit, connections their peers have closed are not counted
    if (live >= l->options.maxClients || own >= perPeer) {
      live = own = 0;
      for (auto& c : l->clients)
        if (!c->abort && !c->finished && !HungUp(*c)) {
          ++live;
          if (c->peer == peer) ++own;
        }
    }
    if (live >= l->options.maxClients) {
      Limit("Main thread: connection refused: " + std::to_string(live) + " clients are connected already");
      return false;
    }
    if (own < perPeer) return true;
    for (auto& c : l->clients)
      if (c->peer == peer && Idle(*c) && (!victim || c->lastActivity.load() < victim->lastActivity.load()))
        victim = c;
    why = std::to_string(own) + " connections of " + peer + " are served already";
  }
  if (!victim) {
    Limit("Main thread: connection refused: " + why + ", none of them idle");
    return false;
  }
  Limit("Main thread: " + why + "; its idle connection " + std::to_string(victim->number) + " makes room");
  IpClientClose(victim);
  return true;
}

// kNoResources when the process or system lacks resources for a new connection
// (descriptors, memory, threads): the accept thread then waits before it tries again.
Accepted AcceptOne(tagIP_LISTENER* l, StartedGate& started, int& threads) {
  sockaddr_in peer{};
  socklen_t len = sizeof peer;
  const int fd = ::accept4(l->fd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR) return Accepted::kNone;
    iptrace::Line("Main thread: accept failed: " + std::string(std::strerror(error)));
    return error != EMFILE && error != ENFILE && error != ENOBUFS && error != ENOMEM ? Accepted::kNone
                                                                                      : Accepted::kNoResources;
  }
  const std::uint32_t a = ntohl(peer.sin_addr.s_addr);
  std::string address = std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." +
                        std::to_string((a >> 8) & 255) + "." + std::to_string(a & 255);
  // a client of this machine is counted by its user: all loopback clients share an
  // address, and one user can take any number of loopback addresses
  const std::optional<uid_t> uid = plat::LocalTcpPeerUid(fd);
  std::string peerKey = uid ? "user " + std::to_string(*uid) : address;
  if (!Admit(l, peerKey)) {
    ::close(fd);
    return Accepted::kOne;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  const auto timeout = l->options.sendTimeout.count();
  if (timeout > 0) {
    timeval tv{time_t(timeout / 1000), suseconds_t(timeout % 1000 * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  }
  auto c = std::make_shared<tagAPP_SERVER_DATA>();
  c->address = std::move(address);
  c->peer = std::move(peerKey);
  c->listener = l;
  c->fd = fd;
  // active from its acceptance: a watchdog pass before its thread runs must not take it for idle
  c->lastActivity = NowMs();
  c->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (c->wake < 0) {
    iptrace::Line("Main thread: Out of memory for new client");
    ::close(fd);
    return Accepted::kNoResources;
  }
  std::lock_guard lock(l->mutex);
  try {
    c->thread = plat::PooledThread(*l->stacks, [c, gate = &started] { ClientThread(c, gate); });
  } catch (const std::system_error&) {
    iptrace::Line("Main thread: no thread for new client");
    ::close(fd);
    c->fd = -1;
    return Accepted::kNoResources;
  }
  ++threads;
  c->number = ++l->count;
  l->clients.push_back(c);
  return Accepted::kOne;
}

// Takes every connection waiting on the listening socket (it does not block) before the
// accept thread waits again: connections that arrive together are served together, and
// the threads of the pass are waited for once, not one by one. False when it stopped for
// want of resources.
bool AcceptWaiting(tagIP_LISTENER* l) {
  StartedGate started;
  int threads = 0;
  Accepted result = Accepted::kOne;
  while (!l->stop && (result = AcceptOne(l, started, threads)) == Accepted::kOne) {
  }
  if (threads && !started.WaitFor(threads, seconds(5))) {
    iptrace::Line("Main thread: UNEXPECTED. Timeout waiting for client to start");
    started.Wait(threads);  // the gate lives on this stack
  }
  return result != Accepted::kNoResources;
}

void AcceptThread(tagIP_LISTENER* l) {
  auto lastBeat = steady_clock::now();
  // After a failure for want of resources the listening socket stays readable: waiting
  // before the next try keeps the thread from spinning until a connection ends.
  constexpr int kFirstBackOff = 50, kLastBackOff = 1000;
  int backOff = 0;
  while (!l->stop) {
    pollfd fds[2] = {{l->fd, POLLIN, 0}, {l->acceptWake, POLLIN, 0}};
    const int r = backOff ? ::poll(fds + 1, 1, backOff) : ::poll(fds, 2, 60000);
    if (steady_clock::now() - lastBeat >= seconds(60) || (r == 0 && !backOff)) {
      iptrace::Line("Main thread: HEARTBEAT Start - I am still alive");
      iptrace::Line("Main thread: HEARTBEAT Stop - I am still alive");
      lastBeat = steady_clock::now();
    }
    if (r < 0 && errno != EINTR) break;
    if (l->stop) break;
    if (backOff || (r > 0 && (fds[0].revents & POLLIN))) {
      if (AcceptWaiting(l))
        backOff = 0;
      else
        backOff = backOff ? std::min(backOff * 2, kLastBackOff) : kFirstBackOff;
    }
  }
}

// Joins and forgets clients that have ended, and ends those idle for longer than the
// time-out. A client thread that has not ended within kAbortWait of its abort stays in the
// list, aborted, and is forgotten at a later pass once it has ended: the watchdog never
// waits on one client for longer.
void Cleanup(tagIP_LISTENER* l) {
  std::vector<IpClientRef> idle;
  const std::int64_t now = NowMs();
  {
    std::lock_guard lock(l->mutex);
    for (auto& c : l->clients) {
      const std::int64_t idleFor = now - c->lastActivity.load();
      if (!c->finished && !c->abort && !c->busy && l->options.idleTimeout.count() > 0 &&
          idleFor > l->options.idleTimeout.count()) {
        iptrace::Line("Client timeout. Idle for " + std::to_string(idleFor) +
                      " ticks, Max idle time = " + std::to_string(l->options.idleTimeout.count()));
        idle.push_back(c);
        continue;
      }
      // bytes trickling in keep a connection from being idle, not its message from being late
      const std::int64_t since = c->partialSince.load();
      if (!c->finished && !c->abort && since && l->options.partialTimeout.count() > 0 &&
          now - since > l->options.partialTimeout.count()) {
        Limit("Client timeout. A message unfinished for " + std::to_string(now - since) + " ms; connection " +
              std::to_string(c->number) + " closed");
        idle.push_back(c);
      }
    }
  }
  for (auto& c : idle) IpClientClose(c);
  const auto deadline = steady_clock::now() + ipnet::kAbortWait;
  for (auto& c : idle) {
    while (!c->finished && steady_clock::now() < deadline) std::this_thread::sleep_for(milliseconds(5));
    if (!c->finished)
      iptrace::Line("Watchdog Thread: UNEXPTECTED:: Timeeout waiting for client thread(" + std::to_string(c->number) +
                    ") to abort");
  }
  std::vector<IpClientRef> ended;
  {
    std::lock_guard lock(l->mutex);
    for (auto it = l->clients.begin(); it != l->clients.end();) {
      if ((*it)->finished) {
        ended.push_back(*it);
        it = l->clients.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& c : ended) {
    // a client is forgotten only once its thread has ended
    if (c->thread.joinable()) c->thread.join();
    --l->count;
  }
  // what the ended connections' threads freed goes back to the system, not to their arenas
  if (!ended.empty()) {
    ended.clear();
    ::malloc_trim(0);
  }
}

void WatchdogThread(tagIP_LISTENER* l) {
  // unfinished messages are looked at more often than the period
  const auto period = l->options.watchdogPeriod;
  const auto partial = l->options.partialTimeout / 4;
  const auto pass = partial.count() > 0 ? std::min(period, std::max(partial, milliseconds(100))) : period;
  auto lastPeriod = steady_clock::now();
  for (;;) {
    bool woken;
    {
      std::unique_lock lock(l->watchdogMutex);
      woken = l->watchdogWake.wait_for(lock, pass, [l] { return l->watchdogStop || l->closeClient; });
      if (l->watchdogStop) return;
      l->closeClient = false;
    }
    const bool periodEnded = !woken && steady_clock::now() - lastPeriod >= period;
    if (woken || periodEnded) iptrace::Line("Watchdog thread: Calling CleanupIdleTasks");
    Cleanup(l);
    if (periodEnded) {
      lastPeriod = steady_clock::now();
      l->callback(ipnet::kTimeout, nullptr, 0, IpClientRef());
    }
  }
}

}  // namespace

int IpListener_Start(const ipnet::ListenerOptions& options, ipnet::ListenerCallback callback,
                     tagIP_LISTENER** listener) {
  if (!listener) return -1;
  *listener = nullptr;
  iptrace::Notify("Starting IP Listener");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  if (::inet_pton(AF_INET, options.address.c_str(), &addr.sin_addr) != 1) return -3;
  const int port = options.port == 0 ? ipnet::kDefaultPort : options.port < 0 ? 0 : options.port;
  if (port > 65535) return -4;
  addr.sin_port = htons(std::uint16_t(port));

  auto l = std::make_unique<tagIP_LISTENER>();
  l->options = options;
  l->callback = callback ? std::move(callback) : [](int, const char*, int, const IpClientRef&) { return 0; };
  l->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (l->fd < 0) return -4;
  const int one = 1;
  ::setsockopt(l->fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(l->fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(l->fd, SOMAXCONN) != 0) {
    const int error = errno;
    iptrace::Line("Starting IP Listener failed: " + std::string(std::strerror(error)));
    ::close(l->fd);
    return error == EADDRNOTAVAIL ? -3 : -4;
  }
  sockaddr_in bound{};
  socklen_t len = sizeof bound;
  ::getsockname(l->fd, reinterpret_cast<sockaddr*>(&bound), &len);
  l->port = ntohs(bound.sin_port);
  l->acceptWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (l->acceptWake < 0) {
    ::close(l->fd);
    return -4;
  }
  // stacks for the clients of a burst, mapped before any client's thread competes for the
  // map; more are mapped as needed. Bounded: each is charged in full under strict overcommit.
  const std::size_t kept = std::min<std::size_t>(std::size_t(std::max(options.maxClients, 1)), kKeptStacks);
  l->stacks = std::make_unique<plat::StackPool>(ipnet::kReceiveBuffer, kept);
  l->stacks->Reserve(kept);
  tagIP_LISTENER* raw = l.get();
  l->acceptThread = std::thread(AcceptThread, raw);
  l->watchdogThread = std::thread(WatchdogThread, raw);
  {
    std::lock_guard lock(g_liveLock);
    g_live.insert(raw);
  }
  *listener = l.release();
  return 0;
}

int IpListener_Stop(tagIP_LISTENER* l) {
  {
    std::lock_guard lock(g_liveLock);
    if (!l || !g_live.count(l) || l->size != sizeof(tagIP_LISTENER) || l->check != ipnet::kListenerCheck) return -2;
    g_live.erase(l);
  }
  iptrace::Notify("Stopping IP Listener");
  l->stop = true;
  Signal(l->acceptWake);
  l->acceptThread.join();
  {
    std::lock_guard lock(l->watchdogMutex);
    l->watchdogStop = true;
  }
  l->watchdogWake.notify_all();
  l->watchdogThread.join();
  std::vector<IpClientRef> clients;
  {
    std::lock_guard lock(l->mutex);
    clients.swap(l->clients);
  }
  // Answers being made (a job that the stop cancelled answers its client) go out first, for
  // a bounded time: a client that is not reading them does not hold the stop.
  const auto until = steady_clock::now() + ipnet::kStopAnswerWait;
  for (auto& c : clients)
    while (AnswerPending(*c) && steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(5));
  for (auto& c : clients) IpClientClose(c);
  for (auto& c : clients) {
    if (c->thread.joinable()) c->thread.join();
    --l->count;
  }
  ::shutdown(l->fd, SHUT_RDWR);
  ::close(l->fd);
  ::close(l->acceptWake);
  iptrace::Line("End of CloseClient");
  delete l;
  return 0;
}

int IpListener_Send(const IpClientRef& client, std::string_view header, std::string_view payload) {
  if (!client || client->check != ipnet::kClientCheck || client->finished || client->abort) return 0;
  const std::size_t length = header.size() + payload.size();
  {
    std::lock_guard lock(client->queueMutex);
    const std::size_t unsent = client->queue.size() + client->inFlight.load();
    if (length > ipnet::kSendRing || unsent > ipnet::kSendRing - length) {
      Limit("Client thread: " + std::to_string(unsent) + " bytes of replies unsent to connection " +
            std::to_string(client->number) + "; it is closed");
      std::string().swap(client->queue);
      client->reset = true;
      IpClientClose(client);
      return 0;
    }
    client->queue.append(header);
    client->queue.append(payload);
  }
  if (length) Signal(client->wake);
  return int(length);
}

int IpListener_Port(const tagIP_LISTENER* l) { return l ? l->port : 0; }

int ipnet::PerPeerLimit(const ListenerOptions& options) {
  return options.maxPerPeer > 0 ? options.maxPerPeer : std::max(1, options.maxClients / 4);
}

int IpListener_ClientCount(const tagIP_LISTENER* l) { return l ? l->count.load() : 0; }

const std::string& IpClientAddress(const tagAPP_SERVER_DATA& client) { return client.address; }
const std::string& IpClientPeer(const tagAPP_SERVER_DATA& client) { return client.peer; }

void IpClientSetOwner(const IpClientRef& client, void* owner) {
  if (client) client->owner.store(owner, std::memory_order_release);
}

void* IpClientOwner(const IpClientRef& client) {
  return client ? client->owner.load(std::memory_order_acquire) : nullptr;
}

bool IpClientClosing(const IpClientRef& client) { return !client || client->abort || client->finished; }

void IpClientPartial(const IpClientRef& client, bool partial) {
  if (!client) return;
  if (!partial)
    client->partialSince = 0;
  else if (!client->partialSince.load())
    client->partialSince = NowMs();
}

void IpClientHoldBack(const IpClientRef& client) {
  if (!client || client->abort || client->finished) return;
  {
    std::lock_guard lock(client->queueMutex);
    if (client->queue.size() <= ipnet::kHeldBackReplies) return;
  }
  Flush(*client);
}

void IpClientClose(const IpClientRef& client) {
  if (!client) return;
  client->abort = true;
  {
    std::lock_guard lock(client->fdMutex);
    if (client->fd >= 0) ::shutdown(client->fd, SHUT_RDWR);
  }
  Signal(client->wake);
}
