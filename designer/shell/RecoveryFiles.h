// The automatic-save copies of the labels being edited: each document has a file of its own
// in the per-user state folder ("recovery"), named after the process and a random part, with
// a note of the label file it belongs to. A normal close removes both; the copies of a
// process that died are offered at the next start.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace designer {

class RecoveryFile {
 public:
  // The folder of the copies (made private when missing); empty when there is none.
  static std::filesystem::path Folder();

  RecoveryFile() = default;
  ~RecoveryFile() { Remove(); }
  RecoveryFile(const RecoveryFile&) = delete;
  RecoveryFile& operator=(const RecoveryFile&) = delete;

  // Writes the copy through `write` (which writes the label to the path it is given, true
  // on success) into a new file beside the copy, then renames it over the copy; the first
  // write claims a name of its own. `origin` is the label's file ("" for an unnamed label).
  bool Write(const std::u16string& origin, const std::function<bool(const std::u16string&)>& write);
  // Removes the copy and its note.
  void Remove();
  const std::filesystem::path& Path() const { return path_; }

  // A copy left by a process that no longer runs: the copy and the label file it belonged to.
  struct Left {
    std::filesystem::path copy;
    std::u16string origin;
  };
  static std::vector<Left> LeftBehind();
  // Removes a left copy and its note (once recovered or declined).
  static void Discard(const std::filesystem::path& copy);

 private:
  std::filesystem::path path_;
};

}  // namespace designer
