// One open SQLite database. Statements are given as wide text, run as UTF-8, and their
// result rows come back as wide strings (an SQL NULL as an empty string). The last error
// stays in the object until SQL3_GetLastError fetches and clears it.
//
// Record operations build their statements from lists of column names and values:
// names are quoted as identifiers; the selections bind their compared values as statement
// parameters, the other operations double them between apostrophes, so no name or value
// can change a statement's meaning. Condition lists must pair up: lists of unequal
// length are refused, and UPDATE and DELETE without a condition are refused unless the
// caller asks for all rows.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/sql/Sql3Api.h"
#include "engine/core/sql/Sql3TableDefinition.h"

class CSql3Engine;
namespace sql3 {
class KeyCache;
}

// A selection: all rows of one SELECT, handed out one row at a time. Opaque to callers.
struct SQL3_Selection;
using SQL3_SelectionHandle = SQL3_Selection*;

class CSql3If {
 public:
  using StringList = std::vector<std::u16string>;

  CSql3If();
  virtual ~CSql3If();
  CSql3If(const CSql3If&) = delete;
  CSql3If& operator=(const CSql3If&) = delete;

  // 1 when open and readable; 0 otherwise, with the object left closed. An empty key
  // takes the engine's default key unless `useDefaultKey` is 0 (databases that never
  // have a key); with no key at all no key statement runs.
  int SQL3_OpenDatabase(CSql3Engine* engine, const char16_t* path, int readOnly, int create, const char16_t* key,
                        int useDefaultKey = 1);
  int SQL3_CloseDatabase();
  bool IsOpen() const { return db_ != nullptr; }
  const std::u16string& DatabasePath() const { return path_; }
  // Opens to come make connections that one thread at a time uses (a save's own copy):
  // the library then takes no lock on each call. Set before SQL3_OpenDatabase.
  void KeepToOneThread() { oneThread_ = true; }
  // Opens to come make connections on which no trigger runs: a statement that would run
  // one fails instead (databases from outside, whose schema may gain triggers while they
  // are open, and a trigger may work without end). Set before SQL3_OpenDatabase.
  void RunNoTriggers() { noTriggers_ = true; }
  CSql3Engine* Engine() const { return engine_; }

  int SQL3_ExecuteQuery(std::u16string_view statement);
  // The same for a statement already in UTF-8, without the round trip through wide text:
  // the values of the result rows are appended to `values` as the library gives them
  // (UTF-8, an SQL NULL as an empty string) and `columns` gets their count; the object's
  // own result lists stay empty.
  int SQL3_ExecuteUtf8(const std::string& statement, std::vector<std::string>* values = nullptr,
                       int* columns = nullptr);
  void DbCallback(int columns, char** values, char** names);
  // Copies the last statement's names and values (row after row); returns the row count.
  int SQL3_GetQueryData(StringList& names, StringList& values) const;
  int SQL3_GetColumnNamesInTable(std::u16string_view table, StringList& names);
  // Returns the last error code and copies its text (size counts the terminator); clears both.
  int SQL3_GetLastError(char16_t* buffer, int size);
  int SQL3_CheckIfTableExists(std::u16string_view table);
  int SQL3_StartTransaction();
  int SQL3_CommitTransaction();
  int SQL3_RollbackTransaction();
  // Creates a table of TEXT NOT NULL columns: the key columns form the primary key. An
  // existing table is kept with its rows and the call fails.
  int SQL3_CreateTable(std::u16string_view table, std::u16string_view second, const StringList& keyColumns,
                       const StringList& secondList, const StringList& dataColumns, const StringList& dataDefaults);
  int SQL3_CreateTable(const SQL3_TableDefinition& definition);
  bool SQL3_ValidateTable(const SQL3_TableDefinition& definition);
  bool SQL3_ValidateColumns(std::u16string_view table, const StringList& columns);

  static std::u16string DecorateSQLite3Data(std::u16string_view text);

  // Small text helpers for listing statements and results.
  // Blanks appended up to `width` characters, or one blank when the text is that long already.
  static void PadWithSpaces(std::u16string& text, std::size_t width);
  // Four blanks per level.
  static std::u16string strIndent(int level);
  // 1 when the clipboard took the text (as Unicode text); 0 without a display.
  static int ToClipboard(std::u16string_view text);

  // 2 updated, 1 inserted, 0 failed or not allowed.
  int SQL3_InsertOrUpdateRecord(std::u16string_view table, int updateAllowed, const StringList& keyColumns,
                                const StringList& keyValues, const StringList& dataColumns,
                                const StringList& dataValues, int dataOnly);
  int SQL3_UpdateRecord(std::u16string_view table, const StringList& columns, const StringList& values,
                        const StringList& whereColumns, const StringList& whereValues, bool allRows = false);
  int SQL3_DeleteRecords(std::u16string_view table, const StringList& whereColumns, const StringList& whereValues,
                         bool allRows = false);
  int SQL3_CountRecords(std::u16string_view table, const StringList& whereColumns, const StringList& whereValues);
  SQL3_SelectionHandle SQL3_ReadFirstRecordFree(StringList& values, StringList& names, std::u16string_view statement);
  SQL3_SelectionHandle SQL3_ReadFirstRecord(StringList& values, std::u16string_view table, const StringList& columns,
                                            const StringList& whereColumns, const StringList& whereValues, int order);
  // The same; with no columns listed, the result's column names go to `resultNames`.
  SQL3_SelectionHandle ReadFirstRecordNames(StringList& values, std::u16string_view table, const StringList& columns,
                                            const StringList& whereColumns, const StringList& whereValues, int order,
                                            StringList* resultNames);
  SQL3_SelectionHandle SQL3_ReadNextRecord(SQL3_SelectionHandle handle, StringList& values);
  int SQL3_CloseSelectionHandle(SQL3_SelectionHandle handle);
  int SQL3_GetColumnValue(std::u16string_view table, std::u16string_view column, const StringList& whereColumns,
                          const StringList& whereValues, char16_t* buffer, int size);
  int SQL3_SetColumnValue(std::u16string_view table, std::u16string_view column, std::u16string_view value,
                          const StringList& whereColumns, const StringList& whereValues, bool allRows = false);
  // The record lock between processes: the owner's name in a lock column, taken and
  // released by one conditional UPDATE each.
  int SQL3_AllocateRecord(std::u16string_view table, std::u16string_view lockColumn, const StringList& whereColumns,
                          const StringList& whereValues, std::u16string_view owner);
  int SQL3_FreeRecord(std::u16string_view table, std::u16string_view lockColumn, const StringList& whereColumns,
                      const StringList& whereValues, std::u16string_view owner);
  SQL3_SelectionHandle SQL3_FromExternal_ReadFirstRecord(char16_t* buffer, int size, char16_t separator,
                                                         std::u16string_view table, std::u16string_view columns,
                                                         std::u16string_view whereColumns,
                                                         std::u16string_view whereValues, int order);
  SQL3_SelectionHandle SQL3_FromExternal_ReadNextRecord(SQL3_SelectionHandle handle, char16_t* buffer, int size,
                                                        char16_t separator);

  // A UTF-8 statement parsed once and run again for each set of text parameters (the rows
  // of a long INSERT): the library would otherwise parse every row's statement anew. Rows
  // the statement gives are dropped. The database outlives it.
  class Repeated {
   public:
    Repeated(CSql3If& db, std::string statement);
    ~Repeated();
    Repeated(const Repeated&) = delete;
    Repeated& operator=(const Repeated&) = delete;
    // Binds the texts to the parameters in order (give every parameter, each time: one left
    // out keeps the last run's text where the library cannot unbind) and runs the statement
    // once; the texts need only last for the call. 0 on failure, the error kept in the
    // database object.
    int Run(const std::string_view* texts, std::size_t count);
    int Run(std::initializer_list<std::string_view> texts) { return Run(texts.begin(), texts.size()); }
    // The same, where `integer[i]` says that parameter i fills a column of integer affinity:
    // a whole number written as the column would store it (decimal, no sign but "-", no
    // leading zero) then goes as that number, so the library need not convert the text.
    int Run(const std::string_view* texts, std::size_t count, const bool* integer);

   private:
    bool Prepare();
    CSql3If& db_;
    std::string statement_;
    sqlite3_stmt* stmt_ = nullptr;
  };

  int SQL3_ReadBlob(std::u16string_view rowId, const char* table, const char* column, int bytes, void* buffer,
                    char* message, int messageSize);
  int SQL3_ExecuteBlobQuery(std::u16string_view statement, int bytes, const void* data, char* message, int messageSize);

 private:
  void ClearResults();
  void CloseHandleOnly();
  int OpenHandle(const std::string& utf8Path, int readOnly, int create);
  // Keys the new handle (nothing for an empty passphrase) and checks that it reads;
  // closed on failure.
  int OpenKeyed(const std::string& utf8Path, int readOnly, int create, const std::string& passphrase);
  int RunKeyStatement(std::string& statement);
  int ApplyPassphrase(const std::string& passphrase);
  bool CodecAgrees(sql3::KeyCache& cache);
  int CheckReadable();
  int RunCheckedStatement(std::u16string_view statement);
  int Exec(const char* utf8, sql3::ExecCallback callback, void* arg);
  // Runs one statement with its parameters bound to the texts in order; the rows are
  // collected as SQL3_ExecuteQuery collects them.
  int ExecuteBound(std::u16string_view statement, const StringList& parameters);
  // Hands the collected rows out as a selection; null without a row.
  SQL3_SelectionHandle TakeSelection(StringList& values, StringList& names);
  // The condition text; false when the lists do not pair up.
  static bool MakeWhereStatement(const StringList& columns, const StringList& values, std::u16string& where);
  void ReleaseSelection(SQL3_SelectionHandle handle);
  int LockStatement(std::u16string_view statement);

  CSql3Engine* engine_ = nullptr;
  sqlite3* db_ = nullptr;
  std::u16string path_;
  std::u16string openPath_;
  std::string lastError_;
  int lastErrorCode_ = 0;
  StringList names_;
  StringList values_;
  int rowCount_ = 0;
  bool oneThread_ = false;
  bool noTriggers_ = false;
};
