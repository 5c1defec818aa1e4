#include "engine/printing/stores/DbLogging.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/sql/Sql3If.h"
#include "engine/core/util/OvnUtil.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxTextChars = 0x800000;
constexpr const char16_t* kColumns[7] = {u"CallerID",    u"Time",   u"IsError", u"Code",
                                         u"Description", u"Param2", u"Param3"};

std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

std::u16string CallerText(std::uint32_t id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", id);
  return Ascii(buf);
}

std::u16string TimeText() {
  plat::LocalTime t = plat::LocalNow();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d-%03d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.millisecond);
  return Ascii(buf);
}

fs::path PathOf(const std::u16string& p) { return fs::path(plat::Utf16ToUtf8(p)); }

std::u16string Escaped(const std::u16string& value) {
  std::u16string out;
  out.reserve(value.size());
  for (char16_t c : value) {
    switch (c) {
      case u'|':
        out += u"\\|";
        break;
      case u'\\':
        out += u"\\\\";
        break;
      case u'\r':
        out += u"\\r";
        break;
      case u'\n':
        out += u"\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

clsDbLogging::clsDbLogging(CSql3Engine* engine, const std::u16string& folder, std::uint32_t callerId, std::mutex* lock)
    : engine_(engine),
      logPath_(ovn::CombinePath(u"Log.dbc", folder)),
      oldLogPath_(ovn::CombinePath(u"LogOld.dbc", folder)),
      callerId_(callerId),
      lock_(lock) {
  auto guard = Lock();
  std::error_code ec;
  fs::path path = PathOf(logPath_);
  if (!fs::exists(path, ec)) {
    CreateEmptyLoggingFile(logPath_);
  } else if (fs::file_size(path, ec) == 0 && !ec) {
    fs::remove(path, ec);
    CreateEmptyLoggingFile(logPath_);
  }
}

clsDbLogging::~clsDbLogging() { CloseLoggingFile(); }

std::unique_lock<std::mutex> clsDbLogging::Lock() { return std::unique_lock<std::mutex>(lock_ ? *lock_ : ownLock_); }

int clsDbLogging::CreateEmptyLoggingFile(const std::u16string& path) {
  CSql3If db;
  if (!db.SQL3_OpenDatabase(engine_, path.c_str(), 0, 1, u"")) {
    std::error_code ec;
    fs::remove(PathOf(path), ec);
    return 0;
  }
  std::u16string sql = u"CREATE TABLE `Log` (";
  for (int i = 0; i < 7; ++i) {
    sql += u" `" + std::u16string(kColumns[i]) + u"` TEXT NOT NULL DEFAULT ''";
    sql += i < 6 ? u"," : u");";
  }
  bool ok = db.SQL3_ExecuteQuery(u"BEGIN;") && db.SQL3_ExecuteQuery(sql) && db.SQL3_ExecuteQuery(u"COMMIT;");
  if (!ok) {
    char16_t message[512];
    db.SQL3_GetLastError(message, 512);
  }
  db.SQL3_CloseDatabase();
  return ok ? 1 : 0;
}

int clsDbLogging::OpenLoggingFile(const std::u16string& path, int readOnly, int create) {
  CloseLoggingFile();
  std::error_code ec;
  if (!create && !fs::is_regular_file(PathOf(path), ec)) return 0;
  db_ = std::make_unique<CSql3If>();
  if (!db_->SQL3_OpenDatabase(engine_, path.c_str(), readOnly, create, u"")) {
    db_.reset();
    return 0;
  }
  return 1;
}

int clsDbLogging::CloseLoggingFile() {
  if (!db_) return 0;
  db_->SQL3_CloseDatabase();
  db_.reset();
  return 1;
}

int clsDbLogging::IsOkLoggingFile() {
  std::error_code ec;
  fs::path path = PathOf(logPath_);
  if (!fs::exists(path, ec)) return 1;
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size <= kSizeLimit) return 1;
  if (!fs::copy_file(path, PathOf(oldLogPath_), fs::copy_options::overwrite_existing, ec)) return 0;
  fs::remove(path, ec);
  return CreateEmptyLoggingFile(logPath_);
}

int clsDbLogging::LogAction(int code, const char16_t* description, const char16_t* param2, const char16_t* param3,
                            int isError) {
  auto guard = Lock();
  IsOkLoggingFile();
  if (!OpenLoggingFile(logPath_, 0, 1)) return 0;
  // A log made by hand or by a failed creation may lack its table.
  if (!db_->SQL3_CheckIfTableExists(u"Log")) {
    CloseLoggingFile();
    CreateEmptyLoggingFile(logPath_);
    if (!OpenLoggingFile(logPath_, 0, 1)) return 0;
  }
  const std::u16string values[7] = {CallerText(callerId_),
                                    TimeText(),
                                    ovn::Utf8StringToWide(std::to_string(isError)),
                                    ovn::Utf8StringToWide(std::to_string(code)),
                                    description ? description : u"",
                                    param2 ? param2 : u"",
                                    param3 ? param3 : u""};
  std::u16string sql = u"INSERT INTO `Log` (";
  for (int i = 0; i < 7; ++i) sql += std::u16string(i ? u"," : u"") + u"`" + kColumns[i] + u"`";
  sql += u") VALUES (";
  for (int i = 0; i < 7; ++i)
    sql += std::u16string(i ? u"," : u"") + u"'" + CSql3If::DecorateSQLite3Data(values[i]) + u"'";
  sql += u");";
  int result = db_->SQL3_ExecuteQuery(sql);
  CloseLoggingFile();
  return result;
}

plat::HGLOBAL clsDbLogging::GetActionLog(int onlyErrors, int maxRows, std::uint32_t callerId) {
  if (maxRows < 1) maxRows = 1;
  auto guard = Lock();
  if (!OpenLoggingFile(logPath_, 1, 0)) return nullptr;
  CSql3If::StringList where, whereValues;
  if (onlyErrors) {
    where.push_back(u"IsError");
    whereValues.push_back(u"1");
  }
  if (callerId != 0) {
    where.push_back(u"CallerID");
    whereValues.push_back(CallerText(callerId));
  }
  CSql3If::StringList row;
  SQL3_SelectionHandle h = db_->SQL3_ReadFirstRecord(
      row, u"Log", {u"Time", u"CallerID", u"IsError", u"Code", u"Description", u"Param2", u"Param3"}, where,
      whereValues, -1);
  std::u16string text;
  int lines = 0;
  while (h) {
    std::u16string line;
    for (std::size_t i = 0; i < row.size(); ++i) line += Escaped(row[i]) + (i + 1 < row.size() ? u"|" : u"");
    line += u"\r\n";
    if (lines >= maxRows || text.size() + line.size() + 1 > kMaxTextChars) {
      db_->SQL3_CloseSelectionHandle(h);
      break;
    }
    text += line;
    ++lines;
    h = db_->SQL3_ReadNextRecord(h, row);
  }
  CloseLoggingFile();
  if (lines == 0) return nullptr;
  return plat::GlobalFromText(text);
}
