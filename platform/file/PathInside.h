// Keeping names from outside inside one folder: the name is resolved against the folder,
// every symbolic link of the part that exists is followed, and the result must lie in the
// folder's own real path, compared component by component (never as text), so neither
// ".." nor a link leads out.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace plat {

// The resolved path when the name (relative to the folder, or absolute; backslashes count
// as separators) lies inside the folder; nothing otherwise, or when the folder is missing.
// The folder itself is not "inside".
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& folder, std::string_view name);

// A file name from outside (a client, a label, a database value) in the first of the
// folders it resolves inside and exists in (else the first it resolves inside). A whole path (from "/" or a drive letter) counts only where
// the caller allows it, and then only inside a folder; a database value never gets that.
std::optional<std::filesystem::path> ResolveInsideAny(const std::vector<std::filesystem::path>& folders,
                                                      std::string_view name, bool wholePathAllowed);

}  // namespace plat
