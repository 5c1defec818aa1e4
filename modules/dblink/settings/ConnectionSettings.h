// The settings of one named database connection, loaded from and saved to its owner's
// setting store (the caller's callbacks, or the connection file "<name>.dbset").
#pragma once
#include <string>
#include <string_view>

#include "modules/dblink/settings/DbModel.h"

class DbSettingDispatch;

class ConnectionSettings {
 public:
  ConnectionSettings() = default;
  ConnectionSettings(const ConnectionSettings&) = delete;
  ConnectionSettings& operator=(const ConnectionSettings&) = delete;

  // Every text empty, every number 0, an empty column list and the owner given.
  void InitConnectionSettings(DbSettingDispatch* owner = nullptr);
  void FreeConnectionSettings();

  // Loads every setting of the named connection; values that cannot be read keep their
  // values (empty in a fresh record). Always 1.
  int LoadConnectionFile(std::u16string_view connectionName);
  // Saves every setting and the column list as one transaction. 1 when saved; 0 when a
  // write of the built-in store failed (an unwritable folder, a full disk, a password
  // that could not be put away).
  int SaveConnectionFile();

  void ReadConnectionSetting(std::u16string_view section, int index, std::u16string_view key, std::u16string& target);
  void WriteConnectionSetting(std::u16string_view section, int index, std::u16string_view key,
                              std::u16string_view value);
  void BeginReadSettings();
  void EndReadSettings();
  void DeleteSettingsSection(std::u16string_view section);
  // Reading returns false when the column has no name.
  bool TransferColumnDef(bool write, int column, Cls_ColumnDef& def);

  // Stores the text and sets the changed flag, unless it equals the stored one without
  // regard to case.
  void SetOdbcConnectionString(std::u16string_view text);
  // The same for any text setting of this record (Filename, Server, ...), and for a number
  // (changed when it differs). `exact`: a change of case counts too (passwords, and file
  // names on a file system that tells cases apart).
  void SetText(std::u16string& field, std::u16string_view text, bool exact = false);
  void SetNumber(int& field, int value);

  DbSettingDispatch* owner = nullptr;  // not owned; without one nothing is read or written
  int DatabaseType = 0;
  std::u16string name;
  std::u16string Filename;
  std::u16string Server;
  std::u16string DSN;
  std::u16string Schema;
  int WindowsAuthentication = 0;
  std::u16string Username;
  std::u16string Password;
  std::u16string DatabaseName;
  int TableType = 0;
  std::u16string SelectQuery;
  std::u16string Tables;
  std::u16string OdbcConnectionString;
  ColumnDefList columns;
  int changed = 0;
  // Set by a load that found a password this user cannot read back: it must be asked
  // for again before the connection can log in.
  int passwordMustBeEntered = 0;
};
