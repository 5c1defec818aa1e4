// A job's output collected in a private temporary file before it is appended to the real
// port file; the file is removed on every path.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

class PrintTempFile {
 public:
  // A new empty file in the user's own folder of the temporary folder (mode 0700).
  // An empty path when it cannot be made.
  static PrintTempFile Make();
  ~PrintTempFile();
  PrintTempFile(PrintTempFile&& other) noexcept;
  PrintTempFile(const PrintTempFile&) = delete;
  PrintTempFile& operator=(const PrintTempFile&) = delete;
  PrintTempFile& operator=(PrintTempFile&&) = delete;

  std::u16string PortName() const;
  const std::filesystem::path& Path() const { return path_; }
  // Appends the collected bytes to the port file (created when missing).
  bool AppendTo(const std::u16string& port);
  // Appends a driver's output file to the port file and removes it; only a regular file is
  // read or removed. False when nothing was appended.
  static bool AppendFileAndDelete(const std::u16string& output, const std::u16string& port);

 private:
  explicit PrintTempFile(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};
