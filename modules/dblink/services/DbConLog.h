// The module's text log. Lines go to DbLink_Log.txt in the user's private state folder;
// at the size limit the file becomes DbLink2_Log.txt (replacing an older one) and a new
// file starts. Every line is stripped of password entries before it is written, and the
// files are created readable by the user alone.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace dblink {

class DbConLog {
 public:
  static constexpr std::uint64_t kDefaultSizeLimit = 8388608;

  // Files in the state folder; without one the log writes nothing.
  DbConLog();
  // Files in the given folder (tests, or a caller that names its own).
  DbConLog(const std::filesystem::path& folder, std::uint64_t sizeLimit = kDefaultSizeLimit);

  // printf rules on 8-bit text; wide texts are converted to the ANSI code page first.
  void WriteDbConLog(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void WriteLine(std::string_view message);

  const std::filesystem::path& CurrentFile() const { return current_; }
  const std::filesystem::path& PreviousFile() const { return previous_; }
  std::uint64_t SizeLimit() const { return sizeLimit_; }

 private:
  std::filesystem::path current_;
  std::filesystem::path previous_;
  std::uint64_t sizeLimit_ = kDefaultSizeLimit;
  std::mutex mutex_;
};

// The message part of a line, at most `limit` bytes of the wide text in the ANSI code page.
std::string LogText(std::u16string_view text, std::size_t limit = 10000);

}  // namespace dblink
