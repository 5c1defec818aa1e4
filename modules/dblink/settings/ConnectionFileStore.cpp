#include "modules/dblink/settings/ConnectionFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/core/dbtext/ConnectionText.h"
#include "platform/file/FileIO.h"

using namespace ovn::dbtext;

namespace {

constexpr const char16_t* kCreateMain =
    u"CREATE TABLE [Main] ([Main_Name] TEXT NOT NULL DEFAULT '', [Main_Value] TEXT NOT NULL DEFAULT '');";
constexpr const char16_t* kCreateColumns =
    u"CREATE TABLE [Columns] ([Columns_Key] TEXT NOT NULL DEFAULT '', [Columns_Name] TEXT NOT NULL DEFAULT '', "
    u"[Columns_Value] TEXT NOT NULL DEFAULT '');";

// Connection names come from label files and callers: a name is a file name in the
// connection folder, never a path.
bool IsUsableName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  return name.find_first_of(std::u16string_view(u"/\\\0", 3)) == std::u16string_view::npos;
}

std::u16string Decimal(int n) {
  std::u16string out;
  for (char c : std::to_string(n)) out += char16_t(c);
  return out;
}

// A file about to be written is made private first: a missing one is created empty (an
// empty file is an empty SQLite database) with mode 0600, so it is never readable by
// others, not even for a moment; an existing one of ours loses the others' rights.
void PrepareFileForWriting(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
    ::chmod(path.c_str(), 0600);
}

}  // namespace

ConnectionFileStore::ConnectionFileStore(std::u16string_view libraryPath, std::u16string_view connectionFolder,
                                         int keepLoaded)
    : engine_(std::make_unique<CSql3Engine>()),
      database_(std::make_unique<CSql3If>()),
      libraryPath_(libraryPath),
      connectionFolder_(connectionFolder),
      keepLoaded_(keepLoaded) {
  libraryBound_ = engine_->SQL3_OpenDatabaseEngine(libraryPath_.c_str(), keepLoaded_);
}

ConnectionFileStore::~ConnectionFileStore() {
  CloseConnectionFile();
  database_.reset();
  if (libraryBound_) engine_->SQL3_CloseDatabaseEngine();
}

std::u16string ConnectionFileStore::ConnectionFilePath(std::u16string_view connectionName) const {
  if (!IsUsableName(connectionName)) return {};
  std::filesystem::path p = plat::PathFromWide(connectionFolder_) / plat::PathFromWide(connectionName);
  p += ".dbset";
  return plat::WideFromPath(p);
}

int ConnectionFileStore::OpenConnectionFile(std::u16string_view connectionName, int readOnly, int create) {
  if (fileOpen_) return 0;
  std::u16string path = ConnectionFilePath(connectionName);
  if (path.empty() || !libraryBound_) return lastOpenResult_ = 0;
  if (!readOnly && create) PrepareFileForWriting(plat::PathFromWide(path));
  if (readOnly && !RollBackLeftoverJournal(path)) return lastOpenResult_ = 0;
  if (!database_->SQL3_OpenDatabase(engine_.get(), path.c_str(), readOnly, create, nullptr, 0))
    return lastOpenResult_ = 0;
  fileOpen_ = 1;
  fileWritable_ = readOnly ? 0 : 1;
  lastOpenResult_ = readOnly || FileIsSound() ? EnsureTables(path, readOnly, create) : 0;
  if (!lastOpenResult_) CloseConnectionFile();
  return lastOpenResult_;
}

bool ConnectionFileStore::ConnectionFileExists(std::u16string_view connectionName) const {
  const std::u16string path = ConnectionFilePath(connectionName);
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(plat::PathFromWide(path), ec);
}

bool ConnectionFileStore::RollBackLeftoverJournal(const std::u16string& path) {
  std::error_code ec;
  std::filesystem::path journal = plat::PathFromWide(path);
  journal += "-journal";
  if (!std::filesystem::exists(journal, ec)) return true;
  if (!std::filesystem::exists(plat::PathFromWide(path), ec)) return true;
  CSql3If db;
  if (!db.SQL3_OpenDatabase(engine_.get(), path.c_str(), 0, 0, nullptr, 0)) return false;
  CSql3If::StringList values, names;
  SQL3_SelectionHandle h = db.SQL3_ReadFirstRecordFree(values, names, u"PRAGMA quick_check;");
  if (h) db.SQL3_CloseSelectionHandle(h);
  db.SQL3_CloseDatabase();
  return h != nullptr;
}

int ConnectionFileStore::EnsureTables(std::u16string_view path, int readOnly, int create) {
  bool hasMain = database_->SQL3_CheckIfTableExists(u"Main");
  bool hasColumns = database_->SQL3_CheckIfTableExists(u"Columns");
  if (hasMain && hasColumns) return 1;
  std::u16string p(path);
  if (readOnly) {
    database_->SQL3_CloseDatabase();
    if (!database_->SQL3_OpenDatabase(engine_.get(), p.c_str(), 0, create, nullptr, 0)) return 0;
  }
  // a file opened for writing was checked as it opened
  bool ok = (!readOnly || FileIsSound()) && (hasMain || database_->SQL3_ExecuteQuery(kCreateMain)) &&
            (hasColumns || database_->SQL3_ExecuteQuery(kCreateColumns));
  if (readOnly) {
    database_->SQL3_CloseDatabase();
    if (!database_->SQL3_OpenDatabase(engine_.get(), p.c_str(), 1, 0, nullptr, 0)) return 0;
  }
  return ok ? 1 : 0;
}

bool ConnectionFileStore::FileIsSound() {
  CSql3If::StringList values, names;
  SQL3_SelectionHandle h = database_->SQL3_ReadFirstRecordFree(values, names, u"PRAGMA quick_check;");
  if (h) database_->SQL3_CloseSelectionHandle(h);
  return h && values.size() == 1 && values[0] == u"ok";
}

void ConnectionFileStore::CloseConnectionFile() {
  if (fileOpen_) database_->SQL3_CloseDatabase();
  fileOpen_ = fileWritable_ = 0;
}

int ConnectionFileStore::ReadConnectionFileValue(std::u16string_view section, int index, std::u16string_view key,
                                                 std::u16string& value) {
  if (!fileOpen_) return 0;
  CSql3If::StringList values;
  SQL3_SelectionHandle handle = nullptr;
  if (ovn::dbtext::EqualNoCase(section, u"Main")) {
    handle =
        database_->SQL3_ReadFirstRecord(values, u"Main", {u"Main_Value"}, {u"Main_Name"}, {std::u16string(key)}, 0);
  } else if (ovn::dbtext::EqualNoCase(section, u"Columns")) {
    handle = database_->SQL3_ReadFirstRecord(values, u"Columns", {u"Columns_Value"}, {u"Columns_Key", u"Columns_Name"},
                                             {Decimal(index + 1), std::u16string(key)}, 0);
  } else {
    return 0;
  }
  if (handle) database_->SQL3_CloseSelectionHandle(handle);
  if (!handle || values.empty()) return 0;
  value = values[0];
  return 1;
}

int ConnectionFileStore::WriteConnectionFileValue(std::u16string_view section, int index, std::u16string_view key,
                                                  std::u16string_view value) {
  if (!fileOpen_) return 0;
  int r = 0;
  if (ovn::dbtext::EqualNoCase(section, u"Main")) {
    r = database_->SQL3_InsertOrUpdateRecord(u"Main", 1, {u"Main_Name"}, {std::u16string(key)}, {u"Main_Value"},
                                             {std::u16string(value)}, 0);
  } else if (ovn::dbtext::EqualNoCase(section, u"Columns")) {
    r = database_->SQL3_InsertOrUpdateRecord(u"Columns", 1, {u"Columns_Key", u"Columns_Name"},
                                             {Decimal(index + 1), std::u16string(key)}, {u"Columns_Value"},
                                             {std::u16string(value)}, 0);
  }
  return r > 0 ? 1 : 0;
}

int ConnectionFileStore::Execute(std::u16string_view statement) {
  if (!fileOpen_) return 0;
  return database_->SQL3_ExecuteQuery(statement) ? 1 : 0;
}

int ConnectionFileStore::DeleteSection(std::u16string_view section) {
  if (ovn::dbtext::EqualNoCase(section, u"Main")) return Execute(u"DELETE FROM [Main];");
  if (ovn::dbtext::EqualNoCase(section, u"Columns")) return Execute(u"DELETE FROM [Columns];");
  return 0;
}

std::vector<int> ConnectionFileStore::ColumnNumbers() {
  std::vector<int> numbers;
  if (!fileOpen_) return numbers;
  CSql3If::StringList values, names;
  SQL3_SelectionHandle h =
      database_->SQL3_ReadFirstRecordFree(values, names, u"SELECT DISTINCT [Columns_Key] FROM [Columns];");
  while (h) {
    // Only plain positive numbers name a column; anything else in the file is ignored.
    if (!values.empty() && !values[0].empty() && values[0].size() <= 9 &&
        std::all_of(values[0].begin(), values[0].end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
      int n = 0;
      for (char16_t c : values[0]) n = n * 10 + (c - u'0');
      if (n >= 1) numbers.push_back(n - 1);
    }
    values.clear();
    h = database_->SQL3_ReadNextRecord(h, values);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

int ConnectionFileStore::CreateEmptyConnectionFile(std::u16string_view connectionName, bool replace) {
  std::u16string path = ConnectionFilePath(connectionName);
  if (path.empty() || fileOpen_ || !libraryBound_) return 0;
  const std::filesystem::path target = plat::PathFromWide(path);
  std::error_code ec;
  if (!replace && std::filesystem::exists(target, ec)) return 0;
  const std::filesystem::path temp = plat::TemporaryPathBeside(target);
  PrepareFileForWriting(temp);
  std::u16string tempWide = plat::WideFromPath(temp);
  CSql3If db;
  bool ok = db.SQL3_OpenDatabase(engine_.get(), tempWide.c_str(), 0, 1, nullptr, 0);
  if (ok) {
    ok = db.SQL3_ExecuteQuery(u"PRAGMA page_size = 1024;") && db.SQL3_ExecuteQuery(kCreateMain) &&
         db.SQL3_ExecuteQuery(kCreateColumns);
    db.SQL3_CloseDatabase();
  }
  if (ok) ok = replace ? plat::ReplaceFile(temp, target) : plat::RenameNoReplace(temp, target);
  if (!ok) std::filesystem::remove(temp, ec);
  return ok ? 1 : 0;
}

bool IsConnectionName(std::u16string_view name) {
  if (name.empty() || name == u"." || name.find(u"..") != std::u16string_view::npos) return false;
  for (char16_t c : name)
    if (c < 0x20 || c == 0x7f || c == u'/' || c == u'\\') return false;
  return true;
}
