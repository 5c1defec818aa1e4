#include "modules/dblink/tests/DbLinkTestEnv.h"

#include <cstdlib>

#include "platform/text/Codepage.h"

namespace dblinktest {

namespace {

// unixODBC finds its configuration files once per process and keeps their paths, so
// every test of the process shares one ODBC folder and rewrites its files.
const testsupport::TempFolder& OdbcFolder() {
  static testsupport::TempFolder folder;
  return folder;
}

}  // namespace

DbLinkTestEnv::DbLinkTestEnv() {
  std::filesystem::create_directories(OdbcFolder().path() / "sys");
  std::filesystem::create_directories(folder_.path() / "home");
  Set("ODBCSYSINI", (OdbcFolder().path() / "sys").string());
  Set("ODBCINSTINI", "odbcinst.ini");
  Set("ODBCINI", (OdbcFolder().path() / "user.ini").string());
  Set("HOME", (folder_.path() / "home").string());
  Set("XDG_CONFIG_HOME", (folder_.path() / "config").string());
  Set("XDG_STATE_HOME", (folder_.path() / "state").string());
  SetDrivers({});
  SetSystemDataSources("");
  SetUserDataSources("");
}

DbLinkTestEnv::~DbLinkTestEnv() {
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
  OdbcFolder().Write("sys/odbcinst.ini", text);
}

void DbLinkTestEnv::SetDriverFile(const std::string& text) { OdbcFolder().Write("sys/odbcinst.ini", text); }

void DbLinkTestEnv::SetSystemDataSources(const std::string& text) { OdbcFolder().Write("sys/odbc.ini", text); }
void DbLinkTestEnv::SetUserDataSources(const std::string& text) { OdbcFolder().Write("user.ini", text); }

std::u16string U(const std::string& utf8) { return plat::Utf8ToUtf16(utf8); }
std::string A(const std::u16string& wide) { return plat::Utf16ToUtf8(wide); }

}  // namespace dblinktest
