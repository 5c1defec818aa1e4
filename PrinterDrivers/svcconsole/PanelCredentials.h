// The two service passwords (entry and memory), set up by the administrator in a file
// beside the panel module and kept there only as salted slow hashes. Wrong tries count
// across openings of the panel: after four in a row the password is refused for a while,
// whatever is typed.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace svc {

enum class PanelSecret { Entry, Memory };

inline constexpr int kTriesBeforeLockout = 4;
inline constexpr std::uint32_t kLockoutMs = 5 * 60 * 1000;

// "SvcConsole.cred" in the folder: lines "entry=<hash>" and "memory=<hash>".
std::filesystem::path CredentialFile(const std::filesystem::path& moduleFolder);

// Writes (or replaces) the hash of one password in the file; false when it cannot.
bool SetPanelSecret(const std::filesystem::path& file, PanelSecret which, std::string_view password);

bool HasPanelSecret(const std::filesystem::path& file, PanelSecret which);

enum class SecretCheck { Accepted, Refused, LockedOut, NotSetUp };

// Compares the typed text with the stored hash and counts the try.
SecretCheck CheckPanelSecret(const std::filesystem::path& file, PanelSecret which, std::string_view typed);

// Forgets the wrong tries counted so far (tests).
void ResetPanelLockout();

}  // namespace svc
