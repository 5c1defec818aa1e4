// Tables of the Intelligent Mail barcode (USPS-B-3200).
#pragma once
#include <array>
#include <cstdint>

namespace imb {

struct CharacterTables {
  std::array<std::uint16_t, 1287> fiveOf13;
  std::array<std::uint16_t, 78> twoOf13;
};

// Every 13-bit value with n set bits; a value and its bit-reversed twin are entered in pairs
// from the front, a value equal to its own reversal from the back.
template <std::size_t N>
bool BuildCharacterTable(int setBits, std::array<std::uint16_t, N>& table);

// For each character (A to J) and bit (0 to 12): the bar it lands on, 1-65 for a
// descender and 66-130 for the ascender of bar (value - 65).
extern const std::uint8_t kBarOfBit[130];

}  // namespace imb
