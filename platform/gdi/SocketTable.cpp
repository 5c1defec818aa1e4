#include "platform/gdi/SocketTable.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace plat::gdi {

struct SocketTable::Ask {
  nlmsghdr header;
  inet_diag_req_v2 request;
};

SocketTable::~SocketTable() {
  if (fd_ >= 0) ::close(fd_);
}

Listener SocketTable::AtAny(const http_addrlist_t* addresses) {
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

bool SocketTable::FindsOwnListeners() {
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

Listener SocketTable::Lookup(Ask* asks, unsigned count) {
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

Listener SocketTable::Broken() {
  ::close(fd_);
  fd_ = kBroken;
  return Listener::kUnknown;
}

Listener SocketTable::Drain(unsigned left) {
  char reply[512];
  while (left-- > 0 && ::recv(fd_, reply, sizeof reply, MSG_DONTWAIT) > 0) {
  }
  return Listener::kListening;
}

}  // namespace plat::gdi
