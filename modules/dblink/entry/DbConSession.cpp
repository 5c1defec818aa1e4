#include "modules/dblink/entry/DbConSession.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "platform/text/WideStrings.h"
#include "engine/core/dbtext/ConnectionText.h"
#include "modules/dblink/settings/ConnectionFileStore.h"
#include "engine/core/sql/Sql3Engine.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

using namespace ovn::dbtext;

namespace {

std::atomic<DbConConnectionDialog> gDialog{nullptr};

std::u16string Trim(std::u16string_view s) { return ovn::Trim(s); }

bool ParseEntry(std::u16string_view entry, DbConCustomSetting& out) {
  std::size_t first = entry.find(u':');
  if (first == std::u16string_view::npos || first == 0) return false;
  std::size_t second = entry.find(u':', first + 1);
  if (second == std::u16string_view::npos) return false;
  out.name = Trim(entry.substr(0, first));
  std::u16string flag = Trim(entry.substr(first + 1, second - first - 1));
  out.display = Trim(entry.substr(second + 1));
  if (flag != u"0" && flag != u"1") return false;
  out.flag = flag == u"1";
  if (out.name.empty() || out.display.empty()) return false;
  return out.name.size() <= DbConSession::kMaxCustomText && out.display.size() <= DbConSession::kMaxCustomText;
}

}  // namespace

void SetDbConConnectionDialog(DbConConnectionDialog dialog) { gDialog = dialog; }
DbConConnectionDialog GetDbConConnectionDialog() { return gDialog.load(); }

bool ParseCustomColumnSettings(std::u16string_view text, std::vector<DbConCustomSetting>& out) {
  out.clear();
  std::u16string rest = Trim(text);
  std::vector<DbConCustomSetting> parsed;
  while (!rest.empty()) {
    std::size_t open = rest.find(u'[');
    std::size_t close = rest.find(u']');
    if (open == std::u16string::npos || close == std::u16string::npos || close < open) return false;
    DbConCustomSetting entry;
    if (!ParseEntry(Trim(std::u16string_view(rest).substr(open + 1, close - open - 1)), entry)) return false;
    // More entries than the session keeps make the text malformed rather than cut.
    if (parsed.size() == DbConSession::kMaxCustomSettings) return false;
    parsed.push_back(std::move(entry));
    rest = Trim(std::u16string_view(rest).substr(close + 1));
    if (!rest.empty() && rest[0] == u',') rest = Trim(std::u16string_view(rest).substr(1));
  }
  out = std::move(parsed);
  return true;
}

DbConSession::DbConSession(std::intptr_t user, int libraryFlag, std::u16string connFolder, std::u16string modFolder)
    : moduleFolder(std::move(modFolder)), connectionFolder(std::move(connFolder)), keepLibraryLoaded(libraryFlag) {
  dispatch.SetUserValue(user);
  settingsPath = plat::WideFromPath(plat::PathFromWide(connectionFolder) / "DbLink.ini");
  logSwitch = plat::GetPrivateProfileIntW(u"Settings", u"Log", 0, settingsPath.c_str());
  // Milliseconds; kept within a minute so that a locked file never holds a caller long.
  int timeout =
      plat::GetPrivateProfileIntW(u"Settings", u"SqliteTimeout", kDefaultSqliteBusyTimeout, settingsPath.c_str());
  sqliteBusyTimeout = std::clamp(timeout, 0, 60000);
  std::u16string library = CSql3Engine::DefaultLibraryPath();
  dispatch.SetStore(std::make_unique<ConnectionFileStore>(library, connectionFolder, libraryFlag));
}

DbConSession::~DbConSession() {
  recordset.reset();
  connection.reset();
}

std::optional<std::u16string> DbConSession::OpenDataSourceForCompletion(std::u16string_view dataSource) {
  dblink::odbc::OdbcDatabase db;
  if (!db.OpenDataSource(std::u16string(dataSource))) return std::nullopt;
  return db.GetConnect();
}

int DbConSession::LoadSessionLanguage(const std::u16string& code) {
  return language.LoadSessionLanguage(moduleFolder, code);
}

std::u16string DbConSession::LoadModuleText(int number) { return language.LoadModuleText(number); }

std::vector<std::u16string> DbConSession::ConnectionFileNames() const {
  std::vector<std::u16string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(plat::PathFromWide(connectionFolder), ec)) {
    std::u16string file = plat::WideFromPath(e.path().filename());
    std::size_t dot = file.rfind(u'.');
    if (dot == std::u16string::npos || !ovn::dbtext::EqualNoCase(file.substr(dot), u".dbset")) continue;
    if (dot > 0) names.push_back(file.substr(0, dot));
  }
  std::sort(names.begin(), names.end());
  return names;
}
