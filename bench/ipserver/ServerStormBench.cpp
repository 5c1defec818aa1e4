// OvnPrintServer, started as a user starts it, under the storm of its tests (500 connections
// of idle, partial, unread, random and printing clients: printserver/tests/ServerStorm.h),
// three storms one after another: the reply times of a probe client's requests meanwhile
// (median, 99th percentile, most), its status request and, in turn with it, a small request
// that works on the engine's shared state (the label folder), the reply times of the storm's
// own SAVE requests, and the server's resident memory sampled through the run (its curve,
// its highest, and where it is after each storm).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/PrintServerProcess.h"
#include "engine/remote/IpFraming.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/ServerStorm.h"

namespace {

using Clock = std::chrono::steady_clock;
using printservertest::FramedClient;
using printservertest::ResidentBytes;
using printservertest::ServerStorm;

constexpr int kStorms = 3;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

void PrintTimes(const char* what, const std::vector<double>& v) {
  std::printf("  %s replies: %zu; median %.3f ms, p99 %.3f ms, most %.3f ms\n", what, v.size(), Percentile(v, 0.5),
              Percentile(v, 0.99), v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
}

double Megabytes(std::size_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

// The server's resident memory every 50 ms, with the time since the start.
class MemoryCurve {
 public:
  explicit MemoryCurve(pid_t pid) : start_(Clock::now()), reader_([this, pid] {
    while (!stop_) {
      const double at = std::chrono::duration<double>(Clock::now() - start_).count();
      {
        std::lock_guard lock(mutex_);
        samples_.emplace_back(at, Megabytes(ResidentBytes(pid)));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }) {}
  std::vector<std::pair<double, double>> Stop() {
    stop_ = true;
    reader_.join();
    return samples_;
  }

 private:
  Clock::time_point start_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::pair<double, double>> samples_;
  std::thread reader_;
};

}  // namespace

int main() {
  benchutil::PrintServerInstallation inst;
  const int port = benchutil::FreePort();
  inst.Listen(port);
  const std::string status = ipframe::Frame(std::string(ipframe::kPrefix) + "1PRNSTAT" + '\0');
  const pid_t server = inst.Made() ? benchutil::Spawn(inst.Command()) : -1;
  if (server < 0 || benchutil::MillisToFirstAnswer(Clock::now(), port, status) < 0) {
    std::fprintf(stderr, "ServerStormBench: OvnPrintServer did not answer\n");
    benchutil::Stop(server);
    return 1;
  }
  {
    // the first label, print and picture, as in the test
    FramedClient first(port);
    first.Request("CREATELABEL first.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0");
    const auto field = first.Request("ADDNEWFIELD 1 10 20 300 80 T 1 First");
    first.Execute("PRINT 1");
    if (field) first.Request("GETLABELOBJECT " + *field + " 300 80 255");
  }
  const double start = Megabytes(ResidentBytes(server));
  FramedClient probe(port, "127.0.0.250");
  MemoryCurve curve(server);
  std::vector<double> replies, folderReplies;
  std::vector<double> after, saves;
  int unanswered = 0, printed = 0;
  for (int s = 0; s < kStorms; ++s) {
    ServerStorm storm(port);
    storm.Start();
    for (bool folder = false; !storm.Done(); folder = !folder) {
      const auto asked = Clock::now();
      if (!probe.Request(folder ? "GETLABELDIR" : "PRNSTAT", std::chrono::seconds(120))) {
        ++unanswered;
        break;
      }
      (folder ? folderReplies : replies).push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
    }
    storm.Join();
    printed += storm.Printed();
    for (double ms : storm.SaveMillis()) saves.push_back(ms);
    storm.Close();
    // what the server holds once the storm's clients have gone
    std::this_thread::sleep_for(std::chrono::seconds(2));
    after.push_back(Megabytes(ResidentBytes(server)));
  }
  const auto samples = curve.Stop();
  benchutil::Stop(server);

  double peak = 0;
  for (const auto& [at, mb] : samples) peak = std::max(peak, mb);
  std::printf("ServerStormBench: %d storms of %d connections, probe from its own peer\n", kStorms,
              ServerStorm::kConnections);
  PrintTimes("probe status", replies);
  PrintTimes("probe label folder", folderReplies);
  PrintTimes("label sessions' SAVE", saves);
  std::printf("  probe requests unanswered: %d\n", unanswered);
  std::printf("  labels printed by the storms' sessions: %d\n", printed);
  std::printf("  resident memory: start %.1f MB, highest %.1f MB, after each storm", start, peak);
  for (double mb : after) std::printf(" %.1f", mb);
  std::printf(" MB\n  curve (s: MB):");
  const std::size_t step = std::max<std::size_t>(1, samples.size() / 60);
  for (std::size_t i = 0; i < samples.size(); i += step) std::printf(" %.2f:%.0f", samples[i].first, samples[i].second);
  std::printf("\n");
  return unanswered ? 1 : 0;
}
