// Length conversions. Label lengths are tenths of a millimetre.
#pragma once

namespace ovn {

int MM10ToPoints(int mm10);                 // MulDiv(value, 72, 254)
int PointsToMM10(int points);               // MulDiv(value, 254, 72)
int HundredthsInchToTenthsMm(int inch100);  // (value * 254 + 50) / 100, truncating
int MM10ToInch100(int mm10);                // (value * 100 + 127) / 254, truncating

}  // namespace ovn
