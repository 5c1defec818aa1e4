// The data forms of FGL fields: magnetic tracks in the ISO 7811-2 bit layout, the
// nibble-reversed hexadecimal form the printer takes raw track data in, the Codabar start
// and stop letters, and a hexadecimal text reader.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// 255 for a character track 1 cannot hold (below 32, above 95, and the sentinels unless allowed).
int FglTrack1CharCode(char c, bool allowSentinels);
// The track's bit stream as "%02X" pairs; false when the text does not fit the bit buffer.
bool EncodeTrack1Bits(std::string& out, std::string_view text);
bool EncodeTrack23Bits(std::string& out, std::string_view text);
// Leading and trailing zero bytes dropped, the bits of each half of every byte reversed.
std::string HexToNibbleReversedHex(std::string_view hexText);
// The Codabar start and stop letters A to D in either case, upper-cased; 0 for any other character.
char CodabarStartStopLetter(char c);
// Exactly 2 x count characters, each pair hex digits (blanks before its digits skipped).
bool HexTextToBytes(std::string_view text, std::vector<std::uint8_t>& out, int count);
