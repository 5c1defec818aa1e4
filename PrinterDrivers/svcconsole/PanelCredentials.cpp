#include "PrinterDrivers/svcconsole/PanelCredentials.h"


#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/secret/Credential.h"
#include "platform/trace/Clock.h"

namespace svc {

namespace {

const char* KeyOf(PanelSecret which) { return which == PanelSecret::Entry ? "entry" : "memory"; }

std::map<std::string, std::string> ReadFile(const std::filesystem::path& file) {
  std::map<std::string, std::string> rows;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) rows[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return rows;
}

struct Lockout {
  int wrong = 0;
  bool locked = false;
  std::uint32_t since = 0;
};

std::mutex gLock;
std::map<std::string, Lockout> gLockouts;  // by secret, for as long as the module is loaded

}  // namespace

std::filesystem::path CredentialFile(const std::filesystem::path& moduleFolder) { return moduleFolder / "SvcConsole.cred"; }

bool SetPanelSecret(const std::filesystem::path& file, PanelSecret which, std::string_view password) {
  const std::string hash = plat::HashCredential(password);
  if (hash.empty()) return false;
  auto rows = ReadFile(file);
  rows[KeyOf(which)] = hash;
  std::ofstream out(file, std::ios::trunc);
  for (const auto& [key, value] : rows) out << key << '=' << value << '\n';
  return bool(out.flush());
}

bool HasPanelSecret(const std::filesystem::path& file, PanelSecret which) { return ReadFile(file).count(KeyOf(which)) != 0; }

SecretCheck CheckPanelSecret(const std::filesystem::path& file, PanelSecret which, std::string_view typed) {
  const auto rows = ReadFile(file);
  const auto stored = rows.find(KeyOf(which));
  if (stored == rows.end()) return SecretCheck::NotSetUp;
  std::lock_guard<std::mutex> hold(gLock);
  Lockout& l = gLockouts[file.string() + "|" + KeyOf(which)];
  if (l.locked) {
    if (plat::TickCount() - l.since < kLockoutMs) return SecretCheck::LockedOut;
    l = Lockout{};
  }
  if (plat::VerifyCredential(stored->second, typed)) {
    l = Lockout{};
    return SecretCheck::Accepted;
  }
  if (++l.wrong >= kTriesBeforeLockout) {
    l.locked = true;
    l.since = plat::TickCount();
    return SecretCheck::LockedOut;
  }
  return SecretCheck::Refused;
}

void ResetPanelLockout() {
  std::lock_guard<std::mutex> hold(gLock);
  gLockouts.clear();
}

}  // namespace svc
