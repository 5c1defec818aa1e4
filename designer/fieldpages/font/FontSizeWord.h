// The stored words of a text field's font, read and written in one place: sizes (a direct
// size with bit 14, or a printer font multiplier as 300 + n for the width and 350 + n for
// the height), the interspacing as 400 + n, and the character set prefix "::" with two
// hexadecimal digits in front of a TrueType face name.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace designer::fontword {

inline constexpr std::uint16_t kDirect = 0x4000;
inline constexpr std::uint16_t kWidthBase = 300;
inline constexpr std::uint16_t kHeightBase = 350;
inline constexpr std::uint16_t kSpacingBase = 400;

constexpr bool IsDirect(std::uint16_t word) { return (word & kDirect) != 0; }
constexpr std::uint16_t Direct(int value) { return std::uint16_t(kDirect | (value & 0x3FFF)); }
constexpr std::uint16_t WidthMultiplier(int n) { return std::uint16_t(kWidthBase + n); }
constexpr std::uint16_t HeightMultiplier(int n) { return std::uint16_t(kHeightBase + n); }
constexpr std::uint16_t Spacing(int n) { return std::uint16_t(kSpacingBase + n); }

// The number a word holds: bit 14 removed for a direct size, else the multiplier.
constexpr int WidthValue(std::uint16_t word) { return IsDirect(word) ? word & 0x3FFF : int(word) - kWidthBase; }
constexpr int HeightValue(std::uint16_t word) { return IsDirect(word) ? word & 0x3FFF : int(word) - kHeightBase; }
constexpr int SpacingValue(std::uint16_t word) { return int(word) - kSpacingBase; }

// A size of tenths of a millimetre in points, as the points entry shows it.
int TenthsToPoints(int tenths);
int PointsToTenths(int points);

// "::A1Arial": character set 0xA1 and the face "Arial"; a name without the prefix has
// character set 0 and is the face whole.
struct FaceName {
  int charset = 0;
  std::u16string face;
  bool prefixed = false;
};
FaceName ParseFaceName(std::u16string_view stored);
// The stored form: the face alone for character set 0, else "::" with the two digits of the
// character set (upper case, as stored names carry them) and the face.
std::u16string StoredFaceName(int charset, std::u16string_view face);

// A length typed in the label's unit, with "." or "," before the decimals (the user's
// locale may write either); tenths of a millimetre, nothing when it is not a length.
std::optional<int> ReadUnitLength(std::u16string_view text, bool metric);

}  // namespace designer::fontword
