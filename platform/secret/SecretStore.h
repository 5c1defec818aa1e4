// Secrets that must be given back to a server (database passwords): each lives in a file
// of its own, readable by this user alone (mode 0600), in the private folder
// $XDG_CONFIG_HOME/orvane/secrets or ~/.config/orvane/secrets (mode 0700). Other files
// refer to a secret only by its id, so a shared file never holds the secret itself.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The folder, created when missing; nothing when it cannot be had or is not private.
std::optional<std::filesystem::path> SecretDir();

// A new random id: 32 lower-case hexadecimal digits.
std::string NewSecretId();
// Ids come from files others may write: only 32 hexadecimal digits are accepted.
bool IsValidSecretId(std::string_view id);

bool StoreSecret(std::string_view id, std::string_view secret);
// Nothing when the id is malformed or this user has no such secret.
std::optional<std::string> LoadSecret(std::string_view id);
bool DeleteSecret(std::string_view id);

}  // namespace plat
