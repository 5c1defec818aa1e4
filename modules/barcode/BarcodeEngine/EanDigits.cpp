// EAN/UPC symbol characters (ISO/IEC 15420): seven modules a digit; sets A and B start with
// a space, set C with a bar. B is A mirrored.
#include <string_view>

#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::ean {

bool AddDigit(Elements& e, char digit, char set, bool guard) {
  static constexpr std::string_view kSetA[10] = {"3211", "2221", "2122", "1411", "1132",
                                                 "1231", "1114", "1312", "1213", "3112"};
  if (!plat::IsAsciiDigit(digit)) return false;
  const std::string_view a = kSetA[digit - '0'];
  if (set == 'B') {
    const char mirrored[4] = {a[3], a[2], a[1], a[0]};
    return e.AddRun(std::string_view(mirrored, 4), false, guard);
  }
  return e.AddRun(a, set == 'C', guard);
}

}  // namespace bce::ean
