// Who is at the other end of a TCP connection made from this machine.
#pragma once
#include <sys/types.h>

#include <optional>

namespace plat {

// The user owning the other end of the connected TCP socket `fd` when that end is a socket
// of this machine, asked of the kernel's socket table; none for a peer elsewhere, or where
// the table cannot be asked. Loopback clients of different users share an address, and one
// user can take many loopback addresses: the owner tells them apart where the address cannot.
std::optional<uid_t> LocalTcpPeerUid(int fd);

}  // namespace plat
