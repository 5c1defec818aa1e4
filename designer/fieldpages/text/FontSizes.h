// The size words a text field's font write-back stores: a size of the printer's own
// magnification (width + 300, height + 350), a direct size in tenths of a millimetre with
// the unit flag 0x4000, the interspacing + 400. The entries' texts are read by the font
// page; this decides what they store.
#pragma once
#include <cstdint>
#include <optional>
#include <variant>

namespace designer::fontsizes {

struct Entries {
  bool printerFont = false;   // the field uses a printer font
  bool freeSizes = false;     // the printer takes any size (capability 0x8000)
  // Read values (tenths of a millimetre, or the magnification of a printer font); nothing
  // when the entry's text does not read.
  std::optional<int> width, height, spacing;
  int minSpacing = -99, maxSpacing = 99;  // a printer font's interspacing limits
  // The driver's limits of a printer font (sub-code 47); a largest value of 0: none.
  int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
};

struct Words {
  std::uint16_t width, height, spacing;
  bool operator==(const Words&) const = default;
};

// Which entry did not read: the write-back stops there and the sheet stays open on it.
enum class Unreadable { Width, Height, Spacing };

std::variant<Words, Unreadable> Encode(const Entries& entries);

// A size given in points: the height from `PointsToMM10` with the unit flag, width 0x4000,
// interspacing 400; nothing below 3 points (refused).
std::optional<Words> FromPoints(int points);

}  // namespace designer::fontsizes
