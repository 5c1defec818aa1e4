#include "designer/datadialogs/database/InternalDB.h"

#include <limits>
#include <memory>

#include "engine/core/language/EngineTextIds.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/workspace/Workspace.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/label/model/Label.h"
#include "modules/dsbridge/entry/DbIf.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"
#include "platform/ui/ListSink.h"

namespace designer {
namespace {

constexpr int kWorkChars = 65536;
constexpr int kInternalDBNameChars = 260;
constexpr int kReasonChars = 400;
// Joins the values of one fetched row: a non-character, which no stored text holds; a row
// that does not come apart into exactly its columns is refused rather than shifted.
constexpr char16_t kValueSeparator[] = u"\uFFFF";

using TextGetter = int (*)(DBIF_SESSION, DBIF_CHAR*, int, int*);

std::u16string ReadText(DBIF_SESSION s, TextGetter get, const std::u16string& preset) {
  std::vector<char16_t> buffer(kWorkChars, 0);
  std::copy(preset.begin(), preset.end(), buffer.begin());
  int length = 0;
  if (!get(s, buffer.data(), kWorkChars, &length)) return {};
  return std::u16string(buffer.data());
}

std::vector<std::u16string> Split(const std::u16string& text, char16_t at) {
  std::vector<std::u16string> parts;
  ovn::SplitString(parts, text, at);
  return parts;
}

std::vector<std::u16string> SplitOn(const std::u16string& text, std::u16string_view at) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
    if (end == std::u16string::npos) return parts;
    start = end + at.size();
  }
}

// A list box that only collects what the module puts into it.
class CollectingSink : public plat::IListSink {
 public:
  Kind GetKind() const override { return Kind::ListBox; }
  int AddString(std::u16string_view text, std::u16string_view) override {
    names.emplace_back(text);
    return int(names.size()) - 1;
  }
  void* InsertItem(void*, std::u16string_view, int) override { return nullptr; }
  std::vector<std::u16string> names;
};

// The column a type is asked for: the bracketed part of a name ending in "]".
std::u16string TypeName(std::u16string name) {
  if (name.empty() || name.back() != u']') return name;
  name.pop_back();
  const std::size_t open = name.rfind(u'[');
  return open == std::u16string::npos ? name : name.substr(open + 1);
}

// The label's language; nothing without a label.
TextOf LabelTexts(CLabel* label) {
  CWorkspace* workspace = label ? label->GetWorkspace() : nullptr;
  return [workspace](int number) {
    if (!workspace) return std::u16string();
    char16_t buffer[kReasonChars + 1];
    const int n = workspace->Language().LoadTextString(number, buffer, kReasonChars);
    return n > 0 ? std::u16string(buffer, std::size_t(n)) : std::u16string();
  };
}

}  // namespace

CInternalDB::CInternalDB(CLabel* label, tagLABEL_DATA* data, const std::u16string& aliasFolder, TextOf words)
    : CRecordSet(label, data), words_(words ? std::move(words) : LabelTexts(label)) {
  session_ = DbIf_OpenSession();
  if (!session_) return;
  if (!aliasFolder.empty()) DbIf_SetWorkingDirectory(session_, aliasFolder.c_str());
  DbIf_DisableSetWorkingDirectory(session_, 1);
}

CInternalDB::~CInternalDB() {
  CloseSource();
  if (session_) DbIf_CloseSession(session_);
  session_ = nullptr;
}

int CInternalDB::Init(const char16_t*, const char16_t*) { return session_ ? 1 : 0; }

std::vector<std::u16string> CInternalDB::AliasNames() {
  if (!session_) return {};
  auto sink = std::make_shared<CollectingSink>();
  plat::ListSinkHandle handle = plat::RegisterListSink(sink);
  DbIf_EnumAliasNames(session_, handle, 1);
  plat::UnregisterListSink(handle);
  return sink->names;
}

int CInternalDB::OpenDatabaseSource(const std::u16string& alias) {
  if (alias.empty()) return 0;
  alias_ = alias.substr(0, kInternalDBNameChars - 1);
  rows_.clear();
  rowsRead_ = false;
  lastError_.clear();
  if (!session_) return opened_;
  if (opened_) CloseSource();
  opened_ = 0;
  for (const std::u16string& stored : AliasNames()) {
    if (ovn::CompareNoCase(stored, alias_) != 0) continue;
    std::vector<char16_t> name(kInternalDBNameChars, 0);
    std::copy(stored.begin(), stored.end(), name.begin());
    opened_ = DbIf_OpenAlias(session_, name.data(), kInternalDBNameChars) ? 1 : 0;
    break;
  }
  if (!opened_) return 0;

  const std::u16string filter = ReadText(session_, DbIf_GetFilter, u"##");
  const std::vector<std::u16string> converted = Split(ReadText(session_, DbIf_GetSelectList, u""), u',');
  const std::vector<std::u16string> raw = Split(ReadText(session_, DbIf_GetSelectList, u"##"), u',');
  const bool differ = converted != raw;

  std::vector<std::u16string> tables;
  for (const std::u16string& column : raw) {
    const std::vector<std::u16string> parts = Split(column, u'.');
    if (parts.size() != 2) continue;
    const std::u16string table = ovn::Trim(parts[0]);
    if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
  }
  std::vector<std::u16string> selected = raw;
  if (tables.size() == 1) {
    for (std::u16string& column : selected) {
      const std::size_t dot = column.find(u'.');
      if (dot == std::u16string::npos) continue;  // no table part: the column as it stands
      const std::size_t next = column.find(u'.', dot + 1);
      column = column.substr(dot + 1, next == std::u16string::npos ? std::u16string::npos : next - dot - 1);
    }
  }
  statement_ = u"select " + ovn::JoinStrings(selected, u", ") + u" from " + ovn::JoinStrings(tables, u", ");
  if (!ovn::Trim(filter).empty()) statement_ += u" where " + filter;

  columns_.clear();
  typeNames_.clear();
  if (raw.empty()) return opened_;
  // the converted names only when they name the same columns one by one
  const std::vector<std::u16string>& names = differ && converted.size() == raw.size() ? converted : raw;
  for (const std::u16string& n : names) {
    Column c;
    c.name = ovn::Trim(n);
    if (c.name.size() > std::size_t(kColumnNameChars)) c.name.resize(kColumnNameChars);
    columns_.push_back(std::move(c));
  }
  recordCount_ = std::max(0, DbIf_GetNoRecordsInDatabase(session_));
  unicode_ = DbIf_IsUnicodeDatabase(session_);
  current_ = 0;
  const bool read = ReadRecords();
  // the module describes the columns once the query has run
  for (Column& c : columns_) {
    if (c.name.empty()) {
      typeNames_.emplace_back();
      continue;
    }
    typeNames_.push_back(TypeName(c.name));
    c.type = DbIf_GetColumnType(session_, typeNames_.back().c_str());
    c.binary = c.type == -4 || c.type == -2 ? 1 : 0;
  }
  if (read) StoreRecordValues(rows_[0]);
  return opened_;
}

void CInternalDB::CloseSource() {
  if (!session_) return;
  if (opened_) DbIf_CloseSource(session_);
  opened_ = 0;
  recordCount_ = 0;
  current_ = 0;
  columns_.clear();
  // a closed source has no records: none of the rows read stays behind
  rows_.clear();
  rowsRead_ = false;
}

bool CInternalDB::FetchRow(bool first, std::vector<char16_t>& buffer, std::vector<std::u16string>& values,
                           bool counted) {
  int length = 0;
  int ok = first ? DbIf_GetFirstRowValue(session_, buffer.data(), int(buffer.size()), &length, kValueSeparator, u"")
                 : DbIf_GetNextRowValue(session_, buffer.data(), int(buffer.size()), &length, kValueSeparator, u"");
  if (!ok && length >= int(buffer.size())) {
    // refused for its length; the module gives the same row again
    buffer.resize(std::size_t(length) + 1);
    ok = DbIf_GetNextRowValue(session_, buffer.data(), int(buffer.size()), &length, kValueSeparator, u"");
  }
  if (!ok) return false;
  ++rowsFetched_;
  values = SplitOn(std::u16string(buffer.data()), std::u16string_view(kValueSeparator, 1));
  if (queryColumns_ <= 0 || int(values.size()) == queryColumns_) return true;
  if (!counted) lastError_ = u"-";  // a row was there but cannot be taken apart
  return false;
}

int CInternalDB::ReadRecords() {
  if (!session_) return 0;
  if (!rowsRead_) {
    rowsRead_ = true;
    rows_.clear();
    std::vector<char16_t> fields(kWorkChars, 0);
    int length = 0;
    // the statement selects exactly the columns of the select list
    queryColumns_ = DbIf_ExecuteQueryReturnFields(session_, statement_.c_str(), 1, fields.data(), kWorkChars, &length) > 0
                        ? int(columns_.size())
                        : 0;
    if (queryColumns_ <= 0 && recordCount_ > 0) {
      lastError_ = FillIn(words_(engtext::IDS_DB_QUERYNOTRUN), {alias_});
      recordCount_ = 0;
    }
    // a count the module could not give (0) is taken from the rows themselves
    const bool counted = recordCount_ > 0;
    if (!counted && queryColumns_ > 0) recordCount_ = std::numeric_limits<int>::max();
    if (counted) rows_.reserve(std::size_t(recordCount_));
    // one work buffer for every row: the fetch of a large table allocates nothing per row
    std::vector<char16_t> buffer(kWorkChars, 0);
    for (int i = 0; i < recordCount_; ++i) {
      std::vector<std::u16string> values;
      if (!FetchRow(i == 0, buffer, values, counted)) {
        if (!counted && lastError_.empty()) {
          recordCount_ = i;
          break;
        }
        // an empty record would print labels without their data: the set ends before it
        lastError_ = FillIn(words_(engtext::IDS_DB_RECORDNOTREAD), {plat::Utf8ToUtf16(std::to_string(i + 1)), alias_});
        plat::Trace("OVN", plat::Utf16ToUtf8(lastError_));
        recordCount_ = i;
        break;
      }
      rows_.push_back(std::move(values));
    }
  }
  return rows_.empty() ? 0 : 1;
}

int CInternalDB::GotoFirstRecord() {
  if (!session_ || !ReadRecords()) return 0;
  current_ = 0;
  StoreRecordValues(rows_[0]);
  return 1;
}

int CInternalDB::GotoRecord(int index) {
  if (!session_ || recordCount_ <= 0 || index < 0 || index >= recordCount_) return 0;
  if (index == current_ && rowsRead_) return 1;
  if (!ReadRecords() || index >= int(rows_.size())) return 0;
  current_ = index;
  StoreRecordValues(rows_[std::size_t(index)]);
  return 1;
}

void CInternalDB::StoreRecordValues(const std::vector<std::u16string>& row) {
  // every column gets this row's value or none: nothing of an earlier row stays
  for (std::size_t c = 0; c < columns_.size(); ++c) columns_[c].value = c < row.size() ? row[c] : u"";
}

int CInternalDB::FindFieldIndex(const std::u16string& name) const {
  if (!session_) return -1;
  for (std::size_t c = 0; c < columns_.size(); ++c)
    if (columns_[c].name == name) return int(c);
  return -1;
}

int CInternalDB::EnumDbFields(int* index, char16_t* name) {
  if (!index || *index < 0 || *index >= int(columns_.size())) return 0;
  if (name) ovn::CopyStringW(name, columns_[std::size_t(*index)].name.c_str(), kColumnNameChars + 1);
  ++*index;
  return 1;
}

int CInternalDB::CheckIfBinaryData(const char16_t* name) {
  const int c = FindField(name);
  return c < 0 ? 0 : columns_[std::size_t(c)].binary;
}

int CInternalDB::GetNoLabelColumn() {
  if (!session_ || !opened_) return -1;
  std::vector<char16_t> column(kInternalDBNameChars, 0);
  int length = 0;
  const int p = DbIf_GetColumnForCustomSetting(session_, u"NoLabels", column.data(), kInternalDBNameChars, &length);
  return p >= 0 && p < int(columns_.size()) ? p : -1;
}

int CInternalDB::GetTextData(const char16_t* column, char16_t* value) {
  const int c = FindField(column);
  if (c < 0) return 0;
  if (value) ovn::CopyStringW(value, columns_[std::size_t(c)].value.c_str(), 16385);
  return 1;
}

int CInternalDB::GetTextRecord(std::vector<std::u16string>& list) {
  if (!session_ || columns_.empty()) return 0;
  for (const Column& c : columns_) list.push_back(c.binary ? u"" : c.value);
  return int(columns_.size());
}

std::u16string CInternalDB::ColumnValue(int index) const {
  return index >= 0 && index < int(columns_.size()) ? columns_[std::size_t(index)].value : std::u16string();
}

int CInternalDB::SwitchOnCustomSetting(const std::u16string& caption, const std::u16string& language) {
  if (!session_) return 0;
  const std::u16string setting = u"[NoLabels:1:" + caption + u"]";
  if (!DbIf_EnableCustomColumnSettings(session_, setting.c_str())) return 0;
  if (!language.empty()) DbIf_LoadLanguageByName(session_, language.c_str());
  return 1;
}

void CInternalDB::MoveNoLabelsColumnFirst() {
  std::vector<char16_t> column(kInternalDBNameChars, 0);
  int length = 0;
  const int p = DbIf_GetColumnForCustomSetting(session_, u"NoLabels", column.data(), kInternalDBNameChars, &length);
  if (p > 0) MoveColumn(p, 0);
}

int CInternalDB::MoveColumn(int from, int to) {
  if (!session_ || !DbIf_ChangeSelectedColumnPosition(session_, from, to)) return 0;
  return DbIf_SaveAlias(session_, u"");
}

int CInternalDB::CreateAlias(std::u16string& name, const std::u16string& caption, const std::u16string& language) {
  if (!SwitchOnCustomSetting(caption, language)) return 0;
  std::vector<char16_t> alias(kInternalDBNameChars, 0), source(kInternalDBNameChars, 0);
  if (!DbIf_ConnectionWizard(session_, alias.data(), kInternalDBNameChars, source.data(), kInternalDBNameChars) ||
      !alias[0])
    return 0;
  name = alias.data();
  MoveNoLabelsColumnFirst();
  return 1;
}

int CInternalDB::EditAlias(const std::u16string& name, const std::u16string& caption, const std::u16string& language) {
  if (!SwitchOnCustomSetting(caption, language)) return 0;
  std::vector<char16_t> alias(kInternalDBNameChars, 0), source(kInternalDBNameChars, 0);
  std::copy(name.begin(), name.begin() + std::min<std::size_t>(name.size(), kInternalDBNameChars - 1), alias.begin());
  const int result =
      DbIf_AliasWizard(session_, alias.data(), kInternalDBNameChars, source.data(), kInternalDBNameChars);
  if (result) MoveNoLabelsColumnFirst();
  const int before = current_;
  // the open alias changed: its columns and rows are read again
  if (result && opened_ && ovn::CompareNoCase(alias_, name) == 0) OpenDatabaseSource(std::u16string(alias_));
  GotoFirstRecord();
  GotoRecord(before);
  RefreshLabel();
  return result;
}

int CInternalDB::DeleteAlias(const std::u16string& name) {
  return session_ && !name.empty() ? DbIf_DeleteAlias(session_, name.c_str()) : 0;
}

void CInternalDB::RefreshLabel() {
  if (label_) RefreshLabelForRecord(*label_);
}

void RefreshLabelForRecord(CLabel& label) {
  // the fields read the new record; the view is redrawn unless the label is blocked
  label.DoRefreshLabel(-1);
  label.RedrawLabel(1);
}

std::unique_ptr<CRecordSet> MakeInternalDB(CLabel* label, tagLABEL_DATA* data) {
  std::u16string folder;
  if (label && label->GetSetupBlock()) folder = label->GetSetupBlock()->DsBridgePath;
  return std::make_unique<CInternalDB>(label, data, folder);
}

}  // namespace designer
