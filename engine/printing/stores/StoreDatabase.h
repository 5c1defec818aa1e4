// The open state of a store's database, shared by the printer definition and password
// stores: operations nest, so an outer open stays in force while an inner one runs.
#pragma once
#include <functional>
#include <string>

#include "engine/core/sql/Sql3If.h"

class CSql3Engine;

class CStoreDatabase {
 public:
  // `createTable` makes the store's table on a writable connection; true on success.
  CStoreDatabase(CSql3Engine* engine, std::u16string fileName, std::u16string table,
                 std::function<bool(CSql3If&)> createTable);
  CStoreDatabase(const CStoreDatabase&) = delete;
  CStoreDatabase& operator=(const CStoreDatabase&) = delete;

  // 0 when already open. A missing file or table is made first (through a writable
  // connection); the result is whether the table is there.
  int OpenDatabase(int readOnly);
  int CloseDatabase();

  // 1 opened here, 0 already open as needed, 2 reopened for writing, -1 and -2 failures.
  int DatabaseSetOpen(int readOnly);
  void DatabaseResetOpen(int state);

  CSql3If& Db() { return db_; }
  bool IsOpen() const { return isOpen_; }
  bool IsWritable() const { return isWritable_; }
  bool TableValid() const { return tableValid_; }
  const std::u16string& FileName() const { return fileName_; }
  CSql3Engine* Engine() const { return engine_; }

 private:
  bool OpenConnection(int readOnly, int create);
  bool MakeTable();

  CSql3Engine* engine_;
  std::u16string fileName_;
  std::u16string table_;
  std::function<bool(CSql3If&)> createTable_;
  CSql3If db_;
  bool isOpen_ = false;
  bool isWritable_ = false;
  bool tableValid_ = false;
};

// Runs "BEGIN;" .. "COMMIT;" around `work`; on the first failure "ROLLBACK;" and false.
bool RunInTransaction(CSql3If& db, const std::function<bool()>& work);
