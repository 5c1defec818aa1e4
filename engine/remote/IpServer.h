// The engine's TCP server: framed messages over the listener, one session per connection,
// and the remote vocabulary routed to the external-program interface. Execute commands and
// data requests from clients; commands and requests of the engine to the program that
// drives a label, over a second connection of that program (its application channel).
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/hostif/HostBlock.h"
#include "engine/remote/IpListener.h"

namespace ipframe {
class HoldBudget;
}

class CAppIf;
class CExternProg;
class CExtProgSimulateData;
class CSetupData;
class CWorkspace;
struct tagIP_LISTENER;

// The start-up callback of the host that started the engine without a user interface:
// code 0 with the number of connected clients, code 1 with a message text.
using IpStartCallback = void (*)(int code, std::intptr_t value, std::intptr_t user);

struct IpServerSettings {
  // The local address to listen on: loopback unless a setting names another.
  std::string address = "127.0.0.1";
  std::chrono::milliseconds idleTimeout{600000};
  std::chrono::milliseconds watchdogPeriod{120000};
  // Connections served at once; a further one is closed as soon as it is accepted.
  int maxClients = ipnet::kDefaultMaxClients;
  // Connections of one peer (a local user, or an address) served at once; 0: a quarter of
  // maxClients.
  int maxPerPeer = 0;
  // How long the engine waits for the driving program's answer over its channel.
  std::chrono::milliseconds replyTimeout{30000};
};

class COVNipServer {
 public:
  static constexpr int kEnginePort = 28653;
  // Longest text the engine sends to a driving program.
  static constexpr std::size_t kMaxOutgoingText = 191;
  static constexpr std::size_t kReplyArea = 0x2000000;
  static constexpr int kRequestLimit = 0x1000000;

  explicit COVNipServer(CWorkspace* workspace);
  ~COVNipServer();
  COVNipServer(const COVNipServer&) = delete;
  COVNipServer& operator=(const COVNipServer&) = delete;

  void SetWorkSpace(CWorkspace* workspace) { workspace_ = workspace; }
  // The previous value.
  int SetGuiLess(int guiLess);
  // The host's application interface, in the mode with a user interface.
  void SetAppIf(CAppIf* app) { app_ = app; }
  // The set-up data each session copies.
  void SetSetupData(CSetupData* setup) { setup_ = setup; }
  void SetSettings(const IpServerSettings& settings) { settings_ = settings; }
  // The simulated external-program fields each session's conversations may answer from.
  void SetSimulatedFields(const CExtProgSimulateData* fields) { simulated_ = fields; }
  void SetStartCallback(IpStartCallback callback, std::intptr_t user);

  // 1 when started; 0 when it already runs or the listener does not start. Port 0 listens
  // on 1700, -1 on any free port.
  int StartServer(int port, int noUserInterface, HostWord value);
  // 1 when it ran; every connection is ended and its thread joined.
  int StopServer();
  int IsRunning() const { return listener_ != nullptr; }
  int Port() const;
  int ClientCount() const;

  // Frames and queues one message to the connection: the payload bytes queued, 0 when none.
  int SendDataFromServer(std::uint64_t connection, std::string_view payload);
  // A command of the engine to the driving program on that channel; 1 when it answered
  // with "1". 0 for an unknown channel, a refused text, a lost connection or no answer in time.
  int IP_SendCommandToServer(HostWord connection, const char* text);
  // A data request to the driving program: the number of reply bytes copied into the buffer.
  int IP_RequestDataFromServer(HostWord connection, const char* text, char* buffer, int size);

  // The identifiers of the open connections (never handed to clients).
  std::vector<std::uint64_t> Connections() const;
  // The channel to the driving program that the connection's session has (0: none).
  HostWord ApplicationChannelOf(std::uint64_t connection);
  // The command interpreter of a connection's session; null for none. Valid while the
  // connection lasts; it is used on the connection's own thread.
  CExternProg* SessionInterpreter(std::uint64_t connection);

  // The listener's events (complete payloads after framing).
  int IpServerCallback(int event, std::string_view data, const IpClientRef& client);

  struct Connection;

 private:
  int OnListenerEvent(int event, const char* data, int length, const IpClientRef& client);
  void OnConnect(const IpClientRef& client);
  void OnClose(const IpClientRef& client);
  // One whole message of the connection, on its own thread.
  void Deliver(Connection& connection, std::string_view payload);
  void OnMessage(Connection& connection, std::string_view payload);
  void HandleExecute(Connection& connection, std::string_view command);
  void HandleRequest(Connection& connection, std::string_view request);
  void HandleOpenAppSession(Connection& connection, std::string_view payload);
  void NotifyCount(int count);
  std::shared_ptr<Connection> Find(std::uint64_t id);
  std::shared_ptr<Connection> FindByChannelToken(std::uint64_t token);
  static std::uint64_t NewChannelToken();
  // Frames and queues one message to a connection already in hand: the payload bytes queued.
  int Send(Connection& connection, std::string_view payload);
  std::uint64_t NewId();
  int Exchange(HostWord connection, char channel, const char* text, std::string& reply);
  // Reply buffers of data requests outlive their connections: a new connection's first
  // request then maps no memory. Every reply is written afresh from its first byte.
  std::unique_ptr<char[]> TakeReplyBuffer();
  void GiveReplyBuffer(std::unique_ptr<char[]> buffer);

  CWorkspace* workspace_;
  CSetupData* setup_ = nullptr;
  const CExtProgSimulateData* simulated_ = nullptr;
  CAppIf* app_ = nullptr;
  int guiLess_ = 0;
  HostWord value_ = 0;
  IpServerSettings settings_;
  IpStartCallback startCallback_ = nullptr;
  std::intptr_t startUser_ = 0;
  tagIP_LISTENER* listener_ = nullptr;
  mutable std::mutex mutex_;  // the connection tables and the count
  // Held from a count change to its notice, so that the host sees the counts in the order
  // they happened and the last notice is the real count.
  std::mutex countMutex_;
  std::map<const tagAPP_SERVER_DATA*, std::shared_ptr<Connection>> byClient_;
  std::map<std::uint64_t, std::shared_ptr<Connection>> byId_;
  // What each peer's partial messages hold, shared by its connections (IpClientPeer).
  std::map<std::string, std::weak_ptr<ipframe::HoldBudget>> peerBudgets_;
  int clients_ = 0;
  std::mutex spareMutex_;
  // Reply buffers of ended connections, for the next ones: a few, each 16 MiB of address
  // space (and of the pages a long reply touched).
  static constexpr std::size_t kKeptReplies = 4;
  std::vector<std::unique_ptr<char[]>> spareReplies_;
};
