// A storm of hostile and busy clients against a running print server: 500 connections at
// once from ten loopback peers (each a local user of its own, from an address of its own), mixing connections that stay idle, partial messages of the
// largest size a request may declare, clients that never read their replies, random words
// of the vocabulary with garbage arguments, and sessions that create, print and delete
// labels. The storm's clients judge nothing of the server's answers (most are refusals);
// what the server must keep up meanwhile is judged by its caller (a probe client, the
// server's memory). Every wait of the storm has a bound, so it ends whatever the server does.
#pragma once
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <latch>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/remote/CommandTable.h"
#include "engine/remote/IpFraming.h"
#include "printserver/tests/FramedClient.h"

namespace printservertest {

// The resident memory of a process in bytes (0 when it cannot be read): all of it, or its
// anonymous part (what it allocated, without the pages of its program and libraries).
inline std::size_t ResidentBytes(pid_t pid, bool anonymous = false) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::string key = anonymous ? "RssAnon:" : "VmRSS:";
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::size_t(std::stoull(line.substr(key.size()))) * 1024;
  return 0;
}

class ServerStorm {
 public:
  static constexpr int kIdle = 300, kPartial = 8, kUnread = 40, kRandom = 100, kLabels = 52;
  static constexpr int kActive = kPartial + kUnread + kRandom + kLabels;
  static constexpr int kConnections = kIdle + kPartial + kUnread + kRandom + kLabels;
  static constexpr int kPeers = 10;
  static constexpr uid_t kFirstPeerUser = 62000;
  static constexpr int kRandomWords = 25;
  static constexpr int kLabelRounds = 3;
  // How long one answer of the storm's own clients is waited for before they go on.
  static constexpr std::chrono::seconds kAnswerWait{30};

  explicit ServerStorm(int port) : port_(port) {}
  ~ServerStorm() {
    Join();
    Close();
  }
  ServerStorm(const ServerStorm&) = delete;
  ServerStorm& operator=(const ServerStorm&) = delete;

  // Starts the active clients, each on a thread of its own, and once they are connected
  // opens the idle connections: those beyond the server's places are refused.
  void Start() {
    int n = 0;
    for (int i = 0; i < kPartial; ++i) Launch([this, p = PeerOf(n++)] { Partial(p); });
    for (int i = 0; i < kUnread; ++i) Launch([this, i, p = PeerOf(n++)] { Unread(p, i); });
    for (int i = 0; i < kRandom; ++i) Launch([this, i, p = PeerOf(n++)] { Random(p, i); });
    for (int i = 0; i < kLabels; ++i) Launch([this, i, p = PeerOf(n++)] { Labels(p, i); });
    connected_.wait();
    for (int i = 0; i < kIdle; ++i) Hold(Connect(PeerOf(n++)));
  }
  // Whether every active client has ended.
  bool Done() const { return running_.load() == 0; }
  void Join() {
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }
  // Closes every connection the storm still holds.
  void Close() {
    std::lock_guard lock(heldLock_);
    held_.clear();
  }
  // Labels printed to their end by the label sessions, and words the random clients sent.
  int Printed() const { return printed_.load(); }
  int WordsSent() const { return wordsSent_.load(); }
  // How long each SAVE of the label sessions took to be answered, in milliseconds (for the
  // benchmark's notes; nothing judges them).
  std::vector<double> SaveMillis() const {
    std::lock_guard lock(savesLock_);
    return saveMillis_;
  }

 private:
  struct Peer {
    std::string address;
    uid_t user;
  };
  static Peer PeerOf(int n) {
    return {"127.0.0." + std::to_string(10 + n % kPeers), uid_t(kFirstPeerUser + n % kPeers)};
  }

  void Launch(std::function<void()> work) {
    ++running_;
    threads_.emplace_back([this, work = std::move(work)] {
      work();
      --running_;
    });
  }
  void Hold(std::unique_ptr<FramedClient> client) {
    std::lock_guard lock(heldLock_);
    held_.push_back(std::move(client));
  }
  std::unique_ptr<FramedClient> Connect(const Peer& peer) {
    auto client = std::make_unique<FramedClient>(port_, peer.address.c_str(), peer.user);
    client->LimitSends(std::chrono::seconds(10));
    return client;
  }
  // A client's first connection, counted for the start.
  std::unique_ptr<FramedClient> ConnectFirst(const Peer& peer) {
    auto client = Connect(peer);
    connected_.count_down();
    return client;
  }

  // All but the last byte of a request of the largest size; the connection is kept.
  void Partial(const Peer& peer) {
    auto client = ConnectFirst(peer);
    const std::size_t payload = ipframe::kMaxRequestPayload;
    std::string head = ipframe::Header(payload);
    head += ipframe::kPrefix;
    head += '1';
    const std::string block(1 << 20, 'P');
    std::size_t sent = head.size() - ipframe::kHeaderLength;
    bool open = client->SendRaw(head);
    while (open && sent + block.size() < payload) {
      open = client->SendRaw(block);
      sent += block.size();
    }
    if (open) client->SendRaw(std::string(payload - sent - 1, 'P'));
    Hold(std::move(client));
  }

  // Requests whose replies are never read: small ones, and for some large pictures.
  void Unread(const Peer& peer, int i) {
    auto client = ConnectFirst(peer);
    std::string burst;
    auto add = [&burst](const std::string& text) {
      std::string payload(ipframe::kPrefix);
      payload += '1';
      payload += text;
      payload += '\0';
      burst += ipframe::Frame(payload);
    };
    if (i % 8 == 0) {
      std::optional<std::string> created = client->Request("CREATELABEL unread.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0",
                                                           kAnswerWait);
      std::optional<std::string> field = client->Request("ADDNEWFIELD 1 10 20 300 80 T 1 Unread", kAnswerWait);
      for (int k = 0; created && field && k < 20; ++k) add("GETLABELOBJECT " + *field + " 1500 1500 255");
    }
    for (int k = 0; k < 2000; ++k) add("GETLABELDIR");
    client->SendRaw(burst);
    Hold(std::move(client));
  }

  // Words of the vocabulary in random order with garbage arguments; a connection the server
  // ends or that stops answering is replaced.
  void Random(const Peer& peer, int i) {
    std::mt19937 random(std::uint32_t(7919 * i + 17));
    const std::span<const CommandEntry> words = CommandVocabulary();
    auto client = ConnectFirst(peer);
    for (int k = 0; k < kRandomWords; ++k) {
      const CommandEntry& e = words[random() % words.size()];
      if (StartsJob(e.word)) continue;
      std::string text = e.word;
      const int count = int(random() % 7);
      for (int a = 0; a < count; ++a) text += ' ' + Garbage(random);
      ++wordsSent_;
      const char channel = e.kind == CommandKind::kRequest ? '1' : '0';
      if (!client->Send(channel, text) || !client->Answer(kAnswerWait)) client = Connect(peer);
    }
  }

  // A session that creates a label, adds a field, prints it and deletes its file, a few times.
  void Labels(const Peer& peer, int i) {
    auto client = ConnectFirst(peer);
    const std::string name = "storm" + std::to_string(i) + ".lblu";
    for (int round = 0; round < kLabelRounds; ++round) {
      if (client->Request("CREATELABEL " + name + " 1 DrvZpl 0 800 500 1 1 0 0 0 0", kAnswerWait) != "1" ||
          client->Request("ADDNEWFIELD 1 10 20 300 80 T 1 Storm" + std::to_string(round), kAnswerWait) == "-1") {
        client = Connect(peer);
        continue;
      }
      const auto asked = std::chrono::steady_clock::now();
      const bool saved = client->Execute("SAVE 0 " + name, kAnswerWait) == "1";
      if (saved) {
        std::lock_guard lock(savesLock_);
        saveMillis_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
      }
      if (!saved) {
        client = Connect(peer);
        continue;
      }
      if (client->Execute("PRINT 1", kAnswerWait) == "1") ++printed_;
      client->Request("DELETELABEL " + name, kAnswerWait);
    }
  }

  // Words that start a print job: the label sessions print, with quantities of their own.
  static bool StartsJob(std::string_view word) {
    return word == "PRINT" || word == "OPENPRINT" || word == "REOPENPRINT";
  }

  static std::string Garbage(std::mt19937& random) {
    static const char* const kTokens[] = {"0",  "1",       "-1", "2147483647", "-2147483648", "99999999999999999999",
                                          "T",  "\"",      "\"\"", "%s%n%x",   "../../../../etc/passwd",
                                          "/", "IP:127.0.0.1:1", "COM1", "1e308", "0x7fffffff"};
    switch (random() % 4) {
      case 0:
        return std::string(std::size_t(1 + random() % 3000), char('A' + random() % 26));
      case 1: {
        // any bytes but the zero that ends a message's text
        std::string bytes(std::size_t(1 + random() % 40), ' ');
        for (char& ch : bytes) ch = char(1 + random() % 255);
        return bytes;
      }
      default:
        return kTokens[random() % std::size(kTokens)];
    }
  }

  const int port_;
  std::vector<std::thread> threads_;
  std::atomic<int> running_{0};
  std::latch connected_{kActive};
  std::atomic<int> printed_{0}, wordsSent_{0};
  std::mutex heldLock_;
  std::vector<std::unique_ptr<FramedClient>> held_;
  mutable std::mutex savesLock_;
  std::vector<double> saveMillis_;
};

}  // namespace printservertest
