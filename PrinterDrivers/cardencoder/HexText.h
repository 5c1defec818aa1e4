// Blocks, pages and keys travel as upper-case hexadecimal texts, two digits per byte.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardenc {

bool IsUpperHex(char c);
// Upper-case digits 0-9 and A-F only, of exactly `length` characters.
bool IsHexOfLength(std::string_view text, std::size_t length);
// Nothing for an odd length or any character that is not an upper-case hexadecimal digit.
std::optional<std::vector<std::uint8_t>> HexToBytes(std::string_view text);
std::string BytesToHex(const std::uint8_t* bytes, std::size_t count);
inline std::string BytesToHex(const std::vector<std::uint8_t>& bytes) { return BytesToHex(bytes.data(), bytes.size()); }
// All decimal digits: their value (at most 65535 is kept); 0 for an empty text or any other character.
int ParseDecimalDigits(std::string_view text);
// The first 12 characters are all "F": the transport key.
bool IsAllFKey(std::string_view text);

}  // namespace cardenc
