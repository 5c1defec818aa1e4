// Check-digit rules shared by several symbologies.
#pragma once
#include "platform/text/Digits.h"
#include <string_view>

namespace bce {

// GS1 modulo 10: weights 3 and 1 from the right, 3 on the rightmost digit. -1 for a non-digit.
int Gs1Mod10(std::string_view digits);
// Whether the last of the digits is the GS1 modulo 10 check digit of the others.
bool Gs1CheckDigitOk(std::string_view digits);
// Modulo 10 with doubling: from the right, the rightmost digit and every second one doubled
// with its digit sum taken. -1 for a non-digit.
int DoublingMod10(std::string_view digits);

}  // namespace bce
