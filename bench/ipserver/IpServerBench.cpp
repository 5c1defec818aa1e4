// 100 clients on loopback at once, each on its own connection sending status requests to
// OvnPrintServer started as a user starts it, a program of its own, against a plain C echo
// server (also a program of its own) measured in the same run: rounds alternate, so the
// load of the machine weighs on both. Prints the 99th percentile of the reply times and its
// ratio to the echo server's; the goal is under 10 ms. The clients run in a process of
// their own too, as real clients do.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/FramedSocket.h"
#include "bench/common/Interleaved.h"
#include "bench/common/PrintServerProcess.h"
#include "engine/remote/IpFraming.h"

namespace {

using benchutil::Connect;
using benchutil::ReadMessage;
using benchutil::SendAll;

constexpr int kClients = 100;
constexpr int kRequestsPerClient = 50;
constexpr int kRounds = 5;
std::atomic<int> failures{0};
const std::string kRequest = std::string("__%%ip:1PRNSTAT") + '\0';

// Reply times in microseconds of every request of every client after its first; the
// first replies (connection and session set-up included) go to `first`.
std::vector<double> RunClients(int port, std::vector<double>& first) {
  std::vector<std::vector<double>> times(kClients);
  std::vector<double> firsts(kClients, 0.0);
  // Clients that wait block: spinning ones would take the processors the server needs.
  std::latch ready(kClients + 1), warm(kClients);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      const int fd = Connect(port);
      ready.arrive_and_wait();
      if (fd < 0) {
        ++failures;
        warm.count_down();
        return;
      }
      const std::string message = ipframe::Frame(kRequest);
      std::string payload;
      // the first exchange also waits for the connection's session to be made: timed apart
      const auto first = std::chrono::steady_clock::now();
      if (!SendAll(fd, message) || !ReadMessage(fd, payload)) {
        ++failures;
        ::close(fd);
        warm.count_down();
        return;
      }
      firsts[std::size_t(i)] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - first).count();
      warm.arrive_and_wait();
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
  ready.arrive_and_wait();
  for (auto& c : clients) c.join();
  first.insert(first.end(), firsts.begin(), firsts.end());
  std::vector<double> all;
  for (auto& t : times) all.insert(all.end(), t.begin(), t.end());
  return all;
}

bool WriteAll(int fd, const void* data, std::size_t n) {
  for (auto* p = static_cast<const char*>(data); n > 0;) {
    const ssize_t w = ::write(fd, p, n);
    if (w <= 0) return false;
    p += w;
    n -= std::size_t(w);
  }
  return true;
}

bool ReadAll(int fd, void* data, std::size_t n) {
  for (auto* p = static_cast<char*>(data); n > 0;) {
    const ssize_t r = ::read(fd, p, n);
    if (r <= 0) return false;
    p += r;
    n -= std::size_t(r);
  }
  return true;
}

bool WriteTimes(int fd, const std::vector<double>& v) {
  const std::size_t n = v.size();
  return WriteAll(fd, &n, sizeof n) && WriteAll(fd, v.data(), n * sizeof(double));
}

bool ReadTimes(int fd, std::vector<double>& v) {
  std::size_t n = 0;
  if (!ReadAll(fd, &n, sizeof n) || n > std::size_t(kClients) * (kRequestsPerClient + 1)) return false;
  v.resize(n);
  return ReadAll(fd, v.data(), n * sizeof(double));
}

// The clients' process, made before the servers start any thread: it runs one round for
// every port it is sent and answers with the round's times and failures.
class ClientProcess {
 public:
  ClientProcess() {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toChild[1]);
      ::close(fromChild[0]);
      int port = 0;
      while (ReadAll(toChild[0], &port, sizeof port)) {
        std::vector<double> first;
        failures = 0;
        const std::vector<double> all = RunClients(port, first);
        const int failed = failures;
        if (!WriteTimes(fromChild[1], all) || !WriteTimes(fromChild[1], first) ||
            !WriteAll(fromChild[1], &failed, sizeof failed))
          break;
      }
      ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    commands_ = toChild[1];
    results_ = fromChild[0];
    if (pid_ < 0) Close();
  }
  ~ClientProcess() {
    Close();
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool Running() const { return commands_ >= 0; }
  // The round's reply times after each client's first; the first ones are added to `first`.
  std::vector<double> Round(int port, std::vector<double>& first) {
    std::vector<double> all, firsts;
    int failed = 0;
    if (!WriteAll(commands_, &port, sizeof port) || !ReadTimes(results_, all) || !ReadTimes(results_, firsts) ||
        !ReadAll(results_, &failed, sizeof failed)) {
      failures += kClients;
      return {};
    }
    failures += failed;
    first.insert(first.end(), firsts.begin(), firsts.end());
    return all;
  }

 private:
  void Close() {
    if (commands_ >= 0) ::close(commands_);
    if (results_ >= 0) ::close(results_);
    commands_ = results_ = -1;
  }
  pid_t pid_ = -1;
  int commands_ = -1, results_ = -1;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

// A server program started and answering on `port`; -1 when it never answered.
pid_t StartServer(const std::vector<std::string>& command, int port) {
  const pid_t pid = benchutil::Spawn(command);
  if (pid < 0) return -1;
  if (benchutil::MillisToFirstAnswer(std::chrono::steady_clock::now(), port, ipframe::Frame(kRequest)) < 0) {
    benchutil::Stop(pid);
    return -1;
  }
  return pid;
}

}  // namespace

int main() {
  ClientProcess clients;
  if (!clients.Running()) {
    std::fprintf(stderr, "the clients' process did not start\n");
    return 1;
  }
  benchutil::PrintServerInstallation inst;
  const int serverPort = benchutil::FreePort(), echoPort = benchutil::FreePort();
  inst.Listen(serverPort);
  const pid_t server = inst.Made() ? StartServer(inst.Command(), serverPort) : -1;
  const pid_t echo = StartServer(benchutil::EchoServerCommand(echoPort), echoPort);
  if (server < 0 || echo < 0) {
    std::fprintf(stderr, "IpServerBench: %s did not answer\n", server < 0 ? "OvnPrintServer" : "the echo server");
    benchutil::Stop(server);
    benchutil::Stop(echo);
    return 1;
  }
  std::vector<double> engine, plain, engineFirst, plainFirst, ratios;
  for (int r = 0; r < kRounds; ++r) {
    auto e = clients.Round(serverPort, engineFirst);
    auto p = clients.Round(echoPort, plainFirst);
    const double anchor = Percentile(p, 0.99);
    if (anchor > 0) ratios.push_back(Percentile(e, 0.99) / anchor);
    engine.insert(engine.end(), e.begin(), e.end());
    plain.insert(plain.end(), p.begin(), p.end());
  }
  benchutil::Stop(server);
  benchutil::Stop(echo);
  const double p99 = Percentile(engine, 0.99) / 1000.0, reference = Percentile(plain, 0.99) / 1000.0;
  std::printf("IpServerBench: %d clients x %d status requests x %d rounds\n", kClients, kRequestsPerClient, kRounds);
  std::printf("  OvnPrintServer p99 %.3f ms (median %.3f ms, %zu replies)\n", p99, Percentile(engine, 0.5) / 1000.0,
              engine.size());
  std::printf("  anchor plain C echo server p99 %.3f ms (median %.3f ms)\n", reference,
              Percentile(plain, 0.5) / 1000.0);
  std::printf("  first reply of a connection (session made on connect): OvnPrintServer p99 %.3f ms, "
              "anchor plain C echo server p99 %.3f ms\n",
              Percentile(engineFirst, 0.99) / 1000.0, Percentile(plainFirst, 0.99) / 1000.0);
  if (failures) std::printf("  %d clients failed\n", failures.load());
  std::printf("  OvnPrintServer p99 / anchor plain C echo server p99 %.2f (median of %zu alternating rounds); goal p99 "
              "under 10 ms: %s\n",
              benchutil::Median(ratios), ratios.size(), p99 < 10.0 ? "met" : "NOT met");
  return 0;
}
