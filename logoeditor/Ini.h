// The editor's reader and writer of one ini file: each call goes to the file, nothing is
// cached. Section and key rules are the platform profile's (platform/ini/Profile.h).
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace logo {

class CIni {
 public:
  CIni() = default;
  virtual ~CIni() = default;

  // A path replaces the copy; null empties an existing copy and leaves a missing one missing.
  void SetPathName(const char* path);
  // Null until a path was set; empty after SetPathName(null) on an object with a path.
  const std::optional<std::string>& PathName() const { return path_; }

  // key = value in [section]; a null value writes an empty value. Null section or key
  // writes nothing and gives false, as does a file that cannot be written.
  bool WriteString(const char* section, const char* key, const char* value) const;
  // The value, read whole whatever its length; the default (null: empty) when missing.
  std::string GetString(const char* section, const char* key, const char* def) const;
  // The value copied into `buf`, cut to fit with its terminator; the value's length, at
  // most `size`.
  std::size_t GetString(const char* section, const char* key, char* buf, std::size_t size, const char* def) const;

  // Read steps the last GetString needed (1 when the first limit held the value).
  int LastReadSteps() const { return steps_; }

 private:
  std::string FilePath() const;

  std::optional<std::string> path_;
  mutable int steps_ = 0;
};

}  // namespace logo
