// One data formatting rule as the set-up data keeps it (256 bytes in memory, zero-filled
// before use). The settings file stores each member under its own key.
#pragma once
#include <cstdint>

struct ADVANCED_FORMATTING_RULE {
  char16_t name[52];            // at most 49 characters are stored
  std::int32_t isNumber;        // 1 numeric rule, 0 text rule
  std::int32_t decimals;        // 0 to 30
  char16_t decimalSeparator;    // "." or "," or 0 for none
  char16_t thousandsSeparator;  // "." or "," or 0 for none
  std::int32_t ignoreNegative;  // 1 drops the minus sign
  std::int32_t fixedLength;     // 0 none, else 1 to 99 characters
  std::int32_t rightAdjust;     // 1 pads on the left
  std::int32_t leadingZeros;    // 1 pads right-adjusted numbers with zeros
  char16_t prefix[31];          // at most 29 characters are used
  char16_t suffix[31];
};
static_assert(sizeof(ADVANCED_FORMATTING_RULE) == 256);
