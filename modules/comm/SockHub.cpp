// One TCP connection per handle, with an event thread per handle that accepts, receives
// and reports closing. Servers bind the loopback address unless the module's settings name
// another ("OvnRoot.ini" beside the module, section "SockHub", key "ServerAddress"); the
// same section's "SendTimeoutMs" is how long a client's peer may take no byte before a send
// or the close fails.
#include "modules/comm/SockHub.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/event/MessagePump.h"
#include "platform/ini/Profile.h"
#include "platform/module/EntryGuard.h"
#include "platform/runtime/ThreadStop.h"
#include "platform/trace/Clock.h"
#include "platform/trace/Trace.h"

namespace {

constexpr std::uint32_t kSizeTag = 0x0100019C;
constexpr std::uint32_t kCheck = 0x5A5A5A5A;
constexpr std::size_t kReceiveBytes = 16777216;
// The receive buffer grows by reads of this size up to kReceiveBytes, so that an open port
// costs no 16 MiB allocation and fill when its peer sends a few bytes.
constexpr std::size_t kReceiveStep = 65536;
constexpr int kDefaultPort = 1600;
// A send the peer takes no byte of for this long fails into the caller's retry-or-cancel
// path (a retry goes on where the peer stopped), and so does the close: long enough for a
// printer busy with a label, short enough that a paused or broken one does not hold the
// job for long. The module's settings may give another.
constexpr int kSendStallMs = 10000;
// The step of the close's waits.
constexpr int kPollMs = 100;
// After an abort the close lets the peer take what the connection already holds only while
// it keeps taking bytes: a peer that takes none for this long (longer than any delayed
// acknowledgement) has the rest dropped.
constexpr int kAbortedPeerPatienceMs = 500;
constexpr std::uintmax_t kLogLimit = 1048576;

std::mutex gModuleLock;  // creation and closing of handles
// A handle's connect and close wait on its peer outside gModuleLock, so that one slow or
// stalled printer holds no other connection; this tells when such a wait has ended.
std::condition_variable gHandleReleased;
std::mutex gLogLock;
std::string gLogFile;
std::atomic<bool> gLogging{false};  // gLogFile is set; changed with it under gLogLock
std::atomic<bool> gTrace{false};

}  // namespace

struct SockHubRecord {
  std::uint32_t sizeTag = kSizeTag;
  std::uint32_t check = kCheck;
  std::intptr_t user = 0;
  SockHubCallback callback = nullptr;
  std::intptr_t callbackUser = 0;
  std::mutex receiveLock;
  std::vector<char> receive;  // grows to kReceiveBytes + 1
  std::size_t received = 0;
  int port = kDefaultPort;
  int data = -1;
  int listener = -1;
  std::atomic<bool> connected{false}, peerClosed{false}, sending{false}, abort{false}, closing{false};
  std::atomic<bool> peerReset{false};  // the peer went with a reset: bytes may be lost
  bool server = false;
  int refused = 0, closes = 0;
  int stallMs = kSendStallMs;  // the write time-out: no byte taken for this long fails
  std::int64_t left = 0;       // bytes the peer had not taken when the close ended
  std::int64_t written = 0;    // bytes the connection took from the sender
  bool notReading = false;     // event 3 told that the peer takes no bytes
  bool held = false;           // under gModuleLock: a connect or close waits on the peer
  int wake[2] = {-1, -1};  // stops the event thread
  std::thread thread;
  std::string host;  // client: host name; server: the peer's address
  std::mutex callbackLock;
};

namespace {

// Whether a log file is set: a line that is only made for the log is not made without one.
bool Logging() { return gLogging.load(std::memory_order_acquire); }

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
  std::lock_guard lock(gLogLock);
  if (gLogFile.empty()) return;
  char line[512];
  const std::uint32_t tick = plat::TickCount();
  int used = std::snprintf(line, sizeof line, "T(%u.%u): ", tick / 1000, tick % 1000);
  va_list args;
  va_start(args, format);
  std::vsnprintf(line + used, sizeof line - used, format, args);
  va_end(args);
  std::error_code ec;
  if (std::filesystem::file_size(gLogFile, ec) >= kLogLimit && !ec) {
    const std::filesystem::path file(gLogFile);
    const std::filesystem::path old = file.parent_path() / ("Old_" + file.filename().string());
    std::filesystem::remove(old, ec);
    std::filesystem::rename(file, old, ec);
  }
  // the log may hold print data: readable by the user alone
  const int fd = ::open(gLogFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::string text = std::string(line) + "\r\n";
  (void)!::write(fd, text.data(), text.size());
  ::close(fd);
}

void Trace(const char* text) {
  if (gTrace) plat::Trace("SockHub", text);
}

bool Valid(const SockHubRecord* h) { return h && h->sizeTag == kSizeTag && h->check == kCheck; }

int Call(SockHubRecord* h, int event, const char* data, int length) {
  SockHubCallback cb;
  std::intptr_t user;
  {
    std::lock_guard lock(h->callbackLock);
    cb = h->callback;
    user = h->callbackUser;
  }
  return cb ? cb(event, data, length, user) : 0;
}

std::string BindAddress() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&BindAddress), &info) || !info.dli_fname) return "127.0.0.1";
  const auto root = std::filesystem::absolute(info.dli_fname).parent_path() / "OvnRoot.ini";
  return plat::ini::Get(root.string(), "SockHub", "ServerAddress", "127.0.0.1");
}

// The module's setting of the write time-out, in ms.
int SendTimeoutMs() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&SendTimeoutMs), &info) || !info.dli_fname) return kSendStallMs;
  const auto root = std::filesystem::absolute(info.dli_fname).parent_path() / "OvnRoot.ini";
  const std::string text = plat::ini::Get(root.string(), "SockHub", "SendTimeoutMs", "");
  char* end = nullptr;
  const long ms = std::strtol(text.c_str(), &end, 10);
  return text.empty() || *end || ms < kPollMs || ms > 3600000 ? kSendStallMs : static_cast<int>(ms);
}

int Listen(SockHubRecord* h) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) return -1;
  int on = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(h->port));
  if (::inet_pton(AF_INET, BindAddress().c_str(), &a.sin_addr) != 1 ||
      ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 32) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

// Receives what fits; false when the peer has gone.
bool Receive(SockHubRecord* h) {
  std::unique_lock lock(h->receiveLock);
  const std::size_t room = kReceiveBytes - h->received;
  if (room == 0) return true;  // full: wait until the host takes some
  const std::size_t want = h->received + std::min(room, kReceiveStep) + 1;
  if (h->receive.size() < want) {
    try {
      h->receive.resize(std::min(std::max(want, 2 * h->receive.size()), kReceiveBytes + 1));
    } catch (const std::bad_alloc&) {
      if (h->receive.size() <= h->received + 1) return true;  // no room yet: poll again
    }
  }
  const ssize_t n = ::recv(h->data, h->receive.data() + h->received, h->receive.size() - 1 - h->received, 0);
  if (n == 0) return false;
  if (n < 0) {
    if (errno == EAGAIN || errno == EINTR) return true;
    h->peerReset = true;
    return false;
  }
  h->received += static_cast<std::size_t>(n);
  h->receive[h->received] = 0;
  bool hasCallback;
  {
    std::lock_guard cb(h->callbackLock);
    hasCallback = h->callback != nullptr;
  }
  if (hasCallback) {
    const std::string block(h->receive.data(), h->received);
    h->received = 0;
    lock.unlock();
    Call(h, 2, block.c_str(), static_cast<int>(block.size()));
  }
  return true;
}

void PeerGone(SockHubRecord* h) {
  ::shutdown(h->data, SHUT_RDWR);
  if (h->server) {
    ::close(h->data);
    h->data = -1;
    h->connected = false;
    Call(h, 1, "", 0);
    h->listener = Listen(h);
  } else {
    h->connected = false;
    h->peerClosed = true;
    ++h->closes;
    Call(h, 1, "", 0);
  }
}

void EventThread(SockHubRecord* h) {
  for (;;) {
    pollfd p[2] = {{h->wake[0], POLLIN, 0}, {-1, 0, 0}};
    if (h->data >= 0 && !h->peerClosed) {
      p[1].fd = h->data;
      std::lock_guard lock(h->receiveLock);
      p[1].events = h->received < kReceiveBytes ? POLLIN : 0;
    } else if (h->server && h->listener >= 0) {
      p[1] = {h->listener, POLLIN, 0};
    } else if (!h->server && h->peerClosed) {
      p[1].fd = -1;
    }
    // a full buffer is polled again once the host has taken some of it
    const int timeout = p[1].fd >= 0 && p[1].events == 0 ? 50 : -1;
    if (::poll(p, 2, timeout) < 0 && errno != EINTR) return;
    if (p[0].revents) return;
    if (p[1].fd < 0 || !p[1].revents) continue;
    if (p[1].fd == h->listener) {
      sockaddr_in peer{};
      socklen_t len = sizeof peer;
      const int s = ::accept4(h->listener, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (s < 0) continue;
      // one peer at a time: nobody else is heard until it has gone
      ::close(h->listener);
      h->listener = -1;
      char address[INET_ADDRSTRLEN] = {};
      ::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
      h->host = address;
      h->data = s;
      h->connected = true;
      Call(h, 0, h->host.c_str(), static_cast<int>(h->host.size()));
      continue;
    }
    if (h->closing) return;
    if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      if (!Receive(h)) PeerGone(h);
    }
  }
}

void FreeHandle(SockHubRecord* h);

// The open handles (under gModuleLock). Their event threads run this module's code: they
// end before the module goes, also when its user unloads it with connections still open.
struct LiveHandles {
  std::vector<SockHubRecord*> handles;
  void EndAll() {
    std::unique_lock lock(gModuleLock);
    // the waits on peers end at the abort, and free their handles themselves
    for (;;) {
      bool waiting = false;
      for (SockHubRecord* h : handles)
        if (h->held) {
          h->abort = true;
          waiting = true;
        }
      if (!waiting) break;
      gHandleReleased.wait(lock);
    }
    while (!handles.empty()) {
      SockHubRecord* h = handles.back();
      h->closing = true;
      h->abort = true;
      FreeHandle(h);
    }
  }
  ~LiveHandles() { EndAll(); }
};
LiveHandles gLive;

SockHubRecord* NewHandle(std::intptr_t user) {
  auto* h = new (std::nothrow) SockHubRecord;
  if (!h) return nullptr;
  h->user = user;
  if (::pipe2(h->wake, O_CLOEXEC) != 0) {
    delete h;
    return nullptr;
  }
  gLive.handles.push_back(h);
  return h;
}

void StopThread(SockHubRecord* h) {
  if (h->thread.joinable()) {
    (void)!::write(h->wake[1], "x", 1);
    h->thread.join();
  }
}

void FreeHandle(SockHubRecord* h) {
  std::erase(gLive.handles, h);
  if (h->held) gHandleReleased.notify_all();
  StopThread(h);
  if (h->data >= 0) ::close(h->data);
  if (h->listener >= 0) ::close(h->listener);
  ::close(h->wake[0]);
  ::close(h->wake[1]);
  h->check = 0;
  delete h;
}

// While a send or the close waits on the peer: event 3 once it took no byte for half the
// write time-out, and again when it takes bytes.
void NoteProgress(SockHubRecord* h, bool progressed, std::uint32_t since) {
  if (!progressed && !h->notReading && plat::TickCount() - since >= static_cast<std::uint32_t>(h->stallMs / 2)) {
    h->notReading = true;
    Call(h, 3, "1", 1);
  } else if (progressed && h->notReading) {
    h->notReading = false;
    Call(h, 3, "0", 1);
  }
}

// After the peer closed first: true only when it took every byte (no reset, no error
// pending, nothing left unacknowledged).
bool PeerTookEverything(SockHubRecord* h) {
  if (h->peerReset) return false;
  int error = 0;
  socklen_t len = sizeof error;
  if (::getsockopt(h->data, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return false;
  int unacknowledged = 0;
  if (::ioctl(h->data, SIOCOUTQ, &unacknowledged) != 0 || unacknowledged > 0) return false;
  char byte;
  const ssize_t n = ::recv(h->data, &byte, 1, MSG_DONTWAIT);
  return n >= 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

// Bytes sent that the peer has not acknowledged (after the shutdown of sending the end of
// the stream counts as one of them until the peer acknowledges it); -1 when unknown.
int Unacknowledged(const SockHubRecord* h) {
  int unacknowledged = 0;
  return ::ioctl(h->data, SIOCOUTQ, &unacknowledged) == 0 ? unacknowledged : -1;
}

// The connection's abort, or the stop of the job whose thread waits here (raised from
// another thread: a server that stops while its printer does not read).
bool Stopped(const SockHubRecord* h) { return h->abort || plat::ThreadStopRaised(); }

// Waits for the peer to close after the shutdown of sending, reading and discarding what
// it sends. With `waitMs` the peer has that long (tries of 100 ms). Without, the close
// waits for the printer rather than a clock: as long as it takes bytes, and until the
// write time-out passes without one (`patienceMs` instead, for a connection aborted
// already); a peer that took every byte and keeps the connection open has its bytes.
// False on a reset, or when bytes were left untaken.
bool GracefulClose(SockHubRecord* h, int waitMs, int patienceMs = 0) {
  if (h->data < 0) return true;
  if (h->peerClosed) return PeerTookEverything(h);
  ::shutdown(h->data, SHUT_WR);
  const bool clocked = waitMs > 0;
  const int tries = waitMs / kPollMs;
  int last = Unacknowledged(h);
  std::uint32_t progress = plat::TickCount();
  for (int i = 0;; ++i) {
    char buf[100];
    const ssize_t n = ::recv(h->data, buf, sizeof buf, 0);
    if (n == 0) return PeerTookEverything(h);
    if (n > 0) {
      --i;
      continue;
    }
    if (errno != EAGAIN && errno != EINTR) return false;
    if (!patienceMs && Stopped(h)) return false;
    if (clocked && !patienceMs) {
      if (i >= tries) return false;
    } else {
      const int now = Unacknowledged(h);
      if (patienceMs && now == 0) return true;  // aborted: what it held is the peer's, no need to wait for its end
      const bool progressed = now >= 0 && (last < 0 || now < last);
      if (progressed) progress = plat::TickCount();
      last = now;
      NoteProgress(h, progressed || now == 0, progress);
      const bool stalled =
          plat::TickCount() - progress >= static_cast<std::uint32_t>(patienceMs ? patienceMs : h->stallMs);
      if (stalled) return now == 0;
    }
    pollfd p{h->data, POLLIN, 0};
    ::poll(&p, 1, kPollMs);
    plat::DispatchPendingMessages();
  }
}

// Bytes of the data the peer acknowledged, from the connection's counters (which count the
// opening and the end of the stream as one byte each); -1 when unknown. A reset empties the
// send queue but leaves these counters.
std::int64_t DataAcknowledged(const SockHubRecord* h) {
  tcp_info info{};
  socklen_t len = sizeof info;
  if (::getsockopt(h->data, IPPROTO_TCP, TCP_INFO, &info, &len) != 0 ||
      len < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked)
    return -1;
  const auto acked = static_cast<std::int64_t>(info.tcpi_bytes_acked);
  return std::clamp<std::int64_t>(acked - 1, 0, h->written);
}

// What the peer has not taken of the data when the connection ends (the end of the
// stream itself not counted).
std::int64_t LeftUntaken(const SockHubRecord* h, bool shutDown) {
  if (h->data < 0) return 0;
  // after a reset the send queue is gone: what was never acknowledged would count as taken
  if (const std::int64_t acked = DataAcknowledged(h); acked >= 0) return h->written - acked;
  const int n = Unacknowledged(h);
  if (n < 0) return 0;
  return shutDown ? std::max(n - 1, 0) : n;
}


void WaitSendEnd(SockHubRecord* h) {
  for (int i = 0; h->sending && i < 500; ++i) plat::WaitForMessages(10);
}

// The close waits on the peer (as long as it reads) outside the module's lock.
int Exit(SockHubRecord* h, int waitMs, std::int64_t* left = nullptr) {
  {
    std::lock_guard lock(gModuleLock);
    if (!Valid(h)) return SOCKHUB_BadHandle;
    if (h->closing.exchange(true)) return SOCKHUB_Closing;
    h->held = true;
  }
  StopThread(h);
  int result = SOCKHUB_OK;
  // An aborted connection sends nothing more, but what it holds already was written as
  // whole labels the job counts: the peer may take it while it keeps reading (a reset
  // would drop it, also bytes it has but not yet acknowledged). One that stops reading
  // has the rest dropped after a short patience, not the whole write time-out.
  if (!h->server) {
    const bool stopped = Stopped(h);
    const bool whole = GracefulClose(h, waitMs, stopped ? kAbortedPeerPatienceMs : 0);
    // an aborted job did not end well, whatever its printer took
    if (!whole || stopped) result = SOCKHUB_Closing;
    h->left = whole ? 0 : LeftUntaken(h, !h->peerClosed);
    if (left) *left = h->left;
    if (h->left > 0 && h->data >= 0) {
      // what the peer did not take is dropped with a reset: a printer that reads again
      // later must not print a job that was reported failed
      linger drop{1, 0};
      ::setsockopt(h->data, SOL_SOCKET, SO_LINGER, &drop, sizeof drop);
    }
  }
  if (h->data >= 0) {
    h->abort = true;
    WaitSendEnd(h);
    ::shutdown(h->data, SHUT_WR);
    h->connected = false;
  }
  std::lock_guard lock(gModuleLock);
  FreeHandle(h);
  return result;
}

int Connect(SockHubRecord* h, const char* host, int port, int timeoutSeconds) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (!host || ::getaddrinfo(host, std::to_string(port).c_str(), &hints, &found) != 0 || !found) return -1;
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  int rc = s < 0 ? -1 : ::connect(s, found->ai_addr, found->ai_addrlen);
  ::freeaddrinfo(found);
  if (s < 0) return -1;
  if (rc != 0 && errno != EINPROGRESS) {
    ::close(s);
    return -1;
  }
  const std::uint32_t start = plat::TickCount();
  const std::uint32_t limit = static_cast<std::uint32_t>(timeoutSeconds > 0 ? timeoutSeconds : 20) * 1000u;
  for (;;) {
    if (Stopped(h)) break;
    pollfd p{s, POLLOUT, 0};
    if (::poll(&p, 1, 10) > 0) {
      int error = 0;
      socklen_t len = sizeof error;
      ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len);
      if (error == 0) return s;
      break;
    }
    plat::DispatchPendingMessages();
    if (plat::TickCount() - start >= limit) break;
  }
  ::close(s);
  return -1;
}

}  // namespace

OVN_EXPORT int SockHub_ModuleStart() { return 0; }
OVN_EXPORT void SockHub_ModuleStop() {
  gLive.EndAll();
  std::lock_guard lock(gLogLock);
  gLogFile.clear();
  gLogging = false;
}

OVN_EXPORT int SockHub_InitServer(std::intptr_t user, int port, HSOCKHUB* out, int trace) {
  return plat::GuardEntry("SockHub", "SockHub_InitServer", SOCKHUB_ServerFailed, [&]() -> int {
    gTrace = trace != 0;
    if (!out) return SOCKHUB_ServerFailed;
    std::lock_guard lock(gModuleLock);
    SockHubRecord* h = NewHandle(user);
    if (!h) return SOCKHUB_NoMemory;
    h->server = true;
    h->port = port ? port : kDefaultPort;
    h->listener = Listen(h);
    if (h->listener < 0) {
      FreeHandle(h);
      return SOCKHUB_ServerFailed;
    }
    h->thread = std::thread(EventThread, h);
    *out = h;
    Trace("server started");
    return SOCKHUB_OK;
  });
}

OVN_EXPORT int SockHub_ExitServer(HSOCKHUB h) {
  return plat::GuardEntry("SockHub", "SockHub_ExitServer", SOCKHUB_BadHandle, [&] { return Exit(h, 0); });
}

OVN_EXPORT int SockHub_RegisterCallback(HSOCKHUB h, SockHubCallback callback, std::intptr_t user) {
  if (!Valid(h)) return SOCKHUB_BadHandle;
  std::lock_guard lock(h->callbackLock);
  h->callback = callback;
  h->callbackUser = user;
  return SOCKHUB_OK;
}

OVN_EXPORT int SockHub_SendDataEx(HSOCKHUB h, const char* data, int length, int* sent) {
  if (sent) *sent = 0;
  return plat::GuardEntry("SockHub", "SockHub_SendData", SOCKHUB_Aborted, [&]() -> int {
    if (!Valid(h)) {
      Log("SockHub_SendData. BAD HANDLE");
      return SOCKHUB_BadHandle;
    }
    Log("SockHub_SendData. Handle=%p", static_cast<void*>(h));
    if (!h->connected || h->data < 0) {
      Log("SockHub_SendData. NOT CONNECTED");
      return SOCKHUB_NotConnected;
    }
    if (Stopped(h)) {
      Log("SockHub_SendData. Abort flag ON");
      return SOCKHUB_Aborted;
    }
    if (length < 0 || (length > 0 && !data)) return SOCKHUB_Aborted;
    if (Logging()) {
      // never the data itself: its length and a short prefix in hexadecimal
      char prefix[3 * 8 + 1] = {};
      for (int i = 0; i < length && i < 8; ++i)
        std::snprintf(prefix + 3 * i, 4, "%02x ", static_cast<unsigned char>(data[i]));
      Log("Sending SockHub data (%d bytes): %s", length, prefix);
    }
    h->sending = true;
    int done = 0, result = SOCKHUB_OK;
    std::uint32_t progress = plat::TickCount();
    while (done < length) {
      if (Stopped(h)) {
        Log("Close connection aborted");
        result = SOCKHUB_Aborted;
        break;
      }
      const ssize_t n = ::send(h->data, data + done, static_cast<std::size_t>(length - done), MSG_NOSIGNAL);
      if (n > 0) {
        done += static_cast<int>(n);
        h->written += n;
        if (sent) *sent = done;
        progress = plat::TickCount();
        NoteProgress(h, true, progress);
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) {
        Log("Send data failed with error: %d", errno);
        result = SOCKHUB_Aborted;
        break;
      }
      if (plat::TickCount() - progress >= static_cast<std::uint32_t>(h->stallMs)) {
        Log("Send data failed with error: %d", ETIMEDOUT);
        result = SOCKHUB_Aborted;
        break;
      }
      NoteProgress(h, false, progress);
      pollfd p{h->data, POLLOUT, 0};
      ::poll(&p, 1, 50);
    }
    h->sending = false;
    if (result == SOCKHUB_OK) Log("Send data OK completed");
    return result;
  });
}

OVN_EXPORT int SockHub_SendData(HSOCKHUB h, const char* data, int length) {
  return SockHub_SendDataEx(h, data, length, nullptr);
}

OVN_EXPORT int SockHub_DataProcessed(HSOCKHUB h) { return Valid(h) ? SOCKHUB_OK : SOCKHUB_BadHandle; }

OVN_EXPORT int SockHub_ExInitClient(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                                    std::intptr_t callbackUser, HSOCKHUB* out, std::intptr_t, int timeoutSeconds) {
  return plat::GuardEntry("SockHub", "SockHub_ExInitClient", SOCKHUB_NotConnected, [&]() -> int {
    gTrace = false;
    if (!out) return SOCKHUB_NotConnected;
    std::unique_lock lock(gModuleLock);
    SockHubRecord* h = NewHandle(user);
    if (!h) return SOCKHUB_NoMemory;
    h->callback = callback;
    h->callbackUser = callbackUser;
    h->host = host ? std::string(host).substr(0, 315) : std::string();
    h->port = port;
    h->stallMs = SendTimeoutMs();
    h->held = true;
    lock.unlock();
    const int data = Connect(h, host, port, timeoutSeconds);
    lock.lock();
    h->data = data;
    if (h->data < 0 || h->abort) {
      FreeHandle(h);
      return SOCKHUB_NotConnected;
    }
    h->held = false;
    gHandleReleased.notify_all();
    h->connected = true;
    h->thread = std::thread(EventThread, h);
    Call(h, 0, h->host.c_str(), static_cast<int>(h->host.size()));
    *out = h;
    return SOCKHUB_OK;
  });
}

OVN_EXPORT int SockHub_InitClient(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                                  std::intptr_t callbackUser, HSOCKHUB* out, std::intptr_t reserved) {
  return SockHub_ExInitClient(user, host, port, callback, callbackUser, out, reserved, 20);
}

OVN_EXPORT HSOCKHUB SockHub_InitClientNP(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                                         std::intptr_t callbackUser, std::intptr_t reserved) {
  HSOCKHUB h = nullptr;
  return SockHub_InitClient(user, host, port, callback, callbackUser, &h, reserved) == SOCKHUB_OK ? h : nullptr;
}

OVN_EXPORT int SockHub_ExitClient(HSOCKHUB h) {
  return plat::GuardEntry("SockHub", "SockHub_ExitClient", SOCKHUB_BadHandle, [&] { return Exit(h, 0); });
}

OVN_EXPORT int SockHub_ExitClientEx(HSOCKHUB h, int gracefulWaitMs) {
  return plat::GuardEntry("SockHub", "SockHub_ExitClientEx", SOCKHUB_BadHandle,
                          [&] { return Exit(h, gracefulWaitMs); });
}

OVN_EXPORT int SockHub_ExitClientLeft(HSOCKHUB h, std::int64_t* left) {
  if (left) *left = 0;
  return plat::GuardEntry("SockHub", "SockHub_ExitClientLeft", SOCKHUB_BadHandle, [&] { return Exit(h, 0, left); });
}

OVN_EXPORT int SockHub_SetAbortFlag(HSOCKHUB h, int flag) {
  if (!Valid(h)) return SOCKHUB_BadHandle;
  h->abort = flag != 0;
  if (flag) WaitSendEnd(h);
  return SOCKHUB_OK;
}

OVN_EXPORT int SockHub_ReceiveData(HSOCKHUB h, char* buffer, int maximum) {
  if (!Valid(h)) return SOCKHUB_BadHandle;
  if (h->abort) return SOCKHUB_Aborted;
  std::lock_guard lock(h->receiveLock);
  // bytes that arrived before the peer left can still be taken
  if (!h->connected && h->received == 0) return SOCKHUB_NotConnected;
  const std::size_t n = std::min<std::size_t>(h->received, maximum > 0 ? static_cast<std::size_t>(maximum) : 0);
  if (n == 0) return 0;
  std::memcpy(buffer, h->receive.data(), n);
  std::memmove(h->receive.data(), h->receive.data() + n, h->received - n);
  h->received -= n;
  return static_cast<int>(n);
}

OVN_EXPORT void SockHub_SetLogFile(const char* path) {
  std::lock_guard lock(gLogLock);
  gLogFile = path && std::strlen(path) < 260 ? path : "";
  gLogging = !gLogFile.empty();
}

OVN_ORDINAL_TABLE(
    {100, reinterpret_cast<void*>(&SockHub_InitServer)}, {101, reinterpret_cast<void*>(&SockHub_ExitServer)},
    {102, reinterpret_cast<void*>(&SockHub_RegisterCallback)}, {103, reinterpret_cast<void*>(&SockHub_SendData)},
    {104, reinterpret_cast<void*>(&SockHub_DataProcessed)}, {105, reinterpret_cast<void*>(&SockHub_InitClient)},
    {106, reinterpret_cast<void*>(&SockHub_ExitClient)}, {107, reinterpret_cast<void*>(&SockHub_SetAbortFlag)},
    {108, reinterpret_cast<void*>(&SockHub_ExInitClient)}, {109, reinterpret_cast<void*>(&SockHub_ExitClientEx)},
    {110, reinterpret_cast<void*>(&SockHub_InitClientNP)}, {111, reinterpret_cast<void*>(&SockHub_ReceiveData)},
    {112, reinterpret_cast<void*>(&SockHub_SetLogFile)}, {113, reinterpret_cast<void*>(&SockHub_SendDataEx)},
    {114, reinterpret_cast<void*>(&SockHub_ExitClientLeft)})
