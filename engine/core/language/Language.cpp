#include "engine/core/language/Language.h"

#include <algorithm>
#include <cstring>

#include "engine/core/language/EngineTextIds.h"
#include "engine/core/sql/Sql3Text.h"
#include "engine/core/util/WideText.h"
#include "platform/WinTypes.h"
#include "platform/text/Codepage.h"

namespace {
constexpr char16_t kSeparator = u'/';
constexpr std::u16string_view kTextDatabase = u"OVN.sql";

std::u16string FileNamePart(const std::u16string& path) {
  std::size_t slash = path.rfind(kSeparator);
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string FolderPart(const std::u16string& path) {
  std::size_t slash = path.rfind(kSeparator);
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// Language codes name a column in statements: only three ASCII letters are taken.
bool IsLanguageCode(std::u16string_view code) {
  return code.size() == 3 && std::all_of(code.begin(), code.end(), [](char16_t c) {
           return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
         });
}

std::u16string Upper(std::u16string s) {
  for (auto& c : s)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return s;
}
}  // namespace

CLanguage::CLanguage() : libraryPath_(CSql3Engine::DefaultLibraryPath()) {}

CLanguage::~CLanguage() {
  if (!databaseMode_ && table_) LangStringsU_UnloadLanguageFile(table_);
  table_ = nullptr;
  Cleanup();
}

void CLanguage::Init(const char16_t* programName, const char16_t* pattern, CSql3Engine* engine) {
  programName_ = programName ? programName : u"";
  pattern_ = pattern ? pattern : u"";
  sharedEngine_ = engine;
  std::u16string name = FileNamePart(pattern_);
  std::size_t q = name.find(u'?');
  prefix_ = name.substr(0, q);
  suffix_.clear();
  if (q != std::u16string::npos) {
    std::size_t end = name.find_first_not_of(u'?', q);
    if (end != std::u16string::npos) suffix_ = name.substr(end);
  }
  enumPosition_ = 0;
}

bool CLanguage::BindSqlite() {
  if (engineLoaded_) return true;
  // The library comes from the configured place only, never from a data folder.
  if (sharedEngine_)
    engineLoaded_ = sharedEngine_->IsBound();
  else
    engineLoaded_ = ownEngine_.SQL3_OpenDatabaseEngine(libraryPath_.c_str(), 0) == 1;
  return engineLoaded_;
}

bool CLanguage::OpenTextDatabase(const std::u16string& folder) {
  if (databaseOpen_) return true;
  std::u16string path = folder + kSeparator + std::u16string(kTextDatabase);
  databaseOpen_ = database_.SQL3_OpenDatabase(Engine(), path.c_str(), 1, 0, u"", 0) == 1;
  if (databaseOpen_) databaseFolder_ = folder;
  return databaseOpen_;
}

void CLanguage::SetSortedIds(const tagTEXTTABLE* ids) {
  sortedIds_.clear();
  for (const tagTEXTTABLE* e = ids; e && e->number != -1; ++e) sortedIds_.push_back(*e);
  std::stable_sort(sortedIds_.begin(), sortedIds_.end(),
                   [](const tagTEXTTABLE& a, const tagTEXTTABLE& b) { return a.number < b.number; });
}

bool CLanguage::LoadLanguageFile(const std::u16string& path, const tagTEXTTABLE* ids) {
  std::u16string stem = FileNamePart(path);
  if (std::size_t dot = stem.rfind(u'.'); dot != std::u16string::npos) stem.resize(dot);
  if (stem.size() > 3) {
    std::u16string code = stem.substr(stem.size() - 3);
    std::u16string table = stem.substr(0, stem.size() - 3);
    if (IsLanguageCode(code) && !table.empty()) {
      language_ = code;
      tableName_ = table;
    }
  }
  if (!databaseMode_ && BindSqlite() && OpenTextDatabase(FolderPart(path))) databaseMode_ = true;
  if (databaseMode_ && (ids != ids_ || sortedIds_.empty())) SetSortedIds(ids);
  ids_ = ids;
  if (databaseMode_) return true;
  std::u16string file = path;
  table_ = LangStringsU_LoadLanguageFile(file.c_str(), ids);
  return table_ != nullptr;
}

int CLanguage::LoadLanguage(const char16_t* path, const tagTEXTTABLE* ids) {
  if (!databaseMode_ && table_) LangStringsU_UnloadLanguageFile(table_);
  table_ = nullptr;
  if (!path) return 0;
  return LoadLanguageFile(path, ids ? ids : engtext::EngineTextTable()) ? 1 : 0;
}

int CLanguage::UnloadLanguage() {
  if (!databaseMode_ && table_) LangStringsU_UnloadLanguageFile(table_);
  table_ = nullptr;
  return 1;
}

std::u16string CLanguage::Sort_GetIDStringFromID(int number) const {
  auto it = std::lower_bound(sortedIds_.begin(), sortedIds_.end(), number,
                             [](const tagTEXTTABLE& e, int n) { return e.number < n; });
  if (it == sortedIds_.end() || it->number != number || !it->key) return {};
  return plat::AnsiToUtf16(it->key);
}

int CLanguage::LoadSQLTextString(const std::u16string& statement, char16_t* buffer, int size) {
  if (buffer && size >= 0) buffer[0] = 0;
  if (!database_.SQL3_ExecuteQuery(statement)) return 0;
  CSql3If::StringList names, values;
  if (database_.SQL3_GetQueryData(names, values) != 1 || values.empty()) return 0;
  ovn::CopyStringW(buffer, values[0].c_str(), size + 1);
  return static_cast<int>(values[0].size());
}

int CLanguage::LoadTextString(int number, char16_t* buffer, int size, const char16_t* language) {
  if (buffer && size >= 0) buffer[0] = 0;
  if (databaseMode_) {
    std::u16string key = Sort_GetIDStringFromID(number);
    if (key.empty()) return 0;
    std::u16string code = language ? language : language_;
    std::u16string where = u" WHERE IDS = '" + sqltext::DecorateSQLite3Data(key) + u"'";
    std::u16string from = u" from " + sqltext::QuoteIdentifier(tableName_);
    int n = 0;
    if (IsLanguageCode(code))
      n = LoadSQLTextString(u"SELECT " + sqltext::QuoteIdentifier(code) + from + where, buffer, size);
    // The English text stands in for a missing translation.
    if (n == 0 && Upper(code) != u"ENG") n = LoadSQLTextString(u"SELECT `ENG`" + from + where, buffer, size);
    return n;
  }
  if (!table_) return 0;
  return LangStringsU_LoadString(table_, number, buffer, size);
}

int CLanguage::LoadStringW(int number, char16_t* buffer, int size) {
  if (!HasSource()) {
    if (buffer && size >= 0) buffer[0] = 0;
    return 0;
  }
  return LoadTextString(number, buffer, size) > 0 ? 1 : 0;
}

int CLanguage::LoadStringLng(int number, char16_t* buffer, int size, const char16_t* language) {
  if (!HasSource()) {
    if (buffer && size >= 0) buffer[0] = 0;
    return 0;
  }
  return LoadTextString(number, buffer, size, language) > 0 ? 1 : 0;
}

int CLanguage::GetCurrentLanguage(char16_t* buffer, int size) {
  ovn::CopyStringW(buffer, language_.c_str(), size + 1);
  return language_.size() == 3 ? 1 : 0;
}

int CLanguage::EnumLanguageFiles(std::u16string& name, std::u16string& path, const std::u16string& patternPath,
                                 int first) {
  if (first && engineLoaded_) {
    enumPosition_ = 0;
    columns_.clear();
    std::u16string folder = FolderPart(patternPath);
    if (OpenTextDatabase(folder)) database_.SQL3_GetColumnNamesInTable(prefix_, columns_);
  }
  while (databaseOpen_) {
    while (enumPosition_ < columns_.size() &&
           (Upper(columns_[enumPosition_]) == u"IDS" || Upper(columns_[enumPosition_]) == u"REMARKS"))
      ++enumPosition_;
    if (enumPosition_ >= columns_.size()) return 0;
    const std::u16string column = columns_[enumPosition_++];
    if (!database_.SQL3_ExecuteQuery(u"SELECT " + sqltext::QuoteIdentifier(column) + u" FROM " +
                                     sqltext::QuoteIdentifier(prefix_) + u" WHERE IDS = 'IDS_COUNTRYNAME'"))
      break;
    CSql3If::StringList names, values;
    if (database_.SQL3_GetQueryData(names, values) == 1 && !values.empty()) {
      name = values[0];
      path = databaseFolder_ + kSeparator + prefix_ + column + suffix_;
      return 1;
    }
  }
  char16_t nameBuffer[OVN_MAX_PATH] = {};
  char16_t pathBuffer[OVN_MAX_PATH] = {};
  int found = LangStringsU_EnumLanguageFiles(nameBuffer, pathBuffer, programName_.c_str(), patternPath.c_str(), first);
  name = nameBuffer;
  path = pathBuffer;
  return found;
}

plat::HGLOBAL CLanguage::GetLanguageList(char16_t separator, const char16_t* folder) {
  BindSqlite();
  std::u16string patternPath = std::u16string(folder ? folder : u"") + kSeparator + pattern_;
  std::u16string list;
  std::u16string name, path;
  for (int first = 1; EnumLanguageFiles(name, path, patternPath, first); first = 0)
    list += name + separator + path + u"#";
  if (list.empty()) return nullptr;
  return plat::GlobalFromText(list);
}

void CLanguage::Cleanup() {
  if (databaseOpen_) {
    database_.SQL3_CloseDatabase();
    databaseOpen_ = false;
  }
  if (engineLoaded_ && !sharedEngine_) ownEngine_.SQL3_CloseDatabaseEngine();
  engineLoaded_ = false;
}
