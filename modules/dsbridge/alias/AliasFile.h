// The alias store: every named data-source definition of a working folder, one section of
// "dsbridge.ini" each, with ten keys in a fixed order. Passwords never stand in that file:
// they are kept apart in "dsbridge.pwd", readable by the user alone, and joined to the
// connect string again when an alias is read. Every change is a read-modify-write under a
// lock that other processes respect, written to a temporary file and renamed.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <string_view>
#include <vector>

namespace dsbridge {

struct AliasDefinition {
  std::u16string name;
  std::u16string sourceName;     // Database
  std::u16string connectString;  // ConnectionString
  std::u16string tables;         // Tables
  std::u16string columns;        // Columns
  std::u16string decimals;       // NoDecimals
  std::u16string filter;         // Filter
  int unicode = 0;               // Unicode
  std::u16string columnAliases;  // ColumnAliases
  std::u16string columnFormats;  // ColumnFormats
  std::u16string customColumnSettings;  // CustomColumnSettings
};

// The keys of an alias's section, in the order they are written.
inline constexpr const char16_t* kAliasKeys[] = {u"Database",      u"ConnectionString", u"Tables",
                                                 u"Columns",       u"NoDecimals",       u"Filter",
                                                 u"Unicode",       u"ColumnAliases",    u"ColumnFormats",
                                                 u"CustomColumnSettings"};

// The store of a folder: "dsbridge.ini" in it (an existing file whose name differs only in
// case is taken as it), or with no folder the program folder's "data/dsbridge.ini".
std::filesystem::path AliasFilePath(std::u16string_view workingFolder);
// The legacy alias database: "ALDB.MDB" in the folder, or the program folder's "DATA/ALDB.MDB".
std::filesystem::path LegacyDatabasePath(std::u16string_view workingFolder);

class CAliasFile {
 public:
  // Fixes the path and imports the legacy aliases when the file is missing or holds at most
  // 19 bytes and no import was recorded. `legacyConnect` replaces the connect string of the
  // legacy database (empty: its file through the MDB Tools driver, when it exists).
  explicit CAliasFile(std::u16string_view workingFolder, std::u16string legacyConnect = {});

  int GetCount() const;
  std::vector<std::u16string> Names() const;
  int ReadByIndex(int index, AliasDefinition& out) const;
  // Missing sections and keys read as empty; the name becomes the given one. With
  // `withPassword` the kept password entries are joined to the connect string.
  int Read(std::u16string_view name, AliasDefinition& out, bool withPassword = true) const;
  // Makes the store's folder when it is missing. On failure, WriteError() says why.
  int Write(const AliasDefinition& alias);
  const std::error_code& WriteError() const { return writeError_; }
  int Delete(std::u16string_view name);
  int IsUnique(std::u16string_view name) const;
  int Rename(std::u16string_view oldName, std::u16string_view newName);
  void ImportLegacy();

  const std::filesystem::path& Path() const { return path_; }
  int Ready() const { return ready_; }

 private:
  int WriteLocked(const AliasDefinition& alias);
  bool DeleteLocked(std::u16string_view name);

  std::u16string workingFolder_;
  std::filesystem::path path_;
  std::filesystem::path secrets_;
  std::u16string legacyConnect_;
  int ready_ = 0;
  std::error_code writeError_;
};

}  // namespace dsbridge
