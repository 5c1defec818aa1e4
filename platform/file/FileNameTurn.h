// One writer at a time per file name in this process: a save that finds another save of the
// same file under way waits until it has ended, so that their copies, checks and renames
// never interleave. Other names are not held up.
#pragma once
#include <filesystem>
#include <string>

namespace plat {

class FileNameTurn {
 public:
  // Waits for the turn of the file's name (its links and "." or ".." resolved where they
  // exist, so that two spellings of one file share a turn).
  explicit FileNameTurn(const std::filesystem::path& file);
  ~FileNameTurn();
  FileNameTurn(const FileNameTurn&) = delete;
  FileNameTurn& operator=(const FileNameTurn&) = delete;

 private:
  std::string name_;
};

}  // namespace plat
