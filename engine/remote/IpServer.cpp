#include "engine/remote/IpServer.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <random>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/IpClientSession.h"
#include "engine/remote/IpFraming.h"
#include "engine/remote/IpTrace.h"
#include "platform/memory/GlobalMem.h"
#include "platform/runtime/ThreadStop.h"
#include "platform/secret/SecretStore.h"
#include "platform/trace/Trace.h"

using ipframe::kPrefix;
using ipframe::kPrefixLength;

struct COVNipServer::Connection {
  std::uint64_t id = 0;
  // What GETCONNECTID hands to the session's client and OPENAPPSESSION must show: only a
  // program that has the session can make a connection its channel. Never traced, and
  // spent by the link it allows.
  std::uint64_t channelToken = 0;
  IpClientRef client;
  std::string address;
  // before the receiver, which gives its part back when it goes
  std::shared_ptr<ipframe::HoldBudget> peerBudget;
  std::unique_ptr<ipframe::Receiver> receiver;  // only the connection's own thread feeds it
  std::atomic<bool> busy{false};
  std::atomic<bool> appChannel{false};
  std::unique_ptr<IpSessionObjects> session;
  std::unique_ptr<char[]> replyBuffer;  // for data requests, made at the first one
  // Answers of the driving program to the engine's own commands and requests: one at a
  // time per channel, each with its own wait.
  std::mutex exchangeLock;
  std::mutex replyMutex;
  std::condition_variable replied;
  bool waiting = false;
  bool answered = false;
  bool closed = false;
  std::string reply;
};

namespace {

std::string Hex(std::uint64_t id) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(id));
  return buf;
}

// Payload bytes for the trace: the channel and the size only, never the content.
std::string Describe(std::string_view payload) {
  std::string channel = payload.size() >= kPrefixLength && payload.substr(0, kPrefix.size()) == kPrefix
                            ? std::string(1, payload[kPrefix.size()])
                            : std::string("?");
  return "channel " + channel + ", " + std::to_string(payload.size()) + " bytes";
}

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// A text that arrived with its zero byte (or without): up to the first zero byte.
std::string TextOf(std::string_view bytes) {
  const std::size_t zero = bytes.find('\0');
  return std::string(bytes.substr(0, zero));
}

}  // namespace

COVNipServer::COVNipServer(CWorkspace* workspace) : workspace_(workspace) {}

COVNipServer::~COVNipServer() { StopServer(); }

int COVNipServer::SetGuiLess(int guiLess) {
  const int previous = guiLess_;
  guiLess_ = guiLess;
  return previous;
}

void COVNipServer::SetStartCallback(IpStartCallback callback, std::intptr_t user) {
  startCallback_ = callback;
  startUser_ = user;
}

int COVNipServer::StartServer(int port, int noUserInterface, HostWord value) {
  if (listener_) return 0;
  guiLess_ = noUserInterface;
  value_ = value;
  {
    std::lock_guard lock(mutex_);
    clients_ = 0;
  }
  {
    // room for the kept buffers: giving one back never allocates under the lock
    std::lock_guard lock(spareMutex_);
    spareReplies_.reserve(kKeptReplies);
  }
  ipnet::ListenerOptions options;
  options.address = settings_.address;
  options.port = port;
  options.idleTimeout = settings_.idleTimeout;
  options.watchdogPeriod = settings_.watchdogPeriod;
  options.maxClients = settings_.maxClients;
  options.maxPerPeer = settings_.maxPerPeer;
  tagIP_LISTENER* listener = nullptr;
  const int result = IpListener_Start(
      options,
      [this](int event, const char* data, int length, const IpClientRef& client) {
        return OnListenerEvent(event, data, length, client);
      },
      &listener);
  if (result != 0) {
    iptrace::Line("StartServer: the listener did not start (" + std::to_string(result) + ")");
    return 0;
  }
  listener_ = listener;
  // the host learns where clients reach the server
  iptrace::Notify("Listening on " + settings_.address + ":" + std::to_string(Port()));
  return 1;
}

int COVNipServer::StopServer() {
  if (!listener_) return 0;
  // Running jobs are cancelled first: a client thread that waits on a printer would hold
  // the stop for as long as the printer does.
  {
    std::lock_guard lock(mutex_);
    for (auto& entry : byId_)
      if (entry.second && entry.second->session) ipsession::CancelJob(entry.second->session->Session());
  }
  IpListener_Stop(listener_);
  listener_ = nullptr;
  std::lock_guard lock(spareMutex_);
  spareReplies_.clear();
  return 1;
}

int COVNipServer::Port() const { return listener_ ? IpListener_Port(listener_) : 0; }

int COVNipServer::ClientCount() const {
  std::lock_guard lock(mutex_);
  return clients_;
}

std::uint64_t COVNipServer::NewId() {
  // Random, so that an identifier tells nothing and cannot be guessed from another.
  static std::mutex lock;
  static std::mt19937_64 generator{std::random_device{}()};
  std::lock_guard guard(lock);
  std::uint64_t id;
  do {
    id = generator() & 0x7FFFFFFFFFFFFFFFull;
  } while (id == 0 || byId_.count(id));
  return id;
}

std::uint64_t COVNipServer::NewChannelToken() {
  std::uint64_t token = 0;
  // from the system's random source: a token must not follow from any identifier seen
  while (token == 0) token = std::stoull(plat::NewSecretId().substr(0, 16), nullptr, 16);
  return token;
}

std::shared_ptr<COVNipServer::Connection> COVNipServer::FindByChannelToken(std::uint64_t token) {
  std::lock_guard lock(mutex_);
  for (const auto& [id, connection] : byId_)
    if (connection && connection->channelToken == token) return connection;
  return nullptr;
}

std::shared_ptr<COVNipServer::Connection> COVNipServer::Find(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

std::vector<std::uint64_t> COVNipServer::Connections() const {
  std::lock_guard lock(mutex_);
  std::vector<std::uint64_t> ids;
  for (const auto& [id, connection] : byId_)
    if (connection) ids.push_back(id);
  return ids;
}

HostWord COVNipServer::ApplicationChannelOf(std::uint64_t connection) {
  std::lock_guard lock(mutex_);
  auto it = byId_.find(connection);
  if (it == byId_.end() || !it->second || !it->second->session) return 0;
  return it->second->session->Interpreter().IpChannel();
}

CExternProg* COVNipServer::SessionInterpreter(std::uint64_t connection) {
  std::lock_guard lock(mutex_);
  auto it = byId_.find(connection);
  return it == byId_.end() || !it->second || !it->second->session ? nullptr : &it->second->session->Interpreter();
}

void COVNipServer::NotifyCount(int count) {
  if (startCallback_)
    startCallback_(0, count, startUser_);
  else if (!guiLess_ && app_)
    app_->NotifyIpClientCount(count);
}

int COVNipServer::OnListenerEvent(int event, const char* data, int length, const IpClientRef& client) {
  if (event != ipnet::kDataReady) return IpServerCallback(event, std::string_view(data ? data : "", length), client);
  // Kept with the client by its connect, on this thread, and cleared by its close here too:
  // the tables stay alive for it meanwhile, and a read needs not their lock.
  auto* connection = static_cast<Connection*>(IpClientOwner(client));
  std::shared_ptr<Connection> found;
  if (!connection) {
    std::lock_guard lock(mutex_);
    auto it = byClient_.find(client.get());
    if (it != byClient_.end()) found = it->second;
    connection = found.get();
  }
  if (!connection || length <= 0) return 1;
  // the connection found once for all the messages of this read
  // messages after the connection was closed (its replies not read) are not handled
  const bool ok = connection->receiver->Feed(data, std::size_t(length), [&](std::string_view payload) {
    if (IpClientClosing(client)) return;
    Deliver(*connection, payload);
    // a client's pipelined requests wait for it to take what their replies hold
    IpClientHoldBack(client);
  });
  IpClientPartial(client, ok && connection->receiver->Holding());
  if (!ok) {
    using R = ipframe::Receiver::Refusal;
    const R why = connection->receiver->Refused();
    const std::string line = std::string("DATAREADY: ") +
                             (why == R::kTooLong  ? "a message longer than its kind can need"
                              : why == R::kNoRoom ? "no room left for partial messages"
                                                  : "a header without a usable length") +
                             "; connection " + Hex(connection->id) + " closed";
    iptrace::Line(line);
    plat::Trace("IpServer", line);
    IpClientClose(client);
  }
  return 1;
}

int COVNipServer::IpServerCallback(int event, std::string_view data, const IpClientRef& client) {
  switch (event) {
    case ipnet::kNewConnection:
      OnConnect(client);
      return 1;
    case ipnet::kClosed:
      OnClose(client);
      return 1;
    case ipnet::kDataReady: {
      std::shared_ptr<Connection> connection;
      {
        std::lock_guard lock(mutex_);
        auto it = byClient_.find(client.get());
        if (it != byClient_.end()) connection = it->second;
      }
      if (connection) Deliver(*connection, data);
      return 1;
    }
    case ipnet::kDataWritten:
    case ipnet::kTimeout:
      return 1;
    default:
      return 0;
  }
}

void COVNipServer::Deliver(Connection& connection, std::string_view payload) {
  if (iptrace::Active()) iptrace::Notify("DATAREADY: " + Describe(payload));
  connection.busy = true;
  OnMessage(connection, payload);
  connection.busy = false;
}

void COVNipServer::OnConnect(const IpClientRef& client) {
  iptrace::Notify("ServerCallback: NEWCONNECTION");
  auto connection = std::make_shared<Connection>();
  connection->client = client;
  connection->address = IpClientAddress(*client);
  {
    // one peer's partial messages cannot use up the room of every other's
    auto fresh =
        std::make_shared<ipframe::HoldBudget>(ipframe::HoldBudget::kPeerLimit, ipframe::HoldBudget::kPeerReserve);
    std::lock_guard lock(mutex_);
    std::weak_ptr<ipframe::HoldBudget>& kept = peerBudgets_[IpClientPeer(*client)];
    connection->peerBudget = kept.lock();
    if (!connection->peerBudget) {
      connection->peerBudget = std::move(fresh);
      kept = connection->peerBudget;
    }
    for (auto it = peerBudgets_.begin(); it != peerBudgets_.end();)
      it = it->second.expired() ? peerBudgets_.erase(it) : std::next(it);
  }
  connection->receiver =
      std::make_unique<ipframe::Receiver>(&ipframe::HoldBudget::Shared(), connection->peerBudget.get());
  connection->channelToken = NewChannelToken();
  int count;
  // The tables' entries are made before their lock is taken: an allocation may wait on the
  // memory map, and every connection's messages wait on this lock.
  auto idEntry = decltype(byId_){{0, nullptr}}.extract(0);
  auto clientEntry = decltype(byClient_){{client.get(), connection}}.extract(client.get());
  {
    std::lock_guard lock(mutex_);
    connection->id = NewId();
    idEntry.key() = connection->id;
    byId_.insert(std::move(idEntry));  // reserved while the session is made
  }
  // made outside the lock, so that connections arriving together make theirs at once
  if (guiLess_) {
    connection->session = std::make_unique<IpSessionObjects>(workspace_, setup_, this, value_,
                                                             std::uint32_t(connection->id & 0xFFFFFFFF));
    connection->session->Interpreter().Conversations().SetSimulatedFields(simulated_);
  }
  std::lock_guard counting(countMutex_);
  {
    std::lock_guard lock(mutex_);
    byClient_.insert(std::move(clientEntry));
    byId_[connection->id] = connection;
    count = ++clients_;
  }
  IpClientSetOwner(client, connection.get());
  // under the count lock: the line is made only for a trace
  if (iptrace::Active())
    iptrace::Notify("Client connected: IP = " + connection->address + ". No. of clients: " + std::to_string(count));
  NotifyCount(count);
}

void COVNipServer::OnClose(const IpClientRef& client) {
  std::shared_ptr<Connection> connection;
  std::unique_ptr<IpSessionObjects> session;
  // the entries leave the tables under the lock and are freed after it
  decltype(byClient_)::node_type clientEntry;
  decltype(byId_)::node_type idEntry;
  int count;
  IpClientSetOwner(client, nullptr);
  std::unique_lock counting(countMutex_);
  {
    std::lock_guard lock(mutex_);
    auto it = byClient_.find(client.get());
    if (it == byClient_.end()) return;
    connection = it->second;
    session = std::move(connection->session);
    clientEntry = byClient_.extract(it);
    idEntry = byId_.extract(connection->id);
    // this is the connection's own thread: no request of it is using the buffer, which is
    // spare before the count says the connection has gone
    GiveReplyBuffer(std::move(connection->replyBuffer));
    count = --clients_;
  }
  if (iptrace::Active()) iptrace::Notify("ServerCallback: CONNECTONCLOSED. Client=" + connection->address);
  {
    std::lock_guard lock(connection->replyMutex);
    connection->closed = true;
  }
  connection->replied.notify_all();
  if (!guiLess_ && !startCallback_ && app_) app_->NotifyIpClientCount(count);
  if (iptrace::Writing()) iptrace::Line("No. of remaining clients: " + std::to_string(count));
  if (startCallback_) startCallback_(0, count, startUser_);
  counting.unlock();
  // outside the count lock: closing a session may wait for its conversations
  session.reset();
}

std::unique_ptr<char[]> COVNipServer::TakeReplyBuffer() {
  {
    std::lock_guard lock(spareMutex_);
    if (!spareReplies_.empty()) {
      auto buffer = std::move(spareReplies_.back());
      spareReplies_.pop_back();
      return buffer;
    }
  }
  // left uninitialised: only the bytes a reply writes are ever touched
  return std::unique_ptr<char[]>(new char[kRequestLimit]);
}

void COVNipServer::GiveReplyBuffer(std::unique_ptr<char[]> buffer) {
  if (!buffer) return;
  std::lock_guard lock(spareMutex_);
  if (spareReplies_.size() < kKeptReplies) spareReplies_.push_back(std::move(buffer));
}

void COVNipServer::OnMessage(Connection& c, std::string_view payload) {
  if (payload.size() < kPrefixLength || !StartsWith(payload, kPrefix)) return;
  const char channel = payload[kPrefix.size()];
  const std::string_view body = payload.substr(kPrefixLength);
  switch (channel) {
    case 'L':
      HandleOpenAppSession(c, body);
      return;
    case '2':
    case '3': {
      std::lock_guard lock(c.replyMutex);
      if (!c.waiting) return;  // nobody asked: a stray answer is dropped
      c.reply.assign(body.substr(0, kReplyArea));
      c.answered = true;
      c.replied.notify_all();
      return;
    }
    case '0':
      HandleExecute(c, body);
      return;
    case '1':
      HandleRequest(c, body);
      return;
    default:
      return;
  }
}

void COVNipServer::HandleExecute(Connection& c, std::string_view command) {
  const std::string text = TextOf(command);
  int result = 0;
  if (guiLess_) {
    if (c.session) {
      // whatever the command waits on (a printer port kept open, its close) gives up when the server stops
      plat::ThreadStopScope stop(c.session->Session().job.stop);
      CExternProg& ep = c.session->Interpreter();
      ep.ConnectToActiveLabel();
      result = c.session->App().ExecuteCommand(text.c_str(), 0, 0, &ep);
    }
  } else if (app_) {
    tagHOSTBLOCK block;
    block.w[0] = ToWord(text.c_str());
    result = int(app_->Send(appif::kIpCommand, &block));
  }
  std::string answer(kPrefix);
  answer += '0';
  answer += result ? '1' : '0';
  answer += '\0';
  Send(c, answer);
}

void COVNipServer::HandleRequest(Connection& c, std::string_view request) {
  std::string answer(kPrefix);
  answer += '1';
  if (StartsWith(request, "GETCONNECTID")) {
    if (guiLess_) answer += '#';
    std::uint64_t token;
    {
      std::lock_guard lock(mutex_);
      token = c.channelToken;
    }
    answer += Hex(token);
    Send(c, answer);
    return;
  }
  const std::string text = TextOf(request);
  if (!c.replyBuffer) c.replyBuffer = TakeReplyBuffer();
  char* reply = c.replyBuffer.get();
  reply[0] = 0;
  int replyLength = 0;
  if (guiLess_) {
    if (c.session) {
      plat::ThreadStopScope stop(c.session->Session().job.stop);
      CExternProg& ep = c.session->Interpreter();
      ep.ConnectToActiveLabel();
      plat::HGLOBAL memory = nullptr;
      int memoryLength = 0;
      c.session->App().RequestData(text.c_str(), reply, kRequestLimit, &replyLength, &memory, &memoryLength, 0, &ep,
                                   &ep);
      if (memory) {
        const std::size_t size = plat::GlobalSize(memory);
        const std::size_t n = memoryLength < 0 ? 0 : std::min<std::size_t>(std::size_t(memoryLength), size);
        if (const void* p = plat::GlobalLock(memory)) {
          answer.append(static_cast<const char*>(p), n);
          plat::GlobalUnlock(memory);
        }
        plat::GlobalFree(memory);
        Send(c, answer);
        return;
      }
    }
  } else if (app_) {
    tagHOSTBLOCK block;
    block.w[0] = ToWord(text.c_str());
    block.w[1] = ToWord(reply);
    block.w[2] = ToWord(&replyLength);
    block.w[7] = kRequestLimit;
    app_->Send(appif::kIpRequest, &block);
  }
  reply[kRequestLimit - 1] = 0;
  answer.append(reply, std::strlen(reply) + 1);
  Send(c, answer);
}

void COVNipServer::HandleOpenAppSession(Connection& c, std::string_view body) {
  constexpr std::string_view kOpen = "OPENAPPSESSION";
  int linked = 0;
  if (StartsWith(body, kOpen)) {
    std::string digits = TextOf(body.substr(kOpen.size()));
    std::size_t i = digits.find_first_not_of(' ');
    std::uint64_t id = 0;
    bool ok = i != std::string::npos;
    std::size_t count = 0;
    for (; ok && i < digits.size(); ++i, ++count) {
      const char ch = digits[i];
      int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
      if (d < 0 || count >= 16) ok = false;
      else id = id * 16 + std::uint64_t(d);
    }
    // the value is the session's channel token, never a connection identifier: a client
    // of another session cannot take this one's channel, whatever its address
    std::shared_ptr<Connection> target = ok && id ? FindByChannelToken(id) : nullptr;
    if (target.get() == &c) target = nullptr;
    if (target && !target->appChannel && target->address == c.address) {
      const std::uint64_t fresh = NewChannelToken();
      {
        std::lock_guard lock(mutex_);
        target->channelToken = fresh;
      }
      if (guiLess_) {
        std::lock_guard lock(mutex_);  // the target's session ends under it
        if (target->session) {
          target->session->Interpreter().PassOtherIpChannelToMainChannel(HostWord(c.id));
          linked = 1;
        }
      } else if (app_) {
        app_->HandleIpClientData(HostWord(c.id));
        linked = 1;
      }
    } else {
      iptrace::Line("OPENAPPSESSION refused: no session of this peer handed out that token");
    }
  }
  c.appChannel = true;
  std::unique_ptr<IpSessionObjects> own;
  {
    std::lock_guard lock(mutex_);
    own = std::move(c.session);
  }
  own.reset();
  std::string answer(kPrefix);
  answer += '0';
  answer += linked ? '1' : '0';
  answer += '\0';
  Send(c, answer);
}

int COVNipServer::SendDataFromServer(std::uint64_t connection, std::string_view payload) {
  std::shared_ptr<Connection> c = Find(connection);
  return c ? Send(*c, payload) : 0;
}

int COVNipServer::Send(Connection& c, std::string_view payload) {
  const std::string header = ipframe::Header(payload.size());
  return IpListener_Send(c.client, header, payload) ? int(payload.size()) : 0;
}

int COVNipServer::Exchange(HostWord connection, char channel, const char* text, std::string& reply) {
  if (!text || !*text) return 0;
  const std::size_t length = std::strlen(text);
  if (length > kMaxOutgoingText) {
    iptrace::Line("a text for the driving program was refused: longer than 191 bytes");
    return 0;
  }
  std::shared_ptr<Connection> c = Find(std::uint64_t(connection));
  if (!c) return 0;
  std::lock_guard exchange(c->exchangeLock);
  {
    std::lock_guard lock(c->replyMutex);
    if (c->closed) return 0;
    c->waiting = true;
    c->answered = false;
    c->reply.clear();
  }
  std::string payload(kPrefix);
  payload += channel;
  payload.append(text, length);
  payload += '\0';
  bool ok = Send(*c, payload) > 0;
  std::unique_lock lock(c->replyMutex);
  if (ok) ok = c->replied.wait_for(lock, settings_.replyTimeout, [&] { return c->answered || c->closed; }) && c->answered;
  c->waiting = false;
  if (!ok) {
    iptrace::Line(std::string("no answer from the driving program on channel ") + channel);
    return 0;
  }
  reply.swap(c->reply);
  return 1;
}

int COVNipServer::IP_SendCommandToServer(HostWord connection, const char* text) {
  std::string reply;
  if (!Exchange(connection, '2', text, reply)) return 0;
  return reply.size() >= 2 && reply[0] == '1' ? 1 : 0;
}

int COVNipServer::IP_RequestDataFromServer(HostWord connection, const char* text, char* buffer, int size) {
  std::string reply;
  if (!buffer || size <= 0 || !Exchange(connection, '3', text, reply)) return 0;
  const std::size_t n = std::min<std::size_t>(reply.size(), std::size_t(size));
  std::memcpy(buffer, reply.data(), n);
  return int(n);
}
