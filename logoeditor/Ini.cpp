#include "logoeditor/Ini.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ini/Profile.h"

namespace logo {

namespace {
constexpr std::uint32_t kReadStep = 512;
}

void CIni::SetPathName(const char* path) {
  if (path)
    path_ = path;
  else if (path_)
    path_->clear();
}

// Without a path the profile layer would fall back on a default file; an empty name
// reads as a missing file and refuses writes instead of touching a file nobody named.
std::string CIni::FilePath() const { return path_ ? *path_ : std::string(); }

bool CIni::WriteString(const char* section, const char* key, const char* value) const {
  if (!section || !key) return false;
  // the profile layer deletes the key for a null value; the editor's contract keeps it
  return plat::WritePrivateProfileStringA(section, key, value ? value : "", FilePath().c_str());
}

std::string CIni::GetString(const char* section, const char* key, const char* def) const {
  steps_ = 0;
  if (!section || !key) return def ? def : "";
  const std::string file = FilePath();
  std::vector<char> buf;
  for (std::uint32_t limit = kReadStep;; limit += kReadStep) {
    buf.assign(limit + 1, '\0');
    ++steps_;
    const std::uint32_t got = plat::GetPrivateProfileStringA(section, key, def, buf.data(), limit, file.c_str());
    // a value cut to the buffer comes back as limit - 1 characters: grow until it fits
    if (got + 1 < limit) return std::string(buf.data(), got);
  }
}

std::size_t CIni::GetString(const char* section, const char* key, char* buf, std::size_t size,
                            const char* def) const {
  if (buf && size > 0) buf[0] = '\0';
  const std::string value = GetString(section, key, def);
  if (buf && size > 0) {
    const std::size_t n = std::min(value.size(), size - 1);
    std::memcpy(buf, value.data(), n);
    buf[n] = '\0';
  }
  return std::min(value.size(), size);
}

}  // namespace logo
