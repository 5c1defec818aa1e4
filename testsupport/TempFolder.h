// A fresh folder under the temporary folder, removed with everything in it at the end.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  // Writes a file below the folder (creating sub-folders) and returns its path.
  std::filesystem::path Write(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

std::string ReadAll(const std::filesystem::path& file);

// While it lives, a file cannot be written (even by root): the file is moved aside and a
// folder that is not empty stands at its path. The file comes back at the end.
class FileInTheWay {
 public:
  explicit FileInTheWay(std::filesystem::path file);
  ~FileInTheWay();
  FileInTheWay(const FileInTheWay&) = delete;
  FileInTheWay& operator=(const FileInTheWay&) = delete;

 private:
  std::filesystem::path file_, aside_;
};

// Runs a command line (through /bin/sh) and returns what it printed on standard output;
// the exit status goes to *status when given.
std::string RunCommand(const std::string& commandLine, int* status = nullptr);

// Quotes a text for a /bin/sh command line.
std::string ShellQuote(std::string_view text);

}  // namespace testsupport
