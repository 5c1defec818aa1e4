// Records the label fills for drivers from its own: a printer variable as 8-bit text.
#pragma once
#include <cstdint>

// A printer (operator) variable as the label keeps it.
struct tagLABEL_PRINTERVARIABLE {
  char16_t prompt[100];
  char16_t sample[100];
  std::uint16_t setting16[2];
  std::uint8_t setting8[2];
};

// The same for the driver, its texts in the printer's code page.
struct tagOPERATOR_VARIABLE {
  char prompt[100];
  char sample[100];
  std::uint16_t setting16[2];
  std::uint8_t setting8[2];
};
