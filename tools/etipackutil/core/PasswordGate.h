// The two passwords that open the labeller's deeper settings: the installation's service
// credential, which the administrator sets with OvnServiceCredential and which shuts for
// a while after too many wrong tries, and the user password the technician sets. Both are
// kept only as salted slow hashes; once accepted a password stays accepted for the run,
// but the user password is forgotten where the panel asks for it again.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace etipack {

inline constexpr std::size_t kPasswordLength = 15;

// A salted Argon2id hash of the password with its trailing blanks removed; empty for an
// empty password (which accepts nothing).
std::string HashPassword(std::string text);
bool PasswordMatches(const std::string& hash, const std::string& typed);

enum class PasswordAnswer { kAccepted, kRefused, kServiceShut };

class PasswordGate {
 public:
  // `serviceFile`: the service credential's file; nothing when none can be had.
  PasswordGate(std::optional<std::filesystem::path> serviceFile, std::string userHash)
      : serviceFile_(std::move(serviceFile)), userHash_(std::move(userHash)) {}

  bool Accepted() const { return serviceAccepted_ || userAccepted_; }
  void ForgetUser() { userAccepted_ = false; }
  // The typed text as the masked field gives it (at most 15 characters). The user password
  // is tried first, so that its entries never count as wrong tries of the service gate.
  PasswordAnswer Check(std::string typed);
  void SetUserPassword(const std::string& text) { userHash_ = HashPassword(text.substr(0, kPasswordLength)); }
  const std::string& UserHash() const { return userHash_; }
  void SetUserHash(std::string hash) { userHash_ = std::move(hash); }

 private:
  std::optional<std::filesystem::path> serviceFile_;
  std::string userHash_;
  bool serviceAccepted_ = false, userAccepted_ = false;
};

}  // namespace etipack
