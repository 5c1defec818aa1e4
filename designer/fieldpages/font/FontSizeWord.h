// The stored size words of a text field's font, read and written in one place: a direct size
// carries the size mark, a printer font multiplier is the width or height step plus n, the
// interspacing its base plus n (the constants are the text record's).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/fields/TextRecord.h"

namespace designer::fontword {

constexpr bool IsDirect(std::uint16_t word) { return (word & kSizeMark) != 0; }
constexpr std::uint16_t Direct(int value) { return std::uint16_t(kSizeMark | (value & 0x3FFF)); }
constexpr std::uint16_t WidthMultiplier(int n) { return std::uint16_t(kWidthStep + n); }
constexpr std::uint16_t HeightMultiplier(int n) { return std::uint16_t(kHeightStep + n); }
constexpr std::uint16_t Spacing(int n) { return std::uint16_t(kInterspaceBase + n); }

// The number a word holds: the size mark removed for a direct size, else the multiplier.
constexpr int WidthValue(std::uint16_t word) { return IsDirect(word) ? word & 0x3FFF : int(word) - kWidthStep; }
constexpr int HeightValue(std::uint16_t word) { return IsDirect(word) ? word & 0x3FFF : int(word) - kHeightStep; }
constexpr int SpacingValue(std::uint16_t word) { return int(word) - kInterspaceBase; }

// A length typed in the label's unit, with "." or "," before the decimals (the user's
// locale may write either); tenths of a millimetre, nothing when it is not a length.
std::optional<int> ReadUnitLength(std::u16string_view text, bool metric);

}  // namespace designer::fontword
