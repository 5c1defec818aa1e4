// A stand-in for the desktop's opener for tests of help pages and outside programs: a
// script named "xdg-open" (or another name) put first on PATH that records the argument
// vector of every call and exits with a chosen code. PATH is restored when the object goes.
// ScopedPath alone sets PATH for a case that must find no such program at all.
#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/TempFolder.h"

namespace testsupport {

// Sets PATH for the life of the object.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path);
  ~ScopedPath();
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string old_;
  bool had_ = false;
};

class RecordingLauncher {
 public:
  // `rest` follows the launcher's folder in PATH (the old PATH when empty).
  explicit RecordingLauncher(int exitCode = 0, const std::string& program = "xdg-open", std::string rest = {});
  ~RecordingLauncher();
  RecordingLauncher(const RecordingLauncher&) = delete;
  RecordingLauncher& operator=(const RecordingLauncher&) = delete;

  // The argument vectors of the calls so far (without the program's name), oldest first.
  std::vector<std::vector<std::string>> Calls() const;
  // Waits until at least `count` calls were recorded (programs are often started
  // detached); the calls then.
  std::vector<std::vector<std::string>> WaitForCalls(std::size_t count,
                                                     std::chrono::milliseconds wait = std::chrono::seconds(20)) const;
  const std::filesystem::path& Folder() const { return folder_.path(); }

 private:
  TempFolder folder_;
  std::unique_ptr<ScopedPath> path_;
};

}  // namespace testsupport
