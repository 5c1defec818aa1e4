#include "modules/dsbridge/core/DbIfCore.h"

#include <cstdio>

#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"

namespace dsbridge {

namespace {

constexpr std::size_t kMaxTraceFile = 259;

const char* EventLabel(std::int64_t code) {
  switch (code) {
    case static_cast<int>(TraceEvent::Query): return "Query   ";
    case static_cast<int>(TraceEvent::Fields): return "Fields  ";
    case static_cast<int>(TraceEvent::Result): return "Result  ";
    case static_cast<int>(TraceEvent::OpenDB): return "OpenDB  ";
    case static_cast<int>(TraceEvent::CloseDB): return "CloseDB ";
    case static_cast<int>(TraceEvent::GetData): return "Get Data";
    case static_cast<int>(TraceEvent::PutData): return "Put Data";
    default: return "????????";
  }
}

char MarkerChar(int marker) { return marker == kMarkStandalone ? 'S' : marker == kMarkBinary ? 'B' : ' '; }

}  // namespace

std::string TraceLine(std::uint32_t number, std::int64_t eventCode, std::uint32_t value, int marker,
                      std::string_view utf8Text) {
  const plat::LocalTime t = plat::LocalNow();
  char head[128];
  std::snprintf(head, sizeof head, "%06u: %04d-%02d-%02d %02d:%02d:%02d,%03d [%08x] -  (%c)  %s:  ", number, t.year,
                t.month, t.day, t.hour, t.minute, t.second, t.millisecond, value, MarkerChar(marker),
                EventLabel(eventCode));
  std::string line(head);
  line.append(utf8Text);
  return line;
}

bool CDbIfCore::SetDebugLevel(std::int32_t level, std::u16string_view file) {
  if (file.size() > kMaxTraceFile) return false;
  std::lock_guard lock(traceLock_);
  level_ = level;
  traceFile_.assign(file);
  return true;
}

int CDbIfCore::Trace(int eventCode, std::uint32_t value, int marker, std::u16string_view text) {
  if (level_ == 0) return 1;
  std::lock_guard lock(traceLock_);
  if (traceFile_.empty()) return 0;
  std::string line = TraceLine(number_, eventCode, value, marker, plat::Utf16ToUtf8(text));
  line += "\r\n";
  // A file that cannot be opened drops the line; tracing never changes a result.
  plat::AppendLocked(plat::PathFromWide(traceFile_), line);
  return 0;
}

}  // namespace dsbridge
