#include "designer/datadialogs/database/ConvertDsBridge.h"

#include <system_error>

#include "engine/core/dbtext/ConnectionText.h"
#include "engine/core/sql/Sql3If.h"
#include "platform/text/WideStrings.h"
#include "modules/dblink/entry/DbCon.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

namespace designer {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSectionNameChars = 131072;
constexpr int kValueChars = 8000;
constexpr int kProtectedChars = 20000;

// Split at the separator, each element without its surrounding blanks.
std::vector<std::u16string> SplitList(const std::u16string& text, char16_t at) {
  std::vector<std::u16string> out;
  ovn::SplitString(out, text, at);
  for (std::u16string& e : out) e = ovn::Trim(e);
  return out;
}

std::u16string StripPair(std::u16string text, char16_t open, char16_t close) {
  if (!text.empty() && text.front() == open) text.erase(0, 1);
  if (!text.empty() && text.back() == close) text.pop_back();
  return text;
}

// The values of the connection string's keys DSN, DBQ, UID, PWD, WSID and DriverId (any
// case; a key given twice keeps its last value). The string is split by the ODBC rules, so
// that a braced value keeps its ';' and blanks and any value keeps its '='.
struct ConnectionParts {
  std::u16string dsn, dbq, uid, pwd, wsid, driverId;
};

ConnectionParts ParseConnectionString(const std::u16string& text) {
  ConnectionParts p;
  for (const ovn::dbtext::OdbcEntry& entry : ovn::dbtext::SplitOdbcEntries(text)) {
    if (!entry.hasEquals) continue;  // no value: nothing to take
    const std::u16string key = ovn::ToLower(ovn::Trim(entry.key));
    const std::u16string trimmed = ovn::Trim(entry.value);
    // a braced value stands as written inside its braces; a bare one loses its blanks
    const std::u16string value = trimmed.starts_with(u'{') ? ovn::dbtext::UnquoteOdbcValue(trimmed) : trimmed;
    if (key == u"dsn") p.dsn = value;
    else if (key == u"dbq") p.dbq = value;
    else if (key == u"uid") p.uid = value;
    else if (key == u"pwd") p.pwd = value;
    else if (key == u"wsid") p.wsid = value;
    else if (key == u"driverid") p.driverId = value;
  }
  return p;
}

// The connection name of a ".dbset" file name: all before the extension.
std::u16string_view DbSetName(std::u16string_view file) {
  constexpr std::u16string_view kExtension = u".dbset";
  return file.substr(0, file.size() - std::min(file.size(), kExtension.size()));
}

int DatabaseType(const std::u16string& dbq) {
  const std::u16string lower = ovn::ToLower(dbq);
  if (lower.find(u".xls") != std::u16string::npos) return 4;
  if (lower.find(u".mdb") != std::u16string::npos || lower.find(u".accdb") != std::u16string::npos) return 2;
  return 1;
}

std::u16string Literal(std::u16string_view value) { return u"'" + CSql3If::DecorateSQLite3Data(value) + u"'"; }

}  // namespace

CConvertDsBridge::CConvertDsBridge(CSql3Engine& engine) : engine_(engine) {}

CConvertDsBridge::~CConvertDsBridge() {
  if (session_) DbCon_CloseSession(session_);
}

int CConvertDsBridge::ConvertIniFile(const std::u16string& folder, std::vector<std::u16string>& overwritten) {
  names_.clear();
  dbSetFiles_.clear();
  overwritten.clear();
  folder_.clear();
  if (folder.empty()) return -1;
  folder_ = plat::PathFromWide(folder);
  iniFile_ = folder_ / "DsBridge.ini";
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".dbset") dbSetFiles_.push_back(plat::WideFromPath(it->path().filename()));
  if (!fs::is_regular_file(iniFile_, ec)) {
    if (!dbSetFiles_.empty()) return fs::exists(folder_ / "Converted_DsBridge.ini", ec) ? 0 : -3;
    // a folder that is there but holds neither: nothing to convert, as when the file is missing
    return fs::is_directory(folder_, ec) ? -3 : -2;
  }
  std::vector<char16_t> buffer(kSectionNameChars, 0);
  const std::u16string file = plat::WideFromPath(iniFile_);
  plat::GetPrivateProfileSectionNamesW(buffer.data(), kSectionNameChars, file.c_str());
  for (const char16_t* p = buffer.data(); *p; p += std::char_traits<char16_t>::length(p) + 1) names_.emplace_back(p);
  if (names_.empty()) return -4;
  for (const std::u16string& name : names_) {
    for (const std::u16string& f : dbSetFiles_) {
      if (ovn::CompareNoCase(DbSetName(f), name) == 0) {
        overwritten.push_back(name);
        break;
      }
    }
  }
  return 1;
}

int CConvertDsBridge::WriteDbSetFile(const std::u16string& name) {
  if (folder_.empty() || name.empty() || name.find_first_of(u"/\\") != std::u16string::npos || name == u"..")
    return -5;
  if (!session_) session_ = DbCon_OpenSession(0, 1, nullptr, plat::WideFromPath(folder_).c_str());
  if (!session_) return -5;
  const std::u16string ini = plat::WideFromPath(iniFile_);
  auto read = [&](const char16_t* key) {
    std::u16string v = plat::ini::GetW(ini, name, key);
    if (v.size() > std::size_t(kValueChars)) v.resize(kValueChars);
    return v;
  };
  const std::u16string connect = read(u"ConnectionString");
  std::vector<std::u16string> tables = SplitList(read(u"Tables"), u',');
  const std::vector<std::u16string> columns = SplitList(read(u"Columns"), u',');
  std::vector<std::u16string> decimals = SplitList(read(u"NoDecimals"), u',');
  const std::u16string filter = read(u"Filter");
  std::vector<std::u16string> aliases = SplitList(read(u"ColumnAliases"), u',');
  std::vector<std::u16string> formats = SplitList(read(u"ColumnFormats"), u',');
  std::vector<std::u16string> custom = SplitList(read(u"CustomColumnSettings"), u',');
  for (auto* list : {&decimals, &aliases, &formats, &custom}) list->resize(std::max(list->size(), columns.size()));

  const ConnectionParts parts = ParseConnectionString(connect);
  for (std::u16string& t : tables) t = StripPair(StripPair(t, u'[', u']'), u'\'', u'\'');
  const std::u16string tableList = ovn::JoinStrings(tables, u", ");
  std::u16string select;
  if (tables.size() >= 2) {
    select = u"select " + ovn::JoinStrings(columns, u", ") + u" from " + tableList;
    if (!filter.empty()) select += u" where " + filter;
  }
  // the secrets go to the protected store; the file keeps references only
  auto protect = [&](const char16_t* key, const std::u16string& plain, std::u16string& out) {
    std::vector<char16_t> buffer(kProtectedChars, 0);
    if (!DbCon_ProtectSettingValue(session_, key, plain.c_str(), buffer.data(), kProtectedChars)) return false;
    out = buffer.data();
    return true;
  };
  std::u16string password, connection;
  // a file that does not come to be leaves no secret behind
  auto failed = [&] {
    for (const std::u16string* stored : {&password, &connection})
      if (!stored->empty()) DbCon_ForgetProtectedValue(session_, stored->c_str());
    return -5;
  };
  if (!protect(u"Password", parts.pwd, password) || !protect(u"OdbcConnectionString", connect, connection)) {
    plat::Trace("OVN", "a password of the old connection settings cannot be protected");
    return failed();
  }
  const std::pair<const char16_t*, std::u16string> main[] = {
      {u"DatabaseType", plat::Utf8ToUtf16(std::to_string(DatabaseType(parts.dbq)))},
      {u"Server", parts.wsid},
      {u"DSN", parts.dsn},
      {u"Filename", parts.dbq},
      {u"Username", parts.uid},
      {u"Password", password},
      {u"DriverID", parts.driverId},
      {u"Tables", tableList},
      {u"WindowsAuthentication", u""},
      {u"OdbcConnectionString", connection},
      {u"SelectQuery", select},
  };

  // an existing file of this connection in another case is the one replaced, as the
  // examination reported it
  std::u16string fileName = name + u".dbset";
  for (const std::u16string& f : dbSetFiles_)
    if (ovn::CompareNoCase(DbSetName(f), name) == 0) {
      fileName = f;
      break;
    }
  const fs::path target = folder_ / plat::PathFromWide(fileName);
  const fs::path temporary = plat::TemporaryPathBeside(target);
  std::error_code ec;
  CSql3If db;
  if (!db.SQL3_OpenDatabase(&engine_, plat::WideFromPath(temporary).c_str(), 0, 1, u"", 0)) {
    fs::remove(temporary, ec);
    return failed();
  }
  bool ok = true;
  for (const char16_t* statement :
       {u"PRAGMA foreign_keys=OFF;", u"BEGIN TRANSACTION;",
        u"CREATE TABLE Main(Main_Name TEXT NOT NULL DEFAULT '', Main_Value TEXT NOT NULL DEFAULT '');",
        u"CREATE TABLE Columns(Columns_Key TEXT NOT NULL DEFAULT '', Columns_Name TEXT NOT NULL DEFAULT '', "
        u"Columns_Value TEXT NOT NULL DEFAULT '');"}) {
    if (!(ok = db.SQL3_ExecuteQuery(statement) != 0)) break;
  }
  for (const auto& [key, value] : main) {
    if (!ok) break;
    ok = db.SQL3_ExecuteQuery(u"INSERT INTO Main(Main_Name, Main_Value) VALUES(" + Literal(key) + u", " +
                              Literal(value) + u");") != 0;
  }
  for (std::size_t i = 0; ok && i < columns.size(); ++i) {
    std::u16string column = columns[i];
    if (tables.size() == 1) {
      if (const std::size_t at = column.find(u".["); at != std::u16string::npos) {
        column = column.substr(at + 2);
        if (const std::size_t close = column.find(u']'); close != std::u16string::npos) column.resize(close);
      }
    }
    const std::u16string index = plat::Utf8ToUtf16(std::to_string(i + 1));
    const std::pair<const char16_t*, const std::u16string*> rows[] = {
        {u"Name", &column}, {u"Alias", &aliases[i]}, {u"NoDecimals", &decimals[i]},
        {u"Format", &formats[i]}, {u"Custom", &custom[i]}};
    for (const auto& [key, value] : rows) {
      if (!ok) break;
      ok = db.SQL3_ExecuteQuery(u"INSERT INTO Columns(Columns_Key, Columns_Name, Columns_Value) VALUES(" +
                                Literal(index) + u", " + Literal(key) + u", " + Literal(*value) + u");") != 0;
    }
  }
  if (ok) ok = db.SQL3_ExecuteQuery(u"COMMIT;") != 0;
  db.SQL3_CloseDatabase();
  if (ok) {
    // it names servers and accounts: for this user alone, as the connection module keeps them
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, ec);
    ok = !ec && plat::SyncFile(temporary) && plat::ReplaceFile(temporary, target);
  }
  if (!ok) {
    fs::remove(temporary, ec);
    return failed();
  }
  return 1;
}

std::unique_ptr<IDsBridgeConverter> MakeDsBridgeConverter(CSql3Engine& engine) {
  return std::make_unique<CConvertDsBridge>(engine);
}

}  // namespace designer
