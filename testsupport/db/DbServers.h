// Database servers for tests, started on loopback in a temporary folder and stopped (with
// the folder removed) when the object goes. Start() throws with the server's log when a
// server cannot start: a test that needs a server fails, it does not skip.
#pragma once
#include <filesystem>
#include <string>

#include "testsupport/PeerListener.h"

namespace testsupport::db {

// Account and database every server is filled with.
inline constexpr const char* kUser = "orvane";
inline constexpr const char* kPassword = "Orvane-Pw1";
inline constexpr const char* kDatabase = "shop";

class PostgresServer {
 public:
  PostgresServer() = default;
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  void Start();
  void Stop();
  int port() const { return port_; }
  // Runs SQL as the test user in the test database through psql; throws on failure.
  // Rows come one a line, fields separated by the unit separator (0x1F).
  std::string Exec(const std::string& sql) const;

 private:
  std::filesystem::path dir_;
  std::filesystem::path bin_;
  int port_ = 0;
  bool running_ = false;
};

class MariaDbServer {
 public:
  MariaDbServer() = default;
  ~MariaDbServer();
  MariaDbServer(const MariaDbServer&) = delete;
  MariaDbServer& operator=(const MariaDbServer&) = delete;

  void Start();
  void Stop();
  int port() const { return port_; }
  // Rows come one a line, fields separated by tabs, null as NULL.
  std::string Exec(const std::string& sql) const;

 private:
  std::filesystem::path dir_;
  int port_ = 0;
  bool running_ = false;
};

}  // namespace testsupport::db
