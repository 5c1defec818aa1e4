// Number and hex readers. Malformed input shows in the digit count or ok flag, never as
// an error.
#pragma once
#include <cstdint>

#include "platform/memory/GlobalMem.h"

namespace ovn {

// Decimal integer after blanks and an optional minus; digits run up to a blank or the end.
// Another character sets *digits to 0 (the value read so far is still returned).
// The wide form also skips blanks after the minus.
int ParseIntA(const char* text, int* digits);
int ParseIntW(const char16_t* text, int* digits);

// Hex number of the first 79 characters after blanks, up to a blank or the end; any other
// character gives 0 with *ok 0. An empty text gives 0 with *ok 1.
std::uint32_t ParseHexA(const char* text, int* ok);
std::uint32_t ParseHexW(const char16_t* text, int* ok);

// 1 and the byte when the two characters at text are hex digits, else 0.
int HexPairToByteA(const char* text, std::uint8_t* byte);
int HexPairToByteW(const char16_t* text, std::uint8_t* byte);

// A new block (text length + 1 bytes) with one byte per character pair (0 for a pair that
// is not hex); CR and LF are skipped. *count gets the bytes made; null when no memory.
plat::HGLOBAL HexTextToGlobalBytes(int* count, const char16_t* text);

// a * b / c with a 32-bit product, truncating; 0 when c is 0.
int SafeMulDiv(int a, int b, int c);
bool IsLeapYear(int year);

}  // namespace ovn
