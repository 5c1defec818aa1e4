#include "platform/file/PathInside.h"

#include <string>
#include <system_error>

namespace plat {

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& folder, std::string_view name) {
  if (name.empty() || folder.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  std::string text(name);
  for (char& c : text)
    if (c == '\\') c = '/';
  std::error_code ec;
  const std::filesystem::path root = std::filesystem::canonical(folder, ec);
  if (ec || !std::filesystem::is_directory(root, ec)) return std::nullopt;
  std::filesystem::path candidate(text);
  if (candidate.is_relative()) candidate = root / candidate;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(candidate, ec);
  if (ec) return std::nullopt;
  auto r = resolved.begin();
  for (auto f = root.begin(); f != root.end(); ++f, ++r)
    if (r == resolved.end() || *r != *f) return std::nullopt;
  if (r == resolved.end()) return std::nullopt;  // the folder itself
  return resolved;
}

std::optional<std::filesystem::path> ResolveInsideAny(const std::vector<std::filesystem::path>& folders,
                                                      std::string_view name, bool wholePathAllowed) {
  const bool whole = !name.empty() && (name.front() == '/' || name.front() == '\\' ||
                                       (name.size() >= 2 && name[1] == ':'));
  if (whole && !wholePathAllowed) return std::nullopt;
  std::optional<std::filesystem::path> first;
  for (const std::filesystem::path& folder : folders) {
    auto inside = ResolveInside(folder, name);
    std::error_code ec;
    if (inside && std::filesystem::exists(*inside, ec)) return inside;
    if (!first) first = std::move(inside);
  }
  return first;
}

}  // namespace plat
