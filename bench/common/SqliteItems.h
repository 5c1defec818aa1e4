// A SQLite file of numbered item rows made with the sqlite3 tool, the connection file that
// names it for the database connection module, and a private ODBC configuration, for the
// benchmarks that read rows through the module.
#pragma once
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchutil {

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline void RunOrThrow(const std::string& cmd) {
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("failed: " + cmd);
}

// The driver manager is pointed at a private configuration, never the machine's own.
inline void PrivateOdbcConfig(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  fs::path drivers;
  for (const char* d : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"})
    if (fs::exists(fs::path(d) / "libsqlite3odbc.so")) drivers = d;
  if (drivers.empty()) throw std::runtime_error("the SQLite ODBC driver is not installed");
  std::ofstream(dir / "odbcinst.ini") << "[SQLite3 ODBC Driver]\nDriver=" << (drivers / "libsqlite3odbc.so").string()
                                      << "\n";
  std::ofstream(dir / "odbc.ini").close();
  setenv("ODBCSYSINI", dir.c_str(), 1);
  setenv("ODBCINSTINI", "odbcinst.ini", 1);
  setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
}

struct ItemsDatabase {
  std::filesystem::path dir;    // private folder, removed by the caller
  std::filesystem::path db;     // rows.db: table items(id, name, price, made)
  std::filesystem::path conns;  // DbSetup with the connection "Items"
};

// `rows` items, id 1 to rows, named "Item number <id>".
inline ItemsDatabase MakeItemsDatabase(int rows) {
  namespace fs = std::filesystem;
  ItemsDatabase x;
  std::string templ = (fs::temp_directory_path() / "ovnbench-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  x.dir = templ;
  x.db = x.dir / "rows.db";
  x.conns = x.dir / "DbSetup";
  fs::create_directories(x.conns);
  PrivateOdbcConfig(x.dir);
  RunOrThrow("sqlite3 " + ShellQuote(x.db.string()) + " " +
             ShellQuote("CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, price DOUBLE, made TIMESTAMP);"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                        std::to_string(rows) +
                        ") INSERT INTO items SELECT i, 'Item number ' || i, i * 0.25, '2024-01-26 09:05:03' FROM n;"));
  const std::string dbset = (x.conns / "Items.dbset").string();
  std::string sql =
      "CREATE TABLE [Main]([Main_Name] TEXT NOT NULL DEFAULT '', [Main_Value] TEXT NOT NULL DEFAULT '');"
      "CREATE TABLE [Columns]([Columns_Key] TEXT NOT NULL DEFAULT '', [Columns_Name] TEXT NOT NULL DEFAULT '',"
      " [Columns_Value] TEXT NOT NULL DEFAULT '');"
      "INSERT INTO Main VALUES('DatabaseType','16'),('Filename','" +
      x.db.string() + "'),('Tables','items');";
  const char* cols[] = {"id", "name", "price", "made"};
  for (int i = 0; i < 4; ++i)
    sql += "INSERT INTO Columns VALUES('" + std::to_string(i + 1) + "','Name','" + cols[i] + "');";
  RunOrThrow("sqlite3 " + ShellQuote(dbset) + " " + ShellQuote(sql));
  return x;
}

// The items as the sqlite3 tool prints them; the number of lines it printed.
inline int SqliteToolLines(const ItemsDatabase& f) {
  std::string cmd = "sqlite3 -batch -noheader " + ShellQuote(f.db.string()) + " " +
                    ShellQuote("SELECT id, name, price, made FROM items");
  std::vector<char> buf(1 << 16);
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  int lines = 0;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
    for (std::size_t i = 0; i < n; ++i) lines += buf[i] == '\n';
  pclose(p);
  return lines;
}

}  // namespace benchutil
