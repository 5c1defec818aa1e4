#include "platform/odbc/UserDataSource.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/odbc/OdbcHeaders.h"

namespace plat::odbc {

namespace {

// The installer's configuration mode is one setting of the whole process.
std::mutex& InstallerLock() {
  static std::mutex lock;
  return lock;
}

// Sets the user mode for the life of the object and puts the old one back.
class UserMode {
 public:
  UserMode() {
    SQLGetConfigMode(&old_);
    SQLSetConfigMode(ODBC_USER_DSN);
  }
  ~UserMode() { SQLSetConfigMode(old_); }
  UserMode(const UserMode&) = delete;
  UserMode& operator=(const UserMode&) = delete;

 private:
  UWORD old_ = ODBC_BOTH_DSN;
};

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

std::string InstallerError() {
  std::string all;
  for (WORD i = 1; i <= 8; ++i) {
    DWORD code = 0;
    char text[SQL_MAX_MESSAGE_LENGTH] = {};
    WORD length = 0;
    if (SQLInstallerError(i, &code, text, sizeof text, &length) != SQL_SUCCESS) break;
    if (!all.empty()) all += "; ";
    all += text;
  }
  return all.empty() ? std::string("the ODBC installer refused the data source") : all;
}

std::vector<std::string> InstalledDrivers() {
  for (int size = 4096; size <= (1 << 20); size *= 4) {
    std::string buf(std::size_t(size), '\0');
    WORD used = 0;
    if (!SQLGetInstalledDrivers(buf.data(), WORD(std::min(size, 65535)), &used)) return {};
    if (int(used) + 2 >= size && size < 65535) continue;
    std::vector<std::string> names;
    for (const char* p = buf.data(); p < buf.data() + buf.size() && *p;) {
      names.emplace_back(p);
      p += names.back().size() + 1;
    }
    return names;
  }
  return {};
}

}  // namespace

std::string FindInstalledDriver(const std::vector<std::string_view>& words) {
  std::lock_guard<std::mutex> lock(InstallerLock());
  for (const std::string& name : InstalledDrivers()) {
    char library[1024] = {};
    SQLGetPrivateProfileString(name.c_str(), "Driver", "", library, sizeof library, "odbcinst.ini");
    const std::string text = Upper(name) + " " + Upper(library);
    for (std::string_view w : words)
      if (text.find(Upper(std::string(w))) != std::string::npos) return name;
  }
  return {};
}

std::string UserDataSourceDatabase(const std::string& name) {
  std::lock_guard<std::mutex> lock(InstallerLock());
  UserMode mode;
  char value[4096] = {};
  const int n = SQLGetPrivateProfileString(name.c_str(), "Database", "", value, sizeof value, "odbc.ini");
  return n > 0 ? std::string(value, std::size_t(n)) : std::string();
}

bool WriteUserDataSource(const std::string& name, const std::string& driver, const std::string& database,
                         std::string& error) {
  error.clear();
  // a name the file format cannot hold, or a value that would start a line of its own
  if (name.empty() || !SQLValidDSN(name.c_str()) || name.find_first_of("[]\r\n") != std::string::npos ||
      database.find_first_of("\r\n") != std::string::npos || driver.empty()) {
    error = "the data source name or file cannot be written";
    return false;
  }
  std::lock_guard<std::mutex> lock(InstallerLock());
  UserMode mode;
  if (!SQLWriteDSNToIni(name.c_str(), driver.c_str()) ||
      !SQLWritePrivateProfileString(name.c_str(), "Database", database.c_str(), "odbc.ini")) {
    error = InstallerError();
    return false;
  }
  return true;
}

}  // namespace plat::odbc
