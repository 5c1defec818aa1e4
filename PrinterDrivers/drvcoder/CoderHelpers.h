// Small routines the coder's pages and dialogs share, kept with their plain contracts: blank
// tests, signed byte comparison, pattern search, the day-code letter and the day offset of a
// date format.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

struct CoderSettings;

// 1 when the first `length` characters (or all, for a shorter text) are blanks.
int IsBlankText(std::string_view text, std::size_t length);
// a - b of the first unequal bytes taken as signed 8-bit values; 0 when `count` bytes agree.
int CompareBytes(const void* a, const void* b, std::size_t count);
// The first place of `pattern` in `text`; -1 when none. An empty pattern is found at 0.
int FindTextIndex(std::string_view text, std::string_view pattern);
// Trailing blanks removed in place; the index of the last character kept, -1 when none is.
int TrimTrailingBlanks(std::string& text);
// The source up to the stop character into `out`; the position after the stop (or the end).
std::size_t CopyUntilChar(std::string_view source, std::string& out, char stop);
// The low 8 bits rotated right `count` times (bit 0 enters at bit 7).
unsigned RotateByteRight(unsigned value, int count);
// Exactly `count` decimal digits; *ok false and 0 at the first non-digit.
int ParseFixedDigits(std::string_view text, bool* ok, std::size_t count);
// The character upper-cased; outside blank to 'Z' the digit of place + 1 instead.
char DayCodeLetter(char c, int place);
// The day offset of "DD+n" (firmware 520 and later): n, and the "+n" removed from the format.
int TakeDayOffset(std::string& format, const CoderSettings& s);
