// A database file taken as a data source: its kind by its name's ending, the installed
// driver for that kind, and a data source of the user's own written for it, named after
// the file.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dsbridge {

struct DatabaseFileKind {
  const char* textKey;  // its name in the language file
  std::vector<std::string_view> patterns;     // "*.db"
  std::vector<std::string_view> driverWords;  // what the installed driver's name or library holds
};

// SQLite, Access and Excel files, in the order the file dialog offers them.
const std::vector<DatabaseFileKind>& DatabaseFileKinds();

// A text of the module's language by its key.
using TextOfKey = std::function<std::u16string(const char* key)>;

// The file dialog's filter: all database files, then one line a kind, then all files.
std::u16string DatabaseFileFilter(const TextOfKey& text);

struct FileDataSource {
  std::u16string name;   // the data source written, empty on failure
  std::u16string error;  // why not, for the user
};

// Writes (or finds) the user's data source for the file. A name already used for another
// file gets " 2", " 3" ... after it. The reason of a failure is told in the language's words.
FileDataSource MakeFileDataSource(const std::filesystem::path& file, const TextOfKey& text);

}  // namespace dsbridge
