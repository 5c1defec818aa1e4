// How far the process's resident memory rose above where it stood while a piece of code ran:
// Linux's clear_refs resets the high-water mark first, so only this run's peak counts.
#pragma once
#include <fstream>
#include <string>

namespace testsupport {

// A value of /proc/self/status in bytes ("VmRSS:", "VmHWM:"), -1 when missing.
inline long long StatusBytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size())) * 1024;
  return -1;
}

template <class Run>
long long PeakGrowth(Run run) {
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const long long before = StatusBytes("VmRSS:");
  run();
  return StatusBytes("VmHWM:") - before;
}

}  // namespace testsupport
