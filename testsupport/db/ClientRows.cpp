#include "testsupport/db/ClientRows.h"

#include "testsupport/TempFolder.h"

namespace testsupport::db {

Rows SplitRows(const std::string& out, char rowSeparator, char fieldSeparator, const std::string& null) {
  Rows rows;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find(rowSeparator, start)) != std::string::npos; start = end + 1) {
    std::string row = out.substr(start, end - start);
    std::vector<std::string> fields;
    std::size_t f = 0;
    for (std::size_t g; (g = row.find(fieldSeparator, f)) != std::string::npos; f = g + 1)
      fields.push_back(row.substr(f, g - f));
    fields.push_back(row.substr(f));
    if (!null.empty())
      for (auto& x : fields)
        if (x == null) x.clear();
    rows.push_back(fields);
  }
  return rows;
}

Rows SqliteRows(const std::filesystem::path& file, const std::string& sql) {
  // Unit and record separators, so that texts with tabs or line ends stay whole.
  std::string out =
      RunCommand("sqlite3 -batch -noheader -nullvalue '' -separator " + ShellQuote("\x1f") + " -newline " +
                 ShellQuote("\x1e") + " " + ShellQuote(file.string()) + " " + ShellQuote(sql));
  return SplitRows(out, '\x1e', '\x1f');
}

}  // namespace testsupport::db
