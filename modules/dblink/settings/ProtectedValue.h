// Passwords in connection files. The file (which other users may read) holds only a
// reference "ovn-secret:1:<id>:<public part>"; the secret itself lives in this user's
// private secret store. For a connection string the public part is the string without
// its password entries and the secret holds those entries.
//
// A plain value written by another program is taken as it stands and protected at the
// next save. A value protected on Windows for a Windows user, or a reference whose secret
// this user does not have, cannot be read here: it reads empty and the password must be
// entered again.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace dblink {

// The keys of section "Main" that are stored protected.
bool IsProtectedSetting(std::u16string_view section, std::u16string_view key);

// What a save of a protected value does: the text for the file, and the change to the
// secret store that goes with it. The secret store is not touched here, so that a save
// that is taken back leaves the stored password as it was. A secret is stored under a new
// id every time and never over the one the file refers to: however a save is stopped,
// the file then refers to the secret of its own save.
struct ProtectedWrite {
  std::u16string text;
  std::string secretId;               // the new secret the text refers to; empty: none
  std::optional<std::string> secret;  // the secret to store under it
  std::string replacedId;             // the secret the file referred to before; goes once the save holds
};

// The write for a plain value; `stored` is what the file holds now.
ProtectedWrite ProtectSettingValue(std::u16string_view key, std::u16string_view plain, std::u16string_view stored);
// The id of the secret a stored text refers to; empty when it refers to none.
std::string ReferencedSecretId(std::u16string_view stored);
// The plain value of a stored text; `unreadable` is set when it cannot be read back.
std::u16string UnprotectSettingValue(std::u16string_view key, std::u16string_view stored, bool& unreadable);

// A value protected by the Windows per-user data protection (hexadecimal or base64 form).
bool IsWindowsProtectedValue(std::u16string_view stored);

}  // namespace dblink
