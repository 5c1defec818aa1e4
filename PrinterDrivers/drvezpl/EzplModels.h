// The EZPL printer models, the resident fonts with their cells and the width factors of
// the proportional fonts.
#pragma once
#include <span>
#include <string_view>

struct EzplModel {
  const char* name;
  int factor;                 // dots per 100 label units
  int maxWidth, maxLength;    // label units
  int speedLow, speedHigh;
};

// Every model the driver knows, in the order of its table.
std::span<const EzplModel> EzplModels();
// The model of that name, compared without case; null for another word.
const EzplModel* FindEzplModel(std::string_view word);

inline constexpr int kEzplFirstFont = 130, kEzplBitmapFont = 138;
inline constexpr int kEzplBitmapCellWidth = 16, kEzplBitmapCellHeight = 26;  // dots

struct EzplFont {
  int number;
  char letter;
  const char* name;
  int points;      // the size of a proportional font
  int cellHeight;  // tenths of a point for the proportional fonts
};
// The nine resident fonts, A (130) to I (138).
std::span<const EzplFont> EzplFonts();
// The font of that number; null outside 130-138.
const EzplFont* FindEzplFont(int number);
inline bool EzplProportional(const EzplFont& f) { return f.number != kEzplBitmapFont; }
// A byte's advance in a proportional font, as a fraction of the point size (tenths of a
// millimetre per point, divided by ten).
double EzplWidthFactor(unsigned char character);
