// The TCP listener under the engine's TCP server: one accept thread, one watchdog thread
// that ends idle and closed connections, and one thread per client that reads, sends what
// is queued and reports every event to one callback. It knows nothing of message framing.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// One accepted connection as the listener hands it out; the record stays valid for as
// long as someone holds it, the socket only until the connection has ended.
struct tagAPP_SERVER_DATA;
using IpClientRef = std::shared_ptr<tagAPP_SERVER_DATA>;

namespace ipnet {

enum Event : int {
  kNewConnection = 0,  // data: the peer's address text
  kClosed = 1,
  kDataReady = 2,  // data: the bytes of one read
  kDataWritten = 3,
  kTimeout = 4,  // from the watchdog, no client
};

constexpr std::uint32_t kListenerCheck = 0x5A5A5A5A;
constexpr std::uint32_t kClientCheck = 0x55AA55AA;
constexpr int kDefaultPort = 1700;
constexpr std::size_t kReceiveBuffer = 0x20000;
constexpr std::size_t kSendRing = 0x1000000;
// Replies a connection may have waiting before its next message is handled (IpClientHoldBack).
constexpr std::size_t kHeldBackReplies = 0x100000;
constexpr int kDefaultMaxClients = 256;
// A client thread that has not ended this long after its abort is left to end on its own.
constexpr std::chrono::milliseconds kAbortWait{4000};
// How long a stop waits for answers still being made or sent before it ends the connections.
constexpr std::chrono::milliseconds kStopAnswerWait{2000};

using ListenerCallback = std::function<int(int event, const char* data, int length, const IpClientRef& client)>;

struct ListenerOptions {
  // The local address to listen on; the loopback address unless a setting names another.
  std::string address = "127.0.0.1";
  // 0 listens on kDefaultPort; -1 takes any free port (tests).
  int port = 0;
  std::chrono::milliseconds idleTimeout{600000};
  std::chrono::milliseconds watchdogPeriod{120000};
  // Connections served at once; one more is closed as soon as it is accepted.
  int maxClients = kDefaultMaxClients;
  // Connections of one peer served at once (0: a quarter of maxClients); one more takes the
  // place of the peer's longest idle connection, or is closed when none is idle. A peer is
  // a user for clients of this machine, an address for others (IpClientPeer).
  int maxPerPeer = 0;
  // A client that takes none of its replies for this long is closed.
  std::chrono::milliseconds sendTimeout{20000};
  // A connection whose message stays unfinished this long is closed (see IpClientPartial).
  std::chrono::milliseconds partialTimeout{20000};
};

// The per-peer limit the options give.
int PerPeerLimit(const ListenerOptions& options);

}  // namespace ipnet

struct tagIP_LISTENER;

// 0 and the listener; -3 when the address is not a local address of this machine; -4 when
// the socket, a thread, the bind or the listen fails (nothing is left behind).
int IpListener_Start(const ipnet::ListenerOptions& options, ipnet::ListenerCallback callback,
                     tagIP_LISTENER** listener);
// Ends the accept and watchdog threads and every client (each reports its close) and frees
// the listener; -2 for a block that is not a running listener, else 0.
int IpListener_Stop(tagIP_LISTENER* listener);
// Queues one message (header and payload) for the client, whole or not at all: the number
// of bytes queued, 0 when the connection has ended. A client whose unsent replies would
// pass kSendRing is not reading them: it is closed, and 0 returned.
int IpListener_Send(const IpClientRef& client, std::string_view header, std::string_view payload);
// The port the listener is bound to.
int IpListener_Port(const tagIP_LISTENER* listener);
int IpListener_ClientCount(const tagIP_LISTENER* listener);

// The peer's address text ("%u.%u.%u.%u").
const std::string& IpClientAddress(const tagAPP_SERVER_DATA& client);
// Who the per-peer limits count the connection for: "user <uid>" for a client of this
// machine, else its address.
const std::string& IpClientPeer(const tagAPP_SERVER_DATA& client);
// A pointer the listener's user keeps with the connection (null until set); the listener
// never looks at it. Set and read on the connection's own thread, where its events come.
void IpClientSetOwner(const IpClientRef& client, void* owner);
void* IpClientOwner(const IpClientRef& client);
// Ends the connection from the server side: the client thread reports the close.
void IpClientClose(const IpClientRef& client);
// Whether the connection is being ended or has ended.
bool IpClientClosing(const IpClientRef& client);
// On the connection's own thread, between the messages it has read: with more than
// kHeldBackReplies of replies waiting, they are sent before the next message is handled,
// and it waits for the client to take them (a client that takes none for the send time-out
// is closed). A client that asks and does not read is then served no faster than it reads.
void IpClientHoldBack(const IpClientRef& client);
// Whether the connection holds a message begun and not finished, told by its user after
// each read: one that stays so for the partial time-out is closed.
void IpClientPartial(const IpClientRef& client, bool partial);
