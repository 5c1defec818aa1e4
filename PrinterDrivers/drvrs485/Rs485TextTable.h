// The labeller's language texts: a source of key = "text" lines (comment lines from ";", a
// ";CODEPAGE=n" line for the code page of what follows) read into a table by text number
// through a table of the keys the driver knows.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Rs485TextKey {
  int number;
  const char* key;
};

class Rs485TextTable {
 public:
  // Room for this many texts: a source with more known keys stops there with a warning.
  static constexpr std::size_t kMaxEntries = 1999;
  static constexpr std::size_t kMaxLineChars = 499;

  // None when the source holds no known key.
  static std::optional<Rs485TextTable> Load(std::string_view source, std::span<const Rs485TextKey> keys);
  // The text of a number; empty when the table has none.
  std::u16string Text(int number) const;
  std::size_t size() const { return entries_.size(); }
  bool Full() const { return full_; }

 private:
  std::vector<std::pair<int, std::u16string>> entries_;  // sorted by number
  bool full_ = false;
};
