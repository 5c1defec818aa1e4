#include "platform/trace/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/trace/Clock.h"

namespace plat {
namespace {
std::mutex g_traceLock;
std::string g_file;
std::function<void(std::string_view)> g_sink;
int g_enabled = -1;  // -1: not yet decided from the environment
}  // namespace

void EnableTrace(bool on) {
  std::lock_guard l(g_traceLock);
  g_enabled = on ? 1 : 0;
}

bool TraceEnabled() {
  std::lock_guard l(g_traceLock);
  if (g_enabled < 0) g_enabled = std::getenv("OVN_TRACE") ? 1 : 0;
  return g_enabled == 1 || g_sink;
}

void SetTraceFile(const std::string& path) {
  std::lock_guard l(g_traceLock);
  g_file = path;
}

void SetTraceSink(std::function<void(std::string_view)> sink) {
  std::lock_guard l(g_traceLock);
  g_sink = std::move(sink);
}

void Trace(std::string_view module, std::string_view text) {
  if (!TraceEnabled()) return;
  std::string line = std::string(module) + " " + std::to_string(TickCount()) + ": " + std::string(text);
  if (line.empty() || line.back() != '\n') line.push_back('\n');
  std::lock_guard l(g_traceLock);
  if (g_sink) {
    g_sink(line);
    return;
  }
  std::FILE* f = g_file.empty() ? stderr : std::fopen(g_file.c_str(), "a");
  if (!f) return;
  std::fwrite(line.data(), 1, line.size(), f);
  if (f != stderr) std::fclose(f);
}

}  // namespace plat
