#include "platform/file/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/WinTypes.h"
#include "platform/file/FileIO.h"

namespace ovn {
namespace {

constexpr std::size_t kMaxChars = OVN_MAX_PATH - 1;

bool HasDrive(std::u16string_view p) { return p.size() >= 2 && p[0] >= u'A' && p[0] <= u'Z' && p[1] == u':'; }

bool IsAbsolute(std::u16string_view p) {
  if (!p.empty() && p[0] == u'/') return true;
  if (p.size() >= 3 && ((p[0] >= u'A' && p[0] <= u'Z') || (p[0] >= u'a' && p[0] <= u'z')) && p[1] == u':' &&
      p[2] == u'\\')
    return true;
  return p.size() >= 2 && p[0] == u'\\' && p[1] == u'\\';
}

std::u16string Join(std::u16string_view folder, std::u16string_view name) {
  std::u16string out(folder);
  if (!IsPathSeparator(out.back())) out.push_back(u'/');
  out += name;
  if (out.size() > kMaxChars) out.resize(kMaxChars);
  return out;
}

}  // namespace

bool IsPathSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

std::u16string_view GetFileNamePart(std::u16string_view path) {
  if (HasDrive(path)) path.remove_prefix(2);
  return AfterLastSeparator(path);
}

std::u16string_view AfterLastSeparator(std::u16string_view path) {
  for (std::size_t i = path.size(); i-- > 0;)
    if (IsPathSeparator(path[i])) return path.substr(i + 1);
  return path;
}

int FindExtensionDot(std::u16string_view name) {
  int last = -1;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != u'.') continue;
    if (i + 1 < name.size() && name[i + 1] == u'.') {
      ++i;
      continue;
    }
    last = static_cast<int>(i);
  }
  return last;
}

void AddDefaultExtension(std::u16string& path, std::u16string_view extension) {
  if (FindExtensionDot(path) >= 0) return;
  if (extension.empty() || extension[0] != u'.') path.push_back(u'.');
  path += extension;
}

void ReplaceExtension(std::u16string& path, std::u16string_view extension) {
  std::size_t nameStart = path.size() - GetFileNamePart(path).size();
  int dot = FindExtensionDot(std::u16string_view(path).substr(nameStart));
  if (dot >= 0)
    path.resize(nameStart + static_cast<std::size_t>(dot) + 1);
  else
    path.push_back(u'.');
  path += extension;
}

void MakeFullPath(std::u16string& path, std::u16string_view folder) {
  if (IsAbsolute(path) || folder.empty() || folder.size() >= static_cast<std::size_t>(OVN_MAX_PATH)) return;
  path = Join(folder, path);
}

std::u16string CombinePath(std::u16string_view fileName, std::u16string_view folder) {
  if (folder.empty() || folder.size() >= static_cast<std::size_t>(OVN_MAX_PATH)) {
    std::u16string out(fileName);
    if (out.size() > kMaxChars) out.resize(kMaxChars);
    return out;
  }
  return Join(folder, fileName);
}

int IsDirectoryWritable(std::u16string_view folder) {
  std::filesystem::path p = plat::PathFromWide(folder);
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(p, ec)) return 0;
  // The effective ids decide, with ACLs and read-only mounts, as creating a file would.
  return faccessat(AT_FDCWD, p.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 1 : 0;
}

}  // namespace ovn
