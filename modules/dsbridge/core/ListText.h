// The module's small text functions: comma lists whose entries move together (a select
// list and the lists that run parallel to it), and the readers the wizard pages use on
// bracketed names, quoted items, digits and numbers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dsbridge {

// The number of places where `part` occurs, each search starting one character after the
// previous find (overlapping finds count).
int CountOccurrences(std::u16string_view text, std::u16string_view part);
// The entry at `from` (0-based) taken out with one separator and put so that it stands at
// `to`: before the entry at `to` of the shortened list, or at the end. Entries keep their
// text exactly. A `from` beyond the list leaves it unchanged.
std::u16string MoveListItem(std::u16string_view list, int from, int to, std::u16string_view separator);
// Cut after the first `count` entries, or padded with empty entries up to `count`.
std::u16string FitListItemCount(std::u16string_view list, int count, std::u16string_view separator);

// Up to the first separator outside "[" and "]" into `out`; the position after it and the
// blanks behind it, or the end.
std::size_t SplitListItem(std::u16string& out, std::u16string_view text, char16_t separator);
// The separators outside "[" and "]".
int CountListSeparators(std::u16string_view text, char16_t separator);
// Blanks skipped; a quoted item unescaped up to its closing quote, else up to the separator
// or the end; then blanks, one separator and its blanks skipped. The position reached.
std::size_t ReadListItem(std::u16string& out, std::u16string_view text, char16_t separator);
// -1 when the character does not occur.
int FindCharIndex(std::u16string_view text, char16_t c);
int DigitValueW(char16_t c);
int HexDigitValue(char16_t c);
int ParseHexByte(char16_t high, char16_t low, std::uint8_t& out);
// 0 when the texts agree over `count` characters or end together; else the difference of
// the first characters that differ (a text that ends counts as 0).
int CompareCountW(std::u16string_view left, std::u16string_view right, std::size_t count);
// Blanks skipped, then decimal digits: the value and the number of digits read.
std::uint32_t ParseUnsignedW(std::u16string_view text, int& digits);

}  // namespace dsbridge
