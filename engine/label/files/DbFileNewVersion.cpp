// A new label version written whole: its version row, its content and, at the versioning
// limit, the removal of an older version happen in one transaction, so that a failed or
// interrupted save leaves the file with the versions it had.
#include "engine/label/files/DbFileIO.h"
#include "engine/label/files/DbFileSql.h"

using dbfile::Id;
using dbfile::Lit;
using dbfile::Num;

int CDbFileIO::SaveLabelAsNewVersion(const char* formatText, const char* fieldsText, int deleteVersion,
                                     FirstSaveIds* firstSave) {
  if (firstSave) firstSave->ids.assign(firstSave->numbers.size(), 0);
  if (!db_ || !formatText) return -1;
  std::vector<long long> list = PhysicalVersions();
  const long long next = list.empty() ? 0 : list.back() + 1;
  long long doomed = -1;
  if (deleteVersion >= 0) {
    if (static_cast<std::size_t>(deleteVersion) >= list.size()) return -1;
    doomed = list[static_cast<std::size_t>(deleteVersion)];
  }
  if (next >= 0x7fffffff || !db_->SQL3_StartTransaction()) {
    DropLastError(*db_);
    return -1;
  }
  const int physical = static_cast<int>(next);
  int ok = db_->SQL3_ExecuteQuery(u"INSERT INTO " + Id(u"VERSIONS") + u" (" + Id(u"LABELVERSION") + u", " +
                                  Id(u"DATETIME") + u", " + Id(u"WHO") + u") VALUES (" + Num(next) + u", " +
                                  Lit(dbfile::TimeStamp()) + u", " + Lit(dbfile::VersionUser()) + u");");
  if (ok)
    ok = db_->SQL3_ExecuteQuery(u"UPDATE " + Id(u"DESCRIPTION") + u" SET " + Id(u"VALUE") + u" = " +
                                Lit(programVersion_) + u" WHERE " + Id(u"SETTING") + u" = 'PROGRAMVERSION';");
  if (ok) ok = SaveFormat(physical, formatText, 1);
  if (ok && fieldsText) ok = SaveFieldsGivingIds(physical, fieldsText, 1, firstSave);
  if (ok && doomed >= 0)
    ok = LocalDeleteLabelVersion(static_cast<int>(doomed), true, true) &&
         db_->SQL3_ExecuteQuery(u"DELETE FROM " + Id(u"VERSIONS") + u" WHERE " + Id(u"LABELVERSION") + u" = " +
                                Num(doomed) + u";");
  if (ok && db_->SQL3_CommitTransaction()) return static_cast<int>(list.size()) - (doomed >= 0 ? 1 : 0);
  if (firstSave) firstSave->ids.assign(firstSave->numbers.size(), 0);
  DropLastError(*db_);
  db_->SQL3_RollbackTransaction();
  return -1;
}
