#include "PrinterDrivers/framework/util/DriverPaths.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "PrinterDrivers/framework/util/DriverText.h"
#include "platform/file/Paths.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"

namespace drvutil {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasDrive(std::string_view p) { return p.size() >= 2 && p[0] >= 'A' && p[0] <= 'Z' && p[1] == ':'; }

bool IsAbsolute(std::string_view p) {
  if (!p.empty() && p[0] == '/') return true;
  if (p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && p[2] == '\\') return true;
  return p.size() >= 2 && p[0] == '\\' && p[1] == '\\';
}

std::size_t NameStart(std::string_view path) {
  std::size_t start = HasDrive(path) ? 2 : 0;
  for (std::size_t i = path.size(); i-- > start;)
    if (IsSeparator(path[i])) return i + 1;
  return start;
}

}  // namespace

bool JoinPathA(std::string& out, std::string_view folder, std::string_view fileName) {
  std::string joined;
  if (!folder.empty() && folder.size() <= kMaxPathChars) {
    joined = folder;
    if (!IsSeparator(joined.back())) joined.push_back('/');
  }
  joined += fileName;
  if (joined.size() > kMaxPathChars) {
    out.clear();
    return false;
  }
  out = std::move(joined);
  return true;
}

bool MakePathAbsoluteA(std::string& path, std::string_view folder) {
  if (IsAbsolute(path)) return true;
  std::string joined;
  if (!JoinPathA(joined, folder, path)) return false;
  path = std::move(joined);
  return true;
}

void SplitPathA(std::string& fileName, std::string& folder, std::string_view path) {
  const std::size_t start = NameStart(path);
  fileName = path.substr(start);
  const std::size_t drive = HasDrive(path) ? 2 : 0;
  folder = start > drive ? path.substr(0, start - 1) : std::string_view();
}

std::string_view FileNamePartA(std::string_view path) { return path.substr(NameStart(path)); }

void AddDefaultExtensionA(std::string& path, std::string_view extension) {
  if (ExtensionDotPosA(path) >= 0) return;
  if (extension.empty() || extension[0] != '.') path.push_back('.');
  path += extension;
}

void SetExtensionA(std::string& path, std::string_view extension) {
  const std::size_t start = NameStart(path);
  const int dot = ExtensionDotPosA(std::string_view(path).substr(start));
  if (dot >= 0)
    path.resize(start + static_cast<std::size_t>(dot) + 1);
  else
    path.push_back('.');
  path += extension;
}

int GetFileCreationTime(const char* path, SYSTEMTIME* out) {
  if (!out) return 0;
  *out = SYSTEMTIME{};
  if (!path) return 0;
  const std::filesystem::path file = plat::PathFromWide(plat::AnsiToUtf16(path));
  struct statx sx {};
  if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) return 0;
  const auto& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
  const auto point = std::chrono::system_clock::time_point(std::chrono::seconds(t.tv_sec)) +
                     std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::nanoseconds(t.tv_nsec));
  const plat::LocalTime l = plat::ToLocal(point);
  out->wYear = static_cast<WORD>(l.year);
  out->wMonth = static_cast<WORD>(l.month);
  out->wDayOfWeek = static_cast<WORD>(l.dayOfWeek);
  out->wDay = static_cast<WORD>(l.day);
  out->wHour = static_cast<WORD>(l.hour);
  out->wMinute = static_cast<WORD>(l.minute);
  out->wSecond = static_cast<WORD>(l.second);
  out->wMilliseconds = static_cast<WORD>(l.millisecond);
  return 1;
}

int IsFolderWritable(const char* folder) {
  return folder && *folder ? ovn::IsDirectoryWritable(plat::AnsiToUtf16(folder)) : 0;
}

}  // namespace drvutil
