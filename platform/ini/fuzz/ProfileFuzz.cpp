// Settings files over outside bytes: every section, key and value the profile functions
// read from a file is written into a new file and reads back the same, and a write never
// makes a file that reads as something else.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"

namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = (std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "profilefuzz-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return std::filesystem::path(name);
  }();
  return folder;
}

// A list of zero-ended texts.
std::vector<std::string> List(const std::vector<char>& buffer, std::uint32_t n) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < n;) {
    std::string item(buffer.data() + at);
    at += item.size() + 1;
    out.push_back(item);
  }
  return out;
}

// Every section's "key=value" lines as the reader gives them, first section of a name only.
std::map<std::string, std::vector<std::string>> ReadAll(const std::string& file) {
  std::map<std::string, std::vector<std::string>> out;
  std::vector<char> buffer(1 << 20);
  const auto sections = List(buffer, plat::GetPrivateProfileSectionNamesA(buffer.data(), std::uint32_t(buffer.size()), file.c_str()));
  for (const auto& s : sections) {
    std::string folded;
    for (char c : s) folded += (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    if (out.count(folded)) continue;
    out[folded] = List(buffer, plat::GetPrivateProfileSectionA(s.c_str(), buffer.data(), std::uint32_t(buffer.size()), file.c_str()));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string in = (Folder() / "in.ini").string(), out = (Folder() / "out.ini").string();
  std::error_code ec;
  std::filesystem::remove(out, ec);
  if (!plat::WriteFileAtomic(in, bytes)) return 0;
  const auto sections = ReadAll(in);
  // the 8-bit texts pass through unchanged only in a file without a byte-order mark, and a
  // zero byte cannot travel in a list of zero-ended texts
  const bool plain = bytes.find('\0') == std::string::npos && bytes.rfind("\xEF\xBB\xBF", 0) != 0 &&
                     bytes.rfind("\xFF\xFE", 0) != 0;
  if (!plain) return 0;
  std::vector<plat::ProfileEntryA> entries;
  for (const auto& [section, lines] : sections) {
    // a section without keys is not written by a key write; it has nothing to read back
    std::map<std::string, bool> seen;
    for (const auto& line : lines) {
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos) __builtin_trap();
      const std::string key = line.substr(0, eq);
      std::string folded;
      for (char c : key) folded += (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
      // the first key of a name counts
      if (seen[folded]) continue;
      seen[folded] = true;
      entries.push_back({section, key, line.substr(eq + 1)});
    }
  }
  std::vector<bool> accepted;
  if (!plat::WritePrivateProfileStringsA(entries, out.c_str(), &accepted)) __builtin_trap();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    if (!accepted[i]) __builtin_trap();  // what was read can be written
    std::string expected(65536, '\0'), got(65536, '\0');
    const auto a = plat::GetPrivateProfileStringA(e.section.c_str(), e.key.c_str(), "\x01", expected.data(), 65536, in.c_str());
    const auto b = plat::GetPrivateProfileStringA(e.section.c_str(), e.key.c_str(), "\x02", got.data(), 65536, out.c_str());
    if (expected.substr(0, a) != got.substr(0, b)) __builtin_trap();
  }
  return 0;
}
