// The editor's run log: a text file in the user's state folder that lives while a run does.
// Every entry opens, appends and closes it, so the file is whole after each call. A failed
// write never shows a window and never stops the caller: it is counted, and the first one
// of a run goes to the developers' trace.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace logo {

class TraceLog {
 public:
  TraceLog() = default;
  explicit TraceLog(std::filesystem::path file) : file_(std::move(file)) {}

  // The run's log in the user's state folder; empty when that folder cannot be made.
  static std::filesystem::path DefaultPath();

  // Creates (or empties) the file; false when it cannot.
  bool Create() const;
  // Appends the text unchanged; a missing file is not made again.
  void Write(std::string_view text) const noexcept;
  void Remove() const noexcept;

  const std::filesystem::path& Path() const { return file_; }
  std::size_t FailedWrites() const { return failed_; }

 private:
  std::filesystem::path file_;
  mutable std::size_t failed_ = 0;
};

}  // namespace logo
