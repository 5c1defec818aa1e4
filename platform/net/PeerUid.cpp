#include "platform/net/PeerUid.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace plat {

namespace {

struct Ask {
  nlmsghdr header;
  inet_diag_req_v2 request;
};

struct Netlink {
  Netlink() : fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {}
  ~Netlink() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

// The address and port of a socket, copied into the table's question form.
bool Endpoint(const sockaddr_storage& a, int family, __be16& port, __be32* address) {
  if (a.ss_family != family) return false;
  if (family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
    port = v4.sin_port;
    std::memcpy(address, &v4.sin_addr, sizeof v4.sin_addr);
  } else {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
    port = v6.sin6_port;
    std::memcpy(address, &v6.sin6_addr, sizeof v6.sin6_addr);
  }
  return true;
}

}  // namespace

std::optional<uid_t> LocalTcpPeerUid(int fd) {
  sockaddr_storage local{}, peer{};
  socklen_t localLength = sizeof local, peerLength = sizeof peer;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
    return std::nullopt;
  const int family = local.ss_family;
  if (family != AF_INET && family != AF_INET6) return std::nullopt;
  // the peer's socket has the peer's end as its source and ours as its destination
  Ask ask{};
  ask.header.nlmsg_len = sizeof ask;
  ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  ask.header.nlmsg_flags = NLM_F_REQUEST;
  ask.header.nlmsg_seq = 1;
  ask.request.sdiag_family = static_cast<std::uint8_t>(family);
  ask.request.sdiag_protocol = IPPROTO_TCP;
  ask.request.idiag_states = ~0u;
  ask.request.id.idiag_cookie[0] = ask.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  if (!Endpoint(peer, family, ask.request.id.idiag_sport, ask.request.id.idiag_src) ||
      !Endpoint(local, family, ask.request.id.idiag_dport, ask.request.id.idiag_dst))
    return std::nullopt;
  Netlink table;
  if (table.fd < 0 || ::send(table.fd, &ask, sizeof ask, 0) != ssize_t(sizeof ask)) return std::nullopt;
  alignas(nlmsghdr) char reply[1024];
  const ssize_t n = ::recv(table.fd, reply, sizeof reply, 0);
  if (n <= 0) return std::nullopt;
  const auto* h = reinterpret_cast<const nlmsghdr*>(reply);
  if (!NLMSG_OK(h, std::size_t(n)) || h->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
      h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
    return std::nullopt;
  const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
  // the answer is for the socket asked about, not our own end of the connection
  if (found->id.idiag_sport != ask.request.id.idiag_sport || found->id.idiag_dport != ask.request.id.idiag_dport)
    return std::nullopt;
  return uid_t(found->idiag_uid);
}

}  // namespace plat
