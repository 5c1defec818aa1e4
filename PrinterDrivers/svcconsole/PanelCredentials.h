// The panel's two passwords on the platform's service gate: the entry password is the
// administrator's service credential, the memory password a second gate file beside it.
// Both are set with OvnServiceCredential (the memory one with --file) and kept hashed with
// their wrong tries on disk, so a lock-out holds across openings and processes.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace svc {

enum class PanelSecret { Entry, Memory };

// Wrong tries one opening of the password window allows before it cancels.
inline constexpr int kTriesPerOpening = 4;

// The gate file of the password; nothing when the private secret folder cannot be had.
std::optional<std::filesystem::path> PanelGateFile(PanelSecret which);

// The command line the administrator runs to set the password.
std::string PanelGateCommand(PanelSecret which);

}  // namespace svc
