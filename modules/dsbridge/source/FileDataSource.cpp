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
std::string NameOf(const fs::path& file) {
  std::string name = file.stem().string();
  for (char& c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-' || c == '.')) c = '_';
  if (name.empty()) name = "database";
  if (name.size() > kNameChars - 3) name.resize(kNameChars - 3);
  return name;
}

}  // namespace

const std::vector<DatabaseFileKind>& DatabaseFileKinds() {
  static const std::vector<DatabaseFileKind> kinds = {
      {"SQLite 3 Database", {"*.db", "*.sqlite", "*.sqlite3", "*.db3", "*.s3db"}, {"SQLITE3"}},
      {"Microsoft Access Database", {"*.mdb", "*.accdb"}, {"MDBTOOLS", "MDBODBC", "ACCESS"}},
      {"Microsoft Excel Workbook", {"*.xls", "*.xlsx", "*.xlsm", "*.xlsb"}, {"EXCEL"}},
  };
  return kinds;
}

std::u16string DatabaseFileFilter() {
  std::string all, lines;
  for (const DatabaseFileKind& k : DatabaseFileKinds()) {
    std::string patterns;
    for (std::string_view p : k.patterns) patterns += (patterns.empty() ? "" : " ") + std::string(p);
    all += (all.empty() ? "" : " ") + patterns;
    lines += ";;" + std::string(k.description) + " (" + patterns + ")";
  }
  return plat::Utf8ToUtf16("Database files (" + all + ")" + lines + ";;All files (*)");
}

FileDataSource MakeFileDataSource(const fs::path& chosen) {
  FileDataSource out;
  std::error_code ec;
  const fs::path file = fs::absolute(chosen, ec);
  if (ec || !fs::is_regular_file(file, ec)) {
    out.error = plat::Utf8ToUtf16("The file " + chosen.string() + " cannot be read.");
    return out;
  }
  const DatabaseFileKind* kind = KindOf(file);
  if (!kind) {
    out.error = plat::Utf8ToUtf16("The file " + file.filename().string() + " is no database file this wizard knows.");
    return out;
  }
  const std::string driver = plat::odbc::FindInstalledDriver(kind->driverWords);
  if (driver.empty()) {
    out.error = plat::Utf8ToUtf16("No ODBC driver for the kind \"" + std::string(kind->description) +
                                  "\" is installed on this computer.");
    return out;
  }
  const std::string base = NameOf(file);
  for (int n = 1; n < 100; ++n) {
    const std::string name = n == 1 ? base : base + " " + std::to_string(n);
    const std::string held = plat::odbc::UserDataSourceDatabase(name);
    if (!held.empty() && held != file.string()) continue;  // the name serves another file
    std::string why;
    if (!plat::odbc::WriteUserDataSource(name, driver, file.string(), why)) {
      out.error = plat::Utf8ToUtf16("The data source for " + file.filename().string() + " could not be written: " + why);
      return out;
    }
    out.name = plat::Utf8ToUtf16(name);
    return out;
  }
  out.error = plat::Utf8ToUtf16("Every data source name for " + file.filename().string() + " is taken.");
  return out;
}

}  // namespace dsbridge
