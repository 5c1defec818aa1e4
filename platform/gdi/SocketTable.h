// Whether something listens at a scheduler's addresses, told without connecting.
#pragma once

#include <cups/cups.h>

#include <cstdint>

namespace plat::gdi {

// Whether a TCP socket listens where a connection to one of the addresses would arrive,
// asked of the kernel's socket table through a kept socket-diagnosis socket: a lookup, where
// a refused connection costs a socket of its own and a round through the network stack. The
// questions of all addresses go in one message and their answers come back together. A
// dual-stack listener is found by the IPv4 question as a connection would find it.
enum class Listener { kNone, kListening, kUnknown };

class SocketTable {
 public:
  SocketTable() = default;
  SocketTable(const SocketTable&) = delete;
  SocketTable& operator=(const SocketTable&) = delete;
  ~SocketTable();
  // kUnknown where the table cannot be asked or trusted: then only a connection tells.
  Listener AtAny(const http_addrlist_t* addresses);

 private:
  struct Ask;
  static constexpr int kBroken = -2;
  static constexpr unsigned kMaxAddresses = 8;

  // A kernel without the TCP part of the socket table answers "no such socket" to every
  // question, as it does where nothing listens: the table is trusted only once it has found
  // a listener of this thread's own on each loopback address this machine has.
  bool FindsOwnListeners();
  Listener Lookup(Ask* asks, unsigned count);
  Listener Broken();
  // Takes in the answers still waiting, so that the socket's queue stays short.
  Listener Drain(unsigned left);
  int fd_ = -1;
  std::uint32_t seq_ = 0;
};

}  // namespace plat::gdi
