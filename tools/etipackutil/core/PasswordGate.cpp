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

bool PasswordGate::Check(std::string typed) {
  typed = typed.substr(0, kPasswordLength);
  if (PasswordMatches(serviceHash_, typed)) return serviceAccepted_ = true;
  if (PasswordMatches(userHash_, typed)) return userAccepted_ = true;
  return false;
}

}  // namespace etipack
