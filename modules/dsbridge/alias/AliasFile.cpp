#include "modules/dsbridge/alias/AliasFile.h"

#include <cerrno>

#include <sys/stat.h>

#include <system_error>

#include "engine/core/dbtext/ConnectionText.h"
#include "platform/text/WideStrings.h"
#include "modules/dsbridge/alias/AliasDatabase.h"
#include "platform/file/FileIO.h"
#include "platform/ini/FileLock.h"
#include "platform/ini/Profile.h"

namespace dsbridge {

namespace fs = std::filesystem;

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr std::uintmax_t kImportSize = 19;
constexpr char16_t kPasswordKey[] = u"Pwd";

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

// The entry of a folder named like `name` without regard to case, else folder/name.
fs::path FileInFolder(const fs::path& folder, const std::string& name) {
  const fs::path exact = folder / name;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (ovn::CompareNoCase(plat::WideFromPath(it->path().filename()), plat::WideFromPath(name)) == 0)
      return it->path();
  return exact;
}

std::u16string Wide(const fs::path& p) { return plat::WideFromPath(p); }

std::vector<std::u16string> SectionNames(const fs::path& file) {
  const std::u16string f = Wide(file);
  std::vector<char16_t> buf(65536);
  for (;;) {
    const std::uint32_t n =
        plat::GetPrivateProfileSectionNamesW(buf.data(), static_cast<std::uint32_t>(buf.size()), f.c_str());
    if (n + 2 < buf.size()) {
      std::vector<std::u16string> names;
      for (std::size_t at = 0; at < n && buf[at];) {
        std::u16string name(buf.data() + at);
        at += name.size() + 1;
        names.push_back(std::move(name));
      }
      return names;
    }
    buf.resize(buf.size() * 2);
  }
}

// The profile functions strip one pair of enclosing quotes from a value: a value that
// begins and ends with a quote gets one more pair, so that it reads back as written.
std::u16string Stored(const std::u16string& value) {
  if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') return u"\"" + value + u"\"";
  return value;
}

// A new file starts with a UTF-8 mark, so that every name and value keeps its characters.
bool EnsureFile(const fs::path& file, unsigned mode) {
  std::error_code ec;
  if (fs::exists(file, ec)) return (mode & 077) != 0 || ::chmod(file.c_str(), mode) == 0;
  return plat::WriteFileAtomic(file, kUtf8Bom, mode);
}

bool WriteSection(const fs::path& file, std::u16string_view section, const std::vector<std::u16string>& lines) {
  std::u16string list;
  for (const auto& l : lines) {
    list += l;
    list += u'\0';
  }
  list += u'\0';
  const std::u16string name(section);
  return plat::WritePrivateProfileSectionW(name.c_str(), list.c_str(), Wide(file).c_str());
}

bool RemoveSection(const fs::path& file, std::u16string_view section) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;
  const std::u16string name(section);
  return plat::WritePrivateProfileSectionW(name.c_str(), nullptr, Wide(file).c_str());
}

bool HasSection(const fs::path& file, std::u16string_view name) {
  for (const auto& s : SectionNames(file))
    if (ovn::CompareNoCase(s, name) == 0) return true;
  return false;
}

}  // namespace

fs::path AliasFilePath(std::u16string_view workingFolder) {
  if (!workingFolder.empty()) return FileInFolder(plat::PathFromWide(workingFolder), "dsbridge.ini");
  return ProgramFolder() / "data" / "dsbridge.ini";
}

fs::path LegacyDatabasePath(std::u16string_view workingFolder) {
  if (!workingFolder.empty()) return plat::PathFromWide(workingFolder) / "ALDB.MDB";
  return ProgramFolder() / "DATA" / "ALDB.MDB";
}

CAliasFile::CAliasFile(std::u16string_view workingFolder, std::u16string legacyConnect)
    : workingFolder_(workingFolder),
      path_(AliasFilePath(workingFolder)),
      legacyConnect_(std::move(legacyConnect)),
      ready_(1) {
  secrets_ = path_.parent_path() / "dsbridge.pwd";
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path_, ec);
  if (!ec && size > kImportSize) return;
  ImportLegacy();
}

void CAliasFile::ImportLegacy() {
  std::u16string connect = legacyConnect_;
  if (connect.empty()) {
    const fs::path legacy = LegacyDatabasePath(workingFolder_);
    std::error_code ec;
    if (!fs::is_regular_file(legacy, ec)) return;
    connect = LegacyConnectString(legacy);
  }
  plat::IniFileLock lock(Wide(path_));
  // Once imported, never again: a file emptied by deleting every alias stays empty.
  const fs::path done = path_.parent_path() / "dsbridge.imported";
  std::error_code ec;
  if (fs::exists(done, ec)) return;
  const std::uintmax_t size = fs::file_size(path_, ec);
  if (!ec && size > kImportSize) return;
  CAliasDatabase db;
  if (!db.Open(connect)) return;
  bool ok = true;
  for (const AliasDefinition& a : db.ReadAll()) ok = WriteLocked(a) && ok;
  db.Close();
  if (ok) plat::WriteFileAtomic(done, "", 0644);
}

std::vector<std::u16string> CAliasFile::Names() const { return SectionNames(path_); }

int CAliasFile::GetCount() const { return static_cast<int>(Names().size()); }

int CAliasFile::ReadByIndex(int index, AliasDefinition& out) const {
  const std::vector<std::u16string> names = Names();
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return 0;
  return Read(names[static_cast<std::size_t>(index)], out);
}

int CAliasFile::Read(std::u16string_view name, AliasDefinition& out, bool withPassword) const {
  const std::u16string file = Wide(path_);
  const std::u16string section(name);
  auto get = [&](const char16_t* key) { return plat::ini::GetW(file, section, key); };
  out = AliasDefinition{};
  out.name = section;
  out.sourceName = get(u"Database");
  out.connectString = get(u"ConnectionString");
  out.tables = get(u"Tables");
  out.columns = get(u"Columns");
  out.decimals = get(u"NoDecimals");
  out.filter = get(u"Filter");
  out.unicode = get(u"Unicode") == u"1" ? 1 : 0;
  out.columnAliases = get(u"ColumnAliases");
  out.columnFormats = get(u"ColumnFormats");
  out.customColumnSettings = get(u"CustomColumnSettings");
  if (withPassword) {
    const std::u16string secret = plat::ini::GetW(Wide(secrets_), section, kPasswordKey);
    if (!secret.empty()) {
      if (!out.connectString.empty() && out.connectString.back() != u';') out.connectString += u';';
      out.connectString += secret;
    }
  }
  return 1;
}

int CAliasFile::Write(const AliasDefinition& alias) {
  writeError_.clear();
  // a fresh installation has no connection folder yet: it is made at the first save
  std::error_code ec;
  fs::create_directories(path_.parent_path(), ec);
  if (ec) {
    writeError_ = ec;
    return 0;
  }
  plat::IniFileLock lock(Wide(path_));
  errno = 0;
  const int written = WriteLocked(alias);
  if (!written) writeError_ = std::error_code(errno ? errno : EIO, std::generic_category());
  return written;
}

int CAliasFile::WriteLocked(const AliasDefinition& alias) {
  if (alias.name.empty() || !EnsureFile(path_, 0644)) return 0;
  // The password entries go to the file only the user can read.
  const std::u16string secret = ovn::dbtext::PasswordEntries(alias.connectString);
  const std::u16string connect =
      secret.empty() ? alias.connectString : ovn::dbtext::RemovePasswordEntries(alias.connectString);
  if (secret.empty()) {
    if (!RemoveSection(secrets_, alias.name)) return 0;
  } else if (!EnsureFile(secrets_, 0600) || !WriteSection(secrets_, alias.name, {std::u16string(kPasswordKey) + u"=" + Stored(secret)})) {
    return 0;
  }
  const std::u16string values[] = {alias.sourceName,    connect,          alias.tables,
                                   alias.columns,       alias.decimals,   alias.filter,
                                   alias.unicode ? u"1" : u"0", alias.columnAliases, alias.columnFormats,
                                   alias.customColumnSettings};
  std::vector<std::u16string> lines;
  for (std::size_t i = 0; i < std::size(kAliasKeys); ++i)
    lines.push_back(std::u16string(kAliasKeys[i]) + u"=" + Stored(values[i]));
  return WriteSection(path_, alias.name, lines) ? 1 : 0;
}

bool CAliasFile::DeleteLocked(std::u16string_view name) {
  return RemoveSection(secrets_, name) && RemoveSection(path_, name);
}

int CAliasFile::Delete(std::u16string_view name) {
  plat::IniFileLock lock(Wide(path_));
  return DeleteLocked(name) ? 1 : 0;
}

int CAliasFile::IsUnique(std::u16string_view name) const { return HasSection(path_, name) ? 0 : 1; }

int CAliasFile::Rename(std::u16string_view oldName, std::u16string_view newName) {
  plat::IniFileLock lock(Wide(path_));
  if (newName.empty() || !HasSection(path_, oldName) || HasSection(path_, newName)) return 0;
  AliasDefinition a;
  Read(oldName, a);
  a.name.assign(newName);
  // The new section first: a failure leaves the old alias in place.
  if (!WriteLocked(a)) return 0;
  return DeleteLocked(oldName) ? 1 : 0;
}

}  // namespace dsbridge
