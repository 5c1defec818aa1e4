// The per-user runtime folder (pipes, locks), state folder (logs) and data folder (labels).
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace plat {

// $XDG_RUNTIME_DIR/orvane, else $TMPDIR (or /tmp)/orvane-<uid>. Created with mode 0700;
// refused (nothing) when it exists but belongs to another user or others can enter it.
std::optional<std::filesystem::path> RuntimeDir();

// $XDG_STATE_HOME/orvane, else ~/.local/state/orvane; created with mode 0700.
std::optional<std::filesystem::path> StateDir();

// $XDG_CONFIG_HOME/orvane, else ~/.config/orvane: the user's settings files; created with
// mode 0700.
std::optional<std::filesystem::path> ConfigDir();

// $XDG_DATA_HOME/orvane, else ~/.local/share/orvane: the user's own files (labels, print
// files); created with mode 0700.
std::optional<std::filesystem::path> DataDir();

// The temporary folder: $TMPDIR or /tmp.
std::filesystem::path TempDir();

// Creates a folder (and its parents) with the mode, and checks that it is ours and not
// open to others.
bool EnsurePrivateDir(const std::filesystem::path& dir);

}  // namespace plat
