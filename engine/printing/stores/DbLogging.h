// The action log: SQLite file "Log.dbc" in the setup folder, one row per logged event.
// Every access to the file holds the lock that the workspace gives all log objects, so
// host interfaces on several threads share one file. A log past its size limit is moved
// to "LogOld.dbc" before the next row is written.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/workspace/Stores.h"
#include "platform/memory/GlobalMem.h"

class CSql3Engine;
class CSql3If;

class clsDbLogging : public IActionLog {
 public:
  static constexpr std::uintmax_t kSizeLimit = 4194303;

  // `lock` serialises every log object of the process (the workspace's action-log lock).
  clsDbLogging(CSql3Engine* engine, const std::u16string& folder, std::uint32_t callerId, std::mutex* lock);
  ~clsDbLogging() override;
  clsDbLogging(const clsDbLogging&) = delete;
  clsDbLogging& operator=(const clsDbLogging&) = delete;

  // Non-zero when the row was written. Null texts count as empty.
  int LogAction(int code, const char16_t* description, const char16_t* param2, const char16_t* param3,
                int isError) override;
  // A block of wide text (the caller frees it), one line per row, newest first, the
  // values separated by "|"; a "|", backslash, CR or LF inside a value is escaped with a
  // backslash ("\|", "\\", "\r", "\n"). Null when the log is missing or has no row.
  plat::HGLOBAL GetActionLog(int onlyErrors, int maxRows, std::uint32_t callerId);

  int CloseLoggingFile() override;
  // Moves a log past the size limit to "LogOld.dbc" and starts a new one; 1 when the log
  // is usable.
  int IsOkLoggingFile();

  const std::u16string& LogPath() const { return logPath_; }
  const std::u16string& OldLogPath() const { return oldLogPath_; }

 private:
  int CreateEmptyLoggingFile(const std::u16string& path);
  int OpenLoggingFile(const std::u16string& path, int readOnly, int create);
  std::unique_lock<std::mutex> Lock();

  CSql3Engine* engine_;
  std::unique_ptr<CSql3If> db_;
  std::u16string logPath_;
  std::u16string oldLogPath_;
  std::uint32_t callerId_;
  std::mutex* lock_;
  std::mutex ownLock_;
};
