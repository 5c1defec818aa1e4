// The owner of a loopback client's socket, as the kernel's socket table tells it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

#include "platform/net/PeerUid.h"
#include "testsupport/ThreadUser.h"

namespace {

struct Fd {
  explicit Fd(int fd) : fd(fd) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

sockaddr_in Loopback(const char* address, int port = 0) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(std::uint16_t(port));
  ::inet_pton(AF_INET, address, &a.sin_addr);
  return a;
}

}  // namespace

TEST(PeerUid, ALoopbackClientIsOwnedByTheUserThatMadeItsSocket) {
  Fd listener(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in at = Loopback("127.0.0.1");
  ASSERT_EQ(::bind(listener.fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(::listen(listener.fd, 4), 0);
  socklen_t length = sizeof at;
  ASSERT_EQ(::getsockname(listener.fd, reinterpret_cast<sockaddr*>(&at), &length), 0);

  struct Case {
    const char* from;
    std::optional<uid_t> user;  // none: the test's own
  };
  for (const Case& k : {Case{"127.0.0.1", std::nullopt}, Case{"127.0.0.1", 61005}, Case{"127.0.0.7", 61006}}) {
    SCOPED_TRACE(k.from);
    int made = -1;
    {
      std::optional<testsupport::ThreadUser> as;
      if (k.user) {
        as.emplace(*k.user);
        ASSERT_TRUE(as->Taken()) << "the test runs as root";
      }
      made = ::socket(AF_INET, SOCK_STREAM, 0);
    }
    Fd client(made);
    sockaddr_in from = Loopback(k.from);
    ASSERT_EQ(::bind(client.fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
    ASSERT_EQ(::connect(client.fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    Fd served(::accept(listener.fd, nullptr, nullptr));
    ASSERT_GE(served.fd, 0);
    EXPECT_EQ(plat::LocalTcpPeerUid(served.fd), k.user.value_or(::geteuid()));
  }
}

TEST(PeerUid, WhatIsNoConnectedTcpSocketHasNoOwner) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  Fd a(pair[0]), b(pair[1]);
  EXPECT_EQ(plat::LocalTcpPeerUid(a.fd), std::nullopt);
  Fd unconnected(::socket(AF_INET, SOCK_STREAM, 0));
  EXPECT_EQ(plat::LocalTcpPeerUid(unconnected.fd), std::nullopt);
}
