#include "engine/printing/stores/StoreDatabase.h"

#include <utility>

CStoreDatabase::CStoreDatabase(CSql3Engine* engine, std::u16string fileName, std::u16string table,
                               std::function<bool(CSql3If&)> createTable)
    : engine_(engine), fileName_(std::move(fileName)), table_(std::move(table)), createTable_(std::move(createTable)) {}

bool CStoreDatabase::OpenConnection(int readOnly, int create) {
  // An empty key: the SQLite layer applies its default key.
  return db_.SQL3_OpenDatabase(engine_, fileName_.c_str(), readOnly, create, u"") == 1;
}

bool CStoreDatabase::MakeTable() {
  if (db_.SQL3_CheckIfTableExists(table_)) return true;
  return createTable_ && createTable_(db_);
}

int CStoreDatabase::OpenDatabase(int readOnly) {
  if (isOpen_) return 0;
  bool ok = OpenConnection(readOnly, !readOnly);
  if (readOnly && (!ok || !db_.SQL3_CheckIfTableExists(table_))) {
    // The file or its table is missing: make them through a writable connection first.
    if (ok) db_.SQL3_CloseDatabase();
    ok = OpenConnection(0, 1) && MakeTable();
    db_.SQL3_CloseDatabase();
    ok = ok && OpenConnection(1, 0);
  }
  if (!ok) {
    tableValid_ = false;
    return 0;
  }
  isOpen_ = true;
  isWritable_ = !readOnly;
  tableValid_ = readOnly ? db_.SQL3_CheckIfTableExists(table_) != 0 : MakeTable();
  return tableValid_ ? 1 : 0;
}

int CStoreDatabase::CloseDatabase() {
  if (!isOpen_) return 0;
  db_.SQL3_CloseDatabase();
  isOpen_ = false;
  isWritable_ = false;
  return 1;
}

int CStoreDatabase::DatabaseSetOpen(int readOnly) {
  if (!isOpen_) return OpenDatabase(readOnly) ? 1 : (CloseDatabase(), -1);
  if (readOnly || isWritable_) return 0;
  CloseDatabase();
  return OpenDatabase(0) ? 2 : (CloseDatabase(), -2);
}

void CStoreDatabase::DatabaseResetOpen(int state) {
  switch (state) {
    case 1:
      CloseDatabase();
      break;
    case 2:
    case -2:
      CloseDatabase();
      OpenDatabase(1);
      break;
    default:
      break;
  }
}

bool RunInTransaction(CSql3If& db, const std::function<bool()>& work) {
  if (!db.SQL3_ExecuteQuery(u"BEGIN;")) return false;
  if (!work()) {
    db.SQL3_ExecuteQuery(u"ROLLBACK;");
    return false;
  }
  if (!db.SQL3_ExecuteQuery(u"COMMIT;")) {
    db.SQL3_ExecuteQuery(u"ROLLBACK;");
    return false;
  }
  return true;
}
