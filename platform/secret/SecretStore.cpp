#include "platform/secret/SecretStore.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file/FileIO.h"
#include "platform/runtime/RuntimeDir.h"
#include "platform/text/Digits.h"

namespace plat {

std::optional<std::filesystem::path> SecretDir() {
  std::filesystem::path base;
  const char* x = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (x && *x)
    base = std::filesystem::path(x) / "orvane";
  else if (home && *home)
    base = std::filesystem::path(home) / ".config" / "orvane";
  else
    return std::nullopt;
  if (!EnsurePrivateDir(base) || !EnsurePrivateDir(base / "secrets")) return std::nullopt;
  return base / "secrets";
}

std::string NewSecretId() {
  unsigned char bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) std::abort();  // no entropy source: never hand out a guessable id
    got += static_cast<std::size_t>(n);
  }
  std::string id;
  for (unsigned char b : bytes) {
    id += HexDigitChar(b >> 4);
    id += HexDigitChar(b);
  }
  return id;
}

bool IsValidSecretId(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool StoreSecret(std::string_view id, std::string_view secret) {
  if (!IsValidSecretId(id)) return false;
  auto dir = SecretDir();
  if (!dir) return false;
  std::filesystem::path file = *dir / std::string(id);
  if (!WriteFileAtomic(file, secret, 0600)) return false;
  // An existing file keeps its mode through the rename: make sure it is ours alone.
  return ::chmod(file.c_str(), 0600) == 0;
}

std::optional<std::string> LoadSecret(std::string_view id) {
  if (!IsValidSecretId(id)) return std::nullopt;
  auto dir = SecretDir();
  if (!dir) return std::nullopt;
  std::filesystem::path file = *dir / std::string(id);
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
    return std::nullopt;
  return ReadFileBytes(file);
}

bool DeleteSecret(std::string_view id) {
  if (!IsValidSecretId(id)) return false;
  auto dir = SecretDir();
  if (!dir) return false;
  return ::unlink((*dir / std::string(id)).c_str()) == 0;
}

}  // namespace plat
