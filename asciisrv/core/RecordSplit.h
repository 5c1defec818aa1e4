// Cutting one record (a decoded line) into field values: at a separator, with or without
// quote rules, or by fixed lengths.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace asciisrv {

// Separator 0: the whole line is the only value. With quote rules a value whose first
// non-blank character is a double quote runs to the next double quote, with the escapes
// \" \\ \n \r \t and \xHH decoded (a backslash before another character stays with it);
// a quote directly after the closing one, then blanks, then one separator are skipped.
// Every value is kept, an empty last one after a final separator too.
std::vector<std::u16string> SplitRecord(std::u16string_view line, char16_t separator, bool quoteIsNormal);

// One value per length: the next `length` characters of what is left (all of it when
// shorter); once nothing is left the remaining values stay empty.
std::vector<std::u16string> SplitFixedLengthRecord(const std::vector<std::uint16_t>& lengths, std::u16string_view line);

}  // namespace asciisrv
