// The editor's operations catch every failure in their body, write their failure line to
// the run log and return normally: what was done before stays done and the caller goes on.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

#include "logoeditor/TraceLog.h"

namespace logo {

// `failed` is the failure line, or a callable that makes it (a line naming the zoom).
template <class Line, class F>
void Guarded(const TraceLog& log, Line&& failed, F&& body) noexcept {
  try {
    body();
  } catch (...) {
    try {
      if constexpr (std::is_invocable_v<Line&>)
        log.Write(std::string(failed()));
      else
        log.Write(std::string_view(failed));
    } catch (...) {
    }
  }
}

// A failure line naming the zoom factor (%d in `format`).
inline std::string ZoomLine(const char* format, int zf) {
  char line[128];
  std::snprintf(line, sizeof line, format, zf);
  return line;
}

}  // namespace logo
