// The records the main window shows while the folder is not served: the first data file
// of the set-up that is done being written, read again only when the path names another
// file than the one shown (a file replaced under its name is another file), and the
// search over whole record lines.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "asciisrv/core/DataReader.h"
#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/FileSettle.h"

namespace asciisrv {

class DataFileView {
 public:
  explicit DataFileView(FileSettle& settle) : settle_(settle) {}

  // True when the records changed. No file, or one still being written, empties the view.
  bool Reload(const ServerSetup& setup);
  // The next reload reads the file again.
  void Forget() { shown_.clear(); }
  const std::vector<std::u16string>& Records() const { return records_; }
  const std::filesystem::path& File() const { return shown_; }

 private:
  FileSettle& settle_;
  std::filesystem::path shown_;
  FileIdentity identity_;
  std::vector<std::u16string> records_;
};

// The indices of the records whose line holds the text in any letter case; all for none.
std::vector<int> SearchRecords(const std::vector<std::u16string>& records, const std::u16string& text);
// The Search button reads "refill" while the search text is empty.
std::u16string SearchButtonText(const std::u16string& searchText, const TextSource& text);

}  // namespace asciisrv
