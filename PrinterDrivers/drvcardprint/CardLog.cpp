#include "PrinterDrivers/drvcardprint/CardLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <system_error>

#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/RuntimeDir.h"
#include "platform/trace/Clock.h"

namespace {
constexpr const char* kLogName = "DrvCardPrintLog.txt";
constexpr const char* kOldPrefix = "Old_";
constexpr std::size_t kLineRoom = 2000;
constexpr std::size_t kSecretDigits = 12;

bool LogSwitchedOn() {
  const auto config = plat::ConfigDir();
  if (!config) return true;
  return plat::ini::GetInt((*config / "DrvCardPrint.ini").string(), "Log", "Enabled", 1) != 0;
}

void Append(const std::filesystem::path& file, const std::string& line) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec && size >= kCardLogLimit) {
    const std::filesystem::path old = file.parent_path() / (kOldPrefix + file.filename().string());
    std::filesystem::remove(old, ec);
    std::filesystem::rename(file, old, ec);
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  plat::WriteAll(fd, line);
  ::close(fd);
}
}  // namespace

std::string CardLogPrefix(std::uint32_t tick) {
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "DrvCardPrint: (%u.%03u sec) ", tick / 1000, tick % 1000);
  return prefix;
}

std::optional<std::filesystem::path> CardLogFile() {
  if (!LogSwitchedOn()) return std::nullopt;
  const auto dir = plat::StateDir();
  if (!dir) return std::nullopt;
  return *dir / kLogName;
}

std::string CardLogRedacted(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t j = i;
    while (j < text.size() && std::isxdigit(static_cast<unsigned char>(text[j]))) ++j;
    if (j - i >= kSecretDigits) {
      out += '*';
      i = j;
    } else if (j > i) {
      out.append(text, i, j - i);
      i = j;
    } else {
      out += text[i++];
    }
  }
  return out;
}

void CardLog(const char* format, ...) {
  const std::uint32_t tick = plat::TickCount();
  const auto file = CardLogFile();
  if (!file) return;
  char message[kLineRoom];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  Append(*file, CardLogPrefix(tick) + message + "\r\n");
}
