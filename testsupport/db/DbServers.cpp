#include "testsupport/db/DbServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "testsupport/TempFolder.h"

namespace testsupport::db {

namespace fs = std::filesystem;

namespace {

fs::path MakeDir(const char* prefix) {
  std::string templ = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  return templ;
}

std::string Run(const std::string& cmd) {
  int status = 0;
  std::string out = RunCommand(cmd + " 2>&1", &status);
  if (status != 0) throw std::runtime_error("command failed: " + cmd + "\n" + out);
  return out;
}

std::string ReadLog(const fs::path& p) {
  std::string s = ReadAll(p);
  return s.size() > 4000 ? s.substr(s.size() - 4000) : s;
}

fs::path PostgresBin() {
  fs::path best;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
    if (fs::exists(e.path() / "bin" / "pg_ctl") && e.path() > best) best = e.path();
  if (best.empty()) throw std::runtime_error("PostgreSQL server binaries not found under /usr/lib/postgresql");
  return best / "bin";
}

// As root the PostgreSQL tools run as the postgres account, which owns the folder.
std::string AsPostgres(const std::string& cmd) {
  if (geteuid() != 0) return cmd;
  return "runuser -u postgres -- " + cmd;
}

}  // namespace

PostgresServer::~PostgresServer() {
  try {
    Stop();
  } catch (...) {
  }
}

void PostgresServer::Start() {
  bin_ = PostgresBin();
  dir_ = MakeDir("ovnpg");
  if (geteuid() == 0) {
    passwd* pw = getpwnam("postgres");
    if (!pw) throw std::runtime_error("no postgres account to run the server as");
    if (chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) throw std::runtime_error("chown failed");
  }
  fs::path data = dir_ / "data";
  Run(AsPostgres(ShellQuote((bin_ / "initdb").string()) + " -D " + ShellQuote(data.string()) +
                 " -A trust -U postgres -E UTF8 --locale=C --no-sync"));
  port_ = FreeLoopbackPort();
  std::string opts = "-p " + std::to_string(port_) + " -k " + dir_.string() +
                     " -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off";
  try {
    Run(AsPostgres(ShellQuote((bin_ / "pg_ctl").string()) + " -D " + ShellQuote(data.string()) + " -l " +
                   ShellQuote((dir_ / "log").string()) + " -w -t 60 -o " + ShellQuote(opts) + " start"));
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(e.what()) + "\n" + ReadLog(dir_ / "log"));
  }
  running_ = true;
  std::string psql = ShellQuote((bin_ / "psql").string()) + " -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p " +
                     std::to_string(port_) + " -U postgres -d postgres -c ";
  Run(psql + ShellQuote(std::string("CREATE USER ") + kUser + " PASSWORD '" + kPassword + "'"));
  Run(psql + ShellQuote(std::string("CREATE DATABASE ") + kDatabase + " OWNER " + kUser));
}

std::string PostgresServer::Exec(const std::string& sql) const {
  return Run(ShellQuote((bin_ / "psql").string()) + " -X -q -A -t -F " + ShellQuote("\x1f") +
             " -v ON_ERROR_STOP=1 -h 127.0.0.1 -p " + std::to_string(port_) + " -U " + kUser + " -d " + kDatabase +
             " -c " + ShellQuote(sql));
}

void PostgresServer::Stop() {
  if (running_) {
    int status = 0;
    RunCommand(AsPostgres(ShellQuote((bin_ / "pg_ctl").string()) + " -D " + ShellQuote((dir_ / "data").string()) +
                          " -m immediate -w stop") +
                   " >/dev/null 2>&1",
               &status);
    running_ = false;
  }
  if (!dir_.empty()) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    dir_.clear();
  }
}

MariaDbServer::~MariaDbServer() {
  try {
    Stop();
  } catch (...) {
  }
}

void MariaDbServer::Start() {
  dir_ = MakeDir("ovnmaria");
  fs::path data = dir_ / "data";
  // Temporary tables in a folder of this server's own: several test runs share /tmp.
  fs::path tmp = dir_ / "tmp";
  fs::create_directories(tmp);
  std::string tmpdir = " --tmpdir=" + ShellQuote(tmp.string());
  std::string user = geteuid() == 0 ? " --user=root" : "";
  Run("mariadb-install-db --no-defaults --datadir=" + ShellQuote(data.string()) + user + tmpdir +
      " --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve");
  port_ = FreeLoopbackPort();
  fs::path sock = dir_ / "sock";
  std::string cmd = "mariadbd --no-defaults --datadir=" + ShellQuote(data.string()) + user + tmpdir +
                    " --socket=" + ShellQuote(sock.string()) + " --port=" + std::to_string(port_) +
                    " --bind-address=127.0.0.1 --skip-name-resolve --skip-log-bin --innodb-buffer-pool-size=16M" +
                    " --innodb-log-file-size=8M --pid-file=" + ShellQuote((dir_ / "pid").string()) +
                    " --log-error=" + ShellQuote((dir_ / "log").string());
  Run("nohup " + cmd + " >/dev/null 2>&1 </dev/null &");
  running_ = true;
  std::string ping =
      "mariadb-admin --no-defaults --socket=" + ShellQuote(sock.string()) + " -u root ping >/dev/null 2>&1";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    int status = 1;
    RunCommand(ping, &status);
    if (status == 0) break;
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("MariaDB did not start\n" + ReadLog(dir_ / "log"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::string pw = std::string(kPassword);
  std::string setup = std::string("CREATE DATABASE ") + kDatabase + " CHARACTER SET utf8mb4; CREATE USER '" + kUser +
                      "'@'127.0.0.1' IDENTIFIED BY '" + pw + "'; GRANT ALL ON " + kDatabase + ".* TO '" + kUser +
                      "'@'127.0.0.1';";
  Run("mariadb --no-defaults --socket=" + ShellQuote(sock.string()) + " -u root -e " + ShellQuote(setup));
}

std::string MariaDbServer::Exec(const std::string& sql) const {
  return Run("mariadb --no-defaults --batch --skip-column-names --socket=" + ShellQuote((dir_ / "sock").string()) +
             " -u root " + kDatabase + " -e " + ShellQuote(sql));
}

void MariaDbServer::Stop() {
  if (running_) {
    int status = 0;
    RunCommand("mariadb-admin --no-defaults --socket=" + ShellQuote((dir_ / "sock").string()) +
                   " -u root shutdown >/dev/null 2>&1",
               &status);
    // Wait for the server to let go of its folder.
    for (int i = 0; i < 100 && fs::exists(dir_ / "pid"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    running_ = false;
  }
  if (!dir_.empty()) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    dir_.clear();
  }
}

}  // namespace testsupport::db
