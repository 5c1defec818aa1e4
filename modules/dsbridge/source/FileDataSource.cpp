#include "modules/dsbridge/source/FileDataSource.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/odbc/UserDataSource.h"
#include "platform/text/Codepage.h"

namespace dsbridge {

namespace fs = std::filesystem;

namespace {

// ODBC's longest data source name
constexpr std::size_t kNameChars = 32;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

const DatabaseFileKind* KindOf(const fs::path& file) {
  const std::string ending = Lower(file.extension().string());
  for (const DatabaseFileKind& k : DatabaseFileKinds())
    for (std::string_view p : k.patterns)
      if (!ending.empty() && p.substr(1) == ending) return &k;
  return nullptr;
}

// The file's name as a data source name: letters, digits, blanks, "_", "-" and "." only.
std::string SourceNameOf(const fs::path& file) {
  std::string name = file.stem().string();
  for (char& c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-' || c == '.')) c = '_';
  if (name.empty()) name = "database";
  if (name.size() > kNameChars - 3) name.resize(kNameChars - 3);
  return name;
}

// The language's text of `key` with %1 and %2 replaced.
std::u16string Told(const TextOfKey& text, const char* key, const std::string& first, const std::string& second = {}) {
  std::u16string out = text(key);
  const std::pair<std::u16string_view, std::u16string> fills[] = {{u"%1", plat::Utf8ToUtf16(first)},
                                                                  {u"%2", plat::Utf8ToUtf16(second)}};
  for (const auto& [mark, value] : fills)
    if (const std::size_t at = out.find(mark); at != std::u16string::npos) out.replace(at, mark.size(), value);
  return out;
}

}  // namespace

const std::vector<DatabaseFileKind>& DatabaseFileKinds() {
  static const std::vector<DatabaseFileKind> kinds = {
      {"IDS_KIND_SQLITE", {"*.db", "*.sqlite", "*.sqlite3", "*.db3", "*.s3db"}, {"SQLITE3"}},
      {"IDS_KIND_ACCESS", {"*.mdb", "*.accdb"}, {"MDBTOOLS", "MDBODBC", "ACCESS"}},
      {"IDS_KIND_EXCEL", {"*.xls", "*.xlsx", "*.xlsm", "*.xlsb"}, {"EXCEL"}},
  };
  return kinds;
}

std::u16string DatabaseFileFilter(const TextOfKey& text) {
  std::string all;
  std::u16string lines;
  for (const DatabaseFileKind& k : DatabaseFileKinds()) {
    std::string patterns;
    for (std::string_view p : k.patterns) patterns += (patterns.empty() ? "" : " ") + std::string(p);
    all += (all.empty() ? "" : " ") + patterns;
    lines += u";;" + text(k.textKey) + plat::Utf8ToUtf16(" (" + patterns + ")");
  }
  return text("IDS_DATABASEFILES") + plat::Utf8ToUtf16(" (" + all + ")") + lines + u";;" + text("IDS_ALLFILES") +
         u" (*)";
}

FileDataSource MakeFileDataSource(const fs::path& chosen, const TextOfKey& text) {
  FileDataSource out;
  std::error_code ec;
  const fs::path file = fs::absolute(chosen, ec);
  if (ec || !fs::is_regular_file(file, ec)) {
    out.error = Told(text, "IDS_FILECANNOTBEREAD", chosen.string());
    return out;
  }
  const DatabaseFileKind* kind = KindOf(file);
  if (!kind) {
    out.error = Told(text, "IDS_FILENOTADATABASE", file.filename().string());
    return out;
  }
  const std::string driver = plat::odbc::FindInstalledDriver(kind->driverWords);
  if (driver.empty()) {
    out.error = Told(text, "IDS_NODRIVERFORKIND", "\"" + plat::Utf16ToUtf8(text(kind->textKey)) + "\"");
    return out;
  }
  const std::string base = SourceNameOf(file);
  for (int n = 1; n < 100; ++n) {
    const std::string name = n == 1 ? base : base + " " + std::to_string(n);
    const std::string held = plat::odbc::UserDataSourceDatabase(name);
    if (!held.empty() && held != file.string()) continue;  // the name serves another file
    std::string why;
    if (!plat::odbc::WriteUserDataSource(name, driver, file.string(), why)) {
      out.error = Told(text, "IDS_DATASOURCENOTWRITTEN", file.filename().string(), why);
      return out;
    }
    out.name = plat::Utf8ToUtf16(name);
    return out;
  }
  out.error = Told(text, "IDS_DATASOURCENAMESTAKEN", file.filename().string());
  return out;
}

}  // namespace dsbridge
