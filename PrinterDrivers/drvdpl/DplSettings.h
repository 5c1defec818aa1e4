// The DPL settings a driver parameter text fills, its parser, and the values derived from
// the model row.
#pragma once
#include <string_view>

#include "PrinterDrivers/drvdpl/DplModels.h"

struct DplSettings {
  const DplModel* model = nullptr;  // none named: the values derive from the first row
  int customDpi = 0;                // 0: the model's resolution
  int formStop = 0;                 // 0: not sent
  bool optimise = false;            // "V"
  bool hex = false;                 // kept only on models with graphics column 2
  bool sensorSet = false;
  int sensor = 0;
  bool extraMemory = false;  // "M512"
  int dotWidth = 1, dotHeight = 1;
  bool monochrome = false;  // colour graphics as monochrome
};

// What the model and the settings make of each other.
struct DplDerived {
  int horizontal = 80, vertical = 80;  // dots per 10 mm
  int maxWidth = 0, maxLength = 0;     // label units
  int speedSteps = 0, speedOffset = 0, defaultSpeed = 0, heatSteps = 0;
  bool extendedMemory = false, shortImageName = false, clock = false, sendV = false, sendA2 = false,
       alwaysSpeed = false;
  bool pcx = true;
  int fontTable = 80;
  int variant = 0;
};

// Words split at blanks and "=", read in order from the defaults; a word no option knows
// names a model when one has that name, else it is ignored.
void ParseDplParams(std::string_view text, DplSettings& out);
// The row the settings stand on: the named model, else the first.
const DplModel& DplModelOf(const DplSettings& s);
DplDerived ApplyDplModel(const DplSettings& s);

// The option words that the host offers (sub-code 139): "__" and each model name, then the
// option words, ending with an empty one.
const char* const* DplOptionWords();
