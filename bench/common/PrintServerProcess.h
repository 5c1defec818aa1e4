// The print server as a user starts it (OvnPrintServer over a fresh installation in a
// temporary folder) and the plain C echo server the server benchmarks measure it against,
// each run as a program of its own on a loopback port. For benchmarks whose CMake target
// defines OVN_BIN_DIR, OVN_SOURCE_DIR and OVN_ECHO_SERVER.
#pragma once
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/BenchFiles.h"
#include "bench/common/FramedSocket.h"

extern char** environ;

namespace benchutil {

// A program folder with the engine library, the server and OvnRoot.ini, and a setup folder
// with the settings and an empty printer model catalogue, as the installation lays them
// out; removed with the object.
class PrintServerInstallation {
 public:
  PrintServerInstallation() {
    namespace fs = std::filesystem;
    std::string templ = (fs::temp_directory_path() / "ovnserverbench-XXXXXX").string();
    if (!mkdtemp(templ.data())) return;
    root_ = templ;
    fs::create_directories(root_ / "program");
    fs::create_directories(root_ / "setup");
    fs::create_directories(root_ / "data");
    for (const char* file : {"LabelEngine.so", "OvnPrintServer"})
      fs::create_symlink(fs::path(OVN_BIN_DIR) / file, root_ / "program" / file);
    std::ofstream(root_ / "setup" / "Ovn.ini", std::ios::binary)
        << ReadWholeFile(fs::path(OVN_SOURCE_DIR) / "data/setup/Ovn.ini");
    const std::string models = "/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                               "c.execute('create table Models(Name text)'); c.commit()\" '" +
                               (root_ / "setup" / "OvnPrinters.dta").string() + "'";
    if (std::system(models.c_str()) != 0) std::fprintf(stderr, "no printer model catalogue\n");
  }
  ~PrintServerInstallation() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  PrintServerInstallation(const PrintServerInstallation&) = delete;
  PrintServerInstallation& operator=(const PrintServerInstallation&) = delete;

  bool Made() const { return !root_.empty(); }
  // The port the next start listens on.
  void Listen(int port) {
    std::ofstream(root_ / "program" / "OvnRoot.ini", std::ios::binary)
        << "[Orvane]\r\nSetupFiles=" << (root_ / "setup").string() << "\r\nDllPath=" << OVN_BIN_DIR
        << "\r\nIpServerPort=" << port << "\r\n";
  }
  // The command line that starts the server as the README does.
  std::vector<std::string> Command() const {
    return {"/usr/bin/env", "LD_LIBRARY_PATH=" + std::string(OVN_BIN_DIR), "XDG_DATA_HOME=" + (root_ / "data").string(),
            (root_ / "program" / "OvnPrintServer").string()};
  }

 private:
  std::filesystem::path root_;
};

inline std::vector<std::string> EchoServerCommand(int port) { return {OVN_ECHO_SERVER, std::to_string(port)}; }

// A program started with its output thrown away; -1 when it could not be started.
inline pid_t Spawn(const std::vector<std::string>& args) {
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

inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// Milliseconds from `start` until the server on `port` answers `request`; negative when it
// did not within 20 seconds.
inline double MillisToFirstAnswer(std::chrono::steady_clock::time_point start, int port, const std::string& request) {
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    const int fd = Connect(port);
    if (fd < 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    std::string payload;
    const bool answered = SendAll(fd, request) && ReadMessage(fd, payload);
    ::close(fd);
    if (!answered) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  return -1;
}

}  // namespace benchutil
