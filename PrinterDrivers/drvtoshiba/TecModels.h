// The TEC printer models (one row per model, looked up by name) and the five resident font
// tables the models use.
#pragma once
#include <span>
#include <string_view>

struct TecModelRow {
  int number;
  const char* name;
  int family;                 // 1, 2 or 3: the command dialect
  int maxWidth, maxLength;    // label units
  int factor;                 // dots per 10 mm
  int speedLow, speedHigh;
  int speedCodes[8];          // by speed index; 255 unused
  int darknessLow, darknessHigh;
  int darknessMethod;         // 1, 2 or 3: the form of the darkness command
  bool directThermalOnly;
  char fontTable;             // 'A' to 'E'
  int type;                   // 0 normal, 1-3 the older models with their own handling
};

// The values the table gives per model number beyond the main columns.
int TecDefaultSpeed(int model);
bool TecFirstCapability(int model);
bool TecSecondCapability(int model);
bool TecNoCentring(int model);
bool TecRibbonSaverFlag(int model);
int TecNarrowBarCount(int model);
struct TecOutlineLimits {
  int minWidth, maxWidth, minHeight, maxHeight;
};
TecOutlineLimits TecOutline(int model);

inline constexpr int kTecDefaultModel = 13;
std::span<const TecModelRow> TecModels();
// The row of a model number; the default model's for an unknown one.
const TecModelRow& TecModel(int number);
// The model number of a name, compared without case; 0 when none.
int TecModelByName(std::string_view name);

// Font kinds, as bits.
inline constexpr int kTecProportional = 1, kTecOutline = 2, kTecRestricted = 4, kTecScalable = 8;

struct TecFont {
  const char* name;
  int width, height;  // cell (dots) for bitmap fonts; for scalable ones see the kind
  char letter;
  int code;           // the engine's font code; 0 for the placeholder and the end
  int kind;           // -1 ends the table
  int percent;        // scales a measured proportional width; 0 none
};

std::span<const TecFont> TecFontTable(char table);
// The entry of a font code in a model's table; null when the table lacks it.
const TecFont* TecFindFont(const TecModelRow& model, int code);
