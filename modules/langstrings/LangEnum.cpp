// Enumeration of a program's language files in a folder. One enumeration runs at a time
// in a process; its state lives from a first call to the call that returns 0.
#include <fnmatch.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "modules/langstrings/LangStrings.h"
#include "modules/langstrings/ProgramCheck.h"
#include "platform/WinTypes.h"
#include "platform/ini/Profile.h"
#include "platform/module/EntryGuard.h"
#include "platform/text/Codepage.h"

namespace {

constexpr const char* kLangEnumModule = "LangStrings";

struct Search {
  std::string folder;              // UTF-8
  std::vector<std::string> names;  // matching file names, sorted
  std::size_t next = 0;
};

std::mutex g_lock;
std::optional<Search> g_search;

Search Start(const std::string& pattern) {
  Search s;
  std::size_t slash = pattern.rfind('/');
  if (slash == std::string::npos) return s;
  s.folder = pattern.substr(0, slash);
  std::string mask = pattern.substr(slash + 1);
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(s.folder.empty() ? "/" : s.folder, ec)) {
    std::string name = e.path().filename().string();
    if (e.is_regular_file(ec) && fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0) s.names.push_back(name);
  }
  std::sort(s.names.begin(), s.names.end());
  return s;
}

struct Found {
  std::string path;         // UTF-8
  std::string countryName;  // the file's bytes, enclosing quotes removed
};

// The next file of the running search whose program is `program`; nothing at the end.
std::optional<Found> Next(const std::string& program) {
  while (g_search && g_search->next < g_search->names.size()) {
    std::string path = g_search->folder + "/" + g_search->names[g_search->next++];
    if (path.size() > OVN_MAX_PATH - 1) continue;
    if (!langstrings::ProgramMatches(path, "Texts", program, OVN_MAX_PATH - 1)) continue;
    char name[OVN_MAX_PATH];
    plat::GetPrivateProfileStringA("Texts", "IDS_COUNTRYNAME", "", name, sizeof name, path.c_str());
    std::string country = name;
    if (!country.empty() && country.front() == '"') country.erase(0, 1);
    if (!country.empty() && country.back() == '"') country.pop_back();
    if (country.empty()) continue;
    return Found{path, country};
  }
  g_search.reset();
  return std::nullopt;
}

std::optional<Found> Enumerate(const std::string& program, const std::string& pattern, int first) {
  if (first) g_search = Start(pattern);
  return Next(program);
}

template <class C>
void CopyMax(std::basic_string_view<C> s, C* out) {
  if (!out) return;
  std::size_t n = std::min<std::size_t>(s.size(), OVN_MAX_PATH - 1);
  std::copy_n(s.data(), n, out);
  out[n] = C(0);
}

}  // namespace

OVN_EXPORT int LangStringsU_EnumLanguageFiles(char16_t* languageName, char16_t* filePath, const char16_t* programName,
                                              const char16_t* searchPattern, int first) {
  return plat::GuardEntry(kLangEnumModule, __func__, 0, [&] {
    if (!programName || (first && !searchPattern)) return 0;
    std::lock_guard l(g_lock);
    auto f = Enumerate(plat::Utf16ToUtf8(programName), first ? plat::Utf16ToUtf8(searchPattern) : "", first);
    if (!f) return 0;
    // The profile functions read the name as 8-bit text; the file holds UTF-8.
    CopyMax<char16_t>(plat::Utf8ToUtf16(f->countryName), languageName);
    CopyMax<char16_t>(plat::Utf8ToUtf16(f->path), filePath);
    return 1;
  });
}

OVN_EXPORT int LangStrings_EnumLanguageFiles(char* languageName, char* filePath, const char* programName,
                                             const char* searchPattern, int first) {
  return plat::GuardEntry(kLangEnumModule, __func__, 0, [&] {
    if (!programName || (first && !searchPattern)) return 0;
    std::lock_guard l(g_lock);
    auto f = Enumerate(programName, first ? plat::AnsiToUtf8(searchPattern) : "", first);
    if (!f) return 0;
    CopyMax<char>(f->countryName, languageName);
    CopyMax<char>(plat::Utf8ToAnsi(f->path), filePath);
    return 1;
  });
}
