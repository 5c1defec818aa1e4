#include "engine/label/content/NewDb.h"

#include <algorithm>
#include <cstring>

#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "modules/dblink/entry/DbCon.h"

namespace {
constexpr char16_t kSeparator = u'|';
constexpr int kValueTaken = 19999;
constexpr int kCountChars = 1000;

std::u16string BlockText(plat::HGLOBAL block) {
  std::u16string text;
  if (!block) return text;
  const std::size_t bytes = plat::GlobalSize(block);
  if (const auto* p = static_cast<const char16_t*>(plat::GlobalLock(block))) {
    const std::size_t chars = bytes / sizeof(char16_t);
    std::size_t n = 0;
    while (n < chars && p[n]) ++n;
    text.assign(p, n);
    plat::GlobalUnlock(block);
  }
  plat::GlobalFree(block);
  return text;
}

// The bare column of a name ending in "]": the text between the last "[" and that "]".
std::u16string BareColumn(const std::u16string& name) {
  if (name.empty() || name.back() != u']') return name;
  const std::size_t open = name.rfind(u'[');
  if (open == std::u16string::npos) return name;
  return name.substr(open + 1, name.size() - open - 2);
}

void TrimRight(std::u16string& text) {
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.pop_back();
}
}  // namespace

CNewDb::~CNewDb() {
  CloseConnection();
  if (session_) DbCon_CloseSession(session_);
  session_ = nullptr;
}

int CNewDb::Init(const char16_t* workFolder, const char16_t* moduleFolder) {
  if (!session_) {
    session_ = DbCon_OpenSessionEx(reinterpret_cast<std::intptr_t>(this), 1, nullptr, workFolder ? workFolder : u"",
                                   moduleFolder ? moduleFolder : u"");
    if (!session_) return 0;
  }
  DbCon_SetLanguage(session_, u"eng");
  return 1;
}

void CNewDb::BuildColumns(const std::u16string& list) {
  columns_.clear();
  std::vector<std::u16string> names;
  ovn::SplitString(names, list, kSeparator);
  for (const std::u16string& n : names) {
    Column c;
    c.name = ovn::Trim(n);
    if (c.name.size() > std::size_t(kColumnNameChars - 1)) c.name.resize(kColumnNameChars - 1);
    columns_.push_back(std::move(c));
  }
}

int CNewDb::OpenConnectionGetFirstRecData(const char16_t* name, char16_t* firstRow) {
  if (!name || !*name) return 0;
  rows_.clear();
  if (!session_) return 0;
  connection_ = DbCon_OpenConnection(session_, name);
  if (!connection_) return 0;
  BuildColumns(BlockText(DbCon_GetDatabaseColumns(session_, kSeparator, 1)));
  current_ = 0;
  if (columns_.empty()) return connection_;
  recordCount_ = std::max(0, DbCon_GetNoRecords(session_));
  countKnown_ = 1;
  // the rows' query gives the types once its first row is read; without a row they take
  // a query of their own
  if (firstRow)
    ReadFirstRecordToBuffer(firstRow);
  else
    ReadFirstRecord(0);
  if (rows_.empty()) ReadColumnTypes();
  return connection_;
}

void CNewDb::ReadColumnTypes() {
  for (Column& c : columns_) {
    c.type = DbCon_GetColumnType(session_, BareColumn(c.name).c_str());
    c.binary = c.type == -4 || c.type == -2 ? 1 : 0;
  }
}

void CNewDb::CloseConnection() {
  if (session_) DbCon_CloseConnection(session_);
  connection_ = 0;
  recordCount_ = 0;
  current_ = 0;
  columns_.clear();
}

int CNewDb::RefillAllBufferedRecords(const char16_t* name) {
  rows_.clear();
  return OpenConnection(name);
}

int CNewDb::ReadFirstRecordToBuffer(char16_t* text) {
  if (rows_.empty() && session_) {
    std::vector<char16_t> buffer(kRowChars, 0);
    for (int i = 0; i < recordCount_; ++i) {
      buffer[0] = 0;
      // a row the module cannot give is left out; reading its index later fails
      if (DbCon_GetNextRecord(session_, i == 0 ? 1 : 0, kSeparator, buffer.data(), kRowChars)) {
        rows_.emplace_back(buffer.data());
        // the query stands on its first row: its columns answer without running it again
        if (i == 0) ReadColumnTypes();
      }
    }
  }
  if (rows_.empty()) return 0;
  if (text) ovn::CopyStringW(text, rows_[0].c_str(), kRowChars);
  return 1;
}

void CNewDb::MakeCurrent(int index) {
  current_ = index;
  PutRawRowDataIntoRecord(rows_[std::size_t(index)]);
}

int CNewDb::ReadFirstRecord(int requery) {
  if (!session_) return 0;
  if (!requery) {
    if (!ReadFirstRecordToBuffer(nullptr)) return 0;
    MakeCurrent(0);
    return 1;
  }
  std::vector<char16_t> info(DBCON_INFO_BUFFER_CHARS * 4, 0);
  if (!DbCon_GetInformation(session_, info.data(), info.data() + DBCON_INFO_BUFFER_CHARS,
                            info.data() + 2 * DBCON_INFO_BUFFER_CHARS, info.data() + 3 * DBCON_INFO_BUFFER_CHARS))
    return 0;
  rows_.clear();
  std::vector<char16_t> buffer(kRowChars, 0);
  if (!DbCon_GetFirstQueryRecord(session_, kSeparator, buffer.data(), kRowChars)) return 0;
  rows_.emplace_back(buffer.data());
  MakeCurrent(0);
  while (DbCon_GetNextRecord(session_, 0, kSeparator, buffer.data(), kRowChars)) rows_.emplace_back(buffer.data());
  return 1;
}

int CNewDb::ReadNextRecord() {
  if (!session_) return 0;
  if (current_ >= recordCount_ - 1 || current_ + 1 >= int(rows_.size())) return 0;
  MakeCurrent(current_ + 1);
  return 1;
}

int CNewDb::ReadPreviousRecord() {
  if (!session_ || current_ <= 0 || current_ > int(rows_.size())) return 0;
  MakeCurrent(current_ - 1);
  return 1;
}

int CNewDb::ReadLastRecord() {
  if (!session_ || rows_.empty() || recordCount_ <= 0) return 0;
  const int last = std::min(recordCount_, int(rows_.size())) - 1;
  if (last == current_) return 1;
  MakeCurrent(last);
  return 1;
}

int CNewDb::ReadGivenRecord(int index) {
  if (!session_ || recordCount_ <= 0 || index < 0 || index >= recordCount_ || index >= int(rows_.size())) return 0;
  // made current again even when it is: its values are split anew from the kept row
  MakeCurrent(index);
  return 1;
}

void CNewDb::PutRawRowDataIntoRecord(const std::u16string& row) {
  // The module puts a value holding the separator, a quote or a line break between
  // double quotes with its quotes doubled; any other value stands as it is. Each value is
  // split straight into its column (a record is made current for every label printed);
  // values past the last column are split and dropped.
  std::u16string spare;
  std::size_t column = 0;
  std::size_t i = 0;
  const std::size_t n = row.size();
  for (;; ++column) {
    std::u16string& value = column < columns_.size() ? columns_[column].value : spare;
    value.clear();
    while (i < n && row[i] == u' ') ++i;
    if (i < n && row[i] == u'"') {
      ++i;
      while (i < n) {
        if (row[i] == u'"') {
          if (i + 1 < n && row[i + 1] == u'"') {
            value.push_back(u'"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value.push_back(row[i++]);
      }
      while (i < n && row[i] != kSeparator) ++i;
      std::size_t lead = 0;
      while (lead < value.size() && value[lead] == u' ') ++lead;
      value.erase(0, lead);
    } else {
      const std::size_t end = row.find(kSeparator, i);
      const std::size_t stop = end == std::u16string::npos ? n : end;
      value.assign(row, i, stop - i);
      i = stop;
    }
    if (value.size() > std::size_t(kValueTaken)) value.resize(kValueTaken);
    if (value.size() > std::size_t(kValueChars)) value.resize(kValueChars);
    TrimRight(value);
    if (i >= n) break;
    ++i;  // the separator
  }
  // every column gets this row's value or none: nothing of an earlier row stays
  for (std::size_t c = column + 1; c < columns_.size(); ++c) columns_[c].value.clear();
}

void CNewDb::SetColumnsForTest(const std::vector<std::u16string>& names) {
  columns_.clear();
  for (const auto& n : names) columns_.push_back(Column{n, 0, 0, u""});
}

int CNewDb::EnumDbFields(int* index, char16_t* name) {
  if (!index || *index < 0 || *index >= int(columns_.size())) return 0;
  if (name) ovn::CopyStringW(name, columns_[std::size_t(*index)].name.c_str(), kColumnNameChars);
  ++*index;
  return 1;
}

int CNewDb::FindField(const char16_t* name) const {
  if (!name) return -1;
  const std::u16string_view wanted = name;
  for (std::size_t c = 0; c < columns_.size(); ++c)
    if (columns_[c].name == wanted) return int(c);
  const std::size_t at = wanted.find(u"].[");
  if (at == std::u16string::npos) return -1;
  std::u16string bare(wanted.substr(at + 3));
  if (const std::size_t close = bare.find(u']'); close != std::u16string::npos) bare.resize(close);
  for (std::size_t c = 0; c < columns_.size(); ++c)
    if (ovn::CompareNoCase(columns_[c].name, bare) == 0) return int(c);
  return -1;
}

int CNewDb::GetColumnType(const char16_t* name) {
  if (!session_ || !name || !*name) return 0;
  return DbCon_GetColumnType(session_, name);
}

int CNewDb::CheckIfBinaryData(const char16_t* name) {
  const int c = FindField(name);
  return c < 0 ? 0 : columns_[std::size_t(c)].binary;
}

int CNewDb::GetNoLabelColumn() {
  if (!session_) return -1;
  char16_t name[DBCON_NAME_BUFFER_CHARS] = {};
  if (!DbCon_GetColumnForCustomSetting(session_, u"NoLabels", name) || !name[0]) return -1;
  const std::u16string wanted = name;
  for (std::size_t c = 0; c < columns_.size(); ++c)
    if (columns_[c].name == wanted || BareColumn(columns_[c].name) == wanted) return int(c);
  return -1;
}

std::u16string CNewDb::GetTableName() {
  if (!session_) return u"";
  std::vector<char16_t> info(DBCON_INFO_BUFFER_CHARS * 4, 0);
  if (!DbCon_GetInformation(session_, info.data(), info.data() + DBCON_INFO_BUFFER_CHARS,
                            info.data() + 2 * DBCON_INFO_BUFFER_CHARS, info.data() + 3 * DBCON_INFO_BUFFER_CHARS))
    return u"";
  return std::u16string(info.data() + 3 * DBCON_INFO_BUFFER_CHARS);
}

std::u16string CNewDb::MakeBracketString(const std::u16string& text) {
  if (text.empty() || text[0] == u'[') return text;
  return u"[" + text + u"]";
}

int CNewDb::GetTextData(const char16_t* column, char16_t* value) {
  if (!session_) return 0;
  const int c = FindField(column);
  if (c < 0) return 0;
  if (value) ovn::CopyStringW(value, columns_[std::size_t(c)].value.c_str(), kValueChars + 1);
  return 1;
}

int CNewDb::GetTextRecord(std::vector<std::u16string>& list) {
  if (!session_ || columns_.empty()) return 0;
  for (const Column& c : columns_) list.push_back(c.binary ? u"" : c.value);
  return int(columns_.size());
}

int CNewDb::CopyRecordData(char16_t* out, int size, char16_t separator) const {
  if (!out || size <= 0) return 0;
  std::u16string joined;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    if (c) joined.push_back(separator);
    joined += columns_[c].value;
  }
  if (joined.size() > std::size_t(size - 1)) joined.resize(std::size_t(size - 1));
  std::copy(joined.begin(), joined.end(), out);
  out[joined.size()] = 0;
  return int(joined.size());
}

int CNewDb::GetFirstRowValue(char16_t* out, int size, char16_t separator, int requery) {
  if (!ReadFirstRecord(requery)) return 0;
  CopyRecordData(out, size, separator);
  return 1;
}

int CNewDb::GetNextRowValue(char16_t* out, int size, char16_t separator) {
  if (!ReadNextRecord()) return 0;
  CopyRecordData(out, size, separator);
  return 1;
}

int CNewDb::ExecuteQueryReturnData(const char16_t* sql) {
  if (!session_ || !sql) return 0;
  std::u16string count = u"select count(*) as TheCount from (" + std::u16string(sql) + u") as MyTable";
  std::vector<char16_t> buffer(kCountChars, 0);
  int records = 0;
  if (DbCon_ExecuteQueryReturnData(session_, count.c_str(), kSeparator, buffer.data(), kCountChars) == 1 &&
      DbCon_GetFirstQueryRecord(session_, kSeparator, buffer.data(), 100)) {
    const char16_t* p = buffer.data();
    while (*p == u' ') ++p;
    long long n = 0;
    bool digits = false;
    for (; *p >= u'0' && *p <= u'9' && n < 100000000; ++p, digits = true) n = n * 10 + (*p - u'0');
    records = digits ? int(n) : 0;
  }
  if (records == 0) {
    rows_.clear();
    return 0;
  }
  std::fill(buffer.begin(), buffer.end(), 0);
  const int answer = DbCon_ExecuteQueryReturnData(session_, sql, kSeparator, buffer.data(), kCountChars);
  columns_.clear();
  if (!answer) return 0;
  BuildColumns(buffer.data());
  for (Column& c : columns_) {
    c.type = DbCon_GetColumnType(session_, BareColumn(c.name).c_str());
    c.binary = c.type == -4 || c.type == -2 ? 1 : 0;
  }
  recordCount_ = records;
  countKnown_ = 1;
  rows_.clear();
  return answer;
}

int CNewDb::ExecuteQueryNoDataReturn(const char16_t* sql) {
  if (!session_ || !sql) return 0;
  return DbCon_ExecuteQuery(session_, sql);
}

std::u16string CNewDb::ColumnValue(int index) const {
  return index >= 0 && index < int(columns_.size()) ? columns_[std::size_t(index)].value : std::u16string();
}

std::u16string CNewDb::ColumnName(int index) const {
  return index >= 0 && index < int(columns_.size()) ? columns_[std::size_t(index)].name : std::u16string();
}
