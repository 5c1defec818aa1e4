#include "PrinterDrivers/cardencoder/RfidLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/file/FileIO.h"
#include "platform/module/EntryGuard.h"

struct RfidLog {
  std::string fileName, oldName;
  long maxBytes = 0;
  std::mutex mutex;
};

namespace cardenc {

std::string OldLogName(const std::string& fileName) {
  const auto slash = fileName.rfind('/');
  const auto nameStart = slash == std::string::npos ? 0 : slash + 1;
  const auto dot = fileName.find('.', nameStart);
  std::string old = fileName;
  old.insert(dot == std::string::npos ? old.size() : dot, "_OLD");
  return old;
}

}  // namespace cardenc

RfidLog* cRfidLog_Open(const char* fileName, long maxBytes) {
  return plat::GuardEntry("CardEncoder", "cRfidLog_Open", static_cast<RfidLog*>(nullptr), [&]() -> RfidLog* {
    if (!fileName || !*fileName || std::strlen(fileName) >= 256) return nullptr;
    auto* log = new RfidLog;
    log->fileName = fileName;
    log->oldName = cardenc::OldLogName(fileName);
    log->maxBytes = maxBytes;
    return log;
  });
}

void cRfidLog_Close(RfidLog* log) { delete log; }

namespace {

std::string LinePrefix() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  char prefix[40];
  std::snprintf(prefix, sizeof prefix, "%02d-%02d %02d:%02d:%02d (%03d) - ", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec, ms);
  return prefix;
}

// The log file for appending, kept to this user and locked against other writers.
int OpenLocked(const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd >= 0 && ::flock(fd, LOCK_EX) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void cRfidLog_Write(RfidLog* log, const char* format, ...) {
  if (!log || !format) return;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line = LinePrefix();
  if (length > 0 && length < 16 * 1024 * 1024) {
    std::vector<char> text(std::size_t(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    line.append(text.data(), std::size_t(length));
  }
  va_end(args);
  line += "\r\n";
  plat::GuardEntry("CardEncoder", "cRfidLog_Write", [&] {
    std::lock_guard lock(log->mutex);
    int fd = OpenLocked(log->fileName);
    if (fd < 0) return;
    struct stat st{};
    if (::fstat(fd, &st) == 0 && st.st_size >= log->maxBytes) {
      std::error_code ec;
      std::filesystem::remove(log->oldName, ec);
      std::filesystem::rename(log->fileName, log->oldName, ec);
      ::close(fd);
      fd = OpenLocked(log->fileName);
      if (fd < 0) return;
    }
    plat::WriteAll(fd, line);
    ::close(fd);
  });
}
