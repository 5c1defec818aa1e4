#include "platform/secret/Credential.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/ini/FileLock.h"
#include "platform/secret/SecretStore.h"
#include "platform/trace/Clock.h"

namespace plat {

namespace {

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The gate's file: "hash <hash>", "tries <n>", "shut <seconds since the epoch>".
struct GateState {
  std::string hash;
  int tries = 0;
  long long shutUntil = 0;
};

std::optional<GateState> ReadGate(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  GateState s;
  std::string word;
  while (in >> word) {
    if (word == "hash")
      in >> s.hash;
    else if (word == "tries")
      in >> s.tries;
    else if (word == "shut")
      in >> s.shutUntil;
    else
      return std::nullopt;
  }
  if (!IsCredentialHash(s.hash)) return std::nullopt;
  return s;
}

// A new file beside the old one, the user's alone, renamed over it: a reader sees the old
// state or the new one, never half of one.
bool WriteGate(const std::filesystem::path& file, const GateState& s) {
  std::ostringstream text;
  text << "hash " << s.hash << "\ntries " << s.tries << "\nshut " << s.shutUntil << "\n";
  const std::string bytes = text.str();
  const std::string temp = file.string() + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), file.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

long long NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

}  // namespace

std::string HashCredential(std::string_view text) {
  if (text.empty() || !SodiumReady()) return {};
  char hash[crypto_pwhash_STRBYTES];
  const int rc = crypto_pwhash_str(hash, text.data(), text.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_MEMLIMIT_INTERACTIVE);
  return rc == 0 ? std::string(hash) : std::string();
}

bool VerifyCredential(const std::string& hash, std::string_view typed) {
  if (hash.empty() || typed.empty() || !SodiumReady()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

bool IsCredentialHash(std::string_view value) { return value.starts_with("$argon2"); }

std::optional<std::filesystem::path> ServiceGate::DefaultFile() {
  auto dir = SecretDir();
  if (!dir) return std::nullopt;
  return *dir / "service-credential";
}

std::string ServiceGate::Normalised(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool ServiceGate::IsSet() const { return ReadGate(file_).has_value(); }

bool ServiceGate::Set(std::string_view credential) {
  std::string normal = Normalised(credential);
  GateState s;
  s.hash = HashCredential(normal);
  sodium_memzero(normal.data(), normal.size());
  if (s.hash.empty()) return false;
  IniFileLock lock(file_.u16string());
  return lock.Held() && WriteGate(file_, s);
}

GateAnswer ServiceGate::Check(std::string_view typed) {
  IniFileLock lock(file_.u16string());
  auto s = ReadGate(file_);
  if (!s) return GateAnswer::kNotSet;
  if (!lock.Held()) return GateAnswer::kRefused;
  const long long now = NowSeconds();
  if (s->shutUntil > now) return GateAnswer::kLockedOut;
  std::string normal = Normalised(typed);
  const bool right = VerifyCredential(s->hash, normal);
  sodium_memzero(normal.data(), normal.size());
  if (right) {
    if (s->tries != 0 || s->shutUntil != 0) {
      s->tries = 0;
      s->shutUntil = 0;
      WriteGate(file_, *s);
    }
    return GateAnswer::kAccepted;
  }
  // a wrong try that cannot be counted answers as a shut gate, so tries are never free
  if (++s->tries >= kServiceTries) {
    s->tries = 0;
    s->shutUntil = now + std::chrono::duration_cast<std::chrono::seconds>(kServiceLockOut).count();
  }
  if (!WriteGate(file_, *s)) return GateAnswer::kLockedOut;
  return s->shutUntil > now ? GateAnswer::kLockedOut : GateAnswer::kRefused;
}

std::chrono::seconds ServiceGate::ShutFor() const {
  auto s = ReadGate(file_);
  if (!s) return std::chrono::seconds(0);
  const long long left = s->shutUntil - NowSeconds();
  return std::chrono::seconds(left > 0 ? left : 0);
}

}  // namespace plat
