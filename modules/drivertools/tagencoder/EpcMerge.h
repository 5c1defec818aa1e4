// Tag data as text (two upper-case hex digits a byte, the header first), and the merge of
// variable data into the variable part of stored tag data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "modules/drivertools/tagencoder/EpcSchemes.h"

// Variable-part flags of the host's EPC block; other bits are always written as 0.
constexpr std::uint8_t kEpcVariableFirst = 4;
constexpr std::uint8_t kEpcVariableSecond = 8;
constexpr std::uint8_t kEpcVariableSerial = 16;
constexpr std::uint8_t kEpcVariableAny = kEpcVariableFirst | kEpcVariableSecond | kEpcVariableSerial;

// Results of the merge.
constexpr int kEpcMergeDone = 0;
constexpr int kEpcMergeRejected = -3;    // empty or over-long text, or no variable part marked
constexpr int kEpcMergeNotEncoded = -4;  // the merged value does not encode
// Variable texts of this many code units or more are refused.
constexpr std::size_t kEpcVariableTextLimit = 1000;

// Reads `bytes` bytes from the hex text, two digits a byte; past the text's end, and for a
// pair that is not hexadecimal, the byte is 0.
void EpcReadHexTagData(std::string_view hex, std::uint8_t* data, std::size_t bytes);
// 2 x ceil(totalBits / 8) upper-case hex digits.
std::string EpcTagDataToHex(const std::uint8_t* data, int totalBits);

// Puts `given` over the end of `current`: cut to the current text's length (its leading
// characters kept), it replaces the current text's last characters; an empty current text
// is replaced whole.
std::u16string EpcOverwriteEnd(std::u16string_view current, std::u16string_view given);

// Merges the text into the variable part (flags) of the tag data in `hex`; on success
// `hex` holds the new tag data. Tag data of no known scheme does not encode.
int EpcMergeVariableText(std::string& hex, std::uint8_t flags, std::u16string_view text);
