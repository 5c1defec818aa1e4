// The built-in store of connection settings: one SQLite file per connection,
// "<connection folder>/<name>.dbset", with the tables Main(Main_Name, Main_Value) and
// Columns(Columns_Key, Columns_Name, Columns_Value), all TEXT NOT NULL DEFAULT ''.
// The files carry no key: they are plain SQLite databases. A file the store creates or
// writes is readable by its user alone (mode 0600): it names servers and accounts.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CSql3Engine;
class CSql3If;

// A connection name is a file name in the connection folder: true when it is not empty,
// holds no '/', '\\', "..", control character or DEL, and so cannot leave that folder.
bool IsConnectionName(std::u16string_view name);

class ConnectionFileStore {
 public:
  // Binds the SQLite library at once; a failed bind leaves every later open failing.
  ConnectionFileStore(std::u16string_view libraryPath, std::u16string_view connectionFolder, int keepLoaded);
  ~ConnectionFileStore();
  ConnectionFileStore(const ConnectionFileStore&) = delete;
  ConnectionFileStore& operator=(const ConnectionFileStore&) = delete;

  // 1 when the file is open, else 0 (also when one is open already). Missing tables are
  // created, reopening a read-only file for writing just for that.
  int OpenConnectionFile(std::u16string_view connectionName, int readOnly, int create);
  void CloseConnectionFile();
  // 1 and the value when found, else 0.
  int ReadConnectionFileValue(std::u16string_view section, int index, std::u16string_view key, std::u16string& value);
  // 1 when a row was inserted or updated, else 0.
  int WriteConnectionFileValue(std::u16string_view section, int index, std::u16string_view key,
                               std::u16string_view value);
  // Runs a statement on the open file: 1 when it ran.
  int Execute(std::u16string_view statement);
  // Deletes every row of a section's table: 1 when it ran.
  int DeleteSection(std::u16string_view section);
  // The zero-based column numbers that have rows, in ascending order.
  std::vector<int> ColumnNumbers();

  // The file of a connection: the connection folder joined with the name and ".dbset".
  std::u16string ConnectionFilePath(std::u16string_view connectionName) const;
  bool ConnectionFileExists(std::u16string_view connectionName) const;
  // Writes an empty connection file (page size 1024, the two tables, no rows) as the
  // file of a new connection; 1 when written. Built beside it and renamed into place:
  // with `replace` over a file of that name, otherwise only when there is none.
  int CreateEmptyConnectionFile(std::u16string_view connectionName, bool replace = false);

  bool LibraryBound() const { return libraryBound_ != 0; }
  bool FileOpen() const { return fileOpen_ != 0; }
  bool FileWritable() const { return fileWritable_ != 0; }
  int LastOpenResult() const { return lastOpenResult_; }
  const std::u16string& ConnectionFolder() const { return connectionFolder_; }

 private:
  int EnsureTables(std::u16string_view path, int readOnly, int create);
  // A journal left by a killed save makes every read-only read fail: the save is taken
  // back first, as a writer's first read does. False when that could not be done.
  bool RollBackLeftoverJournal(const std::u16string& path);
  // Whether the open file passes SQLite's quick check: a damaged file can take a write
  // without an error and then not give it back, so it is never written to.
  bool FileIsSound();

  std::unique_ptr<CSql3Engine> engine_;
  std::unique_ptr<CSql3If> database_;
  std::u16string libraryPath_;
  std::u16string connectionFolder_;
  int libraryBound_ = 0;
  int fileOpen_ = 0;
  int fileWritable_ = 0;
  int lastOpenResult_ = 0;
  int keepLoaded_ = 0;
};
