#include "platform/process/UserOdbcIni.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/process/StartProgram.h"

namespace plat {

std::filesystem::path UserOdbcIniPath() {
  if (const char* ini = std::getenv("ODBCINI"); ini && *ini) return ini;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = ::getpwuid(::geteuid())) home = pw->pw_dir;
  }
  return std::filesystem::path(home ? home : "/") / ".odbc.ini";
}

bool OpenUserOdbcIni() {
  if (FindProgramInPath("xdg-open").empty()) return false;
  const std::filesystem::path ini = UserOdbcIniPath();
  // Data sources may hold passwords: a file made here is the user's alone.
  int fd = ::open(ini.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  return StartProgramDetached({"xdg-open", ini.string()});
}

}  // namespace plat
