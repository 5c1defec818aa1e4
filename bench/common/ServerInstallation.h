// The running print server for benchmarks: a temporary installation (the program folder with
// links to the server and the engine, the setup folder with the settings, the printer model
// catalogue and the printer store whose slot 1 is DrvZpl on a loopback TCP port, and the
// user's data folder), the server started in it as a user starts it, and the first
// connection it answers. The including target defines OVN_BIN_DIR and OVN_SOURCE_DIR.
#pragma once
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/BenchFiles.h"
#include "printserver/tests/FramedClient.h"

extern char** environ;

namespace benchutil {

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// rootSettings: more lines of OvnRoot.ini's section (each ending in "\r\n").
struct ServerInstallation {
  std::filesystem::path root;
  int port = FreePort();
  explicit ServerInstallation(int printerPort, const std::string& rootSettings = "") {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/orvane-serverbench-XXXXXX";
    root = ::mkdtemp(pattern);
    fs::create_directories(root / "program");
    fs::create_directories(root / "setup");
    fs::create_directories(root / "data");
    for (const char* file : {"LabelEngine.so", "OvnPrintServer"})
      fs::create_symlink(fs::path(OVN_BIN_DIR) / file, root / "program" / file);
    WriteFile(root / "program" / "OvnRoot.ini", "[Orvane]\r\nSetupFiles=" + (root / "setup").string() +
                                                    "\r\nDllPath=" + OVN_BIN_DIR + "\r\nIpServerPort=" +
                                                    std::to_string(port) + "\r\n" + rootSettings);
    WriteFile(root / "setup" / "Ovn.ini", ReadWholeFile(fs::path(OVN_SOURCE_DIR) / "data" / "setup" / "Ovn.ini"));
    const std::string script =
        "import sqlite3,sys\n"
        "c=sqlite3.connect(sys.argv[1]); c.execute('create table Models(Name text)'); c.commit()\n"
        "c=sqlite3.connect(sys.argv[2])\n"
        "c.execute('create table Printers(AppName, Number, KeyName, KeyValue)')\n"
        "c.executemany('insert into Printers values (?,?,?,?)', [('Config', '1', 'DriverName', 'DrvZpl'),"
        " ('Config', '1', 'Port', 'IP:127.0.0.1:' + sys.argv[3])]); c.commit()\n";
    WriteFile(root / "stores.py", script);
    const std::string command = "/usr/bin/python3 '" + (root / "stores.py").string() + "' '" +
                                (root / "setup" / "OvnPrinters.dta").string() + "' '" +
                                (root / "setup" / "Ovn.dbc").string() + "' " + std::to_string(printerPort);
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the printer stores were not written");
  }
  ~ServerInstallation() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  ServerInstallation(const ServerInstallation&) = delete;
  ServerInstallation& operator=(const ServerInstallation&) = delete;
};

// The server program, started as a user starts it; stopped with SIGTERM.
class ServerProcess {
 public:
  explicit ServerProcess(const ServerInstallation& inst) {
    const std::string program = (inst.root / "program" / "OvnPrintServer").string();
    const std::string data = "XDG_DATA_HOME=" + (inst.root / "data").string();
    const std::string library = std::string("LD_LIBRARY_PATH=") + OVN_BIN_DIR;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0 && std::string(*e).rfind("LD_LIBRARY_PATH=", 0) != 0)
        env.push_back(*e);
    env.push_back(const_cast<char*>(data.c_str()));
    env.push_back(const_cast<char*>(library.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ServerProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// Connects until the server answers its first request; the connection, or none after 60 s.
inline std::unique_ptr<printservertest::FramedClient> FirstAnswer(int port) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    auto client = std::make_unique<printservertest::FramedClient>(port);
    if (client->Connected() && client->Request("PRNSTAT", std::chrono::seconds(30))) return client;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return nullptr;
}

}  // namespace benchutil
