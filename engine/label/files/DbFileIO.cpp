// Opening, creating, checking and upgrading SQLite label files; the helpers shared by
// the other parts of the class; named extra texts and external-program fields.
#include "engine/label/files/DbFileIO.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/sql/Sql3Engine.h"
#include "engine/label/files/DbFileSql.h"
#include "engine/label/content/LabelVariablesIO.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"

using dbfile::Id;
using dbfile::Lit;
using dbfile::Num;

namespace dbfile {

bool ReadWholeNumber(std::u16string_view t, long long* value) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == u' ') ++i;
  bool minus = false;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) minus = t[i++] == u'-';
  std::size_t start = i;
  long long n = 0;
  for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
    if (n > 1000000000000000LL) return false;
    n = n * 10 + (t[i] - u'0');
  }
  if (i == start) return false;
  while (i < t.size() && t[i] == u' ') ++i;
  if (i != t.size()) return false;
  *value = minus ? -n : n;
  return true;
}

bool IsAscii(std::string_view text) {
  // eight bytes a step: every value of a save passes here
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t high = 0;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    high |= word;
  }
  for (; n > 0; ++p, --n) high |= static_cast<unsigned char>(*p);
  return (high & 0x8080808080808080ull) == 0;
}

std::string ValidUtf8(std::string_view text) {
  return IsAscii(text) ? std::string(text) : plat::Utf16ToUtf8(plat::Utf8ToUtf16(text));
}

bool QueryUtf8(CSql3If& db, const std::string& statement, Utf8Rows& rows) {
  rows = Utf8Rows{};
  if (!db.SQL3_ExecuteUtf8(statement, &rows.values, &rows.columns)) return false;
  for (std::string& value : rows.values)
    if (!IsAscii(value)) value = ValidUtf8(value);
  rows.count = rows.columns > 0 ? static_cast<int>(rows.values.size() / static_cast<std::size_t>(rows.columns)) : 0;
  return true;
}

const std::vector<CommonColumn>& CommonColumns() {
  static const std::vector<CommonColumn> columns = [] {
    std::vector<CommonColumn> list;
    for (const proptext::PropEntry* e = proptext::kCommonFieldTable; e->id != 0; ++e) {
      std::string_view key = proptext::EntryKey(*e);
      list.push_back({std::u16string(key.begin(), key.end()), e->type == proptext::kText});
    }
    return list;
  }();
  return columns;
}

std::u16string TimeStamp() {
  plat::LocalTime t = plat::LocalNow();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d:%03d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.millisecond);
  std::string s = buf;
  return std::u16string(s.begin(), s.end());
}

std::u16string VersionUser() {
  std::u16string user = plat::Utf8ToUtf16(plat::CurrentUserName());
  if (user.size() > 256) user.resize(256);
  return user;
}

}  // namespace dbfile

namespace {

// Hundredths of a version text ("1.01" is 101), truncated; -1 when it is no number.
int VersionHundredths(std::u16string_view text) {
  std::string s = plat::Utf16ToUtf8(text);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || v < 0 || v > 1000000) return -1;
  return static_cast<int>(v * 100 + 1e-6);
}

bool FileExists(const char16_t* path) {
  if (!path || !*path) return false;
  struct stat st {};
  return ::stat(plat::PathFromWide(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Removes a temporary database and whatever journal SQLite left beside it.
void RemoveTemporary(const std::filesystem::path& tmp) {
  std::error_code ec;
  std::filesystem::remove(tmp, ec);
  std::filesystem::remove(tmp.string() + "-journal", ec);
}

}  // namespace

CDbFileIO::CDbFileIO(CLabel* label, CSql3Engine* engine, const char16_t* fileVersion, const char16_t* programVersion,
                     const char16_t* password, int createWithoutKey)
    : engine_(engine),
      fileVersion_(fileVersion ? fileVersion : u""),
      programVersion_(programVersion ? programVersion : u""),
      password_(password ? password : u""),
      createWithoutKey_(createWithoutKey),
      label_(label) {}

CDbFileIO::~CDbFileIO() {
  // The key does not linger in freed memory.
  std::fill(password_.begin(), password_.end(), u'\0');
}

void CDbFileIO::DropLastError(CSql3If& db) {
  char16_t buffer[1000];
  db.SQL3_GetLastError(buffer, 1000);
}

int CDbFileIO::SQLiteOpenDatabaseFile(CSql3If& db, const char16_t* path, int readOnly, int create) {
  openedWithoutKey_ = 0;
  refusal_.clear();
  db.RunNoTriggers();
  bool opened = db.SQL3_OpenDatabase(engine_, path, readOnly, create, password_.c_str());
  if (!opened && !password_.empty() && db.SQL3_OpenDatabase(engine_, path, readOnly, create, u"")) {
    openedWithoutKey_ = 1;
    opened = true;
  }
  if (!opened) {
    DropLastError(db);
    return 0;
  }
  // A view runs its query whenever a reader names it, a trigger its statements whenever a
  // writer changes its table, either without end when it recurses: a label file has
  // neither, so one that does is refused. (The connection runs no trigger either: one may
  // come in while the file is open.)
  dbfile::Rows rows;
  long long views = 0, triggers = 0;
  if (!dbfile::Query(db,
                     u"SELECT COUNT(CASE type WHEN 'view' THEN 1 END), COUNT(CASE type WHEN 'trigger' THEN 1 END) "
                     u"FROM sqlite_master;",
                     rows) ||
      rows.count != 1 || rows.columns != 2 || !dbfile::ReadWholeNumber(rows.at(0, 0), &views) ||
      !dbfile::ReadWholeNumber(rows.at(0, 1), &triggers) || views != 0 || triggers != 0) {
    if (views != 0)
      refusal_ = u"it holds views, which no label file has";
    else if (triggers != 0)
      refusal_ = u"it holds triggers, which no label file has";
    DropLastError(db);
    db.SQL3_CloseDatabase();
    openedWithoutKey_ = 0;
    return 0;
  }
  return 1;
}

int CDbFileIO::OpenLabelFile(const char16_t* path, int readOnly, int create) {
  return OpenFile(path, readOnly, create, false);
}

int CDbFileIO::OpenFile(const char16_t* path, int readOnly, int create, bool oneThread) {
  // One file per object: a second open would lose the first.
  if (db_) return 0;
  if (!create && !FileExists(path)) return 0;
  auto db = std::make_unique<CSql3If>();
  if (oneThread) db->KeepToOneThread();
  if (!SQLiteOpenDatabaseFile(*db, path, readOnly, create)) return 0;
  db_ = std::move(db);
  return 1;
}

int CDbFileIO::CloseLabelFile() {
  if (!db_) return 0;
  db_->SQL3_CloseDatabase();
  db_.reset();
  return 1;
}

int CDbFileIO::CreateTables(CSql3If& db) {
  std::u16string fields = u"CREATE TABLE " + Id(u"FIELDS") + u" (" + Id(u"AUTOID") +
                          u" INTEGER PRIMARY KEY AUTOINCREMENT, " + Id(u"TYPE") + u" TEXT NOT NULL DEFAULT '', " +
                          Id(u"LABELVERSION") + u" INTEGER NOT NULL DEFAULT 0";
  for (const auto& column : dbfile::CommonColumns())
    fields += u", " + Id(column.name) + (column.text ? u" TEXT NOT NULL DEFAULT ''" : u" INTEGER NOT NULL DEFAULT 0");
  fields += u");";
  const std::u16string statements[] = {
      u"CREATE TABLE " + Id(u"DESCRIPTION") + u" (" + Id(u"SETTING") + u" TEXT NOT NULL DEFAULT '', " + Id(u"VALUE") +
          u" TEXT NOT NULL DEFAULT '', PRIMARY KEY (" + Id(u"SETTING") + u"));",
      u"INSERT INTO " + Id(u"DESCRIPTION") + u" VALUES ('FILEVERSION', " + Lit(fileVersion_) + u");",
      u"INSERT INTO " + Id(u"DESCRIPTION") + u" VALUES ('PROGRAMVERSION', " + Lit(programVersion_) + u");",
      u"CREATE TABLE " + Id(u"VERSIONS") + u" (" + Id(u"LABELVERSION") + u" INTEGER NOT NULL DEFAULT 0, " +
          Id(u"DATETIME") + u" TEXT NOT NULL DEFAULT '', " + Id(u"WHO") + u" TEXT NOT NULL DEFAULT '', " +
          Id(u"RELEASETIME") + u" TEXT NOT NULL DEFAULT '', " + Id(u"REMARKS") +
          u" TEXT NOT NULL DEFAULT '', PRIMARY KEY (" + Id(u"LABELVERSION") + u"));",
      u"CREATE TABLE " + Id(u"BINARYDATA") + u" (" + Id(u"FIELDID") + u" INTEGER PRIMARY KEY, " + Id(u"DATAINFO") +
          u" TEXT NOT NULL DEFAULT '', " + Id(u"DATASIZE") + u" INTEGER NOT NULL DEFAULT 0, " + Id(u"DATA") +
          u" BLOB NOT NULL DEFAULT '');",
      u"INSERT INTO " + Id(u"VERSIONS") + u" (" + Id(u"LABELVERSION") + u", " + Id(u"DATETIME") + u", " + Id(u"WHO") +
          u") VALUES (0, " + Lit(dbfile::TimeStamp()) + u", " + Lit(dbfile::VersionUser()) + u");",
      u"CREATE TABLE " + Id(u"LABEL") + u" (" + Id(u"LABELPROPERTY") + u" TEXT NOT NULL DEFAULT '', " +
          Id(u"LABELVALUE") + u" TEXT NOT NULL DEFAULT '', " + Id(u"LABELVERSION") + u" INTEGER NOT NULL DEFAULT 0);",
      u"CREATE INDEX " + Id(u"LABEL_VERSION_INDEX") + u" ON " + Id(u"LABEL") + u" (" + Id(u"LABELVERSION") + u");",
      fields,
      u"CREATE INDEX " + Id(u"FIELDS_VERSION_INDEX") + u" ON " + Id(u"FIELDS") + u" (" + Id(u"LABELVERSION") + u");",
      u"CREATE TABLE " + Id(u"FIELDSEXTRA") + u" (" + Id(u"FIELDAUTOID") + u" INTEGER NOT NULL DEFAULT 0, " +
          Id(u"FIELDPROPERTY") + u" TEXT NOT NULL DEFAULT '', " + Id(u"FIELDVALUE") + u" TEXT NOT NULL DEFAULT '');",
      u"CREATE TABLE " + Id(u"VARIABLES") + u" (" + Id(u"NAME") + u" TEXT NOT NULL DEFAULT '', " + Id(u"TYPE") +
          u" TEXT NOT NULL DEFAULT '', " + Id(u"SETTINGS") + u" TEXT NOT NULL DEFAULT '', PRIMARY KEY (" + Id(u"NAME") +
          u"));",
      u"CREATE TABLE " + Id(u"VARIOUS") + u" (" + Id(u"PROPERTY") + u" TEXT NOT NULL DEFAULT '', " + Id(u"VALUE") +
          u" TEXT NOT NULL DEFAULT '', PRIMARY KEY (" + Id(u"PROPERTY") + u"));",
  };
  if (!db.SQL3_StartTransaction()) return 0;
  for (const auto& statement : statements)
    if (!db.SQL3_ExecuteQuery(statement)) {
      DropLastError(db);
      db.SQL3_RollbackTransaction();
      return 0;
    }
  return db.SQL3_CommitTransaction();
}

int CDbFileIO::OpenEmptyFile(CSql3If& db, const std::u16string& path) {
  db.KeepToOneThread();  // the caller's own until the file takes its name
  db.RunNoTriggers();
  if (!db.SQL3_OpenDatabase(engine_, path.c_str(), 0, 1, createWithoutKey_ ? u"" : password_.c_str())) {
    DropLastError(db);
    return 0;
  }
  if (WriteWithoutSync(db) && CreateTables(db)) return 1;
  db.SQL3_CloseDatabase();
  return 0;
}

int CDbFileIO::CreateEmptyLabelFile(const char16_t* path) {
  if (!path || !*path || FileExists(path)) return 0;
  std::filesystem::path target = plat::PathFromWide(path);
  std::filesystem::path tmp = plat::TemporaryPathBeside(target);
  CSql3If db;
  int ok = OpenEmptyFile(db, plat::WideFromPath(tmp));
  if (db.IsOpen()) db.SQL3_CloseDatabase();
  // Only a complete file on disk takes the name; nothing already there is replaced.
  if (ok) ok = plat::SyncFile(tmp);
  if (ok && !plat::RenameNoReplace(tmp, target)) ok = 0;
  if (!ok) RemoveTemporary(tmp);
  return ok;
}

std::u16string CDbFileIO::BeginWorkingCopy(const char16_t* path, bool fresh) {
  if (!path || !*path || db_) return {};
  const std::filesystem::path target = plat::PathFromWide(path);
  plat::RemoveStaleTemporaries(target);
  const std::filesystem::path tmp = plat::TemporaryPathBeside(target);
  const std::u16string copy = plat::WideFromPath(tmp);
  const int made = fresh ? CreateWorkingFile(copy) : OpenWorkingCopy(target, copy);
  if (made > 0) return copy;
  if (made == 0) RemoveTemporary(tmp);  // only a copy this save made: -1 left what stood there
  return {};
}

int CDbFileIO::OpenWorkingCopy(const std::filesystem::path& target, const std::u16string& copy) {
  std::error_code ec;
  if (!std::filesystem::copy_file(target, plat::PathFromWide(copy), ec))
    return ec == std::errc::file_exists ? -1 : 0;  // a name taken is not this save's to remove
  // the copy is this save's alone until it takes the file's name
  if (!OpenFile(copy.c_str(), 0, 0, true)) return 0;
  if (WriteWithoutSync(*db_)) return 1;
  CloseLabelFile();
  return 0;
}

int CDbFileIO::CreateWorkingFile(const std::u16string& copy) {
  // Made and filled through one connection: the copy is synced whole before it takes the
  // file's name, so its empty start is never synced on its own.
  if (!plat::CreateNewFile(plat::PathFromWide(copy))) return -1;
  auto db = std::make_unique<CSql3If>();
  if (!OpenEmptyFile(*db, copy)) return 0;
  // as an open of the new file would find it: without the key when it was made without one
  openedWithoutKey_ = createWithoutKey_ && !password_.empty() ? 1 : 0;
  db_ = std::move(db);
  return 1;
}

int CDbFileIO::WriteWithoutSync(CSql3If& db) {
  return db.SQL3_ExecuteQuery(u"PRAGMA synchronous = OFF;") && db.SQL3_ExecuteQuery(u"PRAGMA journal_mode = MEMORY;");
}

int CDbFileIO::CommitWorkingCopy(const std::u16string& copy, const char16_t* path, int version) {
  CloseLabelFile();
  const std::filesystem::path tmp = plat::PathFromWide(copy);
  // the disk takes the bytes while this reader checks them
  plat::StartWriteOut(tmp);
  int ok = OpenFile(copy.c_str(), 1, 0, true);
  if (ok) ok = GetNoFileVersions() > version && IsOkLabelFile(0) && (version == 0 || IsOkLabelFile(version));
  CloseLabelFile();
  // the copy was written without syncing: on disk whole before it takes the name
  if (ok) ok = plat::SyncFile(tmp);
  if (ok) ok = plat::ReplaceFile(tmp, plat::PathFromWide(path));
  if (!ok) RemoveTemporary(tmp);
  return ok;
}

void CDbFileIO::DiscardWorkingCopy(const std::u16string& copy) {
  CloseLabelFile();
  if (!copy.empty()) RemoveTemporary(plat::PathFromWide(copy));
}

int CDbFileIO::GetNoFileVersions() {
  if (!db_) return 0;
  dbfile::Rows rows;
  if (!dbfile::Query(*db_, u"SELECT COUNT(*) FROM " + Id(u"VERSIONS") + u";", rows) || rows.count != 1) {
    DropLastError(*db_);
    return 0;
  }
  long long n = 0;
  return dbfile::ReadWholeNumber(rows.at(0, 0), &n) && n > 0 && n < 0x7fffffff ? static_cast<int>(n) : 0;
}

int CDbFileIO::GetNoLabelVersionsCheckOK(const char16_t* path, int upgrade) {
  if (!OpenLabelFile(path, 0, 0)) return 0;
  int n = GetNoFileVersions();
  if (n == 0 || !IsOkLabelFile(0)) {
    CloseLabelFile();
    return 0;
  }
  if (!upgrade) {
    CloseLabelFile();
    return n;
  }
  if (PossiblyUpgradeLabelFile(*db_, fileVersion_)) return n;
  CloseLabelFile();
  return 0;
}

int CDbFileIO::CheckIfLabelFileExists(const char16_t* path) {
  if (!FileExists(path)) return 0;
  CSql3If db;
  int openedWithoutKey = openedWithoutKey_;
  int ok = SQLiteOpenDatabaseFile(db, path, 0, 0);
  openedWithoutKey_ = openedWithoutKey;
  if (ok) {
    dbfile::Rows rows;
    ok = dbfile::Query(db,
                       u"SELECT COUNT(*), SUM(" + Id(u"SETTING") + u" = 'FILEVERSION'), SUM(" + Id(u"SETTING") +
                           u" = 'PROGRAMVERSION') FROM " + Id(u"DESCRIPTION") + u";",
                       rows) &&
         rows.count == 1 && rows.columns == 3;
    long long all = 0, file = 0, program = 0;
    ok = ok && dbfile::ReadWholeNumber(rows.at(0, 0), &all) && dbfile::ReadWholeNumber(rows.at(0, 1), &file) &&
         dbfile::ReadWholeNumber(rows.at(0, 2), &program) && all >= 2 && file == 1 && program == 1;
    if (!ok) DropLastError(db);
    if (ok) ok = PossiblyUpgradeLabelFile(db, kFileVersion);
  }
  // An unusable file stays: it may be another program's, or need a key we lack.
  if (db.IsOpen()) db.SQL3_CloseDatabase();
  return ok;
}

int CDbFileIO::PossiblyUpgradeLabelFile(CSql3If& db, std::u16string_view target) {
  dbfile::Rows rows;
  if (!dbfile::Query(db,
                     u"SELECT " + Id(u"VALUE") + u" FROM " + Id(u"DESCRIPTION") + u" WHERE " + Id(u"SETTING") +
                         u" = 'FILEVERSION';",
                     rows) ||
      rows.count < 1) {
    DropLastError(db);
    return 0;
  }
  int have = VersionHundredths(rows.at(0, 0));
  int want = VersionHundredths(target);
  if (have < 0 || want < 0) return 0;
  if (have >= want) return 1;
  return UpgradeLabelFile(db, have, want);
}

int CDbFileIO::UpgradeLabelFile(CSql3If& db, int from, int to) {
  if (from != 100 || to != 101) return 0;
  // All steps or none: a failed upgrade leaves a 1.00 file that the next open retries.
  if (!db.SQL3_StartTransaction()) return 0;
  if (MakeNewColumnsInTable(db) && UpdateFileVersion(db, 101) && db.SQL3_CommitTransaction()) return 1;
  DropLastError(db);
  db.SQL3_RollbackTransaction();
  return 0;
}

int CDbFileIO::MakeNewColumnsInTable(CSql3If& db) {
  static const proptext::CommonFieldId added[] = {proptext::kPropDriverId, proptext::kPropComment};
  for (proptext::CommonFieldId id : added) {
    std::string_view key = proptext::EntryKey(*proptext::FindId(proptext::kCommonFieldTable, id));
    if (!db.SQL3_ExecuteQuery(u"ALTER TABLE " + Id(u"FIELDS") + u" ADD COLUMN " +
                              Id(std::u16string(key.begin(), key.end())) + u" TEXT NOT NULL DEFAULT '';"))
      return 0;
  }
  return 1;
}

int CDbFileIO::UpdateFileVersion(CSql3If& db, int version) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%02d", version / 100, version % 100);
  std::string s = buf;
  return db.SQL3_ExecuteQuery(u"UPDATE " + Id(u"DESCRIPTION") + u" SET " + Id(u"VALUE") + u" = " +
                              Lit(std::u16string(s.begin(), s.end())) + u" WHERE " + Id(u"SETTING") +
                              u" = 'FILEVERSION';");
}

int CDbFileIO::CreateExtraDataTable() {
  return db_->SQL3_ExecuteQuery(u"CREATE TABLE " + Id(u"VARIOUS") + u" (" + Id(u"PROPERTY") +
                                u" TEXT NOT NULL DEFAULT '', " + Id(u"VALUE") +
                                u" TEXT NOT NULL DEFAULT '', PRIMARY KEY (" + Id(u"PROPERTY") + u"));");
}

int CDbFileIO::CreateExtProgFieldsTable() {
  return db_->SQL3_ExecuteQuery(u"CREATE TABLE " + Id(u"EXTPROGFIELDS") + u" (" + Id(u"NAME") +
                                u" TEXT NOT NULL DEFAULT '', " + Id(u"VALUE") +
                                u" TEXT NOT NULL DEFAULT '', PRIMARY KEY (" + Id(u"NAME") + u"));");
}

int CDbFileIO::WriteExtraData(const char16_t* property, const char16_t* value) {
  if (!db_ || !property) return 0;
  std::u16string name = property;
  if (!db_->SQL3_CheckIfTableExists(u"VARIOUS")) {
    if (!CreateExtraDataTable()) {
      DropLastError(*db_);
      return 0;
    }
  } else {
    db_->SQL3_ExecuteQuery(u"DELETE FROM " + Id(u"VARIOUS") + u" WHERE " + Id(u"PROPERTY") + u" = " + Lit(name) + u";");
  }
  if (db_->SQL3_ExecuteQuery(u"INSERT INTO " + Id(u"VARIOUS") + u" VALUES (" + Lit(name) + u", " +
                             Lit(value ? value : u"") + u");"))
    return 1;
  DropLastError(*db_);
  return 0;
}

int CDbFileIO::ReadExtraData(const char16_t* property, char16_t* buffer, int chars) {
  if (!db_ || !property || !buffer || chars <= 0) return 0;
  if (!db_->SQL3_CheckIfTableExists(u"VARIOUS")) return 0;
  dbfile::Rows rows;
  if (!dbfile::Query(*db_,
                     u"SELECT " + Id(u"VALUE") + u" FROM " + Id(u"VARIOUS") + u" WHERE " + Id(u"PROPERTY") + u" = " +
                         Lit(property) + u";",
                     rows)) {
    DropLastError(*db_);
    return 0;
  }
  if (rows.count != 1 || rows.at(0, 0).size() >= static_cast<std::size_t>(chars)) return 0;
  const std::u16string& v = rows.at(0, 0);
  std::copy(v.begin(), v.end(), buffer);
  buffer[v.size()] = 0;
  return 1;
}

int CDbFileIO::WriteExtProgFields(const ExtProgFieldList& fields) {
  if (!db_) return 0;
  if (!db_->SQL3_CheckIfTableExists(u"EXTPROGFIELDS") && !CreateExtProgFieldsTable()) {
    DropLastError(*db_);
    return 0;
  }
  if (!db_->SQL3_StartTransaction()) return 0;
  int ok = db_->SQL3_ExecuteQuery(u"DELETE FROM " + Id(u"EXTPROGFIELDS") + u";");
  for (const auto& field : fields) {
    if (!ok) break;
    if (!field) continue;
    ok = db_->SQL3_ExecuteQuery(u"INSERT INTO " + Id(u"EXTPROGFIELDS") + u" VALUES (" + Lit(field->name) + u", " +
                                Lit(field->value) + u");");
  }
  if (ok && db_->SQL3_CommitTransaction()) return 1;
  DropLastError(*db_);
  db_->SQL3_RollbackTransaction();
  return 0;
}

int CDbFileIO::ReadExtProgFields(ExtProgFieldList& fields) {
  if (!db_) return 0;
  dbfile::Rows rows;
  if (!db_->SQL3_CheckIfTableExists(u"EXTPROGFIELDS")) return 1;
  if (!dbfile::Query(*db_, u"SELECT " + Id(u"NAME") + u", " + Id(u"VALUE") + u" FROM " + Id(u"EXTPROGFIELDS") + u";",
                     rows)) {
    DropLastError(*db_);
    return 0;
  }
  for (int r = 0; r < rows.count; ++r)
    fields.push_back(
        std::make_unique<CExtProgSimulatedDbField>(CExtProgSimulatedDbField{rows.at(r, 0), rows.at(r, 1)}));
  return 1;
}

int CDbFileIO::SaveVariables(const std::vector<CLabelVariable*>& list, int global) {
  return db_ ? CLabelVariablesIO::SaveVariables(*db_, list, global) : 0;
}

int CDbFileIO::ReadVariablesFromLabelFile(std::vector<CLabelVariable*>& list, int clear) {
  return db_ ? CLabelVariablesIO::ReadVariablesFromLabelFile(*db_, list, clear, label_) : 0;
}
