// Where a benchmark writes its files: a memory-backed folder where there is one
// (ORVANE_BENCH_DIR names another), so that truncating and rewriting a file measures the
// code rather than a busy shared disk.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace benchutil {

inline std::filesystem::path BenchFolder() {
  if (const char* named = std::getenv("ORVANE_BENCH_DIR"); named && *named) return named;
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

}  // namespace benchutil
