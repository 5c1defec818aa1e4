#include "platform/runtime/RuntimeDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace plat {

bool EnsurePrivateDir(const std::filesystem::path& dir) {
  std::error_code ec;
  if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return false;
  return true;
}

std::filesystem::path TempDir() {
  const char* t = std::getenv("TMPDIR");
  return (t && *t) ? std::filesystem::path(t) : std::filesystem::path("/tmp");
}

std::optional<std::filesystem::path> RuntimeDir() {
  std::filesystem::path dir;
  const char* x = std::getenv("XDG_RUNTIME_DIR");
  if (x && *x && std::filesystem::is_directory(x))
    dir = std::filesystem::path(x) / "orvane";
  else
    dir = TempDir() / ("orvane-" + std::to_string(::getuid()));
  if (!EnsurePrivateDir(dir)) return std::nullopt;
  return dir;
}

namespace {

// $<variable>/orvane, else ~/<below>/orvane, made private; nothing without either.
std::optional<std::filesystem::path> UserDir(const char* variable, const char* below) {
  std::filesystem::path dir;
  const char* x = std::getenv(variable);
  const char* home = std::getenv("HOME");
  if (x && *x)
    dir = std::filesystem::path(x) / "orvane";
  else if (home && *home)
    dir = std::filesystem::path(home) / below / "orvane";
  else
    return std::nullopt;
  if (!EnsurePrivateDir(dir)) return std::nullopt;
  return dir;
}

}  // namespace

std::optional<std::filesystem::path> StateDir() {
  if (auto dir = UserDir("XDG_STATE_HOME", ".local/state")) return dir;
  const char* x = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if ((x && *x) || (home && *home)) return std::nullopt;
  return RuntimeDir();
}

std::optional<std::filesystem::path> ConfigDir() { return UserDir("XDG_CONFIG_HOME", ".config"); }

std::optional<std::filesystem::path> DataDir() { return UserDir("XDG_DATA_HOME", ".local/share"); }

}  // namespace plat
