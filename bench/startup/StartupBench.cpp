// The print server as a user starts it (OvnPrintServer over a fresh installation in a
// temporary folder) until it answers its first request over loopback TCP, against the same
// start of a plain C echo server (a program of a few dozen lines with only the C library,
// built with the benchmarks), measured in rounds that alternate the two. Prints the
// medians, their ratio and the goals (under 100 ms, at most 5 x the echo server's).
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/Interleaved.h"
#include "bench/common/PrintServerProcess.h"
#include "engine/remote/IpFraming.h"

namespace {

constexpr int kRounds = 7;

// From the start of the program to the answer of its first request; negative when it
// never answered.
double StartToFirstAnswer(const std::vector<std::string>& args, int port) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = benchutil::Spawn(args);
  if (pid < 0) return -1;
  const std::string request = ipframe::Frame(std::string(ipframe::kPrefix) + "1GETLABELDIR" + '\0');
  const double ms = benchutil::MillisToFirstAnswer(start, port, request);
  benchutil::Stop(pid);
  return ms;
}

}  // namespace

int main() {
  benchutil::PrintServerInstallation inst;
  if (!inst.Made()) return 1;
  std::vector<double> engine, echo, ratios;
  int failed = 0;
  for (int round = 0; round < kRounds; ++round) {
    const int echoPort = benchutil::FreePort();
    const double e = StartToFirstAnswer(benchutil::EchoServerCommand(echoPort), echoPort);
    const int port = benchutil::FreePort();
    inst.Listen(port);
    const double s = StartToFirstAnswer(inst.Command(), port);
    if (e < 0 || s < 0) {
      ++failed;
      continue;
    }
    engine.push_back(s);
    echo.push_back(e);
    ratios.push_back(s / e);
  }
  if (engine.empty()) {
    std::fprintf(stderr, "StartupBench: the print server never answered\n");
    return 1;
  }
  const double median = benchutil::Median(engine);
  std::printf("start-up to the first answered request: OvnPrintServer %.1f ms, anchor plain C echo server %.1f ms "
              "(medians of %zu alternating rounds%s); ratio %.1f; goal under 100 ms: %s; goal at most 5 x the anchor: "
              "%s\n",
              median, benchutil::Median(echo), engine.size(), failed ? ", some failed" : "", benchutil::Median(ratios),
              median < 100 ? "met" : "not met", benchutil::Median(ratios) <= 5 ? "met" : "not met");
  return 0;
}
