// The language file syntax: logical lines, key and value tokens, escapes, id tables.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modules/langstrings/LangStrings.h"

namespace langstrings {

constexpr std::size_t kMaxLineBytes = 499;
constexpr std::size_t kMaxKeyChars = 198;
constexpr std::size_t kMaxTextChars = 999;
constexpr std::size_t kMaxTexts = 3999;
constexpr std::int32_t kNoIdTable = -2;

struct ParsedText {
  std::int32_t number;
  std::u16string key;
  std::u16string text;
};

struct ParseOptions {
  unsigned codePage;                  // plat::CP_UTF8 or plat::CP_ACP
  const tagTEXTTABLE* ids = nullptr;  // null: every text gets kNoIdTable
  std::u16string sectionHeader;       // multi-language mode: "[name]" in lower case; empty: whole file
};

// Splits the file into logical lines: a line ends at a carriage return or a line feed,
// and a line longer than 499 bytes is split after 499 bytes. Lines come back without
// leading blanks, comments and trailing blanks; empty lines are dropped.
std::vector<std::string_view> LogicalLines(std::string_view file);

// Reads one token from the front of `line` (blanks skipped first) and removes it,
// together with the blank that ends it.
std::string TakeToken(std::string_view& line);


// All texts of a file, in file order, at most 3,999.
std::vector<ParsedText> ParseLanguageFile(std::string_view file, const ParseOptions& options);

}  // namespace langstrings
