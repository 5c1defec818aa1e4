#include "modules/dblink/ui/DbInfoText.h"

#include "engine/core/dbtext/ConnectionText.h"
#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/odbc/DatabaseConnection.h"
#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/settings/ConnectionSettings.h"

namespace dblink {

std::vector<InfoRow> BuildInfoRows(const ConnectionSettings& settings, const std::u16string& kindName,
                                   const std::u16string& connectionString, const std::u16string& tablesShown) {
  std::vector<InfoRow> rows{{dblinktext::IDS_TYPE, kindName}, {dblinktext::IDC_STATIC_CONNECTIONNAME, settings.name}};
  auto optional = [&rows](dblinktext::Id label, const std::u16string& value) {
    if (!value.empty()) rows.push_back({label, value});
  };
  optional(dblinktext::IDS_SERVER, settings.Server);
  optional(dblinktext::IDS_DATABASE, settings.DatabaseName);
  optional(dblinktext::IDS_SCHEMA, settings.Schema);
  optional(dblinktext::IDS_FILENAME, settings.Filename);
  if (settings.WindowsAuthentication) rows.push_back({dblinktext::IDS_WINDOWSAUTHENTICATION, {}});
  optional(dblinktext::IDS_USERNAME, settings.Username);
  optional(dblinktext::IDS_DSNNAME, settings.DSN);
  optional(dblinktext::IDS_ODBCCONNECTIONSTRING, ovn::dbtext::ConnectionStringForDisplay(connectionString));
  optional(dblinktext::IDS_TABLENAME, tablesShown);
  return rows;
}

bool GatherConnectionInfo(DbConSession& session, const std::u16string& connectionName, ConnectionInfo& out) {
  DatabaseConnection connection(session);
  ConnectionSettings& settings = connection.settings;
  settings.InitConnectionSettings(session.SettingOwner());
  settings.LoadConnectionFile(connectionName);
  connection.SetConnectionDatabaseKind(settings.DatabaseType);
  std::u16string connectionString;
  if (settings.DatabaseType == 1 || connection.GetKindConnectionString(connectionString) != 0)
    connectionString = settings.OdbcConnectionString;
  const int opened = connection.OpenOdbcDatabase(&connectionString);
  if (opened != 0 && opened != 1) return false;
  const std::u16string kindName = connection.kind ? connection.kind->GetDisplayName() : u"";
  const std::u16string tables = connection.kind ? connection.kind->StripBrackets(settings.Tables) : settings.Tables;
  out.rows = BuildInfoRows(settings, kindName, connectionString, tables);
  out.columns.clear();
  for (const auto& def : settings.columns) out.columns.push_back(def->Name);
  connection.database.Close();
  return true;
}

std::u16string BuildInfoCopyText(const std::u16string& title,
                                 const std::vector<std::pair<std::u16string, std::u16string>>& rows,
                                 const std::u16string& columnsTitle, const std::vector<std::u16string>& columns) {
  constexpr std::size_t kLabelWidth = 30;
  std::u16string text = title + u":\r\n\r\n";
  for (const auto& [label, value] : rows) {
    std::u16string head = label + u":";
    if (head.size() < kLabelWidth) head.append(kLabelWidth - head.size(), u' ');
    text += head + value + u"\r\n";
  }
  text += u"\r\n" + columnsTitle + u":\r\n\r\n";
  for (const std::u16string& column : columns) text += column + u"\r\n";
  return text;
}

}  // namespace dblink
