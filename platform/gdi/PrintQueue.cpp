#include "platform/gdi/PrintQueue.h"

#include <cups/cups.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace plat::gdi {

namespace {

struct DestDeleter {
  void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
struct InfoDeleter {
  void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};

int Dpi(int value, ipp_res_t units) { return units == IPP_RES_PER_CM ? int(value * 2.54 + 0.5) : value; }

}  // namespace

bool QueryQueuePage(const std::string& queue, QueuePage* out) {
  if (queue.empty() || !out) return false;
  std::unique_ptr<cups_dest_t, DestDeleter> dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr));
  if (!dest) return false;
  std::unique_ptr<cups_dinfo_t, InfoDeleter> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  QueuePage page;
  cups_size_t size{};
  if (info && cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), 0, &size)) {
    page.width = size.width;
    page.length = size.length;
    page.left = size.left;
    page.top = size.top;
    page.right = size.right;
    page.bottom = size.bottom;
  } else {
    // A queue without a driver names its media only as an option; it prints to the edges.
    const char* media = cupsGetOption("media", dest->num_options, dest->options);
    pwg_media_t* pwg = media ? pwgMediaForPWG(media) : nullptr;
    if (!pwg && media) pwg = pwgMediaForLegacy(media);
    if (!pwg) pwg = pwgMediaForPWG("iso_a4_210x297mm");
    page.width = pwg->width;
    page.length = pwg->length;
  }
  page.dpiX = page.dpiY = 300;
  if (ipp_attribute_t* res =
          info ? cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution") : nullptr) {
    ipp_res_t units = IPP_RES_PER_INCH;
    int y = 0;
    int x = ippGetResolution(res, 0, &y, &units);
    if (x > 0 && y > 0) {
      page.dpiX = Dpi(x, units);
      page.dpiY = Dpi(y, units);
    }
  }
  if (page.width <= 0 || page.length <= 0) return false;
  *out = page;
  return true;
}

std::string DefaultQueue() {
  std::unique_ptr<cups_dest_t, DestDeleter> dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
  return dest && dest->name ? std::string(dest->name) : std::string();
}

std::vector<std::string> QueueSources(const std::string& queue) {
  std::vector<std::string> sources;
  if (queue.empty()) return sources;
  std::unique_ptr<cups_dest_t, DestDeleter> dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr));
  if (!dest) return sources;
  std::unique_ptr<cups_dinfo_t, InfoDeleter> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  ipp_attribute_t* a = info ? cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "media-source") : nullptr;
  for (int i = 0, n = a ? ippGetCount(a) : 0; i < n; ++i)
    if (const char* name = ippGetString(a, i, nullptr)) sources.emplace_back(name);
  return sources;
}

bool CancelAllJobs(const std::string& queue) {
  if (queue.empty()) return false;
  std::unique_ptr<cups_dest_t, DestDeleter> dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr));
  if (!dest) return false;
  char built[HTTP_MAX_URI];
  const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
  if (!uri) {
    httpAssembleURIf(HTTP_URI_CODING_ALL, built, sizeof built, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.c_str());
    uri = built;
  }
  ipp_t* request = ippNewRequest(IPP_OP_CANCEL_JOBS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
  return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

int SubmitPdf(const std::string& queue, const std::string& path, const std::string& title, int copies,
              const std::string& source) {
  cups_option_t* options = nullptr;
  int count = 0;
  if (copies > 1) count = cupsAddOption("copies", std::to_string(copies).c_str(), count, &options);
  if (!source.empty()) count = cupsAddOption("media-source", source.c_str(), count, &options);
  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), count, options);
  cupsFreeOptions(count, options);
  if (job <= 0) return 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  bool ok = f && cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) ==
                     HTTP_STATUS_CONTINUE;
  char buf[65536];
  while (ok) {
    std::size_t n = std::fread(buf, 1, sizeof buf, f);
    if (n == 0) break;
    ok = cupsWriteRequestData(CUPS_HTTP_DEFAULT, buf, n) == HTTP_STATUS_CONTINUE;
  }
  if (f) std::fclose(f);
  if (ok) ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) == IPP_STATUS_OK;
  if (!ok) {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 1);
    return 0;
  }
  return job;
}

}  // namespace plat::gdi

namespace plat::gdi {

namespace {

// Whether a TCP socket listens where a connection to one of the addresses would arrive,
// asked of the kernel's socket table through a kept socket-diagnosis socket: a lookup, where
// a refused connection costs a socket of its own and a round through the network stack. The
// questions of all addresses go in one message and their answers come back together. A
// dual-stack listener is found by the IPv4 question as a connection would find it.
enum class Listener { kNone, kListening, kUnknown };

class SocketTable {
 public:
  ~SocketTable() {
    if (fd_ >= 0) ::close(fd_);
  }
  Listener AtAny(const http_addrlist_t* addresses) {
    if (fd_ == kBroken) return Listener::kUnknown;
    if (fd_ < 0) {
      if ((fd_ = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) < 0 || !FindsOwnListeners()) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = kBroken;
        return Listener::kUnknown;
      }
    }
    Ask asks[kMaxAddresses]{};
    unsigned count = 0;
    for (const http_addrlist_t* a = addresses; a; a = a->next) {
      const int family = a->addr.addr.sa_family;
      if (count == kMaxAddresses || (family != AF_INET && family != AF_INET6)) return Listener::kUnknown;
      Ask& ask = asks[count++];
      ask.header.nlmsg_len = sizeof ask;
      ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
      ask.header.nlmsg_flags = NLM_F_REQUEST;
      ask.header.nlmsg_seq = ++seq_;
      ask.request.sdiag_family = static_cast<std::uint8_t>(family);
      ask.request.sdiag_protocol = IPPROTO_TCP;
      ask.request.idiag_states = ~0u;
      ask.request.id.idiag_cookie[0] = ask.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
      if (family == AF_INET) {
        ask.request.id.idiag_sport = a->addr.ipv4.sin_port;
        std::memcpy(ask.request.id.idiag_src, &a->addr.ipv4.sin_addr, sizeof a->addr.ipv4.sin_addr);
      } else {
        ask.request.id.idiag_sport = a->addr.ipv6.sin6_port;
        std::memcpy(ask.request.id.idiag_src, &a->addr.ipv6.sin6_addr, sizeof a->addr.ipv6.sin6_addr);
      }
    }
    if (count == 0) return Listener::kUnknown;
    return Lookup(asks, count);
  }

 private:
  struct Ask {
    nlmsghdr header;
    inet_diag_req_v2 request;
  };
  static constexpr int kBroken = -2;
  static constexpr unsigned kMaxAddresses = 8;

  // A kernel without the TCP part of the socket table answers "no such socket" to every
  // question, as it does where nothing listens: the table is trusted only once it has found
  // a listener of this thread's own on each loopback address this machine has.
  bool FindsOwnListeners() {
    for (const int family : {AF_INET, AF_INET6}) {
      const int s = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (s < 0) {
        if (errno == EAFNOSUPPORT) continue;  // nobody can listen there either
        return false;
      }
      http_addrlist_t own{};
      socklen_t length = sizeof own.addr;
      if (family == AF_INET) {
        own.addr.ipv4.sin_family = AF_INET;
        own.addr.ipv4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      } else {
        own.addr.ipv6.sin6_family = AF_INET6;
        own.addr.ipv6.sin6_addr = in6addr_loopback;
      }
      const bool bound = ::bind(s, &own.addr.addr, family == AF_INET ? sizeof own.addr.ipv4 : sizeof own.addr.ipv6) == 0;
      const bool found = bound && ::listen(s, 1) == 0 && ::getsockname(s, &own.addr.addr, &length) == 0 &&
                         AtAny(&own) == Listener::kListening;
      const int bindError = errno;
      ::close(s);
      // a machine without IPv6 loopback has no scheduler listening there
      if (!found && !(family == AF_INET6 && !bound && bindError == EADDRNOTAVAIL)) return false;
    }
    return true;
  }

  Listener Lookup(Ask* asks, unsigned count) {
    const ssize_t length = ssize_t(count * sizeof(Ask));
    if (::send(fd_, asks, std::size_t(length), 0) != length) return Broken();
    // The kernel answers inside the send, each question in a datagram of its own; an answer
    // of an older question is passed over.
    const std::uint32_t first = seq_ - count + 1;
    alignas(nlmsghdr) char replies[kMaxAddresses][512];
    iovec parts[kMaxAddresses];
    mmsghdr messages[kMaxAddresses]{};
    for (unsigned i = 0; i < kMaxAddresses; ++i) {
      parts[i] = {replies[i], sizeof replies[i]};
      messages[i].msg_hdr.msg_iov = &parts[i];
      messages[i].msg_hdr.msg_iovlen = 1;
    }
    unsigned answered = 0;
    bool unknown = false;
    while (answered < count) {
      const int n = ::recvmmsg(fd_, messages, count - answered, MSG_DONTWAIT, nullptr);
      if (n <= 0) return Broken();
      for (int i = 0; i < n; ++i) {
        const auto* h = reinterpret_cast<const nlmsghdr*>(replies[i]);
        if (!NLMSG_OK(h, messages[i].msg_len)) return Broken();
        if (h->nlmsg_seq < first || h->nlmsg_seq > seq_) continue;
        ++answered;
        if (h->nlmsg_type == NLMSG_ERROR) {
          unknown = unknown || static_cast<const nlmsgerr*>(NLMSG_DATA(h))->error != -ENOENT;
        } else if (h->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
                   static_cast<const inet_diag_msg*>(NLMSG_DATA(h))->idiag_state == TCP_LISTEN) {
          return Drain(count - answered);
        } else {
          unknown = true;
        }
      }
    }
    return unknown ? Listener::kUnknown : Listener::kNone;
  }

  Listener Broken() {
    ::close(fd_);
    fd_ = kBroken;
    return Listener::kUnknown;
  }
  // Takes in the answers still waiting, so that the socket's queue stays short.
  Listener Drain(unsigned left) {
    char reply[512];
    while (left-- > 0 && ::recv(fd_, reply, sizeof reply, MSG_DONTWAIT) > 0) {
    }
    return Listener::kListening;
  }
  int fd_ = -1;
  std::uint32_t seq_ = 0;
};

// Whether the thread's last question reached the local scheduler, and its addresses. Every
// print job's port is looked up among the queues; on a machine without a scheduler the
// library's default connection looked the name up and made its buffers anew for each
// question only to be refused. After a refusal the next question is asked only when
// something listens where the library would connect: no file at the domain socket's path,
// or no listening socket at any of the scheduler's addresses, means nobody does. Only where
// that cannot be told is a plain connection tried. A scheduler that starts later is found by
// the next question.
struct LocalScheduler {
  std::string server;
  int port = 0;
  bool answered = true;  // the library's connection of this thread stands or reopens itself
  http_addrlist_t* addresses = nullptr;
  SocketTable table;
  ~LocalScheduler() { httpAddrFreeList(addresses); }

  static LocalScheduler& OfThread() {
    thread_local LocalScheduler s;
    return s;
  }
  // The scheduler on this machine the settings name: a domain socket or "localhost", whose
  // addresses do not change; null for another (the library is asked as it stands).
  static LocalScheduler* Named() {
    const char* name = cupsServer();
    if (!name || !(name[0] == '/' || strcasecmp(name, "localhost") == 0)) return nullptr;
    LocalScheduler& s = OfThread();
    const int port = ippPort();
    if (s.server != name || s.port != port) {
      httpAddrFreeList(s.addresses);
      s.addresses = nullptr;
      s.server = name;
      s.port = port;
      s.answered = true;
    }
    return &s;
  }
  bool Listening() {
    if (answered) return true;
    struct stat st {};
    if (server[0] == '/' && ::stat(server.c_str(), &st) != 0) return false;
    if (!addresses) addresses = httpAddrGetList(server.c_str(), AF_UNSPEC, std::to_string(port).c_str());
    if (!addresses) return false;
    switch (table.AtAny(addresses)) {
      case Listener::kNone:
        return false;
      case Listener::kListening:
        return true;
      case Listener::kUnknown:
        break;
    }
    int fd = -1;
    if (!httpAddrConnect2(addresses, &fd, 1000, nullptr)) return false;
    ::close(fd);
    return true;
  }
};

}  // namespace

namespace {

struct KeptQueues {
  int scopes = 0;
  bool asked = false;
  std::vector<QueueInfo> queues;

  static KeptQueues& OfThread() {
    thread_local KeptQueues k;
    return k;
  }
};

std::vector<QueueInfo> AskQueues();

}  // namespace

QueueListScope::QueueListScope() { ++KeptQueues::OfThread().scopes; }

QueueListScope::~QueueListScope() {
  KeptQueues& k = KeptQueues::OfThread();
  if (--k.scopes > 0) return;
  k.asked = false;
  k.queues.clear();
}

std::vector<QueueInfo> ListQueues() {
  KeptQueues& k = KeptQueues::OfThread();
  if (k.scopes == 0) return AskQueues();
  if (!k.asked) {
    k.queues = AskQueues();
    k.asked = true;
  }
  return k.queues;
}

namespace {

std::vector<QueueInfo> AskQueues() {
  std::vector<QueueInfo> queues;
  LocalScheduler* local = LocalScheduler::Named();
  if (local && !local->Listening()) return queues;
  // Asked of the scheduler directly: the destination list would also browse the network.
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  static const char* const kAttributes[] = {"printer-name", "device-uri"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kAttributes);
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  if (local) local->answered = response != nullptr;
  if (!response) return queues;
  QueueInfo current;
  auto flush = [&] {
    if (!current.name.empty()) queues.push_back(current);
    current = QueueInfo{};
  };
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    const char* name = ippGetName(a);
    if (ippGetGroupTag(a) != IPP_TAG_PRINTER || !name) {
      flush();
      continue;
    }
    const char* value = ippGetString(a, 0, nullptr);
    if (!value) continue;
    if (std::strcmp(name, "printer-name") == 0) current.name = value;
    if (std::strcmp(name, "device-uri") == 0) current.deviceUri = value;
  }
  flush();
  ippDelete(response);
  return queues;
}

}  // namespace

}  // namespace plat::gdi
