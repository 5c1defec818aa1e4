#include "testsupport/db/OdbcTestConfig.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>

namespace testsupport::db {

namespace fs = std::filesystem;

namespace {

std::mutex gMutex;
using Sources = std::map<std::string, std::map<std::string, std::string>>;
Sources gSources;
Sources gUserSources;

void WriteSources(const fs::path& file, const Sources& sources) {
  std::ofstream out(file, std::ios::trunc);
  for (const auto& [name, values] : sources) {
    out << "[" << name << "]\n";
    for (const auto& [k, v] : values) out << k << "=" << v << "\n";
    out << "\n";
  }
}

}  // namespace

fs::path OdbcDriverFolder() {
  for (const char* d : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"})
    if (fs::exists(fs::path(d) / "libsqlite3odbc.so")) return d;
  throw std::runtime_error("ODBC driver folder not found (libsqliteodbc missing)");
}

// Removes the configuration folder when the process ends.
struct ConfigFolder {
  fs::path path;
  ~ConfigFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& UseTestOdbcConfig() {
  static const ConfigFolder folder{[] {
    fs::path drivers = OdbcDriverFolder();
    for (const char* lib : {"libsqlite3odbc.so", "psqlodbcw.so", "libmaodbc.so"})
      if (!fs::exists(drivers / lib)) throw std::runtime_error(std::string("ODBC driver missing: ") + lib);
    std::string templ = (fs::temp_directory_path() / "ovnodbc-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    fs::path dir = templ;
    std::ofstream inst(dir / "odbcinst.ini");
    inst << "[" << kSqliteDriver << "]\nDriver=" << (drivers / "libsqlite3odbc.so").string() << "\n\n";
    inst << "[" << kPostgresDriver << "]\nDriver=" << (drivers / "psqlodbcw.so").string() << "\n\n";
    inst << "[" << kMariaDbDriver << "]\nDriver=" << (drivers / "libmaodbc.so").string() << "\n\n";
    // Servers and files of these kinds are not made here: they serve the failure paths.
    if (fs::exists(drivers / "libtdsodbc.so"))
      inst << "[" << kFreeTdsDriver << "]\nDriver=" << (drivers / "libtdsodbc.so").string() << "\n\n";
    if (fs::exists(drivers / "libmdbodbcW.so"))
      inst << "[" << kMdbToolsDriver << "]\nDriver=" << (drivers / "libmdbodbcW.so").string() << "\n\n";
    inst.close();
    std::ofstream(dir / "odbc.ini").close();
    std::ofstream(dir / "user.ini").close();
    // Data sources are the system ones; the user file is apart so tests can fill it alone.
    setenv("ODBCSYSINI", dir.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (dir / "user.ini").c_str(), 1);
    return dir;
  }()};
  return folder.path;
}

void AddDataSource(const std::string& name, const std::map<std::string, std::string>& values) {
  const fs::path& folder = UseTestOdbcConfig();
  std::lock_guard<std::mutex> lock(gMutex);
  gSources[name] = values;
  WriteSources(folder / "odbc.ini", gSources);
}

void AddUserDataSource(const std::string& name, const std::map<std::string, std::string>& values) {
  const fs::path& folder = UseTestOdbcConfig();
  std::lock_guard<std::mutex> lock(gMutex);
  gUserSources[name] = values;
  WriteSources(folder / "user.ini", gUserSources);
}

}  // namespace testsupport::db
