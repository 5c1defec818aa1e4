// EAN/UPC symbol characters (ISO/IEC 15420): seven modules a digit; sets A and B start with
// a space, set C with a bar. B is A mirrored.
#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::ean {

bool AddDigit(Elements& e, char digit, char set, bool guard) {
  static constexpr const char* kSetA[10] = {"3211", "2221", "2122", "1411", "1132",
                                            "1231", "1114", "1312", "1213", "3112"};
  if (!plat::IsAsciiDigit(digit)) return false;
  const char* a = kSetA[digit - '0'];
  if (set == 'B') {
    char mirrored[5] = {a[3], a[2], a[1], a[0], 0};
    return e.AddRun(mirrored, false, guard);
  }
  return e.AddRun(a, set == 'C', guard);
}

}  // namespace bce::ean
