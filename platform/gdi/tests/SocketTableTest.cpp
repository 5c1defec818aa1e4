// The kernel's socket table tells a listener at an address from none, without connecting:
// one this test opens on loopback is found, and once closed, nothing is.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/gdi/SocketTable.h"

namespace {

using plat::gdi::Listener;
using plat::gdi::SocketTable;

TEST(SocketTable, AListenerOnLoopbackIsFoundAndGoneOnceClosed) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(s, 0);
  http_addrlist_t at{};
  at.addr.ipv4.sin_family = AF_INET;
  at.addr.ipv4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at.addr.ipv4;
  ASSERT_EQ(::bind(s, &at.addr.addr, length), 0);
  ASSERT_EQ(::listen(s, 1), 0);
  ASSERT_EQ(::getsockname(s, &at.addr.addr, &length), 0);
  SocketTable table;
  const Listener open = table.AtAny(&at);
  if (open == Listener::kUnknown) {
    ::close(s);
    GTEST_SKIP() << "this kernel's socket table cannot be asked here";
  }
  EXPECT_EQ(open, Listener::kListening);
  // a second address that nobody listens at does not hide the first
  http_addrlist_t other = at;
  other.addr.ipv4.sin_port = 0;
  other.next = &at;
  EXPECT_EQ(table.AtAny(&other), Listener::kListening);
  ::close(s);
  EXPECT_EQ(table.AtAny(&at), Listener::kNone);
  // an address of a family the table does not hold is not told
  http_addrlist_t local{};
  local.addr.addr.sa_family = AF_UNIX;
  EXPECT_EQ(table.AtAny(&local), Listener::kUnknown);
}

}  // namespace
