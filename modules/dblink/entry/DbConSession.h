// The state of one session of the module, behind its handle.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modules/dblink/odbc/CMyRecordset.h"
#include "modules/dblink/odbc/DatabaseConnection.h"
#include "modules/dblink/services/DbConLog.h"
#include "modules/dblink/services/SessionLanguage.h"
#include "modules/dblink/settings/SettingDispatch.h"

// One custom column setting a caller named: a role a column of a connection may play.
struct DbConCustomSetting {
  std::u16string name;
  int flag = 0;
  std::u16string display;
};

class DbConSession : public DbConnectionHost {
 public:
  static constexpr std::size_t kMaxCustomSettings = 10;
  static constexpr std::size_t kMaxCustomText = 99;

  DbConSession(std::intptr_t user, int libraryFlag, std::u16string connectionFolder, std::u16string moduleFolder);
  ~DbConSession() override;

  // DbConnectionHost
  dblink::DbConLog* ActiveLog() override { return logSwitch ? &log : nullptr; }
  DbSettingDispatch* SettingOwner() override { return &dispatch; }
  std::optional<std::u16string> OpenDataSourceForCompletion(std::u16string_view dataSource) override;
  int SqliteBusyTimeout() const override { return sqliteBusyTimeout; }

  // 1 when the language's texts are loaded (or were already current).
  int LoadSessionLanguage(const std::u16string& code);
  // The module's text for a number; empty without a loaded language.
  std::u16string LoadModuleText(int number);
  // The names of the connection files (".dbset", any case) in the connection folder,
  // without the extension, sorted.
  std::vector<std::u16string> ConnectionFileNames() const;

  std::u16string moduleFolder;
  std::u16string connectionFolder;
  std::u16string settingsPath;
  DbSettingDispatch dispatch;
  int keepLibraryLoaded = 0;
  int wizardMode = 0;
  int wizardValue = 0;
  int wizardFlag = 0;
  void* wizard = nullptr;  // the connection wizard while it runs (not owned)
  std::u16string lastError;
  std::vector<DbConCustomSetting> customSettings;
  std::unique_ptr<DatabaseConnection> connection;
  std::unique_ptr<dblink::odbc::CMyRecordset> recordset;
  std::u16string recordText;  // buffers of the record being read, kept between records
  std::u16string valueText;
  dblink::DbConLog log;
  int logSwitch = 0;
  int sqliteBusyTimeout = kDefaultSqliteBusyTimeout;  // DbLink.ini [Settings] SqliteTimeout
  dblink::DbConLanguage language;
  int screenScale = 100;
};

// The connection list dialog, registered by the module's user interface when it is built
// in; without it DbCon_StartWizard answers 0. It returns 1 for OK and sets `name`.
using DbConConnectionDialog = int (*)(DbConSession& session, void* parent, std::u16string& name);
void SetDbConConnectionDialog(DbConConnectionDialog dialog);
DbConConnectionDialog GetDbConConnectionDialog();

// Parses "[name:flag:display], ..." into at most kMaxCustomSettings entries; false for a
// malformed text (the list is then empty).
bool ParseCustomColumnSettings(std::u16string_view text, std::vector<DbConCustomSetting>& out);
