// Text helpers of the engine's field classes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memory/GlobalMem.h"

namespace ovn {

// ISO/IEC 15434 envelope as wide text in a new block: "[)>", record separator, the format
// header, group separator, each non-empty data line with a group separator (the last one a
// record separator), end of transmission. Control characters are written as "~" and a
// letter ("~^" RS, "~]" GS, "~D" EOT) for the symbol encoders. Null when no memory.
plat::HGLOBAL MakeIso15434Message(std::u16string_view data, std::u16string_view formatHeader);
// The same message as a string (at most 65,535 characters).
std::u16string BuildIso15434Message(std::u16string_view data, std::u16string_view formatHeader);
// The message's "~^", "~]" and "~D" as the RS, GS and EOT characters themselves, for the
// symbols that do not read the notation.
std::u16string TildeToControls(std::u16string_view message);

// 0 only when the character after the second colon is "0".
int CheckOtherFieldFlag(std::u16string_view reference);

// Removes the first ".", "," or extra character and returns it; 0 when there is none.
char16_t RemoveDecimalSeparator(std::u16string& number, char16_t extra);

// Removes leading zeros; with a format starting with "#" also leading group separators,
// keeping the digit before the decimal separator.
void StripLeadingZeros(std::u16string& number, std::u16string_view format, char16_t extraDecimal, char16_t extraGroup);

// Family number of a linear barcode's type letter; 0 for an unknown letter.
int GetBarcodeFamily(int typeLetter);

// A new block of 2n + 2 bytes holding the text in the ANSI code page; returns n (the
// text's length). Null block and 0 when no memory.
int WideToGlobalAnsi(plat::HGLOBAL* out, const char16_t* text);

// "RGB(r,g,b)" (upper-cased in place) to a colour with red in the low byte; -1 when
// malformed. Each number counts modulo 256.
std::int32_t ParseRgbText(std::string& text);

// 1 when, after blanks, the text starts with a double quote that is closed ("" inside
// counts as one character).
int IsQuotedText(const char16_t* text);

// The UTF-8 text up to the first byte of the delimiter set, widened.
std::u16string GetTextUpToDelimiter(std::string_view utf8, std::string_view delimiters);

}  // namespace ovn
