#include "modules/dblink/tests/DbLinkTestEnv.h"

#include <cstdlib>

#include "platform/text/Codepage.h"

namespace dblinktest {

DbLinkTestEnv::DbLinkTestEnv() {
  std::filesystem::create_directories(folder_.path() / "sys");
  std::filesystem::create_directories(folder_.path() / "home");
  Set("ODBCSYSINI", (folder_.path() / "sys").string());
  Set("ODBCINSTINI", "odbcinst.ini");
  Set("ODBCINI", (folder_.path() / "home" / ".odbc.ini").string());
  Set("HOME", (folder_.path() / "home").string());
  Set("XDG_CONFIG_HOME", (folder_.path() / "config").string());
  Set("XDG_STATE_HOME", (folder_.path() / "state").string());
  SetDrivers({});
  SetSystemDataSources("");
  SetUserDataSources("");
}

DbLinkTestEnv::~DbLinkTestEnv() {
  for (auto& [name, value] : saved_) {
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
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
  folder_.Write("sys/odbcinst.ini", text);
}

void DbLinkTestEnv::SetSystemDataSources(const std::string& text) { folder_.Write("sys/odbc.ini", text); }
void DbLinkTestEnv::SetUserDataSources(const std::string& text) { folder_.Write("home/.odbc.ini", text); }

std::u16string U(const std::string& utf8) { return plat::Utf8ToUtf16(utf8); }
std::string A(const std::u16string& wide) { return plat::Utf16ToUtf8(wide); }

}  // namespace dblinktest
