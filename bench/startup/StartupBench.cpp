// The print server as a user starts it (OvnPrintServer over a fresh installation in a
// temporary folder) until it answers its first request over loopback TCP, against the same
// start of a plain framed echo server (this program started again in its echo role),
// measured in rounds that alternate the two. Prints the medians, their ratio and the goal
// (under 100 ms).
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/FramedSocket.h"
#include "bench/common/Interleaved.h"
#include "engine/remote/IpFraming.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

using benchutil::Connect;
using benchutil::ReadMessage;
using benchutil::SendAll;

constexpr int kRounds = 7;

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}


// The echo role: answers every message of every connection until killed.
int Echo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(std::uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) return 1;
  const std::string answer = ipframe::Frame(std::string(ipframe::kPrefix) + "1/tmp" + '\0');
  for (;;) {
    const int c = ::accept(fd, nullptr, nullptr);
    if (c < 0) return 1;
    std::string payload;
    while (ReadMessage(c, payload) && SendAll(c, answer)) {
    }
    ::close(c);
  }
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A program folder with the engine library, the server and OvnRoot.ini, and a setup folder
// with the settings and an empty printer model catalogue, as the installation lays them out.
struct Installation {
  fs::path root;
  explicit Installation(const fs::path& dir) : root(dir) {
    fs::create_directories(root / "program");
    fs::create_directories(root / "setup");
    fs::create_directories(root / "data");
    for (const char* file : {"LabelEngine.so", "OvnPrintServer"})
      fs::create_symlink(fs::path(OVN_BIN_DIR) / file, root / "program" / file);
    std::ofstream(root / "setup" / "Ovn.ini", std::ios::binary) << ReadFile(fs::path(OVN_SOURCE_DIR) / "data/setup/Ovn.ini");
    const std::string models = "/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                               "c.execute('create table Models(Name text)'); c.commit()\" '" +
                               (root / "setup" / "OvnPrinters.dta").string() + "'";
    if (std::system(models.c_str()) != 0) std::fprintf(stderr, "StartupBench: no printer model catalogue\n");
  }
  // The port the next start listens on.
  void Listen(int port) {
    std::ofstream(root / "program" / "OvnRoot.ini", std::ios::binary)
        << "[Orvane]\r\nSetupFiles=" << (root / "setup").string() << "\r\nDllPath=" << OVN_BIN_DIR
        << "\r\nIpServerPort=" << port << "\r\n";
  }
};

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// From the start of the program to the answer of its first request; negative when it
// never answered.
double StartToFirstAnswer(const std::vector<std::string>& args, int port) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = Spawn(args);
  if (pid < 0) return -1;
  double ms = -1;
  const std::string request = ipframe::Frame(std::string(ipframe::kPrefix) + "1GETLABELDIR" + '\0');
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    const int fd = Connect(port);
    if (fd < 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    std::string payload;
    if (SendAll(fd, request) && ReadMessage(fd, payload))
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ::close(fd);
    break;
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--echo") == 0) return Echo(std::atoi(argv[2]));
  std::string templ = (fs::temp_directory_path() / "ovnstartbench-XXXXXX").string();
  if (!mkdtemp(templ.data())) return 1;
  const fs::path dir = templ;
  Installation inst(dir);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string server = (dir / "program" / "OvnPrintServer").string();
  const std::string env = "/usr/bin/env";
  std::vector<double> engine, echo, ratios;
  int failed = 0;
  for (int round = 0; round < kRounds; ++round) {
    const int echoPort = FreePort();
    const double e = StartToFirstAnswer({self, "--echo", std::to_string(echoPort)}, echoPort);
    const int port = FreePort();
    inst.Listen(port);
    const double s = StartToFirstAnswer(
        {env, "LD_LIBRARY_PATH=" + std::string(OVN_BIN_DIR), "XDG_DATA_HOME=" + (dir / "data").string(), server},
        port);
    if (e < 0 || s < 0) {
      ++failed;
      continue;
    }
    engine.push_back(s);
    echo.push_back(e);
    ratios.push_back(s / e);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (engine.empty()) {
    std::fprintf(stderr, "StartupBench: the print server never answered\n");
    return 1;
  }
  const double median = benchutil::Median(engine);
  std::printf("start-up to the first answered request: print server %.1f ms, echo server %.1f ms (medians of %zu "
              "alternating rounds%s); ratio %.1f; goal under 100 ms: %s\n",
              median, benchutil::Median(echo), engine.size(), failed ? ", some failed" : "",
              benchutil::Median(ratios), median < 100 ? "met" : "not met");
  return 0;
}
