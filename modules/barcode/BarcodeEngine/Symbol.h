// What an encoder produces: the symbol's elements (bars and spaces with their widths as
// width classes) and its human-readable text. The layout turns widths into device units and
// the renderer draws the result, so the same encoder output serves drawing, sizing and tests.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bce {

// Width class of one element: 1 to 4 modules, a wide element (ratio), or a bar 1.5 times
// as wide as a wide one (Matrix 2 of 5 start and stop).
enum class W : std::uint8_t { M1 = 1, M2, M3, M4, Wide = 16, Wide15 = 17 };

struct Element {
  W width;
  bool bar;
  bool guard;  // reaches below the others into the text band (EAN/UPC guards)
};

// Fixed capacity: no heap use while drawing. 199 Code 39 characters (10 elements each) are
// the largest symbol.
class Elements {
 public:
  static constexpr int kCapacity = 2200;
  bool Add(W width, bool bar, bool guard = false) {
    if (count_ >= kCapacity) {
      ok_ = false;
      return false;
    }
    items_[count_++] = Element{width, bar, guard};
    return true;
  }
  // Adds elements from digits "1"-"4" (modules) or 'n'/'w' (narrow/wide), alternating bar
  // and space, starting with a bar when `bar` is set.
  bool AddRun(std::string_view pattern, bool bar, bool guard = false);
  int size() const { return count_; }
  const Element& operator[](int i) const { return items_[i]; }
  bool ok() const { return ok_; }

 private:
  std::array<Element, kCapacity> items_;  // only the first count_ are set
  int count_ = 0;
  bool ok_ = true;  // false once something did not fit
};

// How the module width is fitted to the rectangle.
enum class Fit : std::uint8_t {
  Standard,    // rounded with quiet zones, truncated without
  Nearest,     // always rounded (Code 128)
  EanReserve,  // EAN/UPC: space for digits outside the symbol
  Ms7,         // the symbol inside its frame
};

// EAN and UPC: room for the digits drawn outside the symbol, in hundredths of the symbol's
// width. EAN-13 keeps room for its first digit unless a leading quiet zone holds it; UPC
// keeps room for the digits the options ask for when there are no quiet zones.
struct OutsideRoom {
  std::uint8_t firstDigit = 0;    // EAN-13, before the symbol
  std::uint8_t numberSystem = 0;  // UPC, before the symbol
  std::uint8_t checkDigit = 0;    // UPC, after the symbol
};

struct Plan {
  Elements elements;
  std::string text;  // human-readable line
  char extra[2]{};   // UPC-A/UPC-E: number-system and check digit drawn outside the symbol
  Fit fit = Fit::Standard;
  OutsideRoom outside;
  bool barsAtBottom = false;  // add-ons stand at the bottom with their text above
  int fixedModules = 0;       // modules of the symbol for EAN/UPC (95, 67, 51, 20, 47)
};

// Parameters shared by every encoder.
struct Request {
  std::string_view data;  // printer name split off
  int options = 0;
  bool lm1 = false;  // LM1 printer text layout
};

}  // namespace bce
