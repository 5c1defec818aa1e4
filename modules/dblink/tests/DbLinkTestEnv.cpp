#include "modules/dblink/tests/DbLinkTestEnv.h"

#include <cstdlib>
#include <fstream>

#include "platform/text/Codepage.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dblinktest {

namespace {

namespace fs = std::filesystem;

// unixODBC finds its configuration files once per process and keeps their paths, so every
// test of the program, these and the ones on real drivers, shares the one private ODBC folder.
fs::path OdbcFile(const char* name) { return testsupport::db::UseTestOdbcConfig() / name; }

constexpr const char* kOdbcFiles[] = {"odbcinst.ini", "odbc.ini", "user.ini"};

void WriteFile(const char* name, const std::string& text) {
  std::ofstream(OdbcFile(name), std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

DbLinkTestEnv::DbLinkTestEnv() {
  for (const char* name : kOdbcFiles) {
    std::error_code ec;
    if (fs::exists(OdbcFile(name), ec)) odbcFiles_[name] = testsupport::ReadAll(OdbcFile(name));
  }
  std::filesystem::create_directories(folder_.path() / "home");
  Set("ODBCSYSINI", testsupport::db::UseTestOdbcConfig().string());
  Set("ODBCINSTINI", "odbcinst.ini");
  Set("ODBCINI", OdbcFile("user.ini").string());
  Set("HOME", (folder_.path() / "home").string());
  Set("XDG_CONFIG_HOME", (folder_.path() / "config").string());
  Set("XDG_STATE_HOME", (folder_.path() / "state").string());
  SetDrivers({});
  SetSystemDataSources("");
  SetUserDataSources("");
}

// The driver list and data sources go back as they were: later tests open real drivers through them.
DbLinkTestEnv::~DbLinkTestEnv() {
  for (const char* name : kOdbcFiles) {
    auto it = odbcFiles_.find(name);
    if (it != odbcFiles_.end()) {
      WriteFile(name, it->second);
    } else {
      std::error_code ec;
      fs::remove(OdbcFile(name), ec);
    }
  }
  for (auto& [name, value] : saved_) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
}

void DbLinkTestEnv::Set(const char* name, const std::string& value) {
  if (!saved_.count(name)) {
    const char* old = std::getenv(name);
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  ::setenv(name, value.c_str(), 1);
}

void DbLinkTestEnv::SetDrivers(const std::vector<std::string>& drivers) {
  std::string text;
  for (const std::string& d : drivers) text += "[" + d + "]\nDescription=" + d + "\nDriver=lib" + "test.so\n\n";
  WriteFile("odbcinst.ini", text);
}

void DbLinkTestEnv::SetDriverFile(const std::string& text) { WriteFile("odbcinst.ini", text); }

void DbLinkTestEnv::SetSystemDataSources(const std::string& text) { WriteFile("odbc.ini", text); }
void DbLinkTestEnv::SetUserDataSources(const std::string& text) { WriteFile("user.ini", text); }

std::u16string U(const std::string& utf8) { return plat::Utf8ToUtf16(utf8); }
std::string A(const std::u16string& wide) { return plat::Utf16ToUtf8(wide); }

}  // namespace dblinktest
