// 100 clients on loopback at once, each on its own connection sending status requests to
// the engine's TCP server without a user interface, against a plain framed echo server
// measured in the same run: rounds alternate, so the load of the machine weighs on both.
// Prints the 99th percentile of the reply times and its ratio to the echo server's; the
// goal is under 10 ms.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/FramedSocket.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/remote/IpFraming.h"
#include "engine/remote/IpServer.h"

namespace {

using benchutil::Connect;
using benchutil::ReadMessage;
using benchutil::SendAll;

constexpr int kClients = 100;
constexpr int kRequestsPerClient = 50;
constexpr int kRounds = 3;
std::atomic<int> failures{0};
const std::string kRequest = std::string("__%%ip:1PRNSTAT") + '\0';

// The reference: a thread per connection that answers every message with a framed reply
// of the same length as the engine's status answer.
class EchoServer {
 public:
  EchoServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, SOMAXCONN);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    accept_ = std::thread([this] {
      for (;;) {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        const int one = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        workers_.emplace_back([c] {
          std::string payload;
          const std::string answer = ipframe::Frame(std::string("__%%ip:1READY") + '\0');
          while (ReadMessage(c, payload))
            if (!SendAll(c, answer)) break;
          ::close(c);
        });
      }
    });
  }
  ~EchoServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    accept_.join();
    for (auto& w : workers_) w.join();
  }
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread accept_;
  std::vector<std::thread> workers_;
};

// Reply times in microseconds of every request of every client after its first; the
// first replies (connection and session set-up included) go to `first`.
std::vector<double> Round(int port, std::vector<double>& first) {
  std::vector<std::vector<double>> times(kClients);
  std::vector<double> firsts(kClients, 0.0);
  std::atomic<int> ready{0}, warm{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      const int fd = Connect(port);
      ++ready;
      while (!go) std::this_thread::yield();
      if (fd < 0) {
        ++failures;
        return;
      }
      const std::string message = ipframe::Frame(kRequest);
      std::string payload;
      // the first exchange also waits for the connection's session to be made: timed apart
      const auto first = std::chrono::steady_clock::now();
      if (!SendAll(fd, message) || !ReadMessage(fd, payload)) {
        ++failures;
        ::close(fd);
        return;
      }
      firsts[std::size_t(i)] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - first).count();
      ++warm;
      while (warm < kClients) std::this_thread::yield();
      for (int r = 0; r < kRequestsPerClient; ++r) {
        const auto start = std::chrono::steady_clock::now();
        if (!SendAll(fd, message) || !ReadMessage(fd, payload)) {
          ++failures;
          break;
        }
        times[std::size_t(i)].push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      }
      ::close(fd);
    });
  }
  while (ready < kClients) std::this_thread::yield();
  go = true;
  for (auto& c : clients) c.join();
  first.insert(first.end(), firsts.begin(), firsts.end());
  std::vector<double> all;
  for (auto& t : times) all.insert(all.end(), t.begin(), t.end());
  return all;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

}  // namespace

int main() {
  CSetupData setup;
  CWorkspace workspace;
  workspace.WS_Init(nullptr, &setup.Data(), nullptr);
  COVNipServer server(&workspace);
  server.SetSetupData(&setup);
  if (!server.StartServer(-1, 1, 0)) {
    std::fprintf(stderr, "the engine's server did not start\n");
    return 1;
  }
  EchoServer echo;
  std::vector<double> engine, plain, engineFirst, plainFirst;
  for (int r = 0; r < kRounds; ++r) {
    auto e = Round(server.Port(), engineFirst);
    auto p = Round(echo.Port(), plainFirst);
    engine.insert(engine.end(), e.begin(), e.end());
    plain.insert(plain.end(), p.begin(), p.end());
  }
  server.StopServer();
  const double p99 = Percentile(engine, 0.99) / 1000.0, reference = Percentile(plain, 0.99) / 1000.0;
  std::printf("IpServerBench: %d clients x %d status requests x %d rounds\n", kClients, kRequestsPerClient, kRounds);
  std::printf("  engine server p99 %.3f ms (median %.3f ms, %zu replies)\n", p99, Percentile(engine, 0.5) / 1000.0,
              engine.size());
  std::printf("  framed echo   p99 %.3f ms (median %.3f ms)\n", reference, Percentile(plain, 0.5) / 1000.0);
  std::printf("  first reply of a connection (session made on connect): engine p99 %.3f ms, echo p99 %.3f ms\n",
              Percentile(engineFirst, 0.99) / 1000.0, Percentile(plainFirst, 0.99) / 1000.0);
  if (failures) std::printf("  %d clients failed\n", failures.load());
  std::printf("  ratio %.2f; goal p99 under 10 ms: %s\n", reference > 0 ? p99 / reference : 0.0,
              p99 < 10.0 ? "met" : "NOT met");
  return 0;
}
