// The EPL printer models: what a model number fixes (resolution, print area, clock, class,
// memory, the ranges the engine offers), one row per model, and the model words of the
// driver parameter text with what each sets.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr int kEplModelCount = 23;  // 0 to 22

enum class EplClock : std::uint8_t { On, Unchanged, Off };

// How a model maps the engine's speed index to the printer's speed.
enum class EplSpeedMap : std::uint8_t { LessOne, Mobile440, Mobile450, Eclipse, AsIs };

struct EplModelRow {
  int factor;             // dots per 10 mm, both directions
  EplClock clock;
  int printerClass;       // 0, or 2 for the mobile printers (a "+" word gives 1)
  int memory;             // KB the model fixes, 0: the parameter text's
  int widthUnits, lengthUnits;  // print area, label units
  int speedLow, speedHigh;      // sub-code 3
  int darknessLow, darknessHigh;  // sub-code 4
  int defaultSpeed;       // sub-code 63
  int defaultDarkness;    // sub-codes 64 and 101
  EplSpeedMap speedMap;
};

// The row of a model number; the last row's values for a number outside 0-22.
const EplModelRow& EplModel(int model);

// What a model word of the parameter text sets.
enum EplModelFlag : std::uint32_t {
  kEplSubtractLeftOffset = 1u << 0,
  kEplDirectGraphics = 1u << 1,
  kEplSpeedTable = 1u << 2,
  kEplStoredFormatOff = 1u << 3,
  kEplDirectThermalOnly = 1u << 4,
  kEplIgnoreMemoryWords = 1u << 5,
};

struct EplModelWord {
  const char* word;  // upper case, as the parser compares
  const char* listed;  // as sub-code 139 lists it
  int model;
  std::uint32_t flags;
  int memory;  // 0: unchanged
};

std::span<const EplModelWord> EplModelWords();
