// Keeping names from outside inside one folder: the name is resolved against the folder,
// every symbolic link of the part that exists is followed, and the result must lie in the
// folder's own real path, compared component by component (never as text), so neither
// ".." nor a link leads out.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace plat {

// The resolved path when the name (relative to the folder, or absolute; backslashes count
// as separators) lies inside the folder; nothing otherwise, or when the folder is missing.
// The folder itself is not "inside".
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& folder, std::string_view name);

}  // namespace plat
