// The two passwords that open the labeller's deeper settings: the service password, an
// installation setting set by the administrator, and the user password the technician
// sets. Both are kept only as salted slow hashes; once accepted a password stays accepted
// for the run, but the user password is forgotten where the panel asks for it again.
#pragma once
#include <string>

namespace etipack {

inline constexpr std::size_t kPasswordLength = 15;

// A salted Argon2id hash of the password with its trailing blanks removed; empty for an
// empty password (which accepts nothing).
std::string HashPassword(std::string text);
bool PasswordMatches(const std::string& hash, const std::string& typed);

class PasswordGate {
 public:
  PasswordGate(std::string serviceHash, std::string userHash)
      : serviceHash_(std::move(serviceHash)), userHash_(std::move(userHash)) {}

  bool Accepted() const { return serviceAccepted_ || userAccepted_; }
  void ForgetUser() { userAccepted_ = false; }
  // The typed text as the masked field gives it (at most 15 characters), compared exactly.
  bool Check(std::string typed);
  void SetUserPassword(const std::string& text) { userHash_ = HashPassword(text.substr(0, kPasswordLength)); }
  const std::string& UserHash() const { return userHash_; }
  void SetUserHash(std::string hash) { userHash_ = std::move(hash); }

 private:
  std::string serviceHash_, userHash_;
  bool serviceAccepted_ = false, userAccepted_ = false;
};

}  // namespace etipack
