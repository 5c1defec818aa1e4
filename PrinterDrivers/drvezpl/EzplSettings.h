// The EZPL driver's parameter string: a model word and the words "V", "NV" and "CB".
#pragma once
#include <string_view>

#include "PrinterDrivers/drvezpl/EzplModels.h"

struct EzplSettings {
  const EzplModel* model = nullptr;  // none named: the defaults below
  bool wholeLabels = false;          // "NV": every label sent whole, no stored form
  bool clearBuffer = false;          // "CB"
  int factor = 80;                   // dots per 100 label units
  int maxWidth = 832, maxLength = 3248;  // dots
  int speedLow = 0, speedHigh = 0;
};

// Read from the defaults, words separated by blanks and compared without case, left to right.
EzplSettings ParseEzplParams(std::string_view text);
