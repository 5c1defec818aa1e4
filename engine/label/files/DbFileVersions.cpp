// Label versions of the SQLite label file: logical numbers (0 for the oldest present
// version) over the physical numbers in VERSIONS, which only grow.
#include <algorithm>

#include "engine/label/files/DbFileIO.h"
#include "engine/label/files/DbFileSql.h"

using dbfile::Id;
using dbfile::Lit;
using dbfile::Num;

std::vector<long long> CDbFileIO::PhysicalVersions() {
  std::vector<long long> list;
  dbfile::Rows rows;
  if (!dbfile::Query(*db_,
                     u"SELECT " + Id(u"LABELVERSION") + u" FROM " + Id(u"VERSIONS") + u" ORDER BY " +
                         Id(u"LABELVERSION") + u" ASC;",
                     rows)) {
    DropLastError(*db_);
    return list;
  }
  for (int r = 0; r < rows.count; ++r) {
    long long v = 0;
    // A row that is no number stops the list where it stands.
    if (!dbfile::ReadWholeNumber(rows.at(r, 0), &v)) break;
    list.push_back(v);
  }
  return list;
}

int CDbFileIO::GetPhysicalVersion(int logical) {
  if (!db_ || logical < 0) return -1;
  std::vector<long long> list = PhysicalVersions();
  if (static_cast<std::size_t>(logical) >= list.size()) return -1;
  long long v = list[static_cast<std::size_t>(logical)];
  return v >= 0 && v < 0x7fffffff ? static_cast<int>(v) : -1;
}

int CDbFileIO::CreateNewLabelVersionInfo() {
  if (!db_) return 0;
  std::vector<long long> list = PhysicalVersions();
  long long next = list.empty() ? 0 : list.back() + 1;
  if (db_->SQL3_ExecuteQuery(u"INSERT INTO " + Id(u"VERSIONS") + u" (" + Id(u"LABELVERSION") + u", " +
                             Id(u"DATETIME") + u", " + Id(u"WHO") + u") VALUES (" + Num(next) + u", " +
                             Lit(dbfile::TimeStamp()) + u", " + Lit(dbfile::VersionUser()) + u");"))
    return 1;
  DropLastError(*db_);
  return 0;
}

int CDbFileIO::GetLabelVersions(std::vector<std::u16string>& out, int version) {
  if (!db_) return 0;
  std::u16string where;
  if (version >= 0) {
    int physical = GetPhysicalVersion(version);
    if (physical >= 0) where = u" WHERE " + Id(u"LABELVERSION") + u" = " + Num(physical);
  }
  dbfile::Rows rows;
  if (!dbfile::Query(*db_,
                     u"SELECT " + Id(u"LABELVERSION") + u", " + Id(u"DATETIME") + u", " + Id(u"WHO") + u", " +
                         Id(u"RELEASETIME") + u", " + Id(u"REMARKS") + u" FROM " + Id(u"VERSIONS") + where +
                         u" ORDER BY " + Id(u"LABELVERSION") + u" ASC;",
                     rows)) {
    DropLastError(*db_);
    return 0;
  }
  for (int r = 0; r < rows.count; ++r) {
    std::u16string line;
    for (int c = 0; c < rows.columns; ++c) {
      if (c) line += u'\t';
      line += rows.at(r, c);
    }
    out.push_back(std::move(line));
  }
  return rows.count;
}

plat::HGLOBAL CDbFileIO::FromGUI_GetLabelVersions(int version) {
  std::vector<std::u16string> list;
  if (GetLabelVersions(list, version) <= 0) return nullptr;
  std::u16string joined;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) joined += u'|';
    joined += list[i];
  }
  return plat::GlobalFromText(joined);
}

int CDbFileIO::GetHighestReleaseVersion() {
  if (!db_) return -1;
  dbfile::Rows rows;
  if (!dbfile::Query(*db_,
                     u"SELECT " + Id(u"RELEASETIME") + u" FROM " + Id(u"VERSIONS") + u" ORDER BY " +
                         Id(u"LABELVERSION") + u" ASC;",
                     rows)) {
    DropLastError(*db_);
    return -1;
  }
  int highest = -1;
  for (int r = 0; r < rows.count; ++r)
    if (!rows.at(r, 0).empty()) highest = r;
  return highest;
}

int CDbFileIO::MakeNewRelease(const char16_t* remarks) {
  if (!db_) return 0;
  std::vector<long long> list = PhysicalVersions();
  if (list.empty()) return 0;
  if (db_->SQL3_ExecuteQuery(u"UPDATE " + Id(u"VERSIONS") + u" SET " + Id(u"RELEASETIME") + u" = " +
                             Lit(dbfile::TimeStamp()) + u", " + Id(u"REMARKS") + u" = " + Lit(remarks ? remarks : u"") +
                             u" WHERE " + Id(u"LABELVERSION") + u" = " + Num(list.back()) + u";"))
    return 1;
  DropLastError(*db_);
  return 0;
}

int CDbFileIO::LocalDeleteLabelVersion(int physical, bool label, bool fields) {
  std::u16string version = Num(physical);
  std::u16string ofVersion = u" IN (SELECT " + Id(u"AUTOID") + u" FROM " + Id(u"FIELDS") + u" WHERE " +
                             Id(u"LABELVERSION") + u" = " + version + u")";
  std::vector<std::u16string> statements;
  if (label)
    statements.push_back(u"DELETE FROM " + Id(u"LABEL") + u" WHERE " + Id(u"LABELVERSION") + u" = " + version + u";");
  if (fields) {
    // A table whose rows all belong to the version is emptied whole, which the library
    // does without visiting each row (a file of one version, saved again).
    // (below and above rather than "<>", so that the version index answers)
    const std::u16string otherFields = u"SELECT 1 FROM " + Id(u"FIELDS") + u" WHERE " + Id(u"LABELVERSION") + u" < " +
                                       version + u" UNION ALL SELECT 1 FROM " + Id(u"FIELDS") + u" WHERE " +
                                       Id(u"LABELVERSION") + u" > " + version;
    const std::u16string otherExtra =
        u"SELECT 1 FROM " + Id(u"FIELDSEXTRA") + u" WHERE " + Id(u"FIELDAUTOID") + u" NOT" + ofVersion;
    dbfile::Rows rows;
    if (!dbfile::Query(*db_, u"SELECT EXISTS (" + otherFields + u"), EXISTS (" + otherExtra + u");", rows) ||
        rows.count != 1 || rows.columns != 2) {
      DropLastError(*db_);
      return 0;
    }
    const bool fieldsOnlyOfVersion = rows.at(0, 0) == u"0", extraOnlyOfVersion = rows.at(0, 1) == u"0";
    statements.push_back(u"DELETE FROM " + Id(u"FIELDSEXTRA") +
                         (extraOnlyOfVersion ? u"" : u" WHERE " + Id(u"FIELDAUTOID") + ofVersion) + u";");
    statements.push_back(u"DELETE FROM " + Id(u"BINARYDATA") + u" WHERE " + Id(u"FIELDID") + ofVersion + u";");
    statements.push_back(u"DELETE FROM " + Id(u"FIELDS") +
                         (fieldsOnlyOfVersion ? u"" : u" WHERE " + Id(u"LABELVERSION") + u" = " + version) + u";");
  }
  for (const auto& statement : statements)
    if (!db_->SQL3_ExecuteQuery(statement)) {
      DropLastError(*db_);
      return 0;
    }
  return 1;
}

int CDbFileIO::DeleteLabelVersion(int version) {
  if (!db_) return 0;
  int physical = GetPhysicalVersion(version);
  if (physical < 0) return 0;
  // The version goes whole or not at all.
  if (!db_->SQL3_StartTransaction()) {
    DropLastError(*db_);
    return 0;
  }
  if (LocalDeleteLabelVersion(physical, true, true) &&
      db_->SQL3_ExecuteQuery(u"DELETE FROM " + Id(u"VERSIONS") + u" WHERE " + Id(u"LABELVERSION") + u" = " +
                             Num(physical) + u";") &&
      db_->SQL3_CommitTransaction())
    return 1;
  DropLastError(*db_);
  db_->SQL3_RollbackTransaction();
  return 0;
}
