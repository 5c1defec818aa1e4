#include "engine/core/util/LengthUnits.h"

#include <cstdint>

#include "platform/WinMath.h"

namespace ovn {

int MM10ToPoints(int mm10) { return plat::MulDiv(mm10, 72, 254); }
int PointsToMM10(int points) { return plat::MulDiv(points, 254, 72); }
int HundredthsInchToTenthsMm(int inch100) {
  return static_cast<int>((static_cast<std::int64_t>(inch100) * 254 + 50) / 100);
}
int MM10ToInch100(int mm10) { return static_cast<int>((static_cast<std::int64_t>(mm10) * 100 + 127) / 254); }

}  // namespace ovn
