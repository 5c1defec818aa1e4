/*
 * Keeps derived database keys in one store for the whole process and hands them out as raw-key
 * text. RawKey copies the derivation and parameters under the cache's own mutex, searches the
 * store under the store's mutex, and on a miss derives with neither held before adding the result.
 * Where both locks are held at once, as in Disable and DropKeys, the cache's is taken first and
 * the store's second; the reverse order could deadlock. Parameters come from CipherParamsFrom and
 * reach a cache through SetParams, and RawKey serves only while the state is kUsable.
 */
#include "engine/core/sql/Sql3KeyCache.h"

#include <string.h>
#include <strings.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <vector>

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

// Covers the capacity, not just the size: a text that was longer before may have left bytes past
// its present end.
void Wipe(std::string& text) {
  Wipe(text.data(), text.capacity());
  text.clear();
}

bool CipherParamsFrom(const std::function<std::string(const char* statement)>& ask, CipherParams& out) {
  const std::string version = ask("PRAGMA cipher_version;");
  if (version.empty()) return false;
  // Releases before 4 derive with PBKDF2-HMAC-SHA1 alone and have no pragma naming it.
  const std::string kdf = ask("PRAGMA cipher_kdf_algorithm;");
  // With no KDF named, only a version starting with "3." passes; a named KDF must be the SHA-1
  // one. So "3.4.2" with an empty answer goes on, while "PBKDF2_HMAC_SHA512" is refused whatever
  // the version.
  if (kdf.empty() ? version.rfind("3.", 0) != 0 : !EqualNoCase(kdf, "PBKDF2_HMAC_SHA1")) return false;
  const std::string rounds = ask("PRAGMA kdf_iter;");
  int iter = 0;
  auto [end, ec] = std::from_chars(rounds.data(), rounds.data() + rounds.size(), iter);
  // The number must fill the whole answer: "64000" is taken, while "64000x", an empty answer and
  // zero are refused. `out` is written only after every check has passed.
  if (ec != std::errc() || end != rounds.data() + rounds.size() || iter <= 0) return false;
  if (!EqualNoCase(ask("PRAGMA cipher;"), "AES-256-CBC")) return false;
  out = {iter, 32};
  return true;
}

namespace {

struct Entry {
  KeyCache::Pbkdf2Sha1 derive = nullptr;
  CipherParams params;
  std::string passphrase;
  Salt salt{};
  std::array<unsigned char, kMaxKeyBytes> key{};
  Entry() = default;
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
  ~Entry() {
    Wipe(passphrase);
    Wipe(key.data(), key.size());
    Wipe(salt.data(), salt.size());
  }
  // All four parts must match, since the same passphrase and salt give another key under other
  // rounds or another derivation.
  bool Is(KeyCache::Pbkdf2Sha1 d, const CipherParams& p, std::string_view pass, const Salt& s) const {
    return derive == d && params == p && salt == s && passphrase == pass;
  }
};

// The keys of the process, oldest first, for as long as it runs (at most kMaxEntries):
// engines come and go, the files stay. Entries never move, so no copy is left unwiped.
struct Store {
  std::mutex mutex;
  std::vector<std::unique_ptr<Entry>> entries;
  unsigned generation = 0;  // bumped whenever keys are dropped, so a late derivation is not kept
};

Store& Keys() {
  static Store store;
  return store;
}

// The generation moves even when nothing was erased: a key of this derivation may still be in the
// making, and RawKey must notice the drop when it comes to store it.
void DropKeysOf(KeyCache::Pbkdf2Sha1 derive) {
  if (!derive) return;
  Store& store = Keys();
  std::lock_guard lock(store.mutex);
  std::erase_if(store.entries, [&](const auto& e) { return e->derive == derive; });
  ++store.generation;
}

std::string RawKeyText(const Entry& e) {
  std::string out;
  // Reserved in full so that appending never reallocates and leaves part of a key in freed memory.
  // A 32-byte key needs 3 + 2 * (32 + 16) = 99 characters.
  out.reserve(3 + 2 * (e.params.keyBytes + kSaltBytes));
  out = "x'";
  AppendHex(out, e.key.data(), e.params.keyBytes);
  AppendHex(out, e.salt.data(), kSaltBytes);
  out += '\'';
  return out;
}

}  // namespace

KeyCache::KeyCache() = default;

KeyCache::~KeyCache() = default;

// Reads derive_, so the caller must already hold mutex_; DropKeysOf then takes the store's lock
// inside it.
void KeyCache::DropOwn() { DropKeysOf(derive_); }

void KeyCache::DropKeys() {
  std::lock_guard lock(mutex_);
  DropOwn();
}

void KeyCache::Bind(Pbkdf2Sha1 derive) {
  std::lock_guard lock(mutex_);
  derive_ = derive;
  state_ = State::kUnknown;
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
  const bool usable = params && params->keyBytes > 0 && params->keyBytes <= static_cast<int>(kMaxKeyBytes);
  params_ = usable ? *params : CipherParams{};
  state_ = usable ? State::kUsable : State::kUnusable;
}

void KeyCache::ResetParams() {
  std::lock_guard lock(mutex_);
  state_ = State::kUnknown;
}

void KeyCache::Disable() {
  std::lock_guard lock(mutex_);
  state_ = State::kUnusable;
  DropOwn();
}

bool KeyCache::LooksRaw(std::string_view passphrase) {
  return passphrase.size() >= 2 && (passphrase[0] == 'x' || passphrase[0] == 'X') && passphrase[1] == '\'';
}

bool KeyCache::RawKey(std::string_view passphrase, const Salt& salt, std::string& out, bool* derived) {
  if (derived) *derived = false;
  // The derivation takes the length as an int, hence the upper bound.
  if (passphrase.empty() || LooksRaw(passphrase) || passphrase.size() > 0x7fffffff) return false;
  Pbkdf2Sha1 derive = nullptr;
  CipherParams params;
  {
    std::lock_guard lock(mutex_);
    if (!derive_ || state_ != State::kUsable) return false;
    derive = derive_;
    params = params_;
  }
  Store& store = Keys();
  unsigned generation = 0;
  {
    std::lock_guard lock(store.mutex);
    for (const auto& e : store.entries)
      if (e->Is(derive, params, passphrase, salt)) {
        // Wiped before the assignment, which may free the old buffer with its contents still in
        // it.
        Wipe(out);
        out = RawKeyText(*e);
        return true;
      }
    // Read under the same lock as the failed search, so any later drop shows up as a changed
    // number.
    generation = store.generation;
  }
  // Derived outside the locks: other threads' opens need not wait for it.
  auto entry = std::make_unique<Entry>();
  entry->derive = derive;
  entry->params = params;
  entry->passphrase.reserve(passphrase.size());
  entry->passphrase.assign(passphrase);
  entry->salt = salt;
  // On failure `out` is untouched, `*derived` stays false, and the entry wipes itself as it is
  // destroyed.
  if (derive(entry->passphrase.data(), static_cast<int>(passphrase.size()), salt.data(), kSaltBytes, params.kdfIter,
             params.keyBytes, entry->key.data()) != 1)
    return false;
  Wipe(out);
  out = RawKeyText(*entry);
  if (derived) *derived = true;
  {
    std::lock_guard lock(mutex_);
    ++derivations_;
  }
  std::lock_guard lock(store.mutex);
  // Another thread may have stored the same key meanwhile, so the search is repeated to avoid
  // duplicates. A full store gives up its oldest entry by insertion, not by last use. When the key
  // is not kept, the caller still gets it in `out`.
  if (generation == store.generation &&
      std::none_of(store.entries.begin(), store.entries.end(),
                   [&](const auto& e) { return e->Is(derive, params, passphrase, salt); })) {
    if (store.entries.size() >= kMaxEntries) store.entries.erase(store.entries.begin());
    store.entries.push_back(std::move(entry));
  }
  return true;
}

void KeyCache::Forget(std::string_view passphrase, const Salt& salt) {
  Store& store = Keys();
  std::lock_guard lock(store.mutex);
  // Matches under any derivation and parameters, unlike Is.
  std::erase_if(store.entries, [&](const auto& e) { return e->salt == salt && e->passphrase == passphrase; });
}

int KeyCache::Derivations() const {
  std::lock_guard lock(mutex_);
  return derivations_;
}

std::size_t KeyCache::Size() const {
  Pbkdf2Sha1 derive = nullptr;
  CipherParams params;
  {
    std::lock_guard lock(mutex_);
    derive = derive_;
    params = params_;
  }
  Store& store = Keys();
  std::lock_guard lock(store.mutex);
  return std::count_if(store.entries.begin(), store.entries.end(),
                       [&](const auto& e) { return e->derive == derive && e->params == params; });
}

}  // namespace sql3
