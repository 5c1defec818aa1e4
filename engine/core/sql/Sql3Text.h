// Small text helpers of the SQLite layer, the set-up data and the language texts.
// They follow the shared utility library's rules of the same names; once that library
// is in the tree these forward to it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sqltext {

using StringList = std::vector<std::u16string>;

// Copies into a buffer of `size` characters (terminator included), cutting the source
// to size - 1; returns the characters copied. Nothing is written for size <= 0.
int CopyStringW(char16_t* dest, std::u16string_view src, int size);
// The same for 8-bit texts.
int CopyStringA(char* dest, std::string_view src, int size);

// Signed decimal reader: blanks before the number and after a minus sign are skipped;
// the number ends at a blank or the end. A character other than a digit or blank sets
// *digits to 0 (the value read so far is still returned).
int ParseIntW(std::u16string_view text, int* digits = nullptr);
// Hexadecimal reader over the first 79 characters: blanks, then 0-9 A-F (either case)
// up to a blank or the end; any other character gives 0 and *ok 0.
unsigned ParseHexW(std::u16string_view text, int* ok = nullptr);
// "RGB(r,g,b)" (case-insensitive) to a colour with red in the low byte; -1 when malformed.
long ParseRgbText(std::string_view text);

// 0 when equal after lower-casing A-Z only, 1 otherwise.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

// Every separator ends one entry; an empty text gives no entries.
StringList SplitString(std::u16string_view text, char16_t separator);
// Joins into a buffer of `size` characters (terminator included); when the next entry
// would not fit, stops there and returns -1; else the joined length.
int JoinStrings(char16_t* dest, int size, const StringList& list, char16_t separator);

// A value placed between apostrophes in a statement: every apostrophe doubled.
std::u16string DecorateSQLite3Data(std::u16string_view text);
// A table or column name as an SQL identifier: in back-quotes, inner back-quotes doubled,
// so that no name can end the identifier or fall back to a string literal.
std::u16string QuoteIdentifier(std::u16string_view name);

}  // namespace sqltext
