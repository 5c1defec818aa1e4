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
  Standard,     // rounded with quiet zones, truncated without
  Nearest,      // always rounded (Code 128)
  EanReserve,   // EAN/UPC: space for digits outside the symbol
  Ms7,          // the symbol inside its frame
};

// Text layouts of the families (see TextLayout.cpp).
enum class TextStyle : std::uint8_t {
  None,
  Code39,
  Code32,
  Code93,
  Codabar,
  Interleaved,
  Industrial,
  IndustrialWide,
  Matrix,
  Msi,
  Code128,
  Ean13,
  Ean8,
  UpcA,
  UpcE,
  AddOn,
  Ms7,
};

struct Plan {
  Elements elements;
  std::string text;   // human-readable line
  char extra[2]{};    // UPC-A/UPC-E: number-system and check digit drawn outside the symbol
  Fit fit = Fit::Standard;
  TextStyle style = TextStyle::None;
  int fixedModules = 0;  // modules of the symbol for EAN/UPC (95, 67, 51, 20, 47)
};

// Parameters shared by every encoder.
struct Request {
  std::string_view data;   // printer name split off
  int options = 0;
  bool lm1 = false;        // LM1 printer text layout
};

}  // namespace bce
