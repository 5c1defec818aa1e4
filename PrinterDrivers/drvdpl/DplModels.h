// The printer models and printer-font tables of the DPL driver.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Columns of a model row; column 1 of the original table is the name.
enum DplColumn : int {
  DPL_ModelId = 0,
  DPL_Resolution = 2,     // dots per 10 mm: 80, 118, 160 or 236
  DPL_MaxWidth = 3,       // label units
  DPL_MaxLength = 4,      // label units
  DPL_SpeedSteps = 5,     // 0: the speed is never sent
  DPL_SpeedOffset = 6,    // added to 64 for the first speed letter
  DPL_DefaultSpeed = 7,   // sent when the job gives none and DPL_AlwaysSpeed is set
  DPL_HeatSteps = 8,
  DPL_FontTable = 9,      // the resolution of the model's printer font table
  DPL_Variant = 10,       // selects the capability word
  DPL_Graphics = 11,      // 0 hex, 1 PCX, 2 either (PCX unless "HEX")
  DPL_ExtendedMemory = 12,
  DPL_ShortImageName = 13,  // "AFLOGO" rather than "CAFLOGO"
  DPL_Clock = 14,
  DPL_SendV = 15,
  DPL_SendA2 = 16,
  DPL_AlwaysSpeed = 17,
  DPL_Columns = 18
};

inline constexpr int kDplGraphicsHex = 0;
inline constexpr int kDplGraphicsPcx = 1;
inline constexpr int kDplGraphicsEither = 2;

struct DplModel {
  const char* name;
  std::int32_t values[DPL_Columns - 1];  // column 0, then columns 2-17
  constexpr int col(int column) const { return column == 0 ? values[0] : column < 2 ? 0 : values[column - 1]; }
};

// The 70 models in table order (the end row is not part of the span).
std::span<const DplModel> DplModels();
// Case-insensitive; null when none matches.
const DplModel* FindDplModel(std::string_view name);

struct DplPrinterFont {
  const char* name;  // display name
  char id;           // the DPL font id, 0 for none
  int height, width, gap;  // cell in dots
};

inline constexpr int kDplFirstFont = 100;
inline constexpr int kDplDummyFont = 105;
inline constexpr int kDplSmoothFont = 110;  // scalable
inline constexpr int kDplFontCount = 11;
// The font table of a resolution (80, 118, 160 or 236 dots per 10 mm; others give 80's).
std::span<const DplPrinterFont> DplFontTable(int resolution);
// A font number as the tables know it: below 100 and above 110 it counts as font 100.
int DplKnownFont(int font);

// Font 110's sizes in points, selected by size index 0-9.
inline constexpr int kDplSmoothSizes[10] = {6, 8, 10, 12, 14, 18, 24, 30, 36, 48};
