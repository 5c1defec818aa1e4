// Trace lines for developers: "<module> <tick>: <text>" to standard error, or to a file
// that a setting names. Never put secrets into a trace.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace plat {

void Trace(std::string_view module, std::string_view text);
// Empty path: standard error.
void SetTraceFile(const std::string& path);
// For tests: every line goes to the sink instead (empty function: back to normal).
void SetTraceSink(std::function<void(std::string_view line)> sink);
// Traces are off unless switched on (OVN_TRACE in the environment, or this call).
void EnableTrace(bool on);
bool TraceEnabled();

}  // namespace plat
