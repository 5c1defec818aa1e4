// Lengths as the user types and reads them: a whole number of display units (tenths of a
// millimetre with one decimal, hundredths of an inch with two) written as "12.3" or
// "1.05", a negative value with a leading "-". Every dialog, page and the engine's unit
// helper read and write lengths through these two functions.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// "%u.%1u" (decimals 1) or "%u.%02u" (decimals 2) of the magnitude, "-" in front of a
// negative value.
std::u16string FormatUnits(long long value, int decimals);
// The value in display units; nothing when the text is not a number of that form (blanks
// around it and around the sign are allowed, more decimals than `decimals` are not). A
// number followed by a unit ("100 mm", "10 cm", "3.9 in", "3.9\"") is taken in that unit
// and rounded to the nearest display unit.
std::optional<int> ParseUnits(std::u16string_view text, int decimals);
// Only a number followed by its unit, in display units; nothing for a plain number.
std::optional<int> ParseWithUnit(std::u16string_view text, int decimals);

}  // namespace plat
