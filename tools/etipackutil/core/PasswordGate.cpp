#include "tools/etipackutil/core/PasswordGate.h"

#include <sodium.h>

namespace etipack {
namespace {

bool Ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::string WithoutTrailingBlanks(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace

std::string HashPassword(std::string text) {
  text = WithoutTrailingBlanks(std::move(text));
  if (text.empty() || !Ready()) return {};
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, text.data(), text.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return hash;
}

bool PasswordMatches(const std::string& hash, const std::string& typed) {
  if (hash.empty() || typed.empty() || !Ready()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

bool PasswordGate::Check(std::string typed) {
  typed = typed.substr(0, kPasswordLength);
  if (PasswordMatches(serviceHash_, typed)) return serviceAccepted_ = true;
  if (PasswordMatches(userHash_, typed)) return userAccepted_ = true;
  return false;
}

}  // namespace etipack
