// Credentials that are only ever checked, never given back: kept as salted slow hashes
// (libsodium's crypto_pwhash string form, which carries its own salt and limits).
//
// A service credential guards a printer's service panel. The administrator sets it with
// OvnServiceCredential; it lives in one file with the count of wrong tries, and after
// kServiceTries wrong tries in a row the gate stays shut for kServiceLockOut, in every
// process that opens the file, even for the right credential.
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Empty for an empty text or when the hash cannot be made.
std::string HashCredential(std::string_view text);
bool VerifyCredential(const std::string& hash, std::string_view typed);
bool IsCredentialHash(std::string_view value);

// The administrator's command, named where a panel finds no credential set.
inline constexpr char kServiceCredentialCommand[] = "OvnServiceCredential";

inline constexpr int kServiceTries = 5;
inline constexpr std::chrono::minutes kServiceLockOut{5};

enum class GateAnswer { kAccepted, kRefused, kLockedOut, kNotSet };

class ServiceGate {
 public:
  // The file of the administrator's service credential in the private secret folder;
  // nothing when that folder cannot be had.
  static std::optional<std::filesystem::path> DefaultFile();
  // Typed and stored credentials are compared upper-cased, trailing blanks removed.
  static std::string Normalised(std::string_view text);

  explicit ServiceGate(std::filesystem::path file) : file_(std::move(file)) {}

  bool IsSet() const;
  // Replaces the credential and clears the tries; false for an empty one or when the file
  // cannot be written.
  bool Set(std::string_view credential);
  // A try: counted when wrong, the count cleared when right; no check while shut.
  GateAnswer Check(std::string_view typed);
  // How long the gate stays shut from now (zero when open).
  std::chrono::seconds ShutFor() const;

 private:
  std::filesystem::path file_;
};

}  // namespace plat
