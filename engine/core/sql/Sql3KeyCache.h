// Derived keys of keyed databases, kept in memory so that only the first open of a file
// pays the library's key derivation (tens of thousands of PBKDF2 rounds): later opens hand
// the library the raw key and the file's salt instead of the passphrase. Keys are derived
// with the PBKDF2 of the crypto library the SQLite library itself loaded (or our own, once
// it gave that one's keys), with the parameters the library reports; unless those are ones derived for here, nothing is
// cached and files open with the passphrase. Each engine has its own cache (derivation,
// parameters, state); the keys themselves are kept once per process (the newest
// kMaxEntries) under the derivation and parameters that made them, so that every engine
// bound to the same library finds them. Keys and passphrases never leave memory (no log,
// no file) and are wiped when dropped and at exit.
#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace sql3 {

// The first bytes of a keyed database file are its salt.
constexpr std::size_t kSaltBytes = 16;
using Salt = std::array<unsigned char, kSaltBytes>;

// Overwrites memory in a way the compiler keeps.
void Wipe(void* p, std::size_t bytes);
void Wipe(std::string& text);

// What the library derives a file's key with: PBKDF2-HMAC-SHA1 rounds and key length.
struct CipherParams {
  int kdfIter = 0;
  int keyBytes = 0;
  bool operator==(const CipherParams&) const = default;
};

// The parameters of a keyed connection, read through `ask` (the first value of a PRAGMA
// statement, empty when none). False when the library derives otherwise than here (another
// KDF or cipher) or has no cipher at all. Page size and HMAC are not asked: they do not
// enter the derived key (the library makes the HMAC key from it).
bool CipherParamsFrom(const std::function<std::string(const char* statement)>& ask, CipherParams& out);

class KeyCache {
 public:
  using Pbkdf2Sha1 = int (*)(const char* pass, int passLength, const unsigned char* salt, int saltLength, int rounds,
                             int keyLength, unsigned char* out);
  static constexpr std::size_t kMaxEntries = 32;
  enum class State { kUnknown, kUsable, kUnusable };

  KeyCache();
  ~KeyCache();
  KeyCache(const KeyCache&) = delete;
  KeyCache& operator=(const KeyCache&) = delete;

  // The derivation to use (null: none); the parameters are unknown again.
  void Bind(Pbkdf2Sha1 derive);
  bool Bound() const;
  State ParamsState() const;
  CipherParams Params() const;
  // The library's parameters (null: it derives otherwise, cache nothing).
  void SetParams(const CipherParams* params);
  // Unknown again (the library changed its mind): read before the next key is made.
  void ResetParams();

  // A passphrase the library would take as a raw key of its own ("x'...'").
  static bool LooksRaw(std::string_view passphrase);

  // The raw-key text "x'<key hex><salt hex>'" for the passphrase and salt, from memory or
  // derived now (`*derived` then set). False when the cache cannot serve. The caller wipes it.
  bool RawKey(std::string_view passphrase, const Salt& salt, std::string& out, bool* derived);
  // Drops the key of a passphrase and salt that opened nothing.
  void Forget(std::string_view passphrase, const Salt& salt);
  // Our keys disagree with the library's: nothing is cached from now on, and the keys this
  // derivation made are dropped.
  void Disable();

  // Derivations this cache ran, and keys held for its derivation and parameters (tests,
  // benchmarks).
  int Derivations() const;
  std::size_t Size() const;
  // Drops the process's keys of this cache's derivation, any engine's (tests, benchmarks:
  // the store outlives them).
  void DropKeys();

 private:
  // Drops the keys made by this cache's derivation (under the lock).
  void DropOwn();

  mutable std::mutex mutex_;
  Pbkdf2Sha1 derive_ = nullptr;
  State state_ = State::kUnknown;
  CipherParams params_;
  int derivations_ = 0;
};

}  // namespace sql3
