// The engine's bar types and the SLCS type parameter of "B1"; the two-dimensional types go
// out as "B2".
#pragma once
#include "PrinterDrivers/framework/codes/BarCodes.h"

inline constexpr int kBixPdf417 = 10, kBixMaxiCode = 14, kBixQrCode = 15;

struct BixBarType {
  bartype::Code type;
  int slcs;
};

inline constexpr BixBarType kBixBarTypes[] = {
    {bartype::Codabar, 3}, {bartype::Code39, 0}, {bartype::Interleaved25, 2}, {bartype::Ean13, 7},
    {bartype::Ean8, 8},    {bartype::Code128, 1}, {bartype::UpcA, 5},         {bartype::UpcE, 6},
    {bartype::Ean128, 9},  {bartype::Code93, 4},
};

inline const BixBarType* BixLinearType(int type) {
  for (const BixBarType& t : kBixBarTypes)
    if (t.type == type) return &t;
  return nullptr;
}

inline bool BixKnownBarType(int type) {
  return BixLinearType(type) || type == kBixPdf417 || type == kBixMaxiCode || type == kBixQrCode;
}
