#include "tools/etipackutil/core/PasswordGate.h"

#include "platform/secret/Credential.h"

namespace etipack {
namespace {

std::string WithoutTrailingBlanks(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace

std::string HashPassword(std::string text) {
  text = WithoutTrailingBlanks(std::move(text));
  return plat::HashCredential(text);
}

bool PasswordMatches(const std::string& hash, const std::string& typed) {
  return !hash.empty() && !typed.empty() && plat::VerifyCredential(hash, typed);
}

PasswordAnswer PasswordGate::Check(std::string typed) {
  typed = typed.substr(0, kPasswordLength);
  if (PasswordMatches(userHash_, typed)) {
    userAccepted_ = true;
    return PasswordAnswer::kAccepted;
  }
  if (!serviceFile_ || typed.empty()) return PasswordAnswer::kRefused;
  switch (plat::ServiceGate(*serviceFile_).Check(typed)) {
    case plat::GateAnswer::kAccepted:
      serviceAccepted_ = true;
      return PasswordAnswer::kAccepted;
    case plat::GateAnswer::kLockedOut:
      return PasswordAnswer::kServiceShut;
    default:
      return PasswordAnswer::kRefused;
  }
}

}  // namespace etipack
