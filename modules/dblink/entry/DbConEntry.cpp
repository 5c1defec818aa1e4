// The DbCon_ entry points: each checks its handle first and runs inside the entry guard, so
// that no exception leaves the module and its reason is the session's last error.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "modules/dblink/entry/DbCon.h"
#include "modules/dblink/entry/DbConHandle.h"
#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/entry/RecordText.h"
#include "engine/core/dbtext/ColumnFormat.h"
#include "engine/core/dbtext/ConnectionText.h"
#include "modules/dblink/services/DbConLog.h"
#include "modules/dblink/services/FieldRead.h"
#include "modules/dblink/services/ModuleFolder.h"
#include "modules/dblink/settings/ConnectionFileStore.h"
#include "platform/file/FileIO.h"
#include "platform/module/EntryGuard.h"
#include "platform/text/Codepage.h"

using namespace ovn::dbtext;

using dblink::odbc::CMyRecordset;

namespace {

constexpr const char* kModule = "DbLink";

// Checks the handle, then runs the body inside the entry guard; the reason of a failure is
// the session's last error.
// The caller's name comes from the builtin both GCC and clang have; clang 14 with Debian's
// standard library offers no std::source_location.
template <class R, class F>
R Guarded(DbConHandle h, R failure, F&& body, const char* where = __builtin_FUNCTION()) {
  DbConSession* s = DbConSessionOf(h);
  if (!s) return failure;
  return plat::GuardEntry(
      kModule, where, failure, [&]() -> R { return body(*s); },
      [s](std::string_view reason) { s->lastError = plat::Utf8ToUtf16(reason); });
}

std::u16string Text(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }

// Copies at most size - 1 characters and the terminator.
void CopyOut(std::u16string_view text, char16_t* buffer, int size) {
  if (!buffer || size <= 0) return;
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
}

void MoveToFirst(CMyRecordset& rs) { rs.MoveToFirst(); }

// The record the current record set stands on, as text; 0 without a record (the record
// set is then freed).
int ReadRecordText(DbConSession& s, char16_t separator, char16_t* buffer, int size, std::size_t* length = nullptr) {
  if (!s.recordset || !s.connection) return 0;
  CMyRecordset& rs = *s.recordset;
  if (rs.AtEnd()) {
    s.recordset.reset();
    return 0;
  }
  const auto& columns = s.connection->settings.columns;
  // The session's buffers are reused from record to record: no allocation per value. A
  // value without a column format is written straight into the record.
  std::u16string& record = s.recordText;
  std::u16string& value = s.valueText;
  record.clear();
  const int count = rs.FieldCount();
  for (int i = 0; i < count; ++i) {
    if (static_cast<std::size_t>(i) < columns.size() && !columns[i]->Format.empty()) {
      dblink::ReadFieldCatchingErrors(rs, i, value);
      value = ovn::dbtext::ApplyColumnFormat(value, columns[i]->Format);
      dblink::AppendRecordValue(record, value, separator, i == 0);
      continue;
    }
    if (i) record.push_back(separator);
    const std::size_t start = record.size();
    dblink::AppendFieldCatchingErrors(rs, i, record);
    dblink::QuoteRecordValue(record, start, separator);
  }
  CopyOut(record, buffer, size);
  if (length) *length = record.size();
  return 1;
}

void LogLine(DbConSession& s, const char* text) {
  if (s.logSwitch) s.log.WriteDbConLog("%s", text);
}

bool OpenConnectionQuery(DbConSession& s) {
  s.recordset.reset();
  if (!s.connection) return false;
  std::u16string error;
  s.recordset = s.connection->BuildSelectStatement(0, &error);
  if (!s.recordset) {
    s.lastError = error;
    return false;
  }
  LogLine(s, "Moving to first record");
  MoveToFirst(*s.recordset);
  return true;
}

}  // namespace

OVN_EXPORT DbConHandle DbCon_OpenSessionEx(std::intptr_t user, int libraryFlag, void*, const char16_t* connectionFolder,
                                           const char16_t* moduleFolder) {
  return plat::GuardEntry(kModule, __func__, DbConHandle{}, [&]() -> DbConHandle {
    std::u16string conn = Text(connectionFolder).substr(0, 259);
    std::u16string mod = Text(moduleFolder).substr(0, 259);
    if (mod.empty()) mod = dblink::DbLinkModuleFolder();
    auto session = std::make_unique<DbConSession>(user, libraryFlag, conn, mod);
    DbConHandle h = NewDbConHandle(session.get());
    if (!h) return nullptr;
    session.release();
    return h;
  });
}

OVN_EXPORT DbConHandle DbCon_OpenSession(std::intptr_t user, int libraryFlag, void* window,
                                         const char16_t* connectionFolder) {
  return DbCon_OpenSessionEx(user, libraryFlag, window, connectionFolder, nullptr);
}

OVN_EXPORT int DbCon_SetWriteSettingCALLBACK(DbConHandle h, DbConWriteSettingCallback callback) {
  return Guarded(h, 0, [&](DbConSession& s) {
    s.dispatch.SetWriteCallback(callback);
    return 1;
  });
}

OVN_EXPORT int DbCon_SetReadSettingCALLBACK(DbConHandle h, DbConReadSettingCallback callback) {
  return Guarded(h, 0, [&](DbConSession& s) {
    s.dispatch.SetReadCallback(callback);
    return 1;
  });
}

OVN_EXPORT int DbCon_CloseSession(DbConHandle h) {
  DbConSession* s = ReleaseDbConHandle(h);
  if (!s) return 0;
  return plat::GuardEntry(kModule, __func__, 1, [&] {
    delete s;
    return 1;
  });
}

OVN_EXPORT int DbCon_SetLanguage(DbConHandle h, const char16_t* language) {
  return Guarded(h, 0, [&](DbConSession& s) { return s.LoadSessionLanguage(Text(language)); });
}

OVN_EXPORT int DbCon_StartWizard(DbConHandle h, char16_t* name, int mode, int value) {
  return Guarded(h, 0, [&](DbConSession& s) {
    std::u16string chosen = name ? Text(name).substr(0, DBCON_NAME_BUFFER_CHARS - 1) : std::u16string();
    s.wizardFlag = mode < 0 ? 1 : 0;
    s.wizardMode = mode & 0x7FFFFFFF;
    s.wizardValue = value;
    DbConConnectionDialog dialog = GetDbConConnectionDialog();
    if (!dialog || dialog(s, nullptr, chosen) != 1) return 0;
    CopyOut(chosen, name, DBCON_NAME_BUFFER_CHARS);
    return 1;
  });
}

OVN_EXPORT plat::HGLOBAL DbCon_GetConnectionNames(DbConHandle h, char16_t separator) {
  return Guarded(h, static_cast<plat::HGLOBAL>(nullptr), [&](DbConSession& s) -> plat::HGLOBAL {
    std::vector<std::u16string> names = s.ConnectionFileNames();
    if (names.empty()) return nullptr;
    std::u16string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i) list.push_back(separator);
      list += names[i];
    }
    return plat::GlobalFromText(list);
  });
}

OVN_EXPORT int DbCon_CloseConnection(DbConHandle h) {
  return Guarded(h, 0, [&](DbConSession& s) {
    if (!s.connection) return 0;
    s.recordset.reset();
    s.connection.reset();
    return 1;
  });
}

OVN_EXPORT int DbCon_OpenConnection(DbConHandle h, const char16_t* name) {
  return Guarded(h, 0, [&](DbConSession& s) {
    std::u16string wanted = Text(name);
    // A connection name is a file name in the connection folder and may not leave it.
    if (!IsConnectionName(wanted)) {
      s.lastError = u"Not a connection name: \"" + wanted + u"\"";
      return 0;
    }
    if (s.connection) {
      if (s.connection->settings.name == wanted) return 1;
      // Another name: the caller asked for that database, so the open one goes.
      s.recordset.reset();
      s.connection.reset();
    }
    auto conn = std::make_unique<DatabaseConnection>(s);
    if (!conn->settings.LoadConnectionFile(wanted)) {
      s.lastError = u"The connection file of \"" + wanted + u"\" cannot be read";
      return 0;
    }
    conn->SetConnectionDatabaseKind(conn->settings.DatabaseType);
    if (conn->OpenOdbcDatabase() != 0) {
      s.lastError = u"The database of the connection \"" + wanted + u"\" cannot be opened";
      if (!conn->openError.empty()) s.lastError += u": " + conn->openError;
      return 0;
    }
    s.connection = std::move(conn);
    return 1;
  });
}

OVN_EXPORT int DbCon_GetInformation(DbConHandle h, char16_t* kindName, char16_t* fileName, char16_t* connectString,
                                    char16_t* tables) {
  return Guarded(h, 0, [&](DbConSession& s) {
    if (!s.connection) return 0;
    ConnectionSettings& st = s.connection->settings;
    if (kindName)
      CopyOut(s.connection->kind ? s.connection->kind->GetDisplayName() : u"", kindName, DBCON_INFO_BUFFER_CHARS);
    if (fileName) CopyOut(st.Filename, fileName, DBCON_INFO_BUFFER_CHARS);
    if (connectString) {
      // Password entries go whatever their case or spacing.
      CopyOut(ovn::dbtext::ConnectionStringForDisplay(st.OdbcConnectionString), connectString,
              DBCON_INFO_BUFFER_CHARS);
    }
    if (tables) CopyOut(st.Tables, tables, DBCON_INFO_BUFFER_CHARS);
    return kindName || fileName || connectString || tables ? 1 : 0;
  });
}

OVN_EXPORT plat::HGLOBAL DbCon_GetDatabaseColumns(DbConHandle h, char16_t separator, int alias) {
  return Guarded(h, static_cast<plat::HGLOBAL>(nullptr), [&](DbConSession& s) -> plat::HGLOBAL {
    if (!s.connection) return nullptr;
    std::u16string list;
    bool first = true;
    for (const auto& c : s.connection->settings.columns) {
      if (!first) list.push_back(separator);
      first = false;
      list += alias && !c->Alias.empty() ? c->Alias : c->Name;
    }
    if (list.empty()) return nullptr;
    return plat::GlobalFromText(list);
  });
}

OVN_EXPORT int DbCon_GetFirstQueryRecord(DbConHandle h, char16_t separator, char16_t* buffer, int size) {
  return Guarded(h, 0, [&](DbConSession& s) { return ReadRecordText(s, separator, buffer, size); });
}

OVN_EXPORT int DbCon_GetNextRecord(DbConHandle h, int restart, char16_t separator, char16_t* buffer, int size) {
  return Guarded(h, 0, [&](DbConSession& s) {
    if (!s.connection) return 0;
    if (restart) {
      if (!OpenConnectionQuery(s)) return 0;
    } else {
      if (!s.recordset) return 0;
      LogLine(s, "Moving to next record");
      s.recordset->MoveToNext();
    }
    std::size_t length = 0;
    int r = ReadRecordText(s, separator, buffer, size, &length);
    // The log tells how much came, never the data itself.
    if (r && s.logSwitch) s.log.WriteDbConLog("Returned record data: %zu characters", length);
    return r;
  });
}

OVN_EXPORT int DbCon_GetNoRecords(DbConHandle h) {
  return Guarded(h, -1, [&](DbConSession& s) {
    if (!s.connection) return 0;
    if (s.connection->OpenOdbcDatabase() == 2) return 0;
    LogLine(s, "Calculating no.of records in database");
    int n = s.connection->NewRecordset()->CountRecords();
    if (s.logSwitch) s.log.WriteDbConLog("Returned no. of records in database: %d", n);
    return n;
  });
}

OVN_EXPORT int DbCon_ExecuteQueryReturnData(DbConHandle h, const char16_t* statement, char16_t separator,
                                            char16_t* buffer, int size) {
  return Guarded(h, -1, [&](DbConSession& s) {
    s.recordset.reset();
    if (!s.connection) return 0;
    std::u16string error;
    s.recordset = s.connection->OpenStatementRecordset(Text(statement), error);
    if (!s.recordset) {
      s.lastError = error;
      return 0;
    }
    MoveToFirst(*s.recordset);
    std::u16string names;
    int count = s.recordset->FieldCount();
    for (int i = 0; i < count; ++i) {
      std::u16string name;
      int type = 0;
      s.recordset->GetColumnInfoByIndex(i, name, type);
      dblink::AppendRecordValue(names, name, separator, i == 0);
    }
    CopyOut(names, buffer, size);
    return count;
  });
}

OVN_EXPORT int DbCon_ExecuteQuery(DbConHandle h, const char16_t* statement) {
  return Guarded(h, 0, [&](DbConSession& s) {
    if (!s.connection) return 0;
    std::u16string error;
    int r = s.connection->ExecuteSqlStatement(Text(statement), error);
    if (!r) s.lastError = error;
    return r;
  });
}

OVN_EXPORT int DbCon_GetColumnType(DbConHandle h, const char16_t* column) {
  return Guarded(h, 0, [&](DbConSession& s) {
    if (!s.connection) return 0;
    if (!s.recordset && !OpenConnectionQuery(s)) return 0;
    std::u16string wanted = Text(column);
    for (int i = 0; i < s.recordset->FieldCount(); ++i) {
      std::u16string name;
      int type = 0;
      if (s.recordset->GetColumnInfoByIndex(i, name, type) && ovn::dbtext::EqualNoCase(name, wanted)) return type;
    }
    // -1 would read as SQL_LONGVARCHAR: a missing column answers the failure value and
    // says so in the last error.
    s.lastError = u"The query has no column \"" + wanted + u"\"";
    return 0;
  });
}

OVN_EXPORT int DbCon_GetLastError(DbConHandle h, char16_t* buffer, int size) {
  return Guarded(h, -1, [&](DbConSession& s) {
    if (buffer && size > 0) {
      CopyOut(s.lastError, buffer, size);
      s.lastError.clear();
    }
    return 0;
  });
}

OVN_EXPORT int DbCon_EnableCustomColumnSettings(DbConHandle h, const char16_t* settings) {
  return Guarded(h, 0,
                 [&](DbConSession& s) { return ParseCustomColumnSettings(Text(settings), s.customSettings) ? 1 : 0; });
}

OVN_EXPORT int DbCon_GetColumnForCustomSetting(DbConHandle h, const char16_t* setting, char16_t* buffer) {
  return Guarded(h, 0, [&](DbConSession& s) {
    if (buffer) buffer[0] = 0;
    if (!s.connection) return 0;
    std::u16string wanted = Text(setting);
    for (const auto& c : s.connection->settings.columns) {
      if (!ovn::dbtext::EqualNoCase(c->Custom, wanted)) continue;
      CopyOut(c->Alias.empty() ? c->Name : c->Alias, buffer, DBCON_NAME_BUFFER_CHARS);
      return 1;
    }
    return 0;
  });
}
