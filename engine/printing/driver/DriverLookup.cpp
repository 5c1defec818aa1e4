#include "engine/printing/driver/DriverLookup.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/text/Codepage.h"

namespace drvhost {
namespace {

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

std::u16string ToUpper(std::u16string s) {
  for (auto& c : s) c = Upper(c);
  return s;
}

}  // namespace

int MakeNewDriverName(std::u16string& out, std::u16string& name) {
  name = ToUpper(name);
  if (name.empty() || name[0] != u'L') {
    out = u"L" + name;
    return 1;
  }
  out = name;
  return 0;
}

int MatchingDriverName(const std::u16string& a, const std::u16string& b) {
  std::u16string x = a.substr(0, std::min<std::size_t>(7, a.find(u' ')));
  return ToUpper(x) == b.substr(0, 7) ? 1 : 0;
}

std::u16string DriverBaseName(const std::u16string& name) {
  if (name.empty() || name.size() > 255 || name.find(u"..") != std::u16string::npos) return {};
  for (char16_t c : name)
    if (c < 0x20 || c == u'/' || c == u'\\' || c == u':') return {};
  std::u16string base = name;
  std::size_t dot = base.rfind(u'.');
  if (dot != std::u16string::npos) base.erase(dot);
  base = ToUpper(base);
  if (base.empty()) return {};
  if (base == u"P8400" || base == u"P4600") base = u"DRVESCLABEL";
  return base;
}

std::optional<std::filesystem::path> FindDriverFile(const std::filesystem::path& folder, const std::u16string& base) {
  const std::u16string wanted = base + u".D32";
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::u16string file = plat::Utf8ToUtf16(it->path().filename().string());
    if (ToUpper(file) == wanted) found.push_back(it->path());
  }
  if (found.empty()) return std::nullopt;
  std::sort(found.begin(), found.end());
  for (const auto& p : found)
    if (plat::Utf8ToUtf16(p.filename().string()) == wanted) return p;
  return found.front();
}

std::string RefuseDriverFile(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return "the driver file cannot be read";
  if (!S_ISREG(st.st_mode)) return "the driver is not a plain file";
  if (st.st_mode & S_IWOTH) return "the driver file may be written by any user";
  return {};
}

}  // namespace drvhost
