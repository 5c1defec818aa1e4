// The cab printer models (one row per model, looked up by name), the speed steps, the
// printer fonts and the barcode type names of the "B" command.
#pragma once
#include <span>
#include <string_view>

struct CabModelRow {
  const char* name;
  int factor;                // dots per 10 mm
  int maxWidth, maxLength;   // label units
  int speedLow, speedHigh;   // indices into the speed table
  int darknessLow, darknessHigh;
  bool thermalTransfer, directThermal;
  bool twoSided;     // both heads' images side by side, always one label image
  bool widening;     // a negative X offset widens the label image
  bool centredHeads; // the label image centred within the print width
};

std::span<const CabModelRow> CabModels();
// The row of a name, compared without case; null when none.
const CabModelRow* CabModelByName(std::string_view name);
// The model a session uses until a parameter text names another.
const CabModelRow& CabDefaultModel();

// Millimetres per second by speed step; an index above the table gives its last speed.
inline constexpr int kCabSpeeds[] = {30, 40, 50, 75, 100, 125, 150, 175, 200, 225, 250, 275, 300};
int CabSpeedOfIndex(int index);
// The index of a speed in the table; 0 when it is none of them.
int CabIndexOfSpeed(int speed);

enum class CabFontKind { Bitmap, Fixed, Scalable };

struct CabFont {
  int number;        // the engine's font number
  const char* name;
  int cabFont;       // written in the text command
  int cellWidth, cellHeight;  // dots, for bitmap and fixed fonts
  CabFontKind kind;
  bool bold, italic;  // has that form
  const char16_t* face;
  int weight;
  int baselinePercent;  // -1: none
};

inline constexpr int kCabFirstFont = 100, kCabLastFont = 108, kCabDefaultScalable = 106;
std::span<const CabFont> CabFonts();
// The font of a number; font 100 for a number outside the table.
const CabFont& CabFontOf(int number);
bool CabIsFont(int number);

// The type name of the "B" command, upper case with readable text; null for a type the
// printer does not draw.
const char* CabBarcodeName(int type);
