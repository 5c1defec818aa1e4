#include "engine/core/sql/Sql3KeyCache.h"

#include <string.h>
#include <strings.h>

#include <algorithm>
#include <charconv>

namespace sql3 {

namespace {
constexpr std::size_t kMaxKeyBytes = 64;

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

void AppendHex(std::string& out, const unsigned char* bytes, std::size_t n) {
  static const char digits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
}
}  // namespace

void Wipe(void* p, std::size_t bytes) {
  if (p && bytes) ::explicit_bzero(p, bytes);
}

void Wipe(std::string& text) {
  Wipe(text.data(), text.capacity());
  text.clear();
}

bool CipherParamsFrom(const std::function<std::string(const char* statement)>& ask, CipherParams& out) {
  const std::string version = ask("PRAGMA cipher_version;");
  if (version.empty()) return false;
  // Releases before 4 derive with PBKDF2-HMAC-SHA1 alone and have no pragma naming it.
  const std::string kdf = ask("PRAGMA cipher_kdf_algorithm;");
  if (kdf.empty() ? version.rfind("3.", 0) != 0 : !EqualNoCase(kdf, "PBKDF2_HMAC_SHA1")) return false;
  const std::string rounds = ask("PRAGMA kdf_iter;");
  int iter = 0;
  auto [end, ec] = std::from_chars(rounds.data(), rounds.data() + rounds.size(), iter);
  if (ec != std::errc() || end != rounds.data() + rounds.size() || iter <= 0) return false;
  if (!EqualNoCase(ask("PRAGMA cipher;"), "AES-256-CBC")) return false;
  out = {iter, 32};
  return true;
}

struct KeyCache::Entry {
  std::string passphrase;
  Salt salt{};
  std::array<unsigned char, kMaxKeyBytes> key{};
  int keyBytes = 0;
  ~Entry() {
    Wipe(passphrase);
    Wipe(key.data(), key.size());
    Wipe(salt.data(), salt.size());
  }
};

KeyCache::KeyCache() = default;
KeyCache::~KeyCache() { DropAll(); }

void KeyCache::DropAll() {
  entries_.clear();
  ++generation_;
}

void KeyCache::Bind(Pbkdf2Sha1 derive) {
  std::lock_guard lock(mutex_);
  derive_ = derive;
  state_ = State::kUnknown;
  DropAll();
}

bool KeyCache::Bound() const {
  std::lock_guard lock(mutex_);
  return derive_ != nullptr;
}

KeyCache::State KeyCache::ParamsState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

CipherParams KeyCache::Params() const {
  std::lock_guard lock(mutex_);
  return params_;
}

void KeyCache::SetParams(const CipherParams* params) {
  std::lock_guard lock(mutex_);
  DropAll();
  const bool usable = params && params->keyBytes > 0 && params->keyBytes <= static_cast<int>(kMaxKeyBytes);
  params_ = usable ? *params : CipherParams{};
  state_ = usable ? State::kUsable : State::kUnusable;
}

void KeyCache::ResetParams() {
  std::lock_guard lock(mutex_);
  state_ = State::kUnknown;
  DropAll();
}

void KeyCache::Disable() {
  std::lock_guard lock(mutex_);
  state_ = State::kUnusable;
  DropAll();
}

bool KeyCache::LooksRaw(std::string_view passphrase) {
  return passphrase.size() >= 2 && (passphrase[0] == 'x' || passphrase[0] == 'X') && passphrase[1] == '\'';
}

KeyCache::Entry* KeyCache::Find(std::string_view passphrase, const Salt& salt) {
  for (auto& e : entries_)
    if (e->salt == salt && e->passphrase == passphrase) return e.get();
  return nullptr;
}

bool KeyCache::RawKey(std::string_view passphrase, const Salt& salt, std::string& out, bool* derived) {
  if (derived) *derived = false;
  if (passphrase.empty() || LooksRaw(passphrase) || passphrase.size() > 0x7fffffff) return false;
  auto text = [&](const Entry& e) {
    Wipe(out);
    out.reserve(3 + 2 * (e.keyBytes + kSaltBytes));
    out = "x'";
    AppendHex(out, e.key.data(), e.keyBytes);
    AppendHex(out, e.salt.data(), kSaltBytes);
    out += '\'';
  };
  Pbkdf2Sha1 derive = nullptr;
  CipherParams params;
  unsigned generation = 0;
  {
    std::lock_guard lock(mutex_);
    if (!derive_ || state_ != State::kUsable) return false;
    if (const Entry* e = Find(passphrase, salt)) {
      text(*e);
      return true;
    }
    derive = derive_;
    params = params_;
    generation = generation_;
  }
  // Derived outside the lock: other threads' opens need not wait for it.
  auto entry = std::make_unique<Entry>();
  entry->passphrase.reserve(passphrase.size());
  entry->passphrase.assign(passphrase);
  entry->salt = salt;
  entry->keyBytes = params.keyBytes;
  if (derive(entry->passphrase.data(), static_cast<int>(passphrase.size()), salt.data(), kSaltBytes, params.kdfIter,
             params.keyBytes, entry->key.data()) != 1)
    return false;
  text(*entry);
  if (derived) *derived = true;
  std::lock_guard lock(mutex_);
  ++derivations_;
  if (generation == generation_ && !Find(passphrase, salt)) {
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
    entries_.push_back(std::move(entry));
  }
  return true;
}

void KeyCache::Forget(std::string_view passphrase, const Salt& salt) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const auto& e) { return e->salt == salt && e->passphrase == passphrase; });
}

int KeyCache::Derivations() const {
  std::lock_guard lock(mutex_);
  return derivations_;
}

std::size_t KeyCache::Size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace sql3
